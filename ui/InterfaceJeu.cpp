#include "ui/InterfaceJeu.h"

#include "core/StubCalls.h"

cInterfaceJeu* InterfaceJeu = nullptr;

void cInterfaceJeu::RunPendingActions() { NoteStubCall("cInterfaceJeu::RunPendingActions"); }

void UpdateInterfaceJeu(int ms) { NoteStubCall("UpdateInterfaceJeu", ms); }
