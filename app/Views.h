// The anthill view (state 0) and the surface view (state 1): each view's enter
// operation builds what only it shows, its frame steps its camera before the common
// in-game frame, and its leave operation takes those things down again.
// Among them: the wind, the plants and the terrain's streaming on the surface; the
// anthill's own 3D objects, place orientations and doors; the network's per-player
// delays; the insects shown in the anthill and the members' units taken out of the
// scene.
#pragma once
#include <cstdint>

void MainAnthill_Init();
void MainAnthill_Frame();
void MainAnthill_Close();
void MainSurface_Init();
void MainSurface_Frame();
void MainSurface_Close();

// Puts every insect in a place of the camp's anthill into the anthill view, or takes
// it out.
void ShowAnthillInsects(int32_t camp);
void HideAnthillInsects(int32_t camp);
