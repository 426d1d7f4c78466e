// Trace lines of real code that tests follow: the order in which the frame runs the
// world's steps, the engine's pass, the lights. Least bodies note their calls apart
// (core/StubCalls.h), so that grepping for NoteStubCall lists what is left to build.
// A test that wants one sequence of both points both logs at the same vector.
// Nothing is noted while no log is installed.
#pragma once
#include <string>
#include <vector>

extern std::vector<std::string>* lpTraceLog;

// Notes "name", or "name value".
void NoteTrace(const char* name);
void NoteTrace(const char* name, long long value);
