// The network army manager, which carries the army orders and army changes of a
// network game to every machine so that they run there at the same step.
//
// Least form until network play is built: each sender notes its call and sends
// nothing, so an army order in a network game changes nothing anywhere.
#pragma once
#include <cstdint>

class ArmeeDravonel;

class cNetworkArmyManager {
 public:
  // A number 0..8, or 0xffff for the lowest free one; n group ids.
  void SendBuildArmy(int32_t number, int32_t n, const int32_t* groupIds);
  void SendDissolveArmies(int32_t n, const int32_t* armyIds);
  void SendArmyMove(const ArmeeDravonel* army, float x, float y);
  // With target 8194 the army's first group's order-target list goes along.
  void SendArmyAttack(const ArmeeDravonel* army, int32_t target, uint8_t flag);
  // The wander centre and radius go along, from the army's first group.
  void SendArmyPatrol(const ArmeeDravonel* army, float x, float y);
  void SendArmyOrder7(const ArmeeDravonel* army, float x, float y);
  void SendArmyStop(const ArmeeDravonel* army);
};

cNetworkArmyManager* GetNetworkArmyManager();
