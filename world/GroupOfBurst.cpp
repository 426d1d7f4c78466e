/*
 * Swells, drops and bursts groups of burst insects. UpdateBurst advances one timer for the whole
 * group, turns it into a stage, then lowers the members still above the ground while steering them
 * to the place given through SetDropTarget. A dropped member that has come down is killed, and
 * OnMemberDeath turns the group's stage into a zone effect. Growth and limits of the timer come
 * from the leader's features; without them UpdateBurst does nothing.
 */
#include "world/GroupOfBurst.h"

#include <algorithm>

#include "insects/CombatServices.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "surface/Terrain.h"
#include "world/PlayerIcons.h"

namespace {

// The mark the beetles' drop put on the group's icon is taken off.
void ClearIconDropMark(GroupOfBurst* group) {
  if (group->lpIcon) PlayerIcons->ClearIconDropMark(group->lpIcon);
}

float ClampSteer(float v) { return std::clamp(v, -GroupOfBurst::MAX_STEER, GroupOfBurst::MAX_STEER); }

}  // namespace

GroupOfBurst::GroupOfBurst(const S_GROUP_CREATION* record)
    : GroupeDravonel(record), GroupeCombattantesDravonel(record, 1u << KIND_BURST) {}

int32_t GroupOfBurst::StageOfTimer() const {
  const C_INSECT_FEATURES* f = LeaderFeatures();
  if (!f) return 0;
  if (fBurstTimer >= f->SizeLevel2) return 2;
  if (fBurstTimer >= f->SizeLevel1) return 1;
  return 0;
}

void GroupOfBurst::SetBurstState(int32_t stage) {
  iBurstState = stage;
  for (int32_t slot = 0; slot <= Members.GetHighestSlot(); ++slot)
    if (auto* burst = dynamic_cast<IBurstMember*>(Members.Get(slot))) burst->SetSwellStage(stage);
}

void GroupOfBurst::SetDropTarget(int32_t targetId, float x, float y, bool dropping) {
  fDropTarget = static_cast<float>(targetId);
  DropPoint[0] = x;
  DropPoint[1] = y;
  if (dropping) bDropping = 1;
}

void GroupOfBurst::UpdateBurst() {
  const C_INSECT_FEATURES* f = LeaderFeatures();
  if (!f) return;
  fBurstTimer += f->SpeedOfGeneration;
  if (fBurstTimer >= f->SizeLevel2) {
    SetBurstState(2);
    fBurstTimer = f->SizeLevel2;
  } else {
    SetBurstState(fBurstTimer >= f->SizeLevel1 ? 1 : 0);
  }

  for (int32_t slot = 0; slot <= Members.GetHighestSlot(); ++slot) {
    ElementGroupe* m = Members.Get(slot);
    auto* burst = dynamic_cast<IBurstMember*>(m);
    if (!burst) continue;
    // The ground of the height maps, whether the view streamed its block in or not.
    const float g = sol ? sol->GetHauteur(m->x, m->y) : 0.0f;
    const float h = burst->GetFallHeight();
    // The steps left to fall, at FALL_STEP (2) a step: 40 above the ground gives 20. A drop point
    // 30 away then needs 1.5 a step, while one 60 away is clamped to 2 and not reached.
    const float k = (h - g) * 0.5f;
    if (k > 0.0f) {
      if (bDropping) {
        Step[0] = ClampSteer((DropPoint[0] - Position[0]) / k);
        Step[1] = ClampSteer((DropPoint[1] - Position[1]) / k);
      } else {
        Step[0] = Step[1] = 0.0f;
        fDropTarget = -1.0f;
      }
      const int32_t target = static_cast<int32_t>(fDropTarget);
      if (fDropTarget >= 0.0f && fDropTarget <= static_cast<float>(NB_WORLD_IDS - 1)) {
        // A live target replaces the drop point and is steered to from the insect's own place; if
        // it is gone, the step worked out above stands.
        if (const GroupeDravonel* t = GetLiveGroup(target)) {
          Step[0] = ClampSteer((t->Position[0] - m->x) / k);
          Step[1] = ClampSteer((t->Position[1] - m->y) / k);
        }
      }
      m->x += Step[0];
      m->y += Step[1];
      m->UpdateQuadtree();
    }
    // The last fall may end below the ground, so the next step sets a dropped insect back onto it
    // before the kill.
    if (g < h) {
      burst->SetFallHeights(h - FALL_STEP);
    } else if (bDropping) {
      burst->SetFallHeights(g);
      m->iDeathCause = DEATH_BY_DROP;
      m->Kill();
    } else {
      ClearIconDropMark(this);
    }
  }
}

void GroupOfBurst::OnMemberDeath(int32_t cause) {
  // Comes before the effect is chosen, as the stage is added to the effect's number: base 10 at
  // stage 2 creates effect 12.
  SetBurstState(StageOfTimer());
  if (cause != 1 && cause != 3 && cause != 4 && cause != 5) return;
  const C_INSECT_FEATURES* f = LeaderFeatures();
  if (!f || f->EffectZoneAtDeath == -1) return;
  CreateZoneEffect(f->EffectZoneAtDeath + iBurstState, f->ParamOfEffectZoneAtDeath, Position[0], Position[1], Camp,
                   nullptr);
}
