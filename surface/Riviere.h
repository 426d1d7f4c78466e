// The water of the level: one flat tile over every loaded block of standing
// (28..65) or flowing (114..121) water, all at one common level that eases toward a
// target the weather and the seasons set, and that the scenario can lock. Above 5
// units the tiles ripple, their shared texture cross-fades through three frames and
// the underwater vertices of the water blocks wobble.
#pragma once
#include <cstdint>
#include <vector>

#include "core/MaillonObjet3D.h"
#include "platform/engine3d/V3e.h"

class ObjetSarvek3D;

class Riviere {
 public:
  enum { TEXTURE_WIDTH = 256, FRAME_SIDE = 64, PHASE_STEP = 16, TEXTURE_CYCLE = 768, STEP_MS = 50 };
  static constexpr float MIN_TARGET = -4.0f;
  static constexpr float MAX_TARGET = 21.0f;
  static constexpr float STILL_LEVEL = 5.0f;  // at or below it the water neither ripples nor animates
  // The ripples' sine has a period of 1024 phase units and the sway's cosine one of 128:
  // the wave phase counts on unwrapped, and only where the next step would pass the
  // int32 range does it go back by WAVE_REWIND, a whole number of both periods, which
  // leaves the water as it was.
  enum : int32_t { WAVE_PERIOD = 1024, WAVE_REWIND = 1 << 30 };
  // The wave phase one step on.
  static int32_t NextWavePhase(int32_t phase);
  // Whether a loaded level and target lie where play keeps them: the target within
  // MIN_TARGET .. MAX_TARGET, the level, which starts at 0 and eases toward the target,
  // likewise; the wave phase counts up from 0.
  static bool IsPlayedLevel(float level) { return level >= MIN_TARGET && level <= MAX_TARGET; }
  static bool IsPlayedWavePhase(int32_t phase) { return phase >= 0; }

  // Reads ZEDI.INI [RiviereDetails] FadeTo and loads the tile model ".\O3D\5_5.O3D";
  // throws the model's load error when it cannot.
  Riviere();
  // Deletes every tile and the tile model.
  ~Riviere();
  Riviere(const Riviere&) = delete;
  Riviere& operator=(const Riviere&) = delete;

  // A tile over a water block that has just loaded, at its cell's water surface.
  MaillonObjet3D* AddTile(int32_t column, int32_t row);
  void RemoveTile(MaillonObjet3D* tile);

  // The target, kept within -4 .. 21; nothing while the level is locked.
  void SetLevel(float target);
  void RaiseLevel(float amount);
  void LowerLevel(float amount);
  void SetCanChangeRiverLevel(int32_t flag) { bCanChangeRiverLevel = flag; }

  // One 50 ms step of the level: a thirty-second of the way to the target.
  void UpdateLevel();
  // The animation of the 50 ms step (null: no river).
  static void AnimateTexture(Riviere* river, int ms);
  void Animate(int ms);

  // The current water level, added to a cell's level x 30 - 30.
  float GetWaterLevel() const { return fLevel; }
  // The z of a tile over a cell of that level.
  float TileHeight(int32_t level) const { return static_cast<float>(level * 30 - 30) + fLevel; }

  int32_t bCanChangeRiverLevel = 1;
  float fLevel = 0.0f;
  float fTarget = MIN_TARGET;
  int32_t iWavePhase = 0;     // +16 a step (see NextWavePhase)
  int32_t iTexturePhase = 0;  // +16 a step, modulo 768: frame pair and cross-fade weight
  uint16_t* lpTexture = nullptr;
  int32_t iTextureWidth = 0;
  int32_t iTextureHeight = 0;
  int32_t iTextureFormat = 16;  // 15 for 5-5-5 pixels, otherwise 5-6-5
  V3E_MAP* lpTextureMap = nullptr;
  int32_t iFadeTo = 1;  // 0 turns the texture's cross-fade off
  ObjetSarvek3D* lpModel = nullptr;
  MaillonObjet3D* lpTiles = nullptr;  // newest first
  int32_t iTimer = 0;
  int32_t iNbTiles = 0;

 private:
  // The blends already made, one for each phase a step gives, and the source frames
  // they were made from: while the sources stay the same a step copies its blend.
  std::vector<uint16_t> FadeSources;
  std::vector<uint16_t> FadeBlends;
  std::vector<uint8_t> FadeMade;
  int32_t iFadeFormat = 0;
  // Forgets the blends when the source frames differ from the ones last seen.
  void CheckFadeSources();
  void CrossFade();
  void Ripple(float amplitude);
  void Wobble();
};

// The mission's river, owned by the mission's world; null outside a mission.
extern Riviere* codage_riviere;

// `river` becomes the river codage_riviere names; the close forgets it.
void InitPackRiviere(Riviere& river);
void ClosePackRiviere();
// The 50 ms step of the river's level (null: no river).
void UpdateRiviere(Riviere* river);
