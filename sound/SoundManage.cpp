/*
 * Chooses the background sounds heard around the camera and keeps each one as a kernel slot plus
 * the start number it was given there. UpdateSoundManage drives it: a change of game state first
 * silences everything and clears the records, then either the anthill step or the weather,
 * ambient, water and insect steps run. Weather goes before ambient because starting rain or storm
 * also releases the ambient sound. The anthill music lives in the same record as the weather
 * sound, so the two never run together. The steps call the kernel without testing it, which is why
 * the callers check it first.
 */
#include "sound/SoundManage.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "anthill/Anthill.h"
#include "anthill/DiscoMode.h"
#include "anthill/RoomOfQueen.h"
#include "anthill/TheAnthills.h"
#include "core/CosmeticRandom.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "insects/ElementGroupe.h"
#include "render/CameraSarvek.h"
#include "sound/Sound.h"
#include "sound/SoundKernel.h"
#include "surface/Meteo.h"
#include "surface/Niveau.h"
#include "surface/Riviere.h"
#include "surface/Seasons.h"
#include "world/CodedAction.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"

cSoundManage* lpSoundManage = nullptr;

namespace {

// What the weather object runs now.
bool StormRuns() { return lpMeteo3D && lpMeteo3D->GetStormState() != -1; }
bool RainRuns() { return lpMeteo3D && lpMeteo3D->GetRainState() != -1; }

// A WAV file played with the rules every ambient file has: volume 0, play limit 50,
// no controls.
int PlayAmbientFile(const char* path, uint8_t loop) { return lpSoundKernel->PlayFile(path, 0, 50, 0, 0, loop, 0, 0); }

bool IsWaterCellKind(int kind) { return IsWaterKind(kind) || IsFlowingWaterKind(kind); }

// The variants, the rare sounds and their chances are drawn from the cosmetic
// generator, not the world's random numbers: what one machine hears (its view, its
// sound device) must never move the draws that every machine of a game shares.

}  // namespace

// The slot alone proves nothing, since the kernel frees slots by itself and hands them out again.
// If slot 3 was taken as start 17 and now holds start 18, the numbers differ and the sound counts
// as gone.
bool S_MANAGED_SOUND::InUse(const cSoundKernel* kernel) const {
  return kernel && iSlot != -1 && kernel->GetSoundNumber(iSlot) == dwNumber;
}

// Narrower than InUse: a sound that has stopped but not yet been deleted still holds its slot, yet
// is no longer playing.
bool S_MANAGED_SOUND::IsPlaying(const cSoundKernel* kernel) const {
  return InUse(kernel) && kernel->IsSoundPlaying(iSlot);
}

// The slot is freed only while it still holds this very sound; otherwise a stale record would cut
// off whichever sound took the slot later.
void S_MANAGED_SOUND::Release(cSoundKernel* kernel) {
  if (InUse(kernel)) kernel->ReleaseSound(iSlot);
  Forget();
}

// The former sound is only forgotten, not stopped, so a caller that wants it silent must call
// Release first. A refused play (-1) leaves the record empty.
void S_MANAGED_SOUND::Take(const cSoundKernel* kernel, int slot) {
  Forget();
  if (slot < 0 || !kernel) return;
  iSlot = slot;
  dwNumber = kernel->GetSoundNumber(slot);
}

cSoundManage::cSoundManage() { Reset(); }

// Forgets without stopping anything, so sounds that may still run have to be stopped beforehand,
// as OnStateChange does.
void cSoundManage::Reset() {
  for (int& count : iCategoryCounts) count = 0;
  iWeatherKind = -1;
  WeatherSound.Forget();
  AmbientSound.Forget();
  QueenSound.Forget();
  WaterSound.Forget();
  for (auto& category : InsectSounds)
    for (S_MANAGED_SOUND& sound : category) sound.Forget();
}

// The insect sounds have no release of their own here: StopAllSounds ends them with everything
// else. Reset comes last, and its weather kind of -1 makes the next weather step start afresh.
void cSoundManage::OnStateChange(int) {
  for (S_MANAGED_SOUND* sound : {&WeatherSound, &AmbientSound, &WaterSound, &QueenSound}) sound->Release(lpSoundKernel);
  if (lpSoundKernel) lpSoundKernel->StopAllSounds();
  Reset();
}

// Acts only on rain (1) and storm (2). Kind -1 makes the next UpdateWeather see a change and
// choose again.
void cSoundManage::ResetWeather() {
  if (iWeatherKind != 1 && iWeatherKind != 2) return;
  WeatherSound.Release(lpSoundKernel);
  iWeatherKind = -1;
}

// Kind 2 is the storm sound, 1 the rain sound, 0 the clear-weather sound and -1 none chosen yet.
// For example, when a storm ends while rain goes on, kind 2 becomes 1, the storm file is released
// and a looped rain file starts.
void cSoundManage::UpdateWeather(int) {
  const bool storm = StormRuns();
  const bool rain = RainRuns();
  int kind = iWeatherKind;
  switch (iWeatherKind) {
    case 2:
      if (!storm) kind = rain ? 1 : 0;
      break;
    case 1:
      if (!rain)
        kind = 0;
      else if (storm)
        kind = 2;
      break;
    default:
      if (storm)
        kind = 2;
      else if (rain)
        kind = 1;
      break;
  }
  const bool changed = kind != iWeatherKind;
  iWeatherKind = kind;
  if (changed) WeatherSound.Release(lpSoundKernel);
  if (!WeatherSound.InUse(lpSoundKernel)) WeatherSound.Forget();
  // Storm and clear-weather files are not looped. When one ends, the kind is unchanged but nothing
  // plays, so the code below starts another with a new draw of the variant. A refused play is
  // tried again the same way at the next update.
  if (!changed && WeatherSound.IsPlaying(lpSoundKernel)) return;
  const int variant = CosmeticRandom.Next() % 2 == 0 ? 1 : 2;
  char path[64];
  if (kind == 2) {
    std::snprintf(path, sizeof path, ".\\WAVES\\Orage%d.wav", variant);
    WeatherSound.Take(lpSoundKernel, PlayAmbientFile(path, 0));
    AmbientSound.Release(lpSoundKernel);
  } else if (kind == 1) {
    std::snprintf(path, sizeof path, ".\\WAVES\\Pluvieux%d.wav", variant);
    WeatherSound.Take(lpSoundKernel, PlayAmbientFile(path, 1));
    AmbientSound.Release(lpSoundKernel);
  } else {
    std::snprintf(path, sizeof path, ".\\WAVES\\Ensoleille%d.WAV", variant);
    WeatherSound.Take(lpSoundKernel, PlayAmbientFile(path, 0));
  }
}

// Periods 0 to 2 have a looped file, period 4 has occasional short sounds from the bank, and other
// periods are silent. A running loop is left alone until the day period changes.
void cSoundManage::UpdateAmbient(int) {
  const int season = lpSeasons ? lpSeasons->GetSeason() : 0;
  const int phase = lpGlobals ? lpGlobals->iDayPeriod : 0;
  const bool phaseChanged = lpGlobals && lpGlobals->bDayPeriodChanged;
  if (AmbientSound.InUse(lpSoundKernel)) {
    if (!phaseChanged) return;
    AmbientSound.Release(lpSoundKernel);
  } else {
    AmbientSound.Forget();
    // Needed only when no ambient sound is held: a held one was already released by UpdateWeather
    // when rain or storm began.
    if (StormRuns() || RainRuns()) return;
  }
  if (phase >= 0 && phase <= 2) {
    char path[] = ".\\WAVES\\Oiseaux1.wav";
    char summer[] = ".\\WAVES\\Cigales0.wav";
    char* name = season == 1 ? summer : path;
    const size_t length = std::strlen(name);
    // Overwrites the digit just before ".wav": in the 20-character ".\\WAVES\\Oiseaux1.wav" that
    // is index 15, and a draw of 2 makes it '3'. Both names must therefore keep a single digit and
    // a four-character extension.
    name[length - 5] = static_cast<char>('1' + CosmeticRandom.Next() % 3);
    AmbientSound.Release(lpSoundKernel);
    AmbientSound.Take(lpSoundKernel, PlayAmbientFile(name, 1));
  } else if (phase == 4) {
    // Drawn at every update, with 11 values of 1000 succeeding. The sound is 119 or 120, and its
    // slot is not remembered, so it simply plays out.
    if (CosmeticRandom.Next() % 1000 <= 10) lpSoundKernel->PlaySound(119 + CosmeticRandom.Next() % 2, 0);
  }
}

void cSoundManage::UpdateWater(int) {
  const CameraSarvek* camera = lpCameraSarvek;
  if (!camera) return;
  const float tx = camera->Target.x;
  const float ty = camera->Target.y;
  // Written as negated comparisons so that a NaN target also stops here, before the conversion to
  // int. The water sound, if any, keeps its last pan and volume.
  if (!(tx >= 0.0f) || !(ty >= 0.0f)) return;
  if (!codage_riviere || !(codage_riviere->fTarget > 0.0f)) {
    WaterSound.Release(lpSoundKernel);
    return;
  }
  // A target beyond the grid has no cell: the step stops as for a negative one.
  if (!(tx < 2.0e9f) || !(ty < 2.0e9f)) return;
  // Cells are centred on multiples of 100, so adding 50 rounds to the nearest one: 140 gives
  // column 1 and 160 gives column 2.
  const int column = static_cast<int>((tx + 50.0f) * 0.01f);
  const int row = static_cast<int>((ty + 50.0f) * 0.01f);
  if (!lpCodageNiveau || !lpCodageNiveau->IsInside(column, row)) return;
  static const int kNeighbours[8][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
  const float ex = camera->BaseEye.x;
  const float ey = camera->BaseEye.y;
  int chosen = -1;
  // Distances are kept squared, so this starting bound stands for 2000 units. After the loop it
  // holds the squared distance from the eye to the chosen cell's centre, which sets the volume
  // below.
  float bound = 4000000.0f;
  for (int i = 0; i < 8; ++i) {
    const int c = column + kNeighbours[i][0];
    const int r = row + kNeighbours[i][1];
    if (!IsWaterCellKind(lpCodageNiveau->GetCellKind(c, r))) continue;
    const float dx = ex - 100.0f * static_cast<float>(c);
    const float dy = ey - 100.0f * static_cast<float>(r);
    const float d = dx * dx + dy * dy;
    if (i == 0 || d < bound) {
      chosen = i;
      bound = d;
    }
  }
  if (chosen < 0) {
    WaterSound.Release(lpSoundKernel);
    return;
  }
  // The sound is placed halfway between the target's cell and the chosen neighbour: column 10 with
  // a neighbour at +1 gives 1050, the shared edge.
  const float px = 100.0f * static_cast<float>(column) + 50.0f * static_cast<float>(kNeighbours[chosen][0]);
  const float py = 100.0f * static_cast<float>(row) + 50.0f * static_cast<float>(kNeighbours[chosen][1]);
  if (CosmeticRandom.Next() % 1024 <= 8) lpSoundKernel->PlaySound(121 + CosmeticRandom.Next() % 3, 0);
  if (!WaterSound.InUse(lpSoundKernel))
    WaterSound.Take(lpSoundKernel, lpSoundKernel->PlaySound(124 + CosmeticRandom.Next() % 2, 0));
  const int pan = ComputeSoundPan(camera->Target.x - ex, camera->Target.y - ey, px - ex, py - ey);
  // Volume falls with the squared distance: 200 units gives 40000 and so -2000. From about 447
  // units on, it stays at -10000, the lowest volume DirectSound accepts.
  const float loudness = -0.05f * bound;
  const int volume = loudness > -10000.0f ? static_cast<int>(loudness) : -10000;
  // Tested again because the play just above may have been refused, which leaves no sound to
  // adjust.
  if (WaterSound.InUse(lpSoundKernel)) {
    cSound* sound = lpSoundKernel->GetSound(WaterSound.iSlot);
    sound->SetPan(pan);
    sound->SetVolume(volume);
  } else {
    WaterSound.Forget();
  }
}

// Scans at most once per 100 ms; the surplus is dropped, so three updates of 40 ms give one scan
// and a timer back at 0. Each scan rebuilds the counts and positions, from which SyncInsectSounds
// then starts sounds. Without a listener the counts stay 0 and the queen's sound is released.
void cSoundManage::UpdateInsects(int ms) {
  iScanTimer += ms > 0 ? ms : 0;
  if (iScanTimer < 100) return;
  iScanTimer = 0;
  for (int& count : iCategoryCounts) count = 0;
  float lx = 0.0f, ly = 0.0f, ax = 0.0f, ay = 0.0f;
  const bool listener = GetSoundListener(&lx, &ly, &ax, &ay);
  const int state = GetCurrentState();
  const bool surfaceCamera = lpCameraSarvek && lpCameraSarvek->bActive;
  int queens = 0;
  float qx = 0.0f, qy = 0.0f, qz = 0.0f;
  if (listener && monde) {
    monde->ForEachRegistered([&](ObjetMonde* object) {
      auto* group = dynamic_cast<GroupeDravonel*>(object);
      if (!group) return;
      const ElementGroupe* leader = group->LeaderInsect();
      if (!leader) return;
      const float dx = leader->x - lx;
      const float dy = leader->y - ly;
      // 160000 is 400 units squared, measured on x and y only, the same reach PlaySound3D has
      // without its visibility test.
      if (!(dx * dx + dy * dy <= 160000.0f)) return;
      const int type = leader->iClassIndex;
      int category = -1;
      if (leader->bFlying) {
        if (state != STATE_SURFACE) return;
        if (type == 63)
          category = 0;
        else if (type == 79)
          category = 1;
        else if (type >= 0 && type <= 52)
          category = 2;
      } else {
        // This test must stay ahead of the order test below, which returns early: a queen's group
        // with no order still has to be counted. Several queens share one sound, started at the
        // position of the last one visited.
        if (group->HasKindFlag(6)) {
          const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(group->Camp) : nullptr;
          const auto* room =
              anthill && anthill->RoomOfQueenWhereQueenIs >= 0
                  ? dynamic_cast<const C_AH_ROOM_OF_QUEEN*>(anthill->GetBuiltPlace(anthill->RoomOfQueenWhereQueenIs))
                  : nullptr;
          if (room && room->IsReadyToLay()) {
            ++queens;
            qx = leader->x;
            qy = leader->y;
            qz = leader->z;
          }
        }
        if (!surfaceCamera) {
          // Without the active surface camera, a walking group with no order, or with order code 0
          // or 9, makes no sound.
          const cCodedAction* order = group->CurrentCodedAction();
          const int code = order ? order->code : 0;
          if (code == 0 || code == 9) return;
        }
        if (type >= 0 && type <= 52)
          category = 4;
        else if (type == 60)
          category = 5;
        else if (type == 80 || type == 84)
          category = 6;
        else
          category = 3;
      }
      // Leaders beyond the limit are dropped, which keeps the index within the position tables.
      if (category < 0 || iCategoryCounts[category] >= MAX_CATEGORY_COUNT) return;
      const int j = iCategoryCounts[category]++;
      fCategoryX[category][j] = leader->x;
      fCategoryY[category][j] = leader->y;
      fCategoryZ[category][j] = leader->z;
    });
  }
  if (queens > 0) {
    if (!QueenSound.InUse(lpSoundKernel))
      QueenSound.Take(lpSoundKernel, lpSoundKernel->PlaySound3D(53, qx, qy, qz, 0, Sound3D_DefaultCallback));
  } else {
    QueenSound.Release(lpSoundKernel);
  }
  SyncInsectSounds();
}

// Fills empty entries up to the category's count and forgets those that have stopped; a forgotten
// entry is filled again at the next scan at the earliest. A falling count stops nothing: if it
// goes from 2 to 1, the second sound plays on until it ends and is then not replaced.
void cSoundManage::SyncInsectSounds() {
  for (int category = 0; category < NB_SOUND_CATEGORIES; ++category) {
    for (int j = 0; j < NB_CATEGORY_SOUNDS; ++j) {
      S_MANAGED_SOUND& sound = InsectSounds[category][j];
      if (sound.iSlot == -1) {
        if (j < iCategoryCounts[category])
          sound.Take(lpSoundKernel, lpSoundKernel->PlaySound3D(iCategorySounds[category], fCategoryX[category][j],
                                                               fCategoryY[category][j], fCategoryZ[category][j], 0,
                                                               Sound3D_DefaultCallback));
      } else if (!sound.IsPlaying(lpSoundKernel)) {
        sound.Forget();
      }
    }
  }
}

void cSoundManage::UpdateAnthill(int ms) {
  if (!lpSoundKernel || !lpSoundKernel->bDirectSoundReady) return;
  // The music restarts when it is gone or when the disco mode differs from the one it was started
  // for. On entering the anthill the record has just been cleared, so the first update starts it.
  if (!(WeatherSound.InUse(lpSoundKernel) && iMusicDiscoMode == iDiscoMode)) {
    WeatherSound.Release(lpSoundKernel);
    iMusicDiscoMode = iDiscoMode;
    WeatherSound.Take(lpSoundKernel,
                      PlayAmbientFile(iDiscoMode == 2 ? ".\\WAVES\\Disco.wav" : ".\\WAVES\\Anthill.wav", 1));
  }
  UpdateInsects(ms);
}

void UpdateSoundManage(int ms) {
  cSoundManage* manager = lpSoundManage;
  if (!manager) return;
  const int state = GetCurrentState();
  // Must precede the steps below: it stops the old state's sounds, and run later it would cut
  // those just started.
  if (state != manager->iLastState) {
    manager->iLastState = state;
    manager->OnStateChange(state);
  }
  if (state != STATE_ANTHILL) {
    if (lpSoundKernel && lpSoundKernel->bDirectSoundReady) {
      manager->UpdateWeather(ms);
      manager->UpdateAmbient(ms);
      manager->UpdateWater(ms);
      manager->UpdateInsects(ms);
    }
  } else {
    manager->UpdateAnthill(ms);
  }
}

void PlayAnthillMusic(const char* path) {
  // Elsewhere the anthill view starts the music of the mode when it is entered.
  if (!lpSoundKernel || !path || !lpSoundManage || GetCurrentState() != STATE_ANTHILL) return;
  lpSoundManage->WeatherSound.Release(lpSoundKernel);
  // Recording the current mode keeps UpdateAnthill from replacing this track at its next update.
  // If the file is refused, that update starts the mode's usual music instead.
  lpSoundManage->iMusicDiscoMode = iDiscoMode;
  lpSoundManage->WeatherSound.Take(lpSoundKernel, PlayAmbientFile(path, 1));
}

// Any earlier manager is deleted first, so a repeated call leaves just one. The -1 is the normal
// result here, not a failure.
int InitPackSoundManage() {
  delete lpSoundManage;
  lpSoundManage = new cSoundManage;
  return -1;
}

// Clearing the pointer turns later calls of UpdateSoundManage and PlayAnthillMusic into no-ops.
void ClosePackSoundManage() {
  delete lpSoundManage;
  lpSoundManage = nullptr;
}
