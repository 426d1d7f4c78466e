// Any bytes as a font's GRK pack: the glyph sheet is measured inside its surface
// or refused with the font's text, and text drawn with it stays on the screen.
#include <cstdint>
#include <cstdlib>

#include "render/Font.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzScreen.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterFolder("font", {"FNT", "INI"});
  fuzz::StartHeadlessScreen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile("FNT/FUZZ.GRK", data, size);
  try {
    cFont font(".\\FNT\\FUZZ.GRK", 3);
    font.AfficheChaine("Les fourmis $ rousses\n\xe9t\xe9", 600, 10);
    RECT r{10, 10, 200, 60};
    font.AfficheChaineRect("une ligne justifiee", &r, 0x400 | 3);
    font.AfficheChaineRect("deux$lignes", &r, 12);
    if (font.LargeurChaine("abc", true) < -2) std::abort();
  } catch (const char*) {
  }
  if (iProchainAtomeLibre != 0) std::abort();  // the sheet was given back
  return 0;
}
