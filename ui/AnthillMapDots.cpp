/*
 * Projects the insects through the camera and stamps them straight into the caller's 16-bit
 * pixels. DrawMaxiMapInsects drops points well outside the picture and picks the colour by race,
 * then PutDot clips and writes the dot. Dots are drawn in list order, so a later insect covers an
 * earlier one.
 */
#include "ui/AnthillMapDots.h"

#include <cstddef>

#include "render/CameraSarvekliere.h"

namespace {

const uint16_t DOT_OUTLINE = 0x0000;
// The races whose insects have colours of their own on the map: the player's ants and
// the domestic animals.
const int32_t PLAYER_RACE = 5;
const int32_t DOMESTIC_RACE = 10;

// The point is the top left pixel of the coloured square, not the dot's centre: for x = 10 the
// outline spans columns 9 to 12 and the colour columns 10 and 11.
void PutDot(uint16_t* pixels, int32_t pitch, int32_t width, int32_t height, int32_t x, int32_t y, uint16_t colour) {
  for (int32_t dy = -1; dy <= 2; ++dy)
    for (int32_t dx = -1; dx <= 2; ++dx) {
      const int32_t px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= width || py >= height) continue;
      const bool inner = dx >= 0 && dx <= 1 && dy >= 0 && dy <= 1;
      pixels[static_cast<size_t>(py) * static_cast<size_t>(pitch) + static_cast<size_t>(px)] =
          inner ? colour : DOT_OUTLINE;
    }
}

}  // namespace

int32_t DrawMaxiMapInsects(const std::vector<C_AH_ANTHILL::S_MAXIMAP_INSECT>& insects, const CameraSarvekliere& camera,
                           uint16_t* pixels, int32_t pitch, int32_t width, int32_t height,
                           const uint16_t colours[NB_MAXIMAP_COLOURS]) {
  if (!pixels || !colours) return 0;
  int32_t drawn = 0;
  for (const C_AH_ANTHILL::S_MAXIMAP_INSECT& insect : insects) {
    float x = 0.0f, y = 0.0f;
    camera.ProjectPoint(&insect.at, &x, &y);
    // A point behind the camera or not a number fails these too.
    if (!(x > -4.0f && y > -4.0f && x < static_cast<float>(width) + 4.0f && y < static_cast<float>(height) + 4.0f))
      continue;
    const uint16_t colour = insect.race == PLAYER_RACE     ? colours[MAXIMAP_PLAYER]
                            : insect.race == DOMESTIC_RACE ? colours[MAXIMAP_DOMESTIC]
                                                           : colours[MAXIMAP_ENNEMY];
    // The range test above must come first, as converting a NaN or a huge float to int is
    // undefined. The cast cuts toward zero, so -3.5 becomes -3 and the dot covers columns -4 to
    // -1; it is clipped away entirely but still counted.
    PutDot(pixels, pitch, width, height, static_cast<int32_t>(x), static_cast<int32_t>(y), colour);
    ++drawn;
  }
  return drawn;
}
