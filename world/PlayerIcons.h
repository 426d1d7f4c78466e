// What the simulation tells the player through the flying icons of its objects: each
// object owns its icon through these calls.
#pragma once

#include <cstdint>

#include "core/Service.h"

class IconeVolante;
class C_ICONIZED_OBJECT;

class IPlayerIcons {
 public:
  virtual ~IPlayerIcons() = default;

  // A new icon of `iconType` for `object` in the icon zone; nullptr without one, or when
  // the zone is full.
  virtual IconeVolante* CreateIcon(C_ICONIZED_OBJECT* object, int32_t iconType) = 0;
  virtual void DeleteIcon(IconeVolante* icon) = 0;
  // The interface lets go of the icon (hover, press, selection) without deleting it.
  virtual void ForgetIcon(IconeVolante* icon) = 0;
  virtual void HighlightIcon(IconeVolante* icon) = 0;
  // Activates the icon and marks it as dropped (a beetle's cargo put down), or clears
  // that mark.
  virtual void MarkIconDropped(IconeVolante* icon) = 0;
  virtual void ClearIconDropMark(IconeVolante* icon) = 0;
  virtual bool CanIconBeSelected(const IconeVolante* icon) = 0;
  virtual bool IsIconSelected(const IconeVolante* icon) = 0;
  virtual void SetIconArmyMember(IconeVolante* icon, bool member) = 0;
  virtual void MaskIcon(IconeVolante* icon, bool masked) = 0;
  // The mark of an icon whose group has a member in a tunnel.
  virtual void SetIconTunnelMark(IconeVolante* icon, bool inTunnel) = 0;
  virtual void ShowFlyingIcons(bool shown) = 0;
  virtual void ShowIconZone(bool shown) = 0;
};

extern cServiceSlot<IPlayerIcons> PlayerIcons;
