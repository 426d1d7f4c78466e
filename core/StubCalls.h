// Services that are not built yet keep their final declarations with least bodies.
// Each such body notes its call here, and only such bodies do, so that grepping for
// NoteStubCall lists exactly what is left to build; tests can check in which order,
// and with which times, the game calls them. Real code that tests follow writes to
// its own trace (core/Trace.h). Nothing is noted while no log is installed.
#pragma once
#include <string>
#include <vector>

extern std::vector<std::string>* lpStubCallLog;

// Notes "name", or "name value".
void NoteStubCall(const char* name);
void NoteStubCall(const char* name, long long value);
