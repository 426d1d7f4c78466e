// Any bytes as IHM.INI: the interface tree is built or refused with a text naming the
// section, and what was built is drawn, hit, searched and closed again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "render/Sprite.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzScreen.h"
#include "ui/ControlManager.h"
#include "ui/Ihm.h"

namespace {

// A small pack of two 8 x 8 frames, for any `graf` that names it.
void WritePack(const char* path) {
  std::string pack = "GRK ";
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) pack.push_back(static_cast<char>(v >> (8 * i)));
  };
  std::string images;
  for (int frame = 0; frame < 2; ++frame) {
    std::string image;
    for (uint32_t v : {8u, 8u, 0u, 0u, 4u}) {
      for (int i = 0; i < 4; ++i) image.push_back(static_cast<char>(v >> (8 * i)));
    }
    image += std::string{16, static_cast<char>(frame == 0 ? 1 : 0), 0, 0};
    image += std::string(8 * 8 * 2, static_cast<char>(0x5a));
    images += image;
  }
  put32(0);
  put32(static_cast<uint32_t>(images.size()));
  put32(0);
  pack += images;
  fuzz::WriteFile(path, reinterpret_cast<const uint8_t*>(pack.data()), pack.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterFolder("ihm", {"INI", "IHMGRK"});
  fuzz::StartHeadlessScreen();
  WritePack("IHMGRK/A.GRK");
  const char trad[] = "[1]\nSTRING=a tooltip\n[2]\nSTRING=another\n";
  fuzz::WriteFile("INI/IHM_TRAD.INI", reinterpret_cast<const uint8_t*>(trad), sizeof(trad) - 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile("INI/IHM.INI", data, size);
  try {
    InitPackIHM();
  } catch (const char*) {
    if (ihm) std::abort();  // a refused file leaves no root
    return 0;
  }
  for (int i = 0; i < 3; ++i) {
    SetMousePosition(37 * i, 200 + 90 * i);
    ihm->Update();
    ihm->Draw(0, 0, 20);
  }
  ihm->FindByName("a");
  ihm->HideInterface();
  ihm->HideIconZone();
  ihm->Draw(0, 0, 20);
  ClosePackIHM();
  return 0;
}
