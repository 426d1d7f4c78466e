// Which flying icons the interface draws: a container draws its flying-icon children
// only when the filter's mode lets them through.
#pragma once
#include <cstdint>

class cFlyingIconsFilter {
 public:
  enum { MODE_ALL = 0, MODE_NONE = 1 };
  // Mode 1 hides every flying icon; modes 0, 2 and 3 show them all.
  bool LetsIconsThrough() const { return iMode != MODE_NONE; }

  int32_t iMode = MODE_ALL;  // 0 to 3
};

// One filter for the mission, in mode 0; none outside a mission (every icon drawn).
extern cFlyingIconsFilter* lpFlyingIconsFilter;
// Whether containers draw their flying-icon children now.
bool FlyingIconsShown();

void InitPackFlyingIconsFilter();
void ClosePackFlyingIconsFilter();
