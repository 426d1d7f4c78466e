// The player's selection (least form until the interface is built).
#pragma once
#include <cstdint>

class IconeVolante;

class C_SELECTION {
 public:
  // Adds a flying icon to the selection.
  void Add(IconeVolante* icon);
  // Takes it out again; nothing when it is not there.
  void Remove(IconeVolante* icon);
  int32_t GetCount() const { return iCount; }

  enum { MAX_SELECTED = 256 };
  IconeVolante* Icons[MAX_SELECTED] = {};
  int32_t iCount = 0;
};

extern C_SELECTION* lpSelection;
