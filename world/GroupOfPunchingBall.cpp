/*
 * Starts a zone effect where the group stands when a member dies of certain causes, unless the
 * class's EffectZoneAtDeath is -1.
 */
#include "world/GroupOfPunchingBall.h"

#include "insects/CombatServices.h"
#include "insects/InsectFeatures.h"

void GroupOfPunchingBall::OnMemberDeath(int32_t cause) {
  if (cause != 3 && cause != 4 && cause != 5) return;
  const C_INSECT_FEATURES* f = LeaderFeatures();
  if (!f || f->EffectZoneAtDeath == -1) return;
  CreateZoneEffect(f->EffectZoneAtDeath, f->ParamOfEffectZoneAtDeath, Position[0], Position[1], Camp, nullptr);
}
