/*
 * Passes requests from combat code to the systems that own the answer: sound kernel, camps,
 * anthills, network level set-up and terrain. Those owners are reached mostly through global
 * pointers that may be null, and the usual answer is then to do nothing or return a neutral value
 * such as 0 or false. The fullest work is on the anthill's stocks, where meat goes into one chosen
 * room and meals are drawn from several rooms until the need is met.
 */
#include "insects/CombatServices.h"

#include <algorithm>
#include <vector>

#include "ai/ArmyManager.h"
#include "ai/Initiative.h"
#include "ai/Observator.h"
#include "anthill/Anthill.h"
#include "anthill/RoomOfGourds.h"
#include "anthill/RoomOfStock.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/Random.h"
#include "insects/InsecteVolant.h"
#include "net/LevelSetup.h"
#include "render/CameraSarvek.h"
#include "sound/SoundKernel.h"
#include "surface/NetworkModules.h"
#include "surface/Niveau.h"
#include "surface/SpawnPoints.h"
#include "surface/Terrain.h"
#include "world/ArmeeDravonel.h"
#include "world/CampCivilized.h"
#include "world/GroupOfBeetles.h"
#include "world/GroupOfGnats.h"
#include "world/NetworkedObject.h"
#include "world/PlayerMessages.h"
#include "world/TheCamps.h"

void CombatPlaySound(int32_t bankIndex, int32_t volume) {
  if (lpSoundKernel) lpSoundKernel->PlaySound(bankIndex, volume);
}

void PlaySoundIfVisible(int32_t bankIndex, float x, float y) {
  if (lpSoundKernel && IsPointInView(x, y, -1)) lpSoundKernel->PlaySound(bankIndex, 0);
}

void CombatPlaySound3D(int32_t bankIndex, float x, float y, float z) {
  if (lpSoundKernel) lpSoundKernel->PlaySound3D(bankIndex, x, y, z, 0, nullptr);
}

void SendArmyChatMessage(int32_t camp, int32_t kind) {
  const C_CAMP_CIVILIZED* c = lpTheCamps ? lpTheCamps->GetCivilizedCamp(camp) : nullptr;
  // Stays null for a camp that is absent, not civilized or without an IA_Manager, and no line is
  // sent then.
  C_ARMY_MANAGER_INITIATIVE* initiative = c && c->IA_Manager ? c->IA_Manager->lp_manager_initiative.get() : nullptr;
  // The line names the striking camp's own race: its texts boast of who struck.
  if (initiative) initiative->SendChatMessage(kind, lpTheCamps->GetCampRace(camp));
}
int32_t GetMultiplayerModuleFlags() { return lpLevelSetup ? lpLevelSetup->iModules : 0; }
void AddToScore(int32_t camp, int32_t counter, int32_t amount) {
  // Counter 9 is the camp's prey budget, counter 10 its predator score.
  if (!lpLevelSetup || camp < 0 || camp >= C_LEVEL_SETUP::NB_CAMP_COUNTERS) return;
  // Another counter number selects no module, so the call changes nothing. The amount is added as
  // it is, without a floor or ceiling here.
  C_LEVEL_SETUP_MODULE* module = counter == 9    ? lpLevelSetup->lpPreySpawn.get()
                                 : counter == 10 ? lpLevelSetup->lpPredatorSpawn.get()
                                                 : nullptr;
  if (int32_t* counters = module ? module->CampCounters() : nullptr) counters[camp] += amount;
}
int8_t iHuntedFoodDivisor = 0;

bool StoreInLeastFilledStockRoom(int32_t camp, int32_t resourceKind, int32_t amount) {
  C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(camp) : nullptr;
  const int32_t index =
      anthill && anthill->m_cWorkThePreferences ? anthill->m_cWorkThePreferences->GetLeastFilledStockRoom() : -1;
  // The cast also yields null when the chosen index holds a room of another type, which counts as
  // no room.
  auto* room = index == -1 ? nullptr : dynamic_cast<C_AH_ROOM_OF_STOCK*>(anthill->GetBuiltRoom(index));
  if (!room) return false;
  // Must stay below the room test: with nothing to store, the answer still tells whether a room
  // was found.
  if (amount <= 0) return true;
  // Meat brought home counts in the camp's statistics like any food gathered.
  room->Store(resourceKind, 1, amount, nullptr);
  return true;
}
void StartFall(Insecte* insect) {
  // An insect without a flying part is left alone.
  if (insect->lpFlyingPart) insect->lpFlyingPart->StartFall();
}

int32_t CountEnemiesInAnthill(int32_t camp) {
  const C_CAMP_CIVILIZED* c = lpTheCamps ? lpTheCamps->GetCivilizedCamp(camp) : nullptr;
  return c && c->IA_Observator ? c->IA_Observator->GetNbEnemiesInAnthill() : 0;
}
bool EatOwnWay(GroupeDravonel* group) {
  if (auto* gnats = dynamic_cast<GroupOfGnats*>(group))
    gnats->GoHome();
  else if (auto* beetles = dynamic_cast<GroupOfBeetles*>(group))
    beetles->GoHome();
  // A group of neither type is given no order but still counts as fed.
  return true;
}
bool FeedFromFoodBudget(GroupeDravonel* group) {
  return FeedFromPreyBudget(GetNetworkLevelModules().lpPreySpawn, *group);
}
int32_t TakeFoodFromAnthillStocks(int32_t camp, int32_t amount) {
  // A camp without an anthill has nothing to give.
  C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(camp) : nullptr;
  // Holds what is still missing. The lambdas below capture it by reference, so the amount asked of
  // a room shrinks as earlier rooms give.
  int32_t need = amount;
  if (!anthill) return std::max(need, 0);
  // Each kind of room in turn, from a random one on, each room at most once, while
  // the anthill holds something of what the kind gives.
  const auto fromEach = [&need](const std::vector<int32_t>& rooms, auto&& holds, auto&& take) {
    const int32_t n = static_cast<int32_t>(rooms.size());
    if (n == 0) return;
    // The random start spreads the drain over the rooms; an empty list has returned before a start
    // is drawn.
    const int32_t start = GetRandomModulo(n);
    // The index wraps round: with 4 rooms and start 3 the order is 3, 0, 1, 2. For a need of 10,
    // rooms giving 4 and then 6 end the loop after two visits.
    for (int32_t i = 0; i < n && need > 0 && holds(); ++i) need -= take(rooms[static_cast<size_t>((start + i) % n)]);
  };
  // Stock rooms come first, as long as the anthill has food or miellat in its totals.
  fromEach(
      anthill->StockRooms, [anthill] { return anthill->TotalFoodStock + anthill->TotalMiellatStock > 0; },
      [anthill, &need](int32_t index) {
        return C_AH_ROOM_OF_STOCK::TakeFromStockRoom(dynamic_cast<C_AH_ROOM_OF_STOCK*>(anthill->GetBuiltRoom(index)),
                                                     need);
      });
  if (need <= 0) return 0;
  // Gourd rooms are asked only for what the stock rooms left unmet.
  fromEach(
      anthill->GourdRooms, [anthill] { return anthill->TotalMiellatStock > 0; },
      [anthill, &need](int32_t index) {
        auto* room = dynamic_cast<C_AH_ROOM_OF_GOURDS*>(anthill->GetBuiltRoom(index));
        return room ? room->TakeFood(need) : 0;
      });
  // If the last room gave more than was asked, the negative remainder is reported as 0.
  return std::max(need, 0);
}
void SendBloodLustMessage(GroupeDravonel* group) { SendNetworkedMessage(NET_BLOOD_LUST, group, nullptr, 0); }
void ShowBloodLustMessage(GroupeDravonel*) { PlayerMessages->ShowMessage(53, 51, 100, true); }
void ShowBloodLustStep(GroupeDravonel* group, int32_t step) {
  // A group in an army with an icon shows it on the army's icon.
  ArmeeDravonel* army = group->GetArmy();
  // The cast gives both choices a common base type, so one call serves army and group alike.
  C_ICONIZED_OBJECT* shown = army && army->lpIcon ? static_cast<C_ICONIZED_OBJECT*>(army) : group;
  shown->SetBloodLustStep(step);
}

float cEffectGround::GetGroundHeight(float x, float y) { return sol ? sol->GetHauteur(x, y) : 0.0f; }
int32_t cEffectGround::GetMapBlocks() { return sol && sol->lpNiveau ? sol->lpNiveau->iSize : 0; }
