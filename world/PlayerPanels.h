// The panels and buttons that show the game's state: the simulation refreshes them and
// reads back the rows the player set (work preferences, the laying list).
#pragma once

#include <cstdint>

#include "core/Service.h"

class IPlayerPanels {
 public:
  virtual ~IPlayerPanels() = default;

  virtual void RefreshBlockingButton() = 0;
  virtual void RefreshBeetleButton() = 0;
  // The laying list is shown again when it is open.
  virtual void RefreshLayingList() = 0;
  virtual void ReleaseWholeMapButton() = 0;
  // Whether there is a work preferences panel, and whether it has a row of this work
  // kind.
  virtual bool HasWorkPreferencesPanel() = 0;
  virtual bool HasWorkPreferenceRow(int32_t kind) = 0;
  // Puts the kind's cartridge at that row of the work preferences panel, with its
  // mark; false when the panel placed nothing.
  virtual bool PlaceWorkPreferenceCartridge(int32_t row, int32_t kind, int32_t mark) = 0;
  // Shows the kind's cartridge of the work preferences panel as usable or not.
  virtual void SetWorkPreferenceCartridgeEnabled(int32_t kind, bool enabled) = 0;
  // The rows of the units panel's laying list: count (-1 without the panel), kind of
  // each, and what each shows (its lay count, its marks and numbers).
  virtual int32_t GetLayingRowCount() = 0;
  virtual int32_t GetLayingRowKind(int32_t row) = 0;
  virtual int32_t GetLayingRowLayCount(int32_t row) = 0;
  virtual void SetLayingRowMark(int32_t row, bool shown) = 0;
  virtual void SetLayingRowLaid(int32_t row, int32_t laid) = 0;
  virtual void SetLayingRowAvailable(int32_t row, bool available) = 0;
  virtual void SetLayingRowUnits(int32_t row, int32_t units) = 0;
  // Puts the kind's row of the laying list at that row, asking for that count (a
  // loaded game's order and requests); false when the panel has no row of the kind.
  virtual bool PlaceLayingRow(int32_t row, int32_t kind, int32_t asked) = 0;
  // Shows the workers' button on while the workers are kept inside (a loaded game's state).
  virtual void ShowWorkersKeptInside(bool inside) = 0;
};

extern cServiceSlot<IPlayerPanels> PlayerPanels;
