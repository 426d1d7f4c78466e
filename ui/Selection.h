// The player's selection: the flying icons every order of the interface goes to, the
// operations that select and forget them, the queries the buttons and the cursor make,
// and the nine stored selections of cGroupSelection.
#pragma once
#include <cstdint>

class Controle;
class IconeVolante;
class ObjetMonde;

// The event sent on every change of the selection.
enum { SELECTION_CHANGED_EVENT = 1 };

class C_SELECTION {
 public:
  enum { MAX_SELECTED = 50 };
  virtual ~C_SELECTION() = default;

  int32_t GetCount() const { return iCount; }
  bool IsEmpty() const { return iCount <= 0; }
  // 0 when the control is already selected, is no flying icon, cannot be selected or
  // the selection is full; else selects it, sends the event and returns 1.
  int32_t Add(Controle* control);
  // 0 when the control is not selected; else unselects it, sends the event, 1.
  int32_t Remove(Controle* control);
  // Unselects every entry and sends the event, even when nothing was selected.
  void Clear();
  // The entries in selection order; null past the last.
  Controle* GetFirst() const { return iCount > 0 ? Entries[0] : nullptr; }
  Controle* GetNext(const Controle* entry) const;
  Controle* Get(int32_t i) const { return i >= 0 && i < iCount ? Entries[i] : nullptr; }
  bool Contains(const Controle* control) const;

 private:
  Controle* Entries[MAX_SELECTED] = {};
  int32_t iCount = 0;
};

extern C_SELECTION* lpSelection;

void C_SELECTION_InitPack();
void C_SELECTION_ClosePack();

// Selects the control when its object is shown: lights it, plays its selection sound
// and, for a group or army wandering around a point, shows that point with the ground
// marker.
void SelectIcon(Controle* control);
// ClearSelection, then SelectIcon.
void SelectSingleIcon(Controle* control);
// No army selected any more, the selection emptied and the ground marker dropped.
void ClearSelection();
// After the bound object left the selection: the marker goes to the first selected
// object that wanders around a point, or away.
void RefreshGroundSelectFromSelection();
// The object of the one selected icon when it has that kind bit; else null.
ObjetMonde* GetSoleSelectedWithKind(int32_t bit);
void CountSelectedBeetles(int32_t* count, int32_t* carrying);
bool IsOwnArmySelected();
bool HasOwnFighterGroupsSelected(int32_t n, bool skipBloodLust);
// The selected flying icon's object, null for any other control.
ObjetMonde* SelectedObject(const Controle* control);

// Nine stored selections of world ids.
class cGroupSelection {
 public:
  enum { NB_SELECTIONS = 9, NB_ENTRIES = 128 };
  cGroupSelection();
  virtual ~cGroupSelection() = default;
  void Store(int32_t n);
  void Clear(int32_t n);
  void Recall(int32_t n);
  // Every entry equal to the id, in the nine selections, becomes empty.
  void RemoveGroup(int32_t id);

  int32_t Ids[NB_SELECTIONS][NB_ENTRIES];
};

extern cGroupSelection* lpGroupSelection;
void InitPackGroupSelection();
void ClosePackGroupSelection();
