/*
 * Gives an object at most one flying icon at a time, made and deleted through PlayerIcons, and
 * picks its filter layer from the icon's type.
 */
#include "world/IconizedObject.h"

#include "world/GroupeDravonel.h"
#include "world/PlayerIcons.h"
#include "world/TheCamps.h"

C_ICONIZED_OBJECT::~C_ICONIZED_OBJECT() { DeleteIcon(); }

IconeVolante* C_ICONIZED_OBJECT::CreateIcon(int32_t iconType) {
  DeleteIcon();
  // Must follow DeleteIcon, which resets the type to -1.
  IconType = iconType;
  lpIcon = PlayerIcons->CreateIcon(this, iconType);
  return lpIcon;
}

void C_ICONIZED_OBJECT::DeleteIcon() {
  IconType = -1;
  if (!lpIcon) return;
  IconeVolante* icon = lpIcon;
  // Cleared before the call, so that a nested DeleteIcon would find null and return.
  lpIcon = nullptr;
  PlayerIcons->DeleteIcon(icon);
}

void C_ICONIZED_OBJECT::HideIcon() {
  // Without an icon, the shown flag keeps its value.
  if (!lpIcon) return;
  PlayerIcons->ForgetIcon(lpIcon);
  bIsUnderControl = 0;
}

bool C_ICONIZED_OBJECT::IsEnemyOf(int32_t camp) const { return !CampsAllied(camp, Camp); }

int32_t C_ICONIZED_OBJECT::GetLayer() const {
  switch (IconType) {
    case 0:
    case 5:
    case 8: {
      // These types follow the group's situation: 3 gives layer 0, 0 gives 1, -1 or no group gives
      // 2.
      const int32_t situation = lpGroup ? lpGroup->iSituation : -1;
      if (situation >= 1) return 0;
      if (situation == 0) return 1;
      return 2;
    }
    case 4: return 0;
    case 1:
    case 2:
    case 3: return 1;
    default: return 2;
  }
}
