// The river's water tile.
#pragma once

// Writes the tile: a flat 100 x 100 square of 5 x 5 vertices, row after row, showing
// the visible 64 x 64 frame at the left of the river texture "eau.dmf". Returns the
// program's exit status.
int MakeRiverTile(const char* modelPath);
