#include "surface/AllResources.h"

#include "core/StubCalls.h"

void UpdateAllResources(int ms, bool winterStarted) {
  NoteStubCall(winterStarted ? "UpdateAllResources winter" : "UpdateAllResources", ms);
}
