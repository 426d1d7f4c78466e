// The interface root (least form until the interface is built).
#pragma once
#include <cstdint>

#include "ui/Controle.h"

class C_ICONIZED_OBJECT;

class Ihm : public ControleConteneur {
 public:
  // Index of the graphic resource for a flying icon of that type (0..8).
  int32_t GetIconGraphic(int32_t iconType, C_ICONIZED_OBJECT* object);
  // Takes the control out of the selection and drops every reference to it.
  void ForgetControl(Controle* control);
};

// The interface root of the running mission.
extern Ihm* ihm;

// Update and drawing of the interface root.
void UpdateIHM(int ms);
