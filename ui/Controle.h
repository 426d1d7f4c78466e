// Interface controls (least form until the interface is built).
#pragma once
#include <cstdint>

class Controle {
 public:
  virtual ~Controle() = default;
  // Whether the control can currently be selected.
  bool CanBeSelected() const { return bSelectable != 0; }

  int32_t iType = 0;
  uint8_t bSelectable = 1;
};

// A control that owns child controls.
class ControleConteneur : public Controle {
 public:
  ~ControleConteneur() override;
  // The first child of that control type, null when none.
  ControleConteneur* FindChildByType(int32_t type);
  // Adopts a child.
  void AddChild(Controle* child);
  // Forgets the child, deletes it and frees its slot.
  void RemoveChild(Controle* child);

  enum { MAX_CHILDREN = 256 };
  Controle* Children[MAX_CHILDREN] = {};
  int32_t iNbChildren = 0;
};
