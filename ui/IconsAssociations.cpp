// What the selection dropped on an icon does, by the pair of icon kinds.
//
// Least body, until the icon associations are built: the drop is only noted.
#include "core/StubCalls.h"
#include "ui/Ihm.h"

void Ihm::DropSelectionOn(Controle* control) { NoteStubCall("Ihm::DropSelectionOn", control ? control->iType : -1); }
