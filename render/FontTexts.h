// The queued texts of the 20 global fonts, handled all at once.
#pragma once

// Every global font's texts are disabled (the in-game frame, on opening the menu) or
// enabled again (the menus).
void DesactiveTextesPolices();
void ActiveTextesPolices();
// Draws the queued texts of every global font in index order: the single-line styles,
// then the multi-line texts centred on the screen.
void AfficheTextesPolices(int elapsed);
void AfficheTextesMultiLignesPolices(int elapsed);
