// Trace lines that tests follow: the order in which the frame runs the world's steps,
// the engine's pass, the lights. Nothing is noted while no log is installed.
#pragma once
#include <string>
#include <vector>

extern std::vector<std::string>* lpTraceLog;

// Notes "name", or "name value".
void NoteTrace(const char* name);
void NoteTrace(const char* name, long long value);
