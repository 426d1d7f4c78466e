// The weather of the surface: rains, whose curtain of drops falls around the camera's
// target and splashes on the ground or the water, and storms, a series of flashes
// that dim the lights and end in thunder. The calendar and the scenario start them;
// every change goes out on the event bus. Each 50 ms step also sets the river's
// target from the season and raises it while it rains. Nothing of it runs when the
// player turned the weather effects off.
#pragma once
#include <cstdint>

#include "platform/engine3d/V3e.h"
#include "platform/win/Win.h"
#include "render/S3DEngineServices.h"

class ObjetSarvek3D;
class cLookAt;
class cLookAtList;

// Weather events of the bus (category 0; the record's other fields are 0).
enum : int32_t {
  EVENT_STORM_START = 5,
  EVENT_STORM_END = 6,
  EVENT_THUNDER = 8,
  EVENT_RAIN_START = 9,
  EVENT_RAIN_END = 10,
};

// The curtain of drops of a rain.
class cRain {
 public:
  enum { NB_DROPS = 32, AREA = 200, FALL_SPREAD = 400 };
  cRain() = default;
  ~cRain();
  cRain(const cRain&) = delete;
  cRain& operator=(const cRain&) = delete;

  // Makes the 32 drops when there are none (the first from the model, the others its
  // copies), then scatters every drop above the ground around the camera's target.
  void StartDrops();
  // Puts drop i at the point, or, with none, at a random place as StartDrops does.
  void PlaceDrop(int i, const V3E_VECTOR* point);
  // Lets every drop fall, and those that reached the ground or the water splash and
  // start again from above.
  void UpdateRain(int32_t ms, int32_t elapsed, int32_t duration);
  void DeleteDrops();
  // A splash where the drop fell: on the water (at the drop) or on the ground, a copy
  // of the splash model, read at the first splash.
  void AddSplash(bool onWater, const V3E_VECTOR& drop);

  int32_t iNbDrops = 0;  // 0 or 32
  V3E_VECTOR Drops[NB_DROPS] = {};
  // The drops' models, while the engine has a scene to show them in.
  ObjetSarvek3D* DropObjects[NB_DROPS] = {};
  const char* szModel = ".\\O3D\\GOUTTE.O3D";
  const char* szSplashModel = ".\\O3D\\Pluimp.o3d";
  // What every splash is copied from, out of the scene; made with the first splash.
  cLookAt* lpSplashModel = nullptr;
  // The splash model could not be read: it is not tried again.
  uint8_t bSplashUnreadable = 0;
};

class cMeteo3D {
 public:
  enum { FLASH_PERIOD = 500, RAIN_STEP = 50 };
  // Reads the weather-effects preference and SEASONS.INI [STORM] Time_Between_Anim.
  cMeteo3D();
  ~cMeteo3D();
  cMeteo3D(const cMeteo3D&) = delete;
  cMeteo3D& operator=(const cMeteo3D&) = delete;

  // A rain of that length, or a running rain made longer by it (event 9).
  void StartRain(int32_t ms);
  // A storm of that length (event 5).
  void StartStorm(int32_t ms);
  // End the rain, or the storm, at once and without events.
  void StopRain();
  void StopStorm();

  bool IsRaining() const { return iRainState != -1; }
  bool IsStorming() const { return iStormState != -1; }
  // The elapsed time of the storm and of the rain, -1 when none runs.
  int32_t GetStormState() const { return iStormState; }
  int32_t GetRainState() const { return iRainState; }

  // One 50 ms step: rain, storm, then the river's target.
  void Update(int32_t ms);

  cRain* lpRain = nullptr;
  int32_t iRainDuration = -1;
  int32_t iRainState = -1;  // the rain's elapsed time
  int32_t iStormDuration = -1;
  int32_t iStormState = -1;  // the storm's elapsed time
  int32_t iFlashPeriod = -1;
  int32_t iFlashTime = -1;
  int32_t iFlashStart = -1;
  int32_t iTimeBetweenAnim = -1;
  int32_t lWaitTimeBeforeRain = -1;
  int32_t lWaitTimeBeforeStorm = -1;
  int32_t iRainTimer = 0;

 private:
  void CreateRain();
  void RainStep(int32_t ms);
  void StormStep(int32_t ms);
};

extern cMeteo3D* lpMeteo3D;
// MenuPreferences.ini [Parameters] WEATHEREFFECTS = 1, set when the weather is created.
extern BYTE bWeatherEffects;

void InitPackMeteo3D();
void ClosePackMeteo3D();
// The 50 ms step of the weather (no weather: nothing).
void UpdateMeteo(int ms);
// The same step of the weather it is given (the world steps its own).
void UpdateMeteo(cMeteo3D* meteo, int ms);

// The thunder's receiver: on a flash's end in the surface view, one time in two, the
// thunder sound.
void InitPackSonVodizoz_SENDER();
void ClosePackSonVodizoz_SENDER();
// Plays a sound file once.
void PlaySoundFile(const char* path, int volume);

// The wind's change period that the plants sway by: the wind's period while the
// surface view shows it, else 0 (no sway).
class cWindState : public IWindState {
 public:
  float GetWindPeriod() override;
};
