// The camera-facing effects: flat models that turn to face the outdoor camera and
// animate by sliding their texture along a strip of frames (acid shots, rain splashes,
// smoke over resources, hit impacts), the lists that keep them running, and the hit
// impacts with their four buckets.
#pragma once
#include <cstdint>
#include <vector>

#include "core/MaillonObjet3D.h"
#include "core/Service.h"
#include "render/ObjetSarvek3D.h"

// The ground the effects stand on, which the surface answers.
class IEffectGround {
 public:
  virtual ~IEffectGround() = default;
  virtual float GetGroundHeight(float x, float y) = 0;
  // The side of the level in blocks of 100 units.
  virtual int32_t GetMapBlocks() = 0;
};
extern cServiceSlot<IEffectGround> EffectGround;

// A model whose texture slides along a strip of frames.
class cBaseLookAt : public ObjetSarvek3D {
 public:
  // The model at 15 frames per second, its strip read from its faces.
  explicit cBaseLookAt(const char* name);
  // An engine copy with the other's frame rate, strip and u table.
  explicit cBaseLookAt(const cBaseLookAt& other);
  ~cBaseLookAt() override = default;

  // Reads the strip: the u of every face vertex, and the number of frames, the last
  // character of the first face's material name (a name that ends in no digit gives a
  // strip of one frame).
  void InitTextureAnimation();
  // True when the strip has ended. Each change shows the frame that was current
  // before it.
  bool Animate(int32_t ms, bool loop);
  // A rate of 0 or less plays at 15 frames per second.
  void SetFrameRate(int32_t rate) { iFrameRate = rate > 0 ? rate : 15; }

  std::vector<float> BaseU;  // per face vertex, in face order
  float fInvFrames = 1.0f;
  int32_t iNbFrames = 1;
  int32_t iCurrentFrame = 0;
  int32_t iTime = 0;  // ms
  int32_t iFrameRate = 15;

 private:
  void ShiftStrip(int32_t frame);
};

class cLookAt : public cBaseLookAt {
 public:
  explicit cLookAt(const char* name) : cBaseLookAt(name) {}
  explicit cLookAt(const cLookAt& other) : cBaseLookAt(other) {}

  // On the ground at (x, y), 5 above it.
  void PoseOnGround(float x, float y);
  // Turns to the outdoor camera's eye, then animates when asked; true when the
  // effect has ended.
  bool Update(int32_t ms, bool loop, bool animate);
};

// Running effects, newest first.
class cLookAtList {
 public:
  struct Node {
    Node* prev;
    Node* next;
    cLookAt* effect;
  };
  cLookAtList() = default;
  // Deletes the effects unless the no-delete flag is set.
  virtual ~cLookAtList();
  cLookAtList(const cLookAtList&) = delete;
  cLookAtList& operator=(const cLookAtList&) = delete;

  // Takes the effect and puts it on the ground at (x, y).
  void AjouteElement(cLookAt* effect, float x, float y);
  // Unlinks the node and deletes its effect.
  void SupprimeElement(Node* node);

  Node* lpHead = nullptr;
  int32_t iCount = 0;
  uint8_t bNoDelete = 0;
};

// The four global effect lists, in their order of update.
extern cLookAtList* cAcidFireList;
extern cLookAtList* cRainListSplashOnGround;
extern cLookAtList* cRainListSplashOnWater;
extern cLookAtList* lpResourceSmoke;

// Frame rates of the strips, from "LOOKAT.INI".
extern int32_t PROJECTILE_FR;
extern int32_t SPLASH_FR;
extern int32_t RESOURCE_SMOKE_FR;

// Reads "LOOKAT.INI" at mission start.
void InitPackBaseLookAt();
// The four lists, made at mission start and deleted at its end.
void InitPackLookAtList();
void ClosePackLookAtList();

// Advances every effect of the list and removes the ended ones.
void UpdateLookAtList(cLookAtList* list, int ms);

// One hit impact, started by its construction at a ground point: one of four models
// chosen with the random table, a little off the point, kept inside the map.
class Impact {
 public:
  Impact(float x, float y);
  virtual ~Impact() = default;
};

// The impacts running, one chain per model, newest first.
extern T_MAILLON_OBJET3D<cLookAt>* ImpactBuckets[4];

// Advances the hit impacts and deletes the ended ones.
void UpdateImpacts(int ms);
// Deletes every impact.
void CloseImpact();
// The impacts running now.
int32_t CountImpacts();
