#include "ai/Territoire.h"

#include "core/StubCalls.h"

cTerritoire::cTerritoire(int32_t camp) : iCamp(camp) { NoteStubCall("cTerritoire::cTerritoire", camp); }
cTerritoire::~cTerritoire() { NoteStubCall("cTerritoire::~cTerritoire", iCamp); }
void cTerritoire::Update(int ms) { NoteStubCall("cTerritoire::Update", ms); }
