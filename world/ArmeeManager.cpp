/*
 * Owns the armies as a linked list and creates, dissolves and steps them. PostRequest only files a
 * request; Update carries the requests out, then deletes armies with fewer than two groups, then
 * moves each remaining army to its first group and refreshes its speeds and order state.
 * MakeArmyFromSelection either builds an army or dissolves the selected ones, directly or through
 * the network army manager. The bits of dwUsedNumbers have to match the numbers of the listed
 * armies, so creation, loading and deletion each touch both.
 */
#include "world/ArmeeManager.h"

#include <vector>

#include "core/Erreur.h"
#include "core/Trace.h"
#include "net/Reseau.h"
#include "sound/SoundKernel.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmyNetwork.h"
#include "world/GroupeDravonel.h"
#include "world/PlayerIcons.h"
#include "world/PlayerSelection.h"
#include "world/TheCamps.h"

ArmeeManager* lpArmeeManager = nullptr;

namespace {

// The icon type of an army's flying icon, and the sound of a new numbered army.
const int32_t ARMY_ICON_TYPE = 3;
const int ARMY_CREATED_SOUND = 1;

// An army forgets its order only once all its groups have gone idle, and never in the
// step in which the order was given.
void UpdateOrderState(ArmeeDravonel* army) {
  bool allIdle = true;
  for (int32_t i = 0; i < army->NbGroup && allIdle; ++i) {
    GroupeDravonel* group = army->GetGroup(i);
    if (!group) continue;
    const cCodedAction* current = group->CurrentCodedAction();
    // A group without a current action counts as busy, while an id that names no group is passed
    // over.
    allIdle = current && current->code == ORDER_IDLE;
  }
  // GiveOrderToGroups sets the flag to 1 for an order other than stop. If the groups still look
  // idle at the first call after it, the status stays and the flag drops to 0; from the second
  // call an idle army goes to STATUS_STOP.
  if (allIdle && !army->bAvoidFirstIsActionGotoDone) army->StatusCapitaine = ArmeeDravonel::STATUS_STOP;
  army->bAvoidFirstIsActionGotoDone = 0;
}

int32_t LowestFreeNumber(uint32_t used) {
  // With numbers 0, 1 and 3 used (binary 1011) the answer is 2; with all nine used it is
  // NUMBER_NONE.
  for (int32_t n = 0; n < ArmeeDravonel::NB_NUMBERS; ++n)
    if (!(used & (1u << n))) return n;
  return ArmeeDravonel::NUMBER_NONE;
}

bool IsFighterGroup(const ObjetMonde* object) {
  return object && object->lpGroup && object->HasKindFlag(KIND_FIGHTERS);
}

}  // namespace

void InitPackArmee() {
  delete lpArmeeManager;
  lpArmeeManager = new ArmeeManager;
  WriteLog("InitPackArmee : OK\n");
}

void ClosePackArmee() {
  delete lpArmeeManager;
  lpArmeeManager = nullptr;
  WriteLog("ClosePackArmee : OK\n");
}

ArmeeManager::ArmeeManager() {
  for (int32_t i = 0; i < NB_REQUESTS; ++i) {
    RequestKind[i] = REQUEST_EMPTY;
    RequestParameter[i] = 0;
  }
}

ArmeeManager::~ArmeeManager() {
  while (lpFirstArmy) DeleteArmy(lpFirstArmy);
}

void ArmeeManager::PostRequest(int32_t kind, int32_t parameter) {
  for (int32_t i = 0; i < NB_REQUESTS; ++i) {
    if (RequestKind[i] != REQUEST_EMPTY) continue;
    RequestKind[i] = kind;
    RequestParameter[i] = parameter;
    return;
  }
}

bool ArmeeManager::CreateArmy(bool numbered) {
  if (!numbered) return MakeArmy(ArmeeDravonel::NUMBER_NONE);
  const int32_t number = LowestFreeNumber(dwUsedNumbers);
  return number != ArmeeDravonel::NUMBER_NONE && MakeArmy(number);
}

bool ArmeeManager::CreateArmyNumber(int32_t number) {
  if (number < 0 || number >= ArmeeDravonel::NB_NUMBERS) return false;
  // A number already taken gives way to the lowest free one: asking for 4 while 0, 1 and 4 are
  // used makes army 2.
  if (dwUsedNumbers & (1u << number)) number = LowestFreeNumber(dwUsedNumbers);
  return number != ArmeeDravonel::NUMBER_NONE && MakeArmy(number);
}

void ArmeeManager::EnterLoadedArmy(ArmeeDravonel* army) {
  if (!army) return;
  army->lpNextArmy = lpFirstArmy;
  lpFirstArmy = army;
  if (!army->IsNumbered()) return;
  dwUsedNumbers |= 1u << army->numero;
  army->CreateIcon(ARMY_ICON_TYPE);
}

bool ArmeeManager::MakeArmy(int32_t number) {
  S_GROUP_CREATION record;
  record.id = -1;
  auto* army = new ArmeeDravonel(&record);
  // A full world-object table refuses the army: it could never be named.
  if (!army->HasWorldId()) {
    delete army;
    return false;
  }
  // The new army has to go in at the head: BuildArmy picks it up from lpFirstArmy.
  army->lpNextArmy = lpFirstArmy;
  lpFirstArmy = army;
  if (number == ArmeeDravonel::NUMBER_NONE) return true;
  dwUsedNumbers |= 1u << number;
  army->numero = number;
  army->CreateIcon(ARMY_ICON_TYPE);
  // Its creation sound waits for its camp: BuildArmy plays it for the local player's.
  return true;
}

void ArmeeManager::DeleteArmy(ArmeeDravonel* army) {
  if (!army) return;
  // link points at the pointer that leads to the army, so the head and a later army are unlinked
  // alike. An army not in the list is left untouched.
  ArmeeDravonel** link = &lpFirstArmy;
  while (*link && *link != army) link = &(*link)->lpNextArmy;
  if (!*link) return;
  *link = army->lpNextArmy;
  // Copied out because the army is gone by the time its bit is cleared.
  const int32_t number = army->numero;
  delete army;
  if (number >= 0 && number < ArmeeDravonel::NB_NUMBERS) dwUsedNumbers &= ~(1u << number);
}

void ArmeeManager::BuildArmy(int32_t number, int32_t count, const int32_t* ids) {
  if (count < 1 || !ids) return;
  ArmeeDravonel* army = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    if (!IsFighterGroup(GetObjetMonde(ids[i]))) continue;
    // The army is made at the first fighter group found, so a list without one makes no army and
    // uses up no number. NUMBER_NONE asks here for the lowest free number, not for an unnumbered
    // army.
    if (!army) {
      const bool made = number == ArmeeDravonel::NUMBER_NONE ? CreateArmy(true) : CreateArmyNumber(number);
      if (!made) return;
      army = lpFirstArmy;
    }
    army->AddGroup(ids[i]);
  }
  if (!army) return;
  if (const ObjetMonde* last = GetObjetMonde(ids[count - 1])) army->Camp = last->Camp;
  army->UpdateCenter();
  army->vCurrentPos[0] = army->XCapitaine;
  army->vCurrentPos[1] = army->YCapitaine;
  army->vCurrentPos[2] = army->ZCapitaine;
  army->UpdateSlowestSpeeds();
  UpdateOrderState(army);
  if (army->Camp != CampJoueur) return;
  if (army->IsNumbered() && lpSoundKernel) lpSoundKernel->PlaySound(ARMY_CREATED_SOUND, 0);
  PlayerSelection->ClearSelection();
  if (!army->lpIcon) return;
  PlayerSelection->SelectIcon(army->lpIcon);
  for (int32_t i = 0; i < army->NbGroup; ++i) {
    GroupeDravonel* group = army->GetGroup(i);
    if (!group || !group->lpIcon) continue;
    PlayerIcons->SetIconArmyMember(group->lpIcon, true);
    PlayerIcons->ForgetIcon(group->lpIcon);
  }
}

void ArmeeManager::DissolveArmies(int32_t count, const int32_t* ids) {
  if (!ids) return;
  for (int32_t i = 0; i < count; ++i) {
    ArmeeDravonel* army = GetArmyFromWorldId(ids[i]);
    if (!army) continue;
    if (army->lpIcon) {
      PlayerIcons->ForgetIcon(army->lpIcon);
      // The members' icons are brought back and selected while the army can still list them;
      // DeleteArmy then releases the groups.
      for (int32_t g = 0; g < army->NbGroup; ++g) {
        GroupeDravonel* group = army->GetGroup(g);
        if (!group || !group->lpIcon) continue;
        PlayerIcons->SetIconArmyMember(group->lpIcon, false);
        PlayerSelection->SelectIcon(group->lpIcon);
      }
    }
    DeleteArmy(army);
  }
}

void ArmeeManager::MakeArmyFromSelection(int32_t number) {
  const int32_t selected = PlayerSelection->SelectionCount();
  if (selected == 0) return;
  std::vector<int32_t> armies, fighters;
  for (const int32_t id : PlayerSelection->SelectedObjectIds()) {
    // The request is the player's: only the player's own groups and armies take part,
    // whatever else a band caught (an ally's groups are selectable too).
    const ObjetMonde* object = GetObjetMonde(id);
    if (!object || object->Camp != CampJoueur) continue;
    if (object->HasKindFlag(KIND_ARMY))
      armies.push_back(object->Id);
    else if (IsFighterGroup(object))
      fighters.push_back(object->Id);
  }
  const bool network = IsNetworkGame();
  // One own army in the selection turns the request into a dissolving, and fighter groups selected
  // beside it are left as they are.
  if (armies.empty()) {
    if (selected < 2) return;
    const auto n = static_cast<int32_t>(fighters.size());
    if (!network)
      BuildArmy(number, n, fighters.data());
    else if (cNetworkArmyManager* manager = GetNetworkArmyManager())
      manager->SendBuildArmy(number, n, fighters.data());
    return;
  }
  const auto n = static_cast<int32_t>(armies.size());
  if (!network)
    DissolveArmies(n, armies.data());
  else if (cNetworkArmyManager* manager = GetNetworkArmyManager())
    manager->SendDissolveArmies(n, armies.data());
}

void ArmeeManager::Update() {
  NoteTrace("ArmeeManager::Update");
  for (int32_t i = 0; i < NB_REQUESTS; ++i) {
    const int32_t kind = RequestKind[i];
    const int32_t parameter = RequestParameter[i];
    switch (kind) {
      case REQUEST_MAKE: MakeArmyFromSelection(ArmeeDravonel::NUMBER_NONE); break;
      case REQUEST_MAKE_NUMBERED: MakeArmyFromSelection(parameter); break;
      case REQUEST_SELECT:
        for (ArmeeDravonel* army = lpFirstArmy; army; army = army->lpNextArmy) {
          // The parameter is ARMY_KEY_BASE plus the number: ARMY_KEY_BASE + 2 selects army 2. The
          // break after the selection ends the walk at the first match, not the switch.
          if (army->numero + ARMY_KEY_BASE != parameter) continue;
          PlayerSelection->ClearSelection();
          if (army->lpIcon) PlayerSelection->SelectIcon(army->lpIcon);
          break;
        }
        break;
      default: break;
    }
    RequestKind[i] = REQUEST_EMPTY;
    RequestParameter[i] = 0;
  }

  for (ArmeeDravonel* army = lpFirstArmy; army;) {
    // Read first, since DeleteArmy may free the army the loop stands on.
    ArmeeDravonel* next = army->lpNextArmy;
    if (army->NbGroup < 2) DeleteArmy(army);
    army = next;
  }

  for (ArmeeDravonel* army = lpFirstArmy; army; army = army->lpNextArmy) {
    // The first group's position replaces the mean that UpdateCenter left. An army whose first id
    // names no group keeps its position, speeds and status for this step.
    const GroupeDravonel* first = army->GetGroup(0);
    if (!first) continue;
    army->XCapitaine = army->vCurrentPos[0] = first->Position[0];
    army->YCapitaine = army->vCurrentPos[1] = first->Position[1];
    army->ZCapitaine = army->vCurrentPos[2] = first->Position[2];
    army->UpdateSlowestSpeeds();
    UpdateOrderState(army);
  }
}

ArmyRef& ArmyRef::operator=(ArmeeDravonel* army) {
  iId = army ? army->GetId() : -1;
  iUniqueId = army ? army->iUniqueId : -1;
  return *this;
}

ArmeeDravonel* ArmyRef::Get() const {
  // The unique id has to match as well, so a different army found under the same world id gives
  // null. A reference set from null holds -1 and is not looked up.
  ArmeeDravonel* army = iId >= 0 ? GetArmyFromWorldId(iId) : nullptr;
  return army && army->lpArmy == army && army->iUniqueId == iUniqueId ? army : nullptr;
}

int32_t ArmeeManager::AnyArmyIconFlagged() const {
  // The result is not a truth value: 0 means that an army's icon is selected, -1 that none is.
  for (const ArmeeDravonel* army = lpFirstArmy; army; army = army->lpNextArmy)
    if (army->lpIcon && PlayerIcons->IsIconSelected(army->lpIcon)) return 0;
  return -1;
}
