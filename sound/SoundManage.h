// The ambient sound manager: the background heard without any other part asking for
// it. The weather (fine weather, rain, storm), birds or cicadas by season and time of
// day, rare sounds in the last phase of the day, the river near the camera, the
// insects near the listener, the queen ready to lay, and the anthill view's music.
// Everything goes through the kernel; what the manager started it remembers by slot
// and by the kernel's number of that start, so that it never releases or counts a
// sound another caller put in a slot it once held.
//
// Every draw is cosmetic (what only this machine hears): it comes from the cosmetic
// generator, never from the world's random sequences.
#pragma once
#include <cstdint>

class cSoundKernel;

// A slot the manager started a sound in.
struct S_MANAGED_SOUND {
  int iSlot = -1;
  uint32_t dwNumber = 0;
  // The kernel still holds the sound that was started there.
  bool InUse(const cSoundKernel* kernel) const;
  bool IsPlaying(const cSoundKernel* kernel) const;
  // Releases it when still in use, and forgets it.
  void Release(cSoundKernel* kernel);
  // Keeps a slot the kernel just gave (nothing for -1).
  void Take(const cSoundKernel* kernel, int slot);
  void Forget() { *this = S_MANAGED_SOUND{}; }
};

enum { NB_SOUND_CATEGORIES = 7, NB_CATEGORY_SOUNDS = 6, MAX_CATEGORY_COUNT = 5 };

class cSoundManage {
 public:
  cSoundManage();
  virtual ~cSoundManage() = default;

  // Every slot and the weather kind forgotten, counts 0; no sound is released.
  void Reset();
  // Releases its loops, stops every sound of the kernel and resets.
  void OnStateChange(int state);
  void UpdateWeather(int ms);
  // The rain or the storm was stopped at once: its sound goes and the weather is
  // found anew at the next update. The anthill's music is left alone.
  void ResetWeather();
  void UpdateAmbient(int ms);
  void UpdateWater(int ms);
  void UpdateInsects(int ms);
  void SyncInsectSounds();
  void UpdateAnthill(int ms);

  int iCategoryCounts[NB_SOUND_CATEGORIES] = {};
  float fCategoryX[NB_SOUND_CATEGORIES][NB_CATEGORY_SOUNDS] = {};
  float fCategoryY[NB_SOUND_CATEGORIES][NB_CATEGORY_SOUNDS] = {};
  float fCategoryZ[NB_SOUND_CATEGORIES][NB_CATEGORY_SOUNDS] = {};
  int iCategorySounds[NB_SOUND_CATEGORIES] = {116, 117, 118, 40, 41, 42, 115};
  int iWeatherKind = -1;         // -1 none yet, 0 fine, 1 rain, 2 storm
  S_MANAGED_SOUND WeatherSound;  // in the anthill view: the anthill's music
  S_MANAGED_SOUND AmbientSound;
  S_MANAGED_SOUND QueenSound;
  S_MANAGED_SOUND WaterSound;
  S_MANAGED_SOUND InsectSounds[NB_SOUND_CATEGORIES][NB_CATEGORY_SOUNDS];

  // The module's state beside it: the last game state seen, the insect scan's timer
  // and the light-show mode the anthill music was started in.
  int iLastState = -1;
  int iScanTimer = 0;
  int iMusicDiscoMode = -1;
};

extern cSoundManage* lpSoundManage;

// The per-frame step, with the raw frame time: a change of the game state stops
// everything; the surface steps run while the kernel has a device, the anthill's in
// the anthill view.
void UpdateSoundManage(int ms);

// Plays a sound file looped as the anthill's music (the console's light show).
void PlayAnthillMusic(const char* path);

// Creates the manager (-1), deletes it (its sounds are not released).
int InitPackSoundManage();
void ClosePackSoundManage();
