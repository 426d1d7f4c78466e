// Any bytes as a GRK pack: images are handed out as sprites (and as the mouse
// cursor) or refused with the pack's text, never read past the image data, and a
// hot spot anywhere gives positions without overflow.
#include <cstdint>
#include <cstdlib>

#include "render/PakGraf.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzScreen.h"
#include "ui/CurseurSouris.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterFolder("grk", {"GRK"});
  fuzz::StartHeadlessScreen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile("GRK/FUZZ.GRK", data, size);
  try {
    PakGraf pack(".\\GRK\\FUZZ.GRK");
    // A few sprites one after the other, as the interface takes them.
    for (int i = 0; i < 4; ++i) {
      Unit sprite(&pack);
      sprite.InitPosition(320, 240);
      for (int frame = 0; frame < sprite.iNbAtomes; ++frame) {
        sprite.AtomCourant = frame;
        sprite.SetPosition(-100, 700);
        UnitClignotant(&sprite).Affiche(10, 10);
        RECT r{0, 0, 4, 4};
        sprite.AtomeCourant()->AfficheRect(&r, 5, 5);
      }
    }
  } catch (const char*) {
  }
  try {
    PakGraf pack(".\\GRK\\FUZZ.GRK");
    cCurseurSouris cursor(&pack);
    cursor.SetShape(1);
    cursor.DrawBeforeFlip();
    cursor.RestoreAfterFlip();
  } catch (const char*) {
  }
  if (iProchainAtomeLibre != 0) std::abort();  // every frame was given back
  return 0;
}
