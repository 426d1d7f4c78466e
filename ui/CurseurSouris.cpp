#include "ui/CurseurSouris.h"

#include "core/StubCalls.h"

void cCurseurSouris::ActiveCurseur(BYTE flag) { NoteStubCall("cCurseurSouris::ActiveCurseur", flag); }

void cCurseurSouris::Show(BYTE flag) { NoteStubCall("cCurseurSouris::Show", flag); }
