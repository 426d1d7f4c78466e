/*
 * Appends call names to the vector lpStubCallLog points to, which this code neither creates nor
 * frees.
 */
#include "core/StubCalls.h"

std::vector<std::string>* lpStubCallLog = nullptr;

void NoteStubCall(const char* name) {
  if (lpStubCallLog) lpStubCallLog->push_back(name);
}

void NoteStubCall(const char* name, long long value) {
  if (lpStubCallLog) lpStubCallLog->push_back(std::string(name) + " " + std::to_string(value));
}
