// A frame of 2,000 flying icons: each chooses its frame by the camera's distance, is
// pinned inside the 3D view and drawn on the back buffer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "platform/win/Win.h"
#include "render/PakGraf.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "ui/IconeVolante.h"
#include "ui/IhmControles.h"

namespace {

// A pack of 8 solid frames, 16 + 2k pixels square, the icon sizes of four bands.
std::vector<uint8_t> IconPack() {
  std::vector<uint8_t> data;
  auto put = [](std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  for (int k = 0; k < 8; ++k) {
    const uint32_t side = 16 + 2 * static_cast<uint32_t>(k);
    put(data, side);
    put(data, side);
    put(data, 0);  // hot spot
    put(data, 0);
    put(data, 0);                   // flags
    data.push_back(16);             // bits a pixel
    data.push_back(k < 7 ? 1 : 0);  // more frames follow
    data.push_back(0);
    data.push_back(0);
    for (uint32_t i = 0; i < side * side; ++i) {
      data.push_back(0x1F);
      data.push_back(0xF8);
    }
    while (data.size() % 8) data.push_back(0);
  }
  std::vector<uint8_t> file{'G', 'R', 'K', ' '};
  put(file, 0);
  put(file, static_cast<uint32_t>(data.size()));
  put(file, 0);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

void BM_DrawTwoThousandIcons(benchmark::State& state) {
  InitPackScreen(nullptr);
  lpScreen->iResolution = 0;
  lpScreen->InitModeEcran();
  InitPackSprite();
  {
    // The pack is read from a folder of its own, as the game reads its packs.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sarvek_icons_bench";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    {
      const std::vector<uint8_t> bytes = IconPack();
      std::ofstream(folder / "icon.grk", std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    PakGraf pack("icon.grk");
    auto resource = std::make_unique<RessourceIconeVolante>();
    resource->lpUnit = new Unit(&pack);
    resource->iNbThresholds = 3;
    resource->Thresholds = new int32_t[3]{500, 1500, 3000};
    ControleConteneur zone;
    std::vector<IconeVolante*> icons;
    std::mt19937 draw(5);
    std::uniform_real_distribution<float> where(-4000.0f, 4000.0f);
    for (int i = 0; i < 2000; ++i) {
      auto* icon = new IconeVolante(&zone, CONTROLE_ICONE_VOLANTE, -1, nullptr);
      icon->lpRessource = resource.get();
      icon->fWorldX = where(draw);
      icon->fWorldY = where(draw);
      icons.push_back(icon);
    }
    for (auto _ : state) {
      for (IconeVolante* icon : icons) {
        SelectIconFrame(icon);
        PlaceProjectedIcon(icon, icon->fWorldX * 0.1f + 320.0f, icon->fWorldY * 0.1f + 195.0f, 0);
        if (!icon->bTooFar) DrawPicture(icon->GetSprite(), icon->GetFrame(), icon->iX, icon->iY);
      }
      benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2000);
    // The zone holds as many icons as the interface has slots and deletes those; the
    // rest are the benchmark's own.
    for (IconeVolante* icon : icons)
      if (icon->GetIndex() == -1) delete icon;
  }
  ClosePackSprite();
  ClosePackScreen();
}
BENCHMARK(BM_DrawTwoThousandIcons);

}  // namespace
