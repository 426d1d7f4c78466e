// Any bytes as an insect portrait, in the scrambled MPB form and as a TGA file:
// the picture is loaded within its 180 x 78 pixels or refused, and blended.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Globals.h"
#include "render/BMPInfo.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {
class cMode565 : public IMinimapPixelMode {
 public:
  int GetPixelMode() override { return 1; }
} mode565;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterFolder("portrait", {"MPB", "INI"});
  lpGlobals = new cGlobals;
  for (int i = 0; i < NB_INSECT_CLASSES; ++i) std::strcpy(lpGlobals->ClassTable.Portraits[i], "none");
  std::strcpy(lpGlobals->ClassTable.Portraits[0], "P");  // MPB/P.MPB alone
  std::strcpy(lpGlobals->ClassTable.Portraits[1], "Q");  // MPB/Q.TGA alone
  MinimapPixelMode.Install(&mode565);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile("MPB/P.MPB", data, size);
  fuzz::WriteFile("MPB/Q.TGA", data, size);
  std::vector<WORD> background(PORTRAIT_PIXELS, 0x1234), out(PORTRAIT_PIXELS);
  for (int classe : {0, 1}) {
    CBMPInfo info;
    info.RequestPicture(classe);
    for (int tick = 0; tick < 3; ++tick) {
      info.Update(400);
      info.Affiche(background.data(), out.data(), PORTRAIT_LARGEUR, PORTRAIT_HAUTEUR);
    }
  }
  return 0;
}
