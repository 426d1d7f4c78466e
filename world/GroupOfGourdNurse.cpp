/*
 * Fills the nurses' abdomens step by step and spends that fill on healing. The leader's features
 * set the filling speed, both stage thresholds and the healing range for the whole group. One
 * timer is shared by the group, and its stage is pushed to every nurse before a heal is
 * considered.
 */
#include "world/GroupOfGourdNurse.h"

#include "core/Chronos.h"
#include "insects/CombatServices.h"
#include "insects/GroundInsects.h"
#include "insects/InsectFeatures.h"
#include "world/CampCivilized.h"
#include "world/TheCamps.h"

namespace {

enum { HEAL_INTERVAL_MS = 1001 };

// Whether the group lacks life: its members' full life exceeds what they hold.
bool IsWounded(const GroupeDravonel& group) {
  const C_INSECT_FEATURES* f = group.LeaderFeatures();
  if (!f) return false;
  int64_t life = 0;
  for (int32_t slot = 0; slot <= group.Members.GetHighestSlot(); ++slot)
    if (const ElementGroupe* m = group.Members.Get(slot)) life += m->iLife;
  // With 5 members of full life 100 holding 480 in all, 500 > 480 means wounded.
  return static_cast<int64_t>(group.GetMemberCount()) * f->vie > life;
}

}  // namespace

void GroupOfGourdNurse::CreateMembers(S_GROUP_CREATION* record) { CreateMembersOf<cGourdNurse>(record); }

void GroupOfGourdNurse::UpdateNurse() {
  ElementGroupe* leader = LeaderInsect();
  const C_INSECT_FEATURES* f = leader ? leader->GetFeatures() : nullptr;
  if (!f) return;
  fFillTimer += f->SpeedOfGeneration;
  if (fFillTimer >= f->SizeLevel2) {
    fFillTimer = f->SizeLevel2;
    iFillState = 2;
  } else {
    iFillState = fFillTimer >= f->SizeLevel1 ? 1 : 0;
  }
  for (int32_t slot = 0; slot <= Members.GetHighestSlot(); ++slot)
    if (auto* nurse = dynamic_cast<cGourdNurse*>(Members.Get(slot))) nurse->SetFillLevel(iFillState);

  const int32_t now = static_cast<int32_t>(Time.GetNow());
  if (now - dwLastHeal < HEAL_INTERVAL_MS || iFillState == 0) return;
  const C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(Camp) : nullptr;
  if (!camp) return;
  const float range = static_cast<float>(f->VisibilityRange);
  for (GroupeCombattantesDravonel* g = camp->GetFirstFighterGroup(); g; g = camp->GetNextFighterGroup(g)) {
    // Ends the whole search, so the groups after this one are not considered in this step.
    if (g->iFriendStrength <= 0) return;
    if (g == this || !g->LeaderInsect()) continue;
    const float dx = g->Position[0] - Position[0];
    const float dy = g->Position[1] - Position[1];
    if (!(dx * dx + dy * dy < range * range)) continue;
    if (!IsWounded(*g)) continue;
    CreateZoneEffect(ZONE_EFFECT_HEAL, f->ParamOfEffectZoneAtDeath, g->Position[0], g->Position[1], Camp, leader);
    dwLastHeal = now;
    // A heal costs one first stage of fill. With thresholds 100 and 250, a full timer drops to 150
    // and stays in stage 1. iFillState and the members' look follow on the next call.
    fFillTimer -= f->SizeLevel1;
    return;
  }
}
