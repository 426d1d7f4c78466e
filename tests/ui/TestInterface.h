// The interface pieces world objects meet on the screen: the root with its icon zone,
// and the player's selection, installed as the globals for the life of the object.
#pragma once

#include "ui/ControlManager.h"
#include "ui/IconsAssociations.h"
#include "ui/Ihm.h"
#include "ui/Selection.h"
#include "world/IconizedObject.h"

struct TestInterface {
  TestInterface() : zone(new ControleConteneur) {
    // The rows of the controls and the icon types' rows, which answer among others
    // whether an icon can be selected.
    C_CONTROL_MANAGER_InitPack();
    IconsAssociations_InitPack();
    zone->iType = CONTROL_ICON_ZONE;
    root.AddChild(zone);
    ihm = &root;
    lpSelection = &selection;
  }
  ~TestInterface() {
    ihm = nullptr;
    lpSelection = nullptr;
  }
  TestInterface(const TestInterface&) = delete;
  TestInterface& operator=(const TestInterface&) = delete;

  Ihm root;
  ControleConteneur* zone;  // owned by the root
  C_SELECTION selection;
};
