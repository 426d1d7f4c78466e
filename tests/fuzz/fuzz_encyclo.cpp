// Any bytes as an encyclopedia page file: the title scan must find or refuse the
// article, and the layout of whatever body follows (or of the whole file) must end,
// keep every item inside the column's rows and give a scroll limit of 0 or below.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frontend/Encyclopedia.h"
#include "render/Sprite.h"

namespace {
// Glyphs of widths 0 to 12 by character and font, heights by font; pictures of a size
// taken from their name, never loaded.
class FuzzMetrics : public IEncyclopediaMetrics {
 public:
  int GlyphWidth(int font, uint8_t c) const override { return (c + font) % 13; }
  int FontHeight(int font) const override { return 8 + font % 7; }
  bool LoadPicture(const std::string& path, std::unique_ptr<Unit>&, int& w, int& h) override {
    if (!IsDataFolderPath(path)) std::abort();
    w = static_cast<int>(path.size() * 7 % 700);
    h = static_cast<int>(path.size() * 3 % 300);
    return path.size() % 5 != 0;
  }
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  FuzzMetrics metrics;
  long body = FindEncyclopediaArticle(bytes, "Fourmis");
  if (body > static_cast<long>(size)) std::abort();
  if (body < 0) body = 0;
  for (int width : {600, 30, 3}) {
    EncyclopediaFile file{&bytes, static_cast<size_t>(body), GetEncyclopediaKey()};
    EncyclopediaLayout layout = LayoutEncyclopediaArticle(file, 20, 40, 20 + width, 440, metrics);
    if (layout.iScrollLimit > 0) std::abort();
    for (const auto& item : layout.Items)
      if (item->y < 0 || item->Characters.size() != item->Fonts.size()) std::abort();
  }
  return 0;
}
