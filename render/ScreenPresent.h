// Putting the frame on the screen.
#pragma once

// The screen's buffer flip (Screen::SwapScreen once a mode is set), the software
// cursor drawn around it.
void Screen_SwapScreen();
// When the screen has a 2D overlay buffer, blits it over the whole screen. Our screen
// keeps none: the interface and the minimap draw straight onto the back buffer before
// the flip, so nothing is left to blit after the 3D render.
void Screen_AfficheOverlay();
