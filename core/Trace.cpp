/*
 * Appends trace lines, in call order, to a vector that whoever sets lpTraceLog provides.
 */
#include "core/Trace.h"

std::vector<std::string>* lpTraceLog = nullptr;

void NoteTrace(const char* name) {
  if (lpTraceLog) lpTraceLog->push_back(name);
}

void NoteTrace(const char* name, long long value) {
  if (lpTraceLog) lpTraceLog->push_back(std::string(name) + " " + std::to_string(value));
}
