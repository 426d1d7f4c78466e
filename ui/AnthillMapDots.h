// The insects of the whole-anthill map, drawn over the 3D view as dots.
#pragma once

#include <cstdint>
#include <vector>

#include "anthill/Anthill.h"

class CameraSarvekliere;

// The dots' colours: the player's ants, the domestic animals, any other race.
enum { MAXIMAP_PLAYER, MAXIMAP_DOMESTIC, MAXIMAP_ENNEMY, NB_MAXIMAP_COLOURS };

// Each insect as a dot where the camera shows it, in a 16-bit picture (pitch in
// pixels): 2 x 2 pixels of its race's colour in a black outline of 4 x 4, cut at the
// picture's edges. The dots drawn.
int32_t DrawMaxiMapInsects(const std::vector<C_AH_ANTHILL::S_MAXIMAP_INSECT>& insects, const CameraSarvekliere& camera,
                           uint16_t* pixels, int32_t pitch, int32_t width, int32_t height,
                           const uint16_t colours[NB_MAXIMAP_COLOURS]);
