// Putting the frame on the screen.
#pragma once

// The screen's buffer flip (Screen::SwapScreen once a mode is set), the software
// cursor drawn around it.
void Screen_SwapScreen();
// When the screen has a 2D overlay buffer, blits it over the whole screen. Least body
// until the overlay buffer is built: it only notes its call.
void Screen_AfficheOverlay();
