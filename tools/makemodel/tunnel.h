// The tunnel mouths of the crossings.
#pragma once

// Writes tunnel mouth `number` (1 to 3, one for each ground class of the cell it
// stands in) to `path`. Returns the program's exit status.
int MakeTunnelMouth(int number, const char* path);
