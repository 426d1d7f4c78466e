// The control of the control panel that shows the maps: the surface minimap on tab 0,
// the anthill map on tab 1 and the season strip on the other tab. Its function-table
// row turns clicks on it into troop orders and camera jumps; mission scripts can lock
// its clicks.
#pragma once
#include <algorithm>
#include <cstdint>

#include "platform/win/Win.h"
#include "ui/Controle.h"

class MinimapSlot : public Controle {
 public:
  // What the mission scripts lock: 1 the surface map's clicks, 2 the anthill map's, 3 both.
  enum { LOCK_SURFACE = 1, LOCK_ANTHILL = 2, LOCK_BOTH = 3 };
  // The row of the function table the control's manager serves.
  enum { FONCTION_ROW_MINIMAP = 4 };

  // One part of the season strip: its rectangle in the sprite frame and its screen point.
  struct S_STRIP_PART {
    RECT rect;
    int32_t x, y;
  };

  // Becomes the interface root's minimap control.
  MinimapSlot(ControleConteneur* parent, RessourceControle* resource, int32_t x = 0, int32_t y = 0,
              bool registerInParent = false);
  ~MinimapSlot() override;

  void SetFromFile(cIniFile& file, const char* section) override;
  void OnLButtonDown() override;
  void OnLButtonUp() override;
  void OnRButtonDown() override;
  void OnRButtonUp() override;
  void Draw(int32_t ox, int32_t oy) override;

  // The season strip's step, once a frame; season flag 4 resets it.
  void Animate(int ms, int seasonFlags);
  // The strip back at its start: the whole frame first, an empty part second.
  void ResetStrip();
  // Whether the shown tab takes clicks under the lock.
  bool TakesClicks() const;
  // The lock moves by n and stays within 0 (none) .. LOCK_BOTH whatever n is.
  void RaiseLock(int32_t n) { iLock = static_cast<int32_t>(std::clamp<int64_t>(int64_t{iLock} + n, 0, LOCK_BOTH)); }
  void LowerLock(int32_t n) { iLock = static_cast<int32_t>(std::clamp<int64_t>(int64_t{iLock} - n, 0, LOCK_BOTH)); }

  S_STRIP_PART Parts[2] = {};
  S_STRIP_PART* lpRect1 = &Parts[0];
  S_STRIP_PART* lpRect2 = &Parts[1];
  int32_t iPeriod = 0;
  int32_t iSections = 0;
  int32_t iLock = 0;
  int32_t iAccumulator = 0;
};

// The root's minimap control; null while none exists.
MinimapSlot* GetMiniMapControl();

// Row 4 of the function table: clicks on the maps.
void InstallMinimapRows();
// The minimap's row callbacks for the left and right presses (events 0 and 2).
void MinimapLeftPress(Controle* owner);
void MinimapRightPress(Controle* owner);
