// Princess groups: fighters of winged princesses. Order code 33 makes the group walk
// into a queen room of its anthill that has no queen, where the princess turns into
// the new queen through three staged animations.
#pragma once
#include <cstdint>
#include <memory>

#include "world/GroupeCombattantesDravonel.h"

class C_ANIMATION;

// Frees an animation: its model and animation, then the object.
struct ReleaseAnimation {
  void operator()(C_ANIMATION* animation) const;
};

class GroupOfPrincess : public GroupeCombattantesDravonel {
 public:
  // Takes a slot in the camp's princess list (unless a save is loaded).
  explicit GroupOfPrincess(const S_GROUP_CREATION* record);
  // Releases the animation, the anthill's mark (outside network games) and the slot.
  ~GroupOfPrincess() override;

  void SpecificHook() override {}
  // Level 9 for boarding and leaving a carrier, level 5 in panic, else the highest.
  int32_t ChooseCurrentAction() override;
  // A current level other than 1 or 2 abandons a mutation under way.
  void ExecuteCodedAction() override;

  // Step of code 33, by `iPrincessActionStep`; true when the order is done.
  bool StepMutate(cCodedAction* action);
  // The transformation's animations, while the camp's anthill names this group.
  void UpdateMutation(int ms);
  // Ends the mutation: the anthill's mark (when it names this group), the step, the
  // stage and the animation.
  void AbandonMutation();

  int32_t iReserved0 = 0;
  uint8_t bMutating = 0;
  int32_t iReserved1 = 0;
  int32_t iMutationStage = -1;
  int32_t iReserved2[2] = {0, 0};
  int32_t iPrincessSlot = -1;
  int32_t iPrincessActionStep = 0;
  std::unique_ptr<C_ANIMATION, ReleaseAnimation> lpCurrentMorphAnimation;
};

// The models (and animations) of the three stages of the transformation.
extern const char* const PRINCESS_MORPH_MODELS[3];
// The sound of a princess turned queen.
enum { SOUND_NEW_QUEEN = 88 };
