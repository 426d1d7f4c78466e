// Lights: the point or spot light that an anthill place keeps above itself
// (`C_AH_LIGHT`), and the surface lights read from "LUMIERE.INI" (`LumiereManager`):
// up to 16 point lights A to P and the ambient light, each fading colour (and
// position) along a cycle of key frames.
#pragma once
#include <cstdint>

#include "platform/engine3d/V3e.h"

class ObjetSarvek3D;

class C_AH_LIGHT {
 public:
  C_AH_LIGHT();

  void Create(ObjetSarvek3D* owner, const V3E_VECTOR* position, int spot);
  void SetColor(int red, int green, int blue);
  void GetColor(int* red, int* green, int* blue) const;
  void SetRange(float inner, float outer, float hotspot, float falloff);
  void SetPosition(const V3E_VECTOR* position);
  // The light's world position; (0, 0, 0) while it has no engine light.
  V3E_VECTOR GetPosition() const;
  void Unhide();
  void IncludeObject(V3E_OBJECT* object);
  void ExcludeObject(V3E_OBJECT* object);
  void SetMultiplier(float multiplier);
  float GetMultiplier() const;
  void Release();
  // For good: the calls that depend on the light being enabled then do nothing.
  void Disable() { bEnabled = 0; }

  ObjetSarvek3D* lpOwner;
  uint8_t bSpot;
  uint8_t bEnabled;
  int32_t r, g, b;
  V3E_LIGHT* lpLight;
};

// One key frame.
struct Lumiere_Parametre {
  uint8_t actif;  // 1 for a key frame read from the file, 0 for a gap
  float PosX, PosY, PosZ;
  uint8_t r, g, b;
  int32_t TempsParcours;  // ms
  int32_t TempsArret;     // ms
};

class LumiereBase {
 public:
  enum { CHUNK = 16, MAX_KEY_FRAME = 255 };
  LumiereBase();
  ~LumiereBase();
  LumiereBase(const LumiereBase&) = delete;
  LumiereBase& operator=(const LumiereBase&) = delete;

  // Key frame n, the table grown (and ActionMax raised) to hold it.
  Lumiere_Parametre* GetKeyFrame(int n);
  // The first active key frame after n, wrapping past ActionMax to 0.
  int NextActive(int n) const;
  // Steps 1 to 5 of the cycle; false when the light has no key frame.
  bool Advance(int32_t ms, bool addTime, float* position);
  // The ms one pass of the active key frames takes.
  int64_t CycleLength() const;

  Lumiere_Parametre* TabActionLumiere;
  int32_t iCapacity;
  int32_t ActionMax;
  int32_t par_from, par_to;
  int32_t TempsCourant;
  uint8_t LumiereEnAttente;
  int32_t CouleurR, CouleurG, CouleurB;
};

class Lumiere : public LumiereBase {
 public:
  Lumiere();
  ~Lumiere();
  void CreateEngineLight();
  void ReleaseEngineLight();
  void Update(int32_t ms, int32_t puissance);

  float PosLumiere[3];
  V3E_LIGHT* lpLight;
};

class LumiereAmbiante : public LumiereBase {
 public:
  void Update(int32_t ms, int32_t puissance);
};

class LumiereManager {
 public:
  enum { NB_LUMIERES = 16 };
  LumiereManager();
  ~LumiereManager();
  LumiereManager(const LumiereManager&) = delete;
  LumiereManager& operator=(const LumiereManager&) = delete;

  void Load(const char* file);
  void Update(int32_t ms);
  void IncludeObject(ObjetSarvek3D* object);
  void ExcludeObject(ObjetSarvek3D* object);
  void DimLights(int step, int steps);
  // Where the lights stand in their cycles, as the ms run since the manager was made
  // taken within the cycle they all come back to together (the ambient light's alone
  // when that common cycle passes 2^31 ms); 0 without a cycle.
  int32_t GetLightClock() const;
  // Every light starts again from its first key frame and runs on by ms.
  void SetLightClock(int32_t ms);

  Lumiere* TabLumiere[NB_LUMIERES];
  int32_t LumiereMax;
  LumiereAmbiante ambiante;
  int32_t Puissance;  // 0-256
  int64_t iRunTime;   // ms the lights have run
};

// Created by the first entry into the surface view.
extern LumiereManager* lpLumiereManager;
// The night effects: the point lights follow their key frames' colours and offsets.
extern uint8_t bNightEffects;

void CreateLumiereManager(const char* file);
void DeleteLumiereManager();
// The lights' clock of the running manager (without one, where its lights are to start,
// 0 when nothing is kept), and where a loaded game's
// lights start: at once when the manager exists, else when the surface view makes it.
// Nothing else rebuilds it, and the day's period follows from it.
int32_t LightClock();
void StartLightsAt(int32_t ms);
// The surface view entered again / left: the engine lights are made / released.
void InitPackLumiere();
void ClosePackLumiere();
