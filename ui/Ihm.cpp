#include "ui/Ihm.h"

#include "core/StubCalls.h"
#include "ui/IconeVolante.h"
#include "ui/Selection.h"

Ihm* ihm = nullptr;

void UpdateIHM(int ms) { NoteStubCall("UpdateIHM", ms); }

int32_t Ihm::GetIconGraphic(int32_t iconType, C_ICONIZED_OBJECT*) { return iconType; }

void Ihm::ForgetControl(Controle* control) {
  if (lpSelection) lpSelection->Remove(dynamic_cast<IconeVolante*>(control));
}
