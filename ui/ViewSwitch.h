// Switching between the anthill view and the surface view: the current view is
// popped, and the mission state pushes the next one at the next idle pass.
#pragma once
#include <cstdint>

#include "platform/win/Win.h"

// The view last pushed by the mission state (0 anthill, 1 surface); -1 before the
// first view of a mission and after GoToView.
extern int32_t iLastView;
// 1 until the surface view's first frame after the menu was left in a network game.
extern BYTE bAfterMenuNetwork;
// The camp whose anthill the interface shows (its current anthill).
extern int32_t iCurrentAnthillCamp;

// Pops the anthill or surface view so that the other one follows; nothing under the
// menu or outside the views.
void ToggleView();
// Pops the view shown (when one is) so that exactly `view` follows; for the anthill
// view (0), the interface's current anthill first becomes the camp's. Other view
// numbers do nothing.
void GoToView(int32_t view, int32_t camp);

// The interface's current anthill becomes the camp's, and the anthill camera shows
// it when the camp has an anthill.
void IhmSetCurrentAnthill(int32_t camp);
// The anthill camera leaves the whole-anthill view: back where the view took it from,
// every built place showing its model again; with no anthill in view, the camera's
// normal mode.
void CenterAnthillCameraOnDefaultPlace();
