// What a blow and a death ask of the rest of the game: sounds, zone effects, the
// computer players' chat, network scores and the anthill's stocks, each handed
// straight to its owner.
#pragma once
#include <cstdint>

#include "render/LookAt.h"

class GroupeDravonel;
class Insecte;

// An unpositioned sound of the sound bank (volume 0 keeps the sound's own).
void CombatPlaySound(int32_t bankIndex, int32_t volume);
// A positional sound, heard when the point is on view.
void PlaySoundIfVisible(int32_t bankIndex, float x, float y);
// A positional sound within the listener's range.
void CombatPlaySound3D(int32_t bankIndex, float x, float y, float z);

// Starts the zone effect through the mission's zone-effects object (none, nothing);
// the zone effects' module defines it.
void CreateZoneEffect(int32_t type, float param, float x, float y, int32_t camp, Insecte* source);
// The camp's army initiative sends its chat line of that kind (computer camps only).
void SendArmyChatMessage(int32_t camp, int32_t kind);
// The network set-up's module flags (0 outside network games), and a camp's score
// counter: 9 its prey budget, 10 its predator score.
int32_t GetMultiplayerModuleFlags();
void AddToScore(int32_t camp, int32_t counter, int32_t amount);
// The resource type of the meat a hunter brings home.
constexpr int32_t RESOURCE_PREY_FOOD = 78;
// What one sample of that meat is worth: the signed 8-bit divisor that turns a
// hunted animal's food into samples. The level's zone list sets it from its type
// table as it reads it; 0 (nothing is stored) without a list.
extern int8_t iHuntedFoodDivisor;
// Stores an amount of a resource kind into the least filled stock room of the
// camp's anthill; false when it has none, or all are full. An amount of 0 or less
// only looks for the room.
bool StoreInLeastFilledStockRoom(int32_t camp, int32_t resourceKind, int32_t amount);
// A flyer killed in flight falls.
void StartFall(Insecte* insect);
// The units panel shows the local player's new count of a laid caste
// (anthill/PreferencesOfLaying.cpp).
void RefreshUnitCount(int32_t insectClass);

// The zone observer's count of enemy groups inside the camp's anthill (none without
// an observer).
int32_t CountEnemiesInAnthill(int32_t camp);
// The gnats and beetles eat in their breeding room: they go home, and count as fed.
bool EatOwnWay(GroupeDravonel* group);
// A network game's food budget (off: the group counts as fed).
bool FeedFromFoodBudget(GroupeDravonel* group);
// A hungry group's meal from its camp's anthill: what was not found (all of it for
// a camp without an anthill).
int32_t TakeFoodFromAnthillStocks(int32_t camp, int32_t amount);
// The blood-lust message to every machine, which starts the group's blood lust at
// its turn; the player's own group going into blood lust shows message 53 with its
// sound, kept in the diary.
void SendBloodLustMessage(GroupeDravonel* group);
void ShowBloodLustMessage(GroupeDravonel* group);
// The blood-lust step on the icon that shows the group: its army's when the army has
// an icon, else its own.
void ShowBloodLustStep(GroupeDravonel* group, int32_t step);

// The ground under the hit impacts and the other effects: the terrain's.
class cEffectGround : public IEffectGround {
 public:
  float GetGroundHeight(float x, float y) override;
  int32_t GetMapBlocks() override;
};
