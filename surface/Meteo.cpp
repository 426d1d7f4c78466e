#include "surface/Meteo.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

#include "core/Chronos.h"
#include "core/CosmeticRandom.h"
#include "core/Erreur.h"
#include "core/GameState.h"
#include "core/IniFile.h"
#include "core/Sender.h"
#include "core/Trace.h"
#include "platform/display/V3a.h"
#include "render/LookAt.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "sound/SoundKernel.h"
#include "surface/Riviere.h"
#include "surface/Seasons.h"
#include "surface/Terrain.h"
#include "surface/Vent.h"

cMeteo3D* lpMeteo3D = nullptr;
BYTE bWeatherEffects = 0;
cCosmeticRandom CosmeticRandom;

namespace {

void SendWeatherEvent(int32_t id) {
  if (!lpSender) return;
  S_EVENEMENTSENT event = {id, 0, 0};
  lpSender->Send(&event);
}

float GroundUnder(float x, float y) { return sol ? sol->GetHauteurVisible(x, y) : 0.0f; }

// The draws of drop i placed at this step: a stream of its own, seeded by the drop and
// the game's step. The drops are kept in a saved game; drawn from the views' shared
// stream, which the frames and sounds move too, a loaded game's rain (or the same game
// run again) would fall elsewhere.
cCosmeticRandom DropStream(int i) {
  uint32_t h = static_cast<uint32_t>(Time.MotionStep) * 0x9E3779B1u ^ static_cast<uint32_t>(i) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return cCosmeticRandom(h);
}

}  // namespace

// ---------------------------------------------------------------------------------
// The drops

cRain::~cRain() { DeleteDrops(); }

void cRain::DeleteDrops() {
  for (ObjetSarvek3D*& o : DropObjects) {
    delete o;
    o = nullptr;
  }
  delete lpSplashModel;
  lpSplashModel = nullptr;
  iNbDrops = 0;
}

void cRain::StartDrops() {
  if (iNbDrops == 0) {
    iNbDrops = NB_DROPS;
    // Without a scene (a run with no view) or with nobody looking, the drops fall as
    // points only; so do they, reported, when their model cannot be read.
    if (lpS3DEngine && lpS3DEngine->lpScene && !IsDisplayUnwatched()) {
      try {
        DropObjects[0] = new ObjetSarvek3D(szModel);
      } catch (const char* text) {
        WriteLog((std::string("cRain::StartDrops : ") + text + "\n").c_str());
      }
      if (DropObjects[0])
        for (int i = 1; i < NB_DROPS; ++i) DropObjects[i] = new ObjetSarvek3D(*DropObjects[0]);
    }
  }
  for (int i = 0; i < iNbDrops; ++i) PlaceDrop(i, nullptr);
}

void cRain::PlaceDrop(int i, const V3E_VECTOR* point) {
  if (i < 0 || i >= NB_DROPS) return;
  V3E_VECTOR p = {};
  if (point) {
    p = *point;
  } else {
    V3E_VECTOR target = {};
    if (sol && sol->lpCamera) sol->lpCamera->GetTarget(&target);
    cCosmeticRandom draws = DropStream(i);
    const int32_t a = draws.Next(), b = draws.Next(), c = draws.Next();
    p.x = target.x - 100.0f + static_cast<float>(a % AREA);
    p.y = target.y - 100.0f + static_cast<float>(b % AREA);
    p.z = GroundUnder(p.x, p.y) + 200.0f + static_cast<float>(c % FALL_SPREAD);
  }
  Drops[i] = p;
  if (DropObjects[i]) DropObjects[i]->SetPosition(p.x, p.y, p.z);
}

void cRain::AddSplash(bool onWater, const V3E_VECTOR& drop) {
  cLookAtList* list = onWater ? cRainListSplashOnWater : cRainListSplashOnGround;
  if (!list) return;
  if (!lpSplashModel) {
    if (bSplashUnreadable) return;
    try {
      lpSplashModel = new (std::nothrow) cLookAt(szSplashModel);
    } catch (const char* text) {
      // Reported once: the rain goes on without its splashes.
      WriteLog((std::string("cRain::UpdateRain : ") + szSplashModel + " : " + text + "\n").c_str());
      bSplashUnreadable = 1;
      return;
    }
    if (!lpSplashModel) throw ThrowText("cRain::UpdateRain : cLookAt allocation failed");
    // The model is read once and only copied from: it stays out of the scene and out
    // of the visibility pass, so it is never drawn.
    V3E_OBJECT* e = lpSplashModel->lpObject;
    V3e_Scene_Unlink_Object(e->scene, e);
    lpSplashModel->bNeverCulled = 1;
  }
  auto* splash = new (std::nothrow) cLookAt(*lpSplashModel);
  if (!splash) throw ThrowText("cRain::UpdateRain : cLookAt allocation failed");
  splash->bNeverCulled = 0;
  splash->SetFrameRate(SPLASH_FR);
  list->AjouteElement(splash, drop.x, drop.y);
  // On the water the splash stands where the drop met it, above the ground.
  if (onWater) splash->SetPosition(drop.x, drop.y, drop.z);
}

void cRain::UpdateRain(int32_t ms, int32_t /*elapsed*/, int32_t /*duration*/) {
  // 100 units a second (200 in a storm), counted in the game's time: the drops are part
  // of a saved game, so where they stand follows the game, never the machine's speed.
  const float fall = (lpMeteo3D && lpMeteo3D->IsStorming() ? 200.0f : 100.0f) * static_cast<float>(ms) / 1000.0f;
  const float water = codage_riviere ? codage_riviere->GetWaterLevel() : 0.0f;
  for (int i = 0; i < iNbDrops; ++i) {
    V3E_VECTOR& d = Drops[i];
    const float ground = GroundUnder(d.x, d.y);
    if (d.z > ground && d.z > ground + water) {
      d.z -= fall;
      if (DropObjects[i]) DropObjects[i]->SetPosition(d.x, d.y, d.z);
      continue;
    }
    // A splash is only seen: with nobody looking none is made.
    if (!IsDisplayUnwatched()) AddSplash(water >= 0.0f, d);
    PlaceDrop(i, nullptr);
  }
}

// ---------------------------------------------------------------------------------
// The weather

cMeteo3D::cMeteo3D() {
  cIniFile preferences("MenuPreferences.ini", nullptr, 64);
  bWeatherEffects = preferences.GetInt("Parameters", "WEATHEREFFECTS", 1) == 1;
  cIniFile seasons("SEASONS.INI", nullptr, 16);
  // The pause after a thunder becomes the storm's wait, which -1 leaves off and a saved
  // weather never holds below -1.
  iTimeBetweenAnim = seasons.GetIntWithin("STORM", "Time_Between_Anim", -1, -1, INT32_MAX);
}

cMeteo3D::~cMeteo3D() { delete lpRain; }

void cMeteo3D::CreateRain() {
  if (lpRain) return;
  lpRain = new (std::nothrow) cRain;
  if (!lpRain) throw ThrowText("cMeteo3D::CreateRain : pRainObject allocation failed");
}

void cMeteo3D::StartRain(int32_t ms) {
  if (!bWeatherEffects) return;
  // A duration from a script or a file: none below 0, and rains added together stop
  // at the longest an int holds (a saved weather is never negative).
  ms = std::max(ms, 0);
  if (IsRaining()) {
    iRainDuration = static_cast<int32_t>(std::min<int64_t>(int64_t{iRainDuration} + ms, INT32_MAX));
  } else {
    iRainState = 0;
    iRainDuration = ms;
  }
  CreateRain();
  lpRain->StartDrops();
  SendWeatherEvent(EVENT_RAIN_START);
}

void cMeteo3D::StartStorm(int32_t ms) {
  if (!bWeatherEffects) return;
  iStormState = 0;
  iFlashStart = 0;
  iStormDuration = std::max(ms, 0);
  iFlashPeriod = FLASH_PERIOD;
  iFlashTime = -1;
  SendWeatherEvent(EVENT_STORM_START);
}

void cMeteo3D::StopRain() {
  iRainState = iRainDuration = -1;
  lWaitTimeBeforeRain = -1;
  if (lpRain) lpRain->DeleteDrops();
}

void cMeteo3D::StopStorm() {
  iStormState = iStormDuration = iFlashPeriod = iFlashTime = iFlashStart = -1;
  lWaitTimeBeforeStorm = -1;
}

void cMeteo3D::RainStep(int32_t ms) {
  if (!bWeatherEffects) return;
  if (lWaitTimeBeforeRain != -1) {
    lWaitTimeBeforeRain -= ms;
    if (lWaitTimeBeforeRain > 0) return;
    lWaitTimeBeforeRain = -1;
  }
  if (!IsRaining()) return;
  if (iRainState < iRainDuration) {
    if (InSurfaceView() && lpRain) lpRain->UpdateRain(ms, iRainState, iRainDuration);
    iRainState += ms;
    return;
  }
  iRainState = iRainDuration = -1;
  if (lpRain) lpRain->DeleteDrops();
  SendWeatherEvent(EVENT_RAIN_END);
}

void cMeteo3D::StormStep(int32_t ms) {
  if (!IsStorming() || !bWeatherEffects) return;
  if (lWaitTimeBeforeStorm != -1) {
    lWaitTimeBeforeStorm -= ms;
    if (lWaitTimeBeforeStorm > 0) {
      iStormState += ms;
      return;
    }
    lWaitTimeBeforeStorm = -1;
  }
  if (iStormState >= iStormDuration) {
    SendWeatherEvent(EVENT_STORM_END);
    StopStorm();
    return;
  }
  if (iFlashTime == -1) {
    iFlashTime = 0;
    iFlashStart = iStormState;
  }
  if (InSurfaceView() && lpLumiereManager) lpLumiereManager->DimLights(iFlashTime, iFlashPeriod);
  if (iFlashTime < iFlashPeriod) {
    iFlashTime += ms;
    iStormState += ms;
  } else {
    SendWeatherEvent(EVENT_THUNDER);
    iFlashTime = -1;
    lWaitTimeBeforeStorm = iTimeBetweenAnim;
    iStormState += ms;
  }
}

void cMeteo3D::Update(int32_t ms) {
  iRainTimer += ms;
  if (iRainTimer >= RAIN_STEP) {
    iRainTimer = 0;
    RainStep(ms);
  }
  StormStep(ms);
  if (codage_riviere) {
    const int32_t season = lpSeasons ? lpSeasons->GetSeason() : cSeasons::SPRING;
    codage_riviere->SetLevel(season == cSeasons::SUMMER ? -4.0f : 6.0f);
    if (IsRaining() || IsStorming()) codage_riviere->RaiseLevel(16.0f);
  }
}

void InitPackMeteo3D() { lpMeteo3D = new (std::nothrow) cMeteo3D; }

void ClosePackMeteo3D() {
  delete lpMeteo3D;
  lpMeteo3D = nullptr;
}

void UpdateMeteo(int ms) { UpdateMeteo(lpMeteo3D, ms); }

void UpdateMeteo(cMeteo3D* meteo, int ms) {
  NoteTrace("UpdateMeteo", ms);
  if (meteo) meteo->Update(ms);
}

// ---------------------------------------------------------------------------------
// Thunder

namespace {

S_RECEIVER* lpThunderReceiver = nullptr;

void OnWeatherEvent(S_EVENEMENTSENT* event, S_RECEIVER*) {
  if (event->Id != EVENT_THUNDER || !InSurfaceView()) return;
  // The draw is made only while the surface is shown: taken from the world's table, it
  // would make the world depend on the view the player looks at.
  if (CosmeticRandom.Next() % 2 == 0) PlaySoundFile(".\\WAVES\\Orage.WAV", 50);
}

}  // namespace

void InitPackSonVodizoz_SENDER() {
  if (!lpSender || lpThunderReceiver) return;
  lpThunderReceiver = lpSender->AddReceiver(S_RECEIVER{OnWeatherEvent, nullptr, nullptr, nullptr});
  for (int32_t id = 4; id <= 10; ++id) lpSender->Subscribe(lpThunderReceiver, SENDER_EVENT_ID(0, id));
}

void ClosePackSonVodizoz_SENDER() {
  if (lpSender && lpThunderReceiver) lpSender->RemoveReceiver(lpThunderReceiver);
  lpThunderReceiver = nullptr;
}

void PlaySoundFile(const char* path, int volume) {
  if (lpSoundKernel) lpSoundKernel->PlayFile(path, volume, 50, 0, 0, 0, 0, 0);
}

// ---------------------------------------------------------------------------------
// The wind's period for the plants

float cWindState::GetWindPeriod() { return lpVent ? static_cast<float>(lpVent->GetPeriod()) : 0.0f; }
