/*
 * Ties the load node of a beetle's model, and the fate of what it transports, to the state of its
 * group. UpdateModel runs the base update, then shows or hides the node by asking the group
 * whether it is carrying. Die first checks that no other member lives, then kills the riders or
 * the cargo, and hands over to Insecte::Die last, so the group is read before the beetle's own
 * death is processed.
 */
#include "insects/Beetle.h"

#include <vector>

#include "anthill/TheAnthills.h"
#include "net/Reseau.h"
#include "render/ObjetSarvek3D.h"
#include "world/GroupOfBeetles.h"

namespace {

constexpr const char* LOAD_NODE = "cac_thr";
// The death cause of a carried group that dies with its carrier.
constexpr int32_t DEATH_WITH_CARRIER = 3;

V3E_OBJECT* LoadNode(const Unit3D* beetle) { return beetle->lpModel ? beetle->lpModel->FindNode(LOAD_NODE) : nullptr; }

}  // namespace

cBeetle::cBeetle(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
    : ElementGroupe(modelName, group, definition), cFlyingPet(modelName, group, definition) {
  if (!IsNetworkGame() && lpTheAnthills) fHunger = static_cast<float>(lpTheAnthills->HungerForLunch);
}

void cBeetle::UpdateModel() {
  Unit3D::UpdateModel();
  UpdateLoadDisplay();
}

void cBeetle::ShowLoad() {
  if (V3E_OBJECT* node = LoadNode(this)) V3e_Object_Unhide(node, 1);
}

void cBeetle::HideLoad() {
  if (V3E_OBJECT* node = LoadNode(this)) V3e_Object_Hide(node, 1);
}

void cBeetle::UpdateLoadDisplay() {
  const GroupOfBeetles* beetles = dynamic_cast<GroupOfBeetles*>(lpGroup);
  // In a group of another type the node keeps its present visibility.
  if (!beetles) return;
  if (beetles->IsCarrying())
    ShowLoad();
  else
    HideLoad();
}

void cBeetle::Die() {
  if (status == STATE_DEAD || !lpGroup) return;
  GroupeDravonel* group = lpGroup;
  bool last = true;
  // Stops at the first other living member; empty slots and dead members do not count. Slots
  // holding this beetle, nothing and a dead beetle leave last true.
  for (int32_t slot = 0; slot <= group->Members.GetHighestSlot() && last; ++slot) {
    const ElementGroupe* m = group->Members.Get(slot);
    last = !m || m == this || m->status == STATE_DEAD;
  }
  if (GroupOfBeetles* beetles = last ? dynamic_cast<GroupOfBeetles*>(group) : nullptr) {
    const cCodedAction* order = beetles->CurrentCodedAction();
    // While boarding, the riders are not cargo yet, so they are found through the pick-up order's
    // target and not through iCarriedGroupID.
    if (!beetles->IsCarrying() && beetles->dwBeetleState == GroupOfBeetles::PICKUP_BOARDING && order &&
        order->code == ORDER_PICK_UP) {
      if (GroupeDravonel* riders = LiveGroupNamedBy(order->a)) {
        // A dying rider may take itself out of the list: kill from a copy of it.
        std::vector<ElementGroupe*> aboard;
        for (int32_t slot = 0; slot <= riders->Members.GetHighestSlot(); ++slot)
          if (ElementGroupe* rider = riders->Members.Get(slot); rider && rider->iBeetleID == beetles->Id)
            aboard.push_back(rider);
        for (ElementGroupe* rider : aboard) rider->Die();
      }
    } else if (GroupeDravonel* cargo = GetLiveGroup(beetles->iCarriedGroupID)) {
      // The cause is set before the killing, so it is already in place when the members die.
      cargo->iDeathCause = DEATH_WITH_CARRIER;
      cargo->KillAllMembers();
    }
  }
  Insecte::Die();
}
