// The member insects of the ground group kinds: what each kind does when it dies,
// and the model parts that show a member's state (the burst soldier's swelling
// abdomen, the gourd nurse's filled abdomen, the gourd's abdomen node and the
// worker's strip that shows what it carries).
#pragma once
#include <cstdint>

#include "core/Sender.h"
#include "insects/CombattanteDravonel.h"
#include "insects/ElementGroupe.h"
#include "world/GroupOfBurst.h"

struct V3E_OBJECT;

// The event a wild animal's death sends on the event bus (category 0, index 3):
// {3, 0, 0} followed by the dying insect.
enum { EVENT_ANIMAL_DEATH = 3 };
struct S_ANIMAL_DEATH_EVENT : S_EVENEMENTSENT {
  Insecte* lpInsect;
};

// The strip step that shows an empty load (every u of the strip at 0).
enum { SAMPLE_TEXTURE_EMPTY = 6 };
// The shift of the strip's u per step.
constexpr float SAMPLE_TEXTURE_STEP = 0.17f;

// The abdomen node's local scale: the modelled scale's x, y and z times 1, 2 or 3 for
// the level 0, 1 or 2 (w unchanged). The modelled scale is read from the node the
// first time (a marker still at -1).
void ScaleAbdomen(V3E_OBJECT* node, float* marker, float modelled[4], int32_t level);
// The strip shift of a node: every u of every face vertex becomes 0 for step 6, else
// its saved value + step x 0.17. The saved values are taken from the faces once per
// model (`model` names it) and node, the first time that node is shifted.
void ShiftStrip(V3E_OBJECT* node, const char* model, int32_t step);
// The strip node of a worker caste ("ouvri_miam", "cons_miam", "culti_miam",
// "nour_miam"), null for a caste without a strip.
const char* StripNodeOfCaste(int32_t caste);

class cBurst : public CombattanteDravonel, public IBurstMember {
 public:
  cBurst(const char* modelName, GroupeDravonel* group, DefObjet3D* definition);
  // The group's stage is pushed again, then the zone effect of that stage for the
  // causes 1, 3, 4 and 5; then the common death.
  void Die() override;
  // Stage 0 to 2 (a value outside is clamped).
  void SetSwellStage(int32_t stage) override;
  float GetFallHeight() const override { return fFallHeight; }
  // The fall height, the kept copy and the insect's own height.
  void SetFallHeights(float h) override;
  // "Soldexabd" at 1, 2 or 3 times its modelled size by the stage.
  void UpdateAbdomenScale() override;

  float fFallHeight = 0.0f;
  float fModelHeight = 0.0f;
  float fScaleRead = -1.0f;
  int32_t iSwellStage = 0;
  float AbdomenScale[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

class cDoorkeeper : public CombattanteDravonel {
 public:
  cDoorkeeper(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
      : ElementGroupe(modelName, group, definition), CombattanteDravonel(modelName, group, definition) {}
  // Its door is open again, then the common death.
  void Die() override;
};

class cGourdNurse : public CombattanteDravonel {
 public:
  cGourdNurse(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
      : ElementGroupe(modelName, group, definition), CombattanteDravonel(modelName, group, definition) {}
  // Level 0 to 2 (a value outside is clamped).
  void SetFillLevel(int32_t level);
  // "gour_abd" at 1, 2 or 3 times its modelled size by the fill level.
  void UpdateAbdomenScale() override;

  float fScaleRead = -1.0f;
  int32_t iFillLevel = 0;
  float AbdomenScale[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

class cPunchingBall : public CombattanteDravonel {
 public:
  cPunchingBall(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
      : ElementGroupe(modelName, group, definition), CombattanteDravonel(modelName, group, definition) {}
  // For the causes 3, 4 and 5 the class's zone effect where the group stands, then
  // the common death.
  void Die() override;
};

// The queen of an anthill, who stays in her room.
class cQueen : public ElementGroupe {
 public:
  cQueen(const char* modelName, GroupeDravonel* group, DefObjet3D* definition);
  // Her anthill forgets its queen, then the common death.
  void Die() override;
};

// A honey pot stored in a gourd room; it does not walk.
class cGourd : public ElementGroupe {
 public:
  cGourd(const char* modelName, GroupeDravonel* group, DefObjet3D* definition);
  // Its honeydew leaves the stocks, then the common death.
  void Die() override;
  // The base's update, then the abdomen node goes to the group.
  void UpdateModel() override;
};

class cWorker : public virtual ElementGroupe {
 public:
  cWorker(const char* modelName, GroupeDravonel* group, DefObjet3D* definition);
  void Die() override;
  // A model that has just been shown gets its strip set again.
  void UpdateModel() override;
  // Stores the step (0 to 6) and applies it when the insect is shown.
  void SetSampleTexture(int32_t step);
  // Applies the stored step to the strip of a model that exists and is shown.
  virtual void UpdateSampleTexture();

  int32_t iSampleTexture = SAMPLE_TEXTURE_EMPTY;
};

class cPet : public virtual ElementGroupe {
 public:
  cPet(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
      : ElementGroupe(modelName, group, definition) {}
};

class cGreenfly : public cPet {
 public:
  // Its hunger starts at the anthills' `HungerForLunch`.
  cGreenfly(const char* modelName, GroupeDravonel* group, DefObjet3D* definition);

  int32_t iIsGreenflyIsFull = 0;
  GroupeDravonel* lpMilkingWorkers = nullptr;
  int32_t iPositionInGroup = -1;
  int32_t iIdOfWorkerWhichOnMe = -1;
  int32_t iUniqueIdOfWorkerWhichOnMe = -1;
};

class cPreyPredator : public virtual ElementGroupe {
 public:
  cPreyPredator(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
      : ElementGroupe(modelName, group, definition) {}
  // The last member's death takes the group out of its wild camp's list; the event
  // of an animal's death; then the common death.
  void Die() override;
};

class cPredator : public cPreyPredator {
 public:
  cPredator(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
      : ElementGroupe(modelName, group, definition), cPreyPredator(modelName, group, definition) {}
  // Outside network games one living predator fewer, then the wild death.
  void Die() override;
};

class cPrey : public cPreyPredator {
 public:
  cPrey(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
      : ElementGroupe(modelName, group, definition), cPreyPredator(modelName, group, definition) {}
  // Outside network games one living prey fewer, then the wild death.
  void Die() override;
};

// A burst group's stage recomputed from its timer and pushed to its members; the
// stage last pushed to the dying insect when its group is no burst group.
int32_t RecomputeBurstStage(GroupeDravonel* group, int32_t lastStage);
// A doorkeeper group's door open again; the resource zones' counts of living
// predators and prey lowered by one.
void ReleaseDoorOf(GroupeDravonel* group);
void LowerLivingPredators();
void LowerLivingPrey();
