// Insect portraits: the 180 x 78 picture of an insect class shown in the minimap area,
// loaded on demand from ".\MPB\" (a scrambled ".MPB" form or a 16-bit ".TGA" file),
// one kept in memory, faded in and out in 50 ms ticks and blended over the minimap's
// background.
#pragma once
#include <cstdint>

#include "core/Globals.h"
#include "core/Service.h"
#include "platform/win/Win.h"

#define PORTRAIT_LARGEUR 180
#define PORTRAIT_HAUTEUR 78
#define PORTRAIT_PIXELS (PORTRAIT_LARGEUR * PORTRAIT_HAUTEUR)
#define PORTRAIT_TICK 50

// The pixel mode of the minimap the portraits are blended for: 1 for a 5-6-5 screen,
// another value for 5-5-5. The minimap lies above the drawing layer.
class IMinimapPixelMode {
 public:
  virtual ~IMinimapPixelMode() = default;
  virtual int GetPixelMode() = 0;
};
extern cServiceSlot<IMinimapPixelMode> MinimapPixelMode;

class CBMPInfo {
 public:
  CBMPInfo();
  virtual ~CBMPInfo();
  CBMPInfo(const CBMPInfo&) = delete;
  CBMPInfo& operator=(const CBMPInfo&) = delete;

  void RequestPicture(int classe);
  void Update(int elapsed);
  bool IsFullyShown() const { return iFade == 256; }
  void Affiche(const WORD* background, WORD* destination, int width, int height);
  bool LoadPicture(int classe);
  bool LoadMPB(int classe);
  bool LoadTGA(int classe);

  BYTE bLoaded[NB_INSECT_CLASSES];
  WORD* lpPictures[NB_INSECT_CLASSES];
  int iFade;
  int iCurrentClass;
  BYTE bRequest;
  int iMinimalCounter;
  int iFadeInStep;
  int iFadeOutStep;
  int iMinimalTicks;

 private:
  const char* NomPortrait(int classe) const;
  void Libere(int classe);
};
