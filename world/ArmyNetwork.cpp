#include "world/ArmyNetwork.h"

#include "core/StubCalls.h"
#include "world/ArmeeDravonel.h"

cNetworkArmyManager* GetNetworkArmyManager() {
  // Stateless until it becomes the networked object of the network module.
  static cNetworkArmyManager manager;
  return &manager;
}

void cNetworkArmyManager::SendBuildArmy(int32_t number, int32_t n, const int32_t*) {
  NoteStubCall("cNetworkArmyManager::SendBuildArmy", static_cast<long long>(number) * 100000 + n);
}

void cNetworkArmyManager::SendDissolveArmies(int32_t n, const int32_t*) {
  NoteStubCall("cNetworkArmyManager::SendDissolveArmies", n);
}

void cNetworkArmyManager::SendArmyMove(const ArmeeDravonel* army, float, float) {
  NoteStubCall("cNetworkArmyManager::SendArmyMove", army->Id);
}

void cNetworkArmyManager::SendArmyAttack(const ArmeeDravonel* army, int32_t, uint8_t) {
  NoteStubCall("cNetworkArmyManager::SendArmyAttack", army->Id);
}

void cNetworkArmyManager::SendArmyPatrol(const ArmeeDravonel* army, float, float) {
  NoteStubCall("cNetworkArmyManager::SendArmyPatrol", army->Id);
}

void cNetworkArmyManager::SendArmyOrder7(const ArmeeDravonel* army, float, float) {
  NoteStubCall("cNetworkArmyManager::SendArmyOrder7", army->Id);
}

void cNetworkArmyManager::SendArmyStop(const ArmeeDravonel* army) {
  NoteStubCall("cNetworkArmyManager::SendArmyStop", army->Id);
}
