// The network army manager, which carries the army orders and army changes of a
// network game to every machine so that they run there at the same step. Armies are
// no networked objects: the messages name them by world id.
#pragma once
#include <cstdint>

#include "world/NetworkedObject.h"

class ArmeeDravonel;

// The army messages.
enum {
  NET_BUILD_ARMY = 7,
  NET_DISSOLVE_ARMIES = 8,
  NET_ARMY_MOVE = 9,
  NET_ARMY_ATTACK = 10,
  NET_ARMY_PATROL = 11,
  NET_ARMY_HOLD = 13,
  NET_ARMY_STOP = 14,
};
// The most ids one build or dissolve message carries.
enum { NET_MAX_ARMY_IDS = 50 };

class cNetworkArmyManager : public cNetworkedObject {
 public:
  // Linked after the root; GetNetworkArmyManager gives it until it is deleted.
  cNetworkArmyManager();
  ~cNetworkArmyManager() override;

  // Runs the due army messages of players who manage the camps they name.
  bool ProcessMessages() override;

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

// The manager while the network module runs, else null.
cNetworkArmyManager* GetNetworkArmyManager();
