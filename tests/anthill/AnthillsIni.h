// A working "THE_ANTHILLS.INI" for tests that create the anthills: the defaults of
// the file divide by zero, so a mission needs one.
#pragma once

inline const char* kWorkingAnthillsIni =
    "[Mycelium]\r\nGrowthValue=1\r\nMaxGrowth=10\r\nNbMaxGraphicalMushrooms=4\r\n"
    "[Anthill Data]\r\nTminAH=5\r\nTmaxAH=25\r\nDT_LEVEL=2\r\n";
