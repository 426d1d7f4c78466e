#include "ui/IconeVolante.h"

#include "world/IconizedObject.h"

IconeVolante::IconeVolante(ControleConteneur* parent, int32_t type, int32_t graphic, C_ICONIZED_OBJECT* object)
    : lpParent(parent), iGraphic(graphic), lpObject(object) {
  iType = type;
  if (parent) parent->AddChild(this);
}

IconeVolante::~IconeVolante() {
  if (lpObject && lpObject->lpIcon == this) lpObject->lpIcon = nullptr;
}
