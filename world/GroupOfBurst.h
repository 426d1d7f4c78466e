// Burst groups: insects whose abdomen swells over time in three stages and which
// burst in a zone effect chosen by the stage when one dies. A beetle can drop them
// from the air onto a target: they fall, steer onto it and burst on landing.
#pragma once
#include <cstdint>

#include "world/GroupeCombattantesDravonel.h"

// What the group asks of its burst insects.
class IBurstMember {
 public:
  virtual ~IBurstMember() = default;
  virtual void SetSwellStage(int32_t stage) = 0;
  // The height the insect falls from.
  virtual float GetFallHeight() const = 0;
  // Its fall height, its kept height and its model's height all become h.
  virtual void SetFallHeights(float h) = 0;
};

class GroupOfBurst : public GroupeCombattantesDravonel {
 public:
  static constexpr float FALL_STEP = 2.0f;  // per 50 ms step
  static constexpr float MAX_STEER = 2.0f;  // per axis and step
  enum { DEATH_BY_DROP = 5 };

  explicit GroupOfBurst(const S_GROUP_CREATION* record);
  // Burst soldiers (cBurst).
  void CreateMembers(S_GROUP_CREATION* record) override;

  // Every 50 ms step: the timer grows and sets the stage; falling insects come down,
  // steering onto the drop's target, and burst on the ground when dropped.
  void UpdateBurst();
  // Stores the stage and gives it to every member.
  void SetBurstState(int32_t stage);
  // A member died of that cause: the stage from the timer, then the zone effect of
  // that stage for causes 1, 3, 4 and 5.
  void OnMemberDeath(int32_t cause);
  // The beetle's drop: the target group and its point, and whether the insects fall
  // onto it now.
  void SetDropTarget(int32_t targetId, float x, float y, bool dropping);
  // 2 from SizeLevel2 on, 1 from SizeLevel1 on, else 0; the timer is not changed.
  int32_t StageOfTimer() const;

  float fBurstTimer = 0.0f;
  int32_t iBurstState = -1;
  uint8_t bDropping = 0;
  float DropPoint[2] = {0.0f, 0.0f};
  float fDropTarget = -1.0f;  // world id of the target group
  float Step[2] = {0.0f, 0.0f};
};
