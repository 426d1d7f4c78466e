#include "ui/Controle.h"

#include "ui/IconeVolante.h"
#include "ui/Selection.h"

ControleConteneur::~ControleConteneur() {
  for (int32_t i = 0; i < iNbChildren; ++i) delete Children[i];
}

ControleConteneur* ControleConteneur::FindChildByType(int32_t type) {
  for (int32_t i = 0; i < iNbChildren; ++i)
    if (Children[i]->iType == type) return dynamic_cast<ControleConteneur*>(Children[i]);
  return nullptr;
}

void ControleConteneur::AddChild(Controle* child) {
  if (iNbChildren < MAX_CHILDREN)
    Children[iNbChildren++] = child;
  else
    delete child;
}

void ControleConteneur::RemoveChild(Controle* child) {
  for (int32_t i = 0; i < iNbChildren; ++i) {
    if (Children[i] != child) continue;
    // A deleted control leaves no reference behind.
    if (lpSelection) lpSelection->Remove(dynamic_cast<IconeVolante*>(child));
    delete child;
    Children[i] = Children[--iNbChildren];
    Children[iNbChildren] = nullptr;
    return;
  }
}
