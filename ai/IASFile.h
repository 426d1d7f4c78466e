// The computer players' adaptation file (least form until the computer players are built).
#pragma once

// At the end of a skirmish writes ".\Savegame\<player>.IAS"; does nothing otherwise.
void WriteIASFile();
