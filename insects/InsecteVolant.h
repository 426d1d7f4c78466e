// The flying part of an insect: a chain of cubic Bezier segments through the air,
// hovering round a point, take-off and landing with a shadow on the ground and a
// slot in the engine's flyer list, and the fall of an insect killed in the air. The
// group's flight step (world/GroupOfFlying.cpp) drives it.
#pragma once
#include <cstdint>

#include "insects/CombattanteDravonel.h"
#include "insects/ElementGroupe.h"
#include "insects/GroundInsects.h"

class ObjetSarvek3D;

class InsecteVolant : public virtual ElementGroupe {
 public:
  InsecteVolant(const char* modelName, GroupeDravonel* group, DefObjet3D* definition);
  // Deletes the shadow.
  ~InsecteVolant() override;
  InsecteVolant(const InsecteVolant&) = delete;
  InsecteVolant& operator=(const InsecteVolant&) = delete;
  // A shown body's shadow leaves the view with its model.
  void RemoveFromScene() override;

  // Into the air: the shadow, a flyer list slot, the flight animation.
  void TakeOff();
  // Back on foot: no shadow, no flyer slot, the idle animation. The caller clears the
  // flying flag.
  void Land();
  // Killed in the air: the body falls to the ground, once.
  void StartFall();
  // The engine's falling list moves the body: the horizontal step rescaled to the
  // speed and no vertical step at the start; each 50 ms step, slower and faster
  // down, kept on the map, true once on the ground; or on the ground at once.
  void StartFalling();
  bool FallStep();
  void LieOnGround();
  // The flying form of the arrival pause.
  void UpdatePause();
  // The next random point round `HoverCentre`.
  void NextWanderPoint();
  void SetFlightTarget(float px, float py, float pz, float pw);
  // Orients the model along a displacement that is not too small to mean one.
  void SetVelocity(float dx, float dy, float dz);
  // Nothing when already dead or without a group; else the shadow goes and the insect
  // dies.
  void Die() override;

  float fCruiseHeight = 20.0f;
  float HoverCentre[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float PreviousVelocity[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // The incoming handle of the segment (the ground `Insecte::Velocity` is another).
  float Velocity[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float PreviousFlightTarget[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float FlightTarget[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float fCurveT = 1.0f;
  float LastStep[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float fPitch = 0.0f;
  float fFlightHeading = 0.0f;
  uint8_t bDeferredLanding = 0;
  uint8_t bFinalApproach = 0;
  uint8_t bFalling = 0;
  ObjetSarvek3D* lpShadow = nullptr;

  // The shadow goes with the body's model when the insect leaves the view, lands or
  // dies.
  void DeleteShadow();
};

// The member insect of the flying fighter groups.
class cFlyingFighter : public CombattanteDravonel, public InsecteVolant {
 public:
  cFlyingFighter(const char* modelName, GroupeDravonel* group, DefObjet3D* definition);
  ~cFlyingFighter() override = default;

  // The fighter's death, then the flying part's.
  void Die() override;
};

// The member insects of the other flying kinds: their ground kind over the shared
// ElementGroupe, then the flying part. Each dies as its ground kind does (a wild
// animal leaves its camp's count and says so), then as the flying part.
class cFlyingPet : public cPet, public InsecteVolant {
 public:
  cFlyingPet(const char* modelName, GroupeDravonel* group, DefObjet3D* definition);
  // The insect's death, then the flying part's.
  void Die() override;
};

class cFlyingPredator : public cPredator, public InsecteVolant {
 public:
  cFlyingPredator(const char* modelName, GroupeDravonel* group, DefObjet3D* definition);
  // The predator's death, then the flying part's.
  void Die() override;
};

class cFlyingPrey : public cPrey, public InsecteVolant {
 public:
  cFlyingPrey(const char* modelName, GroupeDravonel* group, DefObjet3D* definition);
  // The prey's death, then the flying part's.
  void Die() override;
};

class cFlyingWorker : public cWorker, public InsecteVolant {
 public:
  cFlyingWorker(const char* modelName, GroupeDravonel* group, DefObjet3D* definition);
  // The worker's death, then the flying part's.
  void Die() override;
  // A model shown now gets its carried-food strip at once.
  void UpdateModel() override;
  // Shifts the strip that shows what the worker carries by the worker's step, only
  // while the model is shown: the first node of each mesh level, else the node
  // "culti_miam" of a model of kind 0 (sought down the first children, then along
  // the siblings), else the model's root.
  void UpdateSampleTexture() override;
};

class cGnat : public cFlyingPet {
 public:
  cGnat(const char* modelName, GroupeDravonel* group, DefObjet3D* definition);
};
