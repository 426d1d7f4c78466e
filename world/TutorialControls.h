// The script's tutorial steps: they point at the interface, wait for the player's
// clicks and lock parts of it. A control is named as in IHM.INI; the one found is only
// handed back to these calls.
#pragma once

#include <cstdint>

#include "core/Service.h"

class Controle;
class IconeVolante;

class ITutorialControls {
 public:
  virtual ~ITutorialControls() = default;

  virtual Controle* FindControl(const char* name) = 0;
  virtual void ClearControlStateBits(Controle* control) = 0;
  virtual bool TestControlStateBit(const Controle* control, int32_t bit) = 0;
  virtual void ClearIconStateBits(IconeVolante* icon) = 0;
  virtual bool TestIconStateBit(const IconeVolante* icon, int32_t bit) = 0;
  virtual void SetIconSelectable(IconeVolante* icon, bool selectable) = 0;
  virtual void ChangeContext(int32_t context) = 0;
  virtual void SetAllPanelsActive(bool active) = 0;
  virtual void ActivateControl(const char* name) = 0;
  // The hovered control is released first.
  virtual void DeactivateControl(const char* name) = 0;
  virtual void AddControlArrow(const char* name, uint32_t duration) = 0;
  virtual void AddWorldArrow(const float point[4], uint32_t duration) = 0;
  virtual void ShowObjects3DInfo(bool shown) = 0;
  virtual void ResetMinimapVisibility() = 0;
  // The minimap's click freeze level moves by n and stays within 0..3.
  virtual void FreezeMinimapClick(int32_t n) = 0;
  virtual void UnFreezeMinimapClick(int32_t n) = 0;
  virtual void SwitchAndLockPanel(int32_t tab) = 0;
  virtual void UnlockPanels() = 0;
  virtual void ShowInfoControl(const char* name) = 0;
  virtual void HideInfoControl() = 0;
  // The mouse buttons stop working; the pressed control is released.
  virtual void DisableMouseButtons() = 0;
  virtual void SetLayingCartridgeEnabled(const char* name, bool enabled) = 0;
  // The game's steps stop while the script and the interface keep running.
  virtual void SetGameFrozen(bool frozen) = 0;
  // The anthill the interface's anthill view shows (a camp).
  virtual void SetCurrentAnthill(int32_t camp) = 0;
};

extern cServiceSlot<ITutorialControls> TutorialControls;
