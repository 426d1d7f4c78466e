// The transport beetle: a flying pet that shows the load it carries on its back and,
// when the last of its group dies, takes that load with it.
#pragma once

#include "insects/InsecteVolant.h"

class cBeetle : public cFlyingPet {
 public:
  // Outside a network game a beetle is hungry enough to eat from the start.
  cBeetle(const char* modelName, GroupeDravonel* group, DefObjet3D* definition);

  // The body, then the load as the group's cargo says.
  void UpdateModel() override;
  // The last beetle of a group takes its cargo with it: a carried group dies, and
  // while riders board, those already aboard die.
  void Die() override;

  // The node "cac_thr" of the model, with its children; nothing without a model or
  // the node.
  void ShowLoad();
  void HideLoad();
  // The load shown while the beetle's group carries a group.
  void UpdateLoadDisplay();
};
