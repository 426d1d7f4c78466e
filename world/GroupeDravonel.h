// The base of every group of insects (least form until the groups are built): the
// fields and operations that the world manager reads and calls.
#pragma once
#include <cstdint>

#include "world/NetworkedObject.h"
#include "world/ObjetMonde.h"

class GroupeDravonel : public cNetworkedObject, public ObjetMonde {
 public:
  explicit GroupeDravonel(const S_GROUP_CREATION* record);
  ~GroupeDravonel() override = default;

  // Commits the position and refiles the group in the world tree.
  void UpdatePosition() override;

  // The visibility range of the leader insect, as its body gives it, and its
  // unscaled feature.
  float GetVisibilityRange() const { return fVisibilityRange; }
  float GetFeatureVisibilityRange() const { return fVisibilityRange; }
  // A group is masked while one of its insects is masked.
  bool IsMasked() const { return bMasked != 0; }
  // The friend and enemy accounting of the perception.
  void CountFriend(GroupeDravonel* other);
  void CountEnemy(GroupeDravonel* other);
  void EndPerception();

  void UpdateHungerState();
  void UpdateBloodLust(int ms);
  void KillAllMembers();
  void CollectMembers();
  void Update(int ms);
  // Member motion: each insect's full movement, or the simple group step.
  void MoveMembers(int ms);
  void StepMembers(int ms);
  void ComputeBarycentre();
  void RecoverFromBlocking();
  void SmoothMembers();
  void SmoothGroup();
  void MetamorphoseMembers();
  void UpdateMorale(const bool flags[4]);

  uint8_t bMembersGestionComplete = 0;
  uint8_t bIsInBloodLust = 0;
  // The one upgrade the group's kills have earned (0 none).
  int32_t iUpgradeKind = 0;
  uint32_t dwBloodLustTimer = 0;
  WorldIdRef iTargetID{this};
  WorldIdRef iArmyID{this};
  WorldIdRef iClosestEnemy{this};
  int32_t iEnemyStrength = 0;
  int32_t iFriendStrength = 0;
  int32_t iEnemiesSeen = 0;
  int32_t iFriendsSeen = 0;
  float fClosestEnemyDist2 = 999999.0f;
  float EnemyCentre[2] = {0.0f, 0.0f};
  float Position[3] = {0.0f, 0.0f, 0.0f};
  int32_t iClassIndex = 0;
  int32_t iRace = 0;
  int32_t iCaste = 0;
  uint32_t dwLightsTime = 0;
  uint8_t bLightsOn = 0;
  int32_t iDeathCause = 0;

  // Until the members exist: the leader's visibility range and masked state.
  float fVisibilityRange = 0.0f;
  uint8_t bMasked = 0;
  // Until the member list exists: its number of members.
  int32_t iNbMembers = 0;
  int32_t GetMemberCount() const { return iNbMembers; }
};
