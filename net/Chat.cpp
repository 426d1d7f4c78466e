#include "net/Chat.h"

#include "core/StubCalls.h"

cChat* lpChat = nullptr;

void cChat::Update(int ms) { NoteStubCall("cChat::Update", ms); }
