// The flying icon drawn over an object (least form until the interface is built).
#pragma once
#include <cstdint>

#include "ui/Controle.h"

class C_ICONIZED_OBJECT;

class IconeVolante : public Controle {
 public:
  // Its object forgets it: the zone may delete it first, at the mission's close.
  ~IconeVolante() override;
  // Adopted by `parent` (the icon zone), which owns it from then on.
  IconeVolante(ControleConteneur* parent, int32_t type, int32_t graphic, C_ICONIZED_OBJECT* object);
  void Highlight() { bHighlighted = 1; }
  // A selected icon is highlighted too.
  void Select() override {
    bSelected = 1;
    bHighlighted = 1;
  }
  void Unselect() override {
    bSelected = 0;
    bHighlighted = 0;
  }
  // Until the flying icons have their managers, the selectable flag alone decides.
  bool CanBeSelected() const { return bSelectable != 0; }

  ControleConteneur* lpParent;
  int32_t iGraphic;
  C_ICONIZED_OBJECT* lpObject;
  uint8_t bHighlighted = 0;
  // Set while a numbered army's icon stands for this group's icon.
  uint8_t bArmyMember = 0;
};
