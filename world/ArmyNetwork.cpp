/*
 * Carries army orders across a network game in two halves that must agree byte for byte. The Send
 * methods write a payload and pass it to SendNetworkedMessage; ProcessMessages has RunDueMessages
 * hand messages to RunArmyMessage, which skips the address and picks a Run function by subtype.
 * Each Run function reads the fields in the order the Send method wrote them and checks size and
 * values before it acts. Armies and groups count only when the sender manages their camp, and a
 * malformed message is dropped without a reply.
 */
#include "world/ArmyNetwork.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "core/Chronos.h"
#include "net/NetMessage.h"
#include "platform/ByteStream.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmeeManager.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"

namespace {

// Set by the constructor and cleared by the destructor, so it is null while no manager exists.
cNetworkArmyManager* lpNetworkArmyManager = nullptr;

bool IsWorldId(int32_t id) { return id >= 0 && id < NB_WORLD_IDS; }

bool Finite(std::initializer_list<float> values) {
  for (const float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// The army a message names, when it is one of a camp the sender manages.
ArmeeDravonel* SendersArmy(int32_t id, int32_t sender) {
  // The id comes from another machine, so its range is checked before it is looked up.
  if (!IsWorldId(id)) return nullptr;
  ArmeeDravonel* army = GetArmyFromWorldId(id);
  return army && IsCampManagedBy(army->Camp, sender) ? army : nullptr;
}

// `n` ids from the reader, every one of them a world id; false otherwise.
bool ReadIds(ByteReader& in, int32_t n, std::vector<int32_t>& ids) {
  // n must have passed IsCountOf first: a negative count would turn into a huge size here. On
  // false, ids is left partly filled and must not be used.
  ids.resize(static_cast<size_t>(n));
  for (int32_t& id : ids) {
    id = in.I32();
    if (!IsWorldId(id)) return false;
  }
  return true;
}

// The payload must have exactly the size its count implies: with 8 fixed bytes, 3 ids need 20
// bytes, and 19 or 21 are refused. The range tests come first, so a negative n is never cast.
bool IsCountOf(int32_t n, size_t payload, size_t fixed) {
  return n >= 0 && n <= NET_MAX_ARMY_IDS && payload == fixed + 4 * static_cast<size_t>(n);
}

void RunBuildArmy(ByteReader& in, int32_t sender) {
  if (in.Size() < 8) return;
  const int32_t number = in.I32();
  const int32_t n = in.I32();
  const bool numbered = number >= 0 && number < ArmeeDravonel::NB_NUMBERS;
  // Two forms of number pass, an army number or NUMBER_NONE; another value drops the message
  // before its ids are read.
  if ((!numbered && number != ArmeeDravonel::NUMBER_NONE) || !IsCountOf(n, in.Size(), 8)) return;
  std::vector<int32_t> ids;
  if (!ReadIds(in, n, ids)) return;
  // Only the sender's own groups join.
  std::vector<int32_t> own;
  // A group that is gone or belongs to another camp is left out, and the remaining ids still form
  // the army.
  for (const int32_t id : ids)
    if (const ObjetMonde* object = GetObjetMonde(id); object && IsCampManagedBy(object->Camp, sender))
      own.push_back(id);
  if (own.empty() || !lpArmeeManager) return;
  lpArmeeManager->BuildArmy(number, static_cast<int32_t>(own.size()), own.data());
}

void RunDissolveArmies(ByteReader& in, int32_t sender) {
  if (in.Size() < 4) return;
  const int32_t n = in.I32();
  if (!IsCountOf(n, in.Size(), 4)) return;
  std::vector<int32_t> ids;
  if (!ReadIds(in, n, ids)) return;
  std::vector<int32_t> own;
  // An id that no longer gives an army is skipped like one of a foreign camp, and the other armies
  // are still dissolved.
  for (const int32_t id : ids)
    if (SendersArmy(id, sender)) own.push_back(id);
  if (own.empty() || !lpArmeeManager) return;
  lpArmeeManager->DissolveArmies(static_cast<int32_t>(own.size()), own.data());
}

void RunAttack(ByteReader& in, int32_t sender) {
  if (in.Size() < 12) return;
  const int32_t id = in.I32();
  const int32_t target = in.I32();
  const int32_t flag = in.I32();
  std::vector<int32_t> targets;
  // The target decides the layout: a single world id makes a message of 12 bytes, the list mark
  // adds a count and its ids, so 3 targets take 16 + 12 = 28 bytes.
  if (target == WORLD_ID_TARGET_LIST) {
    if (in.Size() < 16) return;
    const int32_t n = in.I32();
    if (!IsCountOf(n, in.Size(), 16) || !ReadIds(in, n, targets)) return;
  } else if (!IsWorldId(target) || in.Size() != 12) {
    return;
  }
  ArmeeDravonel* army = SendersArmy(id, sender);
  if (!army) return;
  // The army's list is replaced before the attack starts, because DoAttack receives just the mark
  // and not the ids.
  if (target == WORLD_ID_TARGET_LIST) {
    army->ClearTargets();
    for (const int32_t t : targets) army->AddTarget(t);
  }
  army->DoAttack(target, flag != 0 ? 1 : 0);
}

// Move, patrol, hold and stop: the army id, then the kind's floats.
void RunOrder(int kind, ByteReader& in, int32_t sender) {
  // The number of floats gives the exact size: 24 bytes for a patrol, 4 for a stop, 12 for a move
  // or a hold.
  const size_t floats = kind == NET_ARMY_PATROL ? 5 : kind == NET_ARMY_STOP ? 0 : 2;
  if (in.Size() != 4 + 4 * floats) return;
  const int32_t id = in.I32();
  // Floats a kind does not send stay 0 and still go through the tests below, so IsWanderRadius has
  // to accept the 0 that a move, hold or stop leaves in v[4].
  float v[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  for (size_t i = 0; i < floats; ++i) v[i] = in.F32();
  if (!Finite({v[0], v[1], v[2], v[3]}) || !IsWanderRadius(v[4])) return;
  ArmeeDravonel* army = SendersArmy(id, sender);
  if (!army) return;
  switch (kind) {
    case NET_ARMY_MOVE: army->DoMove(v[0], v[1]); break;
    case NET_ARMY_PATROL: army->DoPatrol(v[0], v[1], v[2], v[3], v[4]); break;
    case NET_ARMY_HOLD: army->DoOrder7(v[0], v[1]); break;
    // Stop can be the default because RunArmyMessage lets just these four kinds through.
    default: army->DoStop(); break;
  }
}

void RunArmyMessage(const S_NETMESSAGE& message) {
  // Tested before the subtraction below, which would wrap round to a huge size on a shorter
  // message.
  if (message.Data.size() < NETWORK_ADDRESS_SIZE) return;
  ByteReader in(message.Data.data() + NETWORK_ADDRESS_SIZE, message.Data.size() - NETWORK_ADDRESS_SIZE, "army message");
  switch (message.sSubType) {
    case NET_BUILD_ARMY: RunBuildArmy(in, message.iFrom); break;
    case NET_DISSOLVE_ARMIES: RunDissolveArmies(in, message.iFrom); break;
    case NET_ARMY_ATTACK: RunAttack(in, message.iFrom); break;
    case NET_ARMY_MOVE:
    case NET_ARMY_PATROL:
    case NET_ARMY_HOLD:
    case NET_ARMY_STOP: RunOrder(message.sSubType, in, message.iFrom); break;
    default: break;
  }
}

void Send(const cNetworkArmyManager* manager, int kind, const ByteWriter& payload) {
  SendNetworkedMessage(kind, manager, payload.Data().data(), static_cast<int>(payload.Data().size()));
}

// The ids a build or dissolve message carries: at most as many as a receiver takes.
void WriteIds(ByteWriter& out, int32_t n, const int32_t* ids) {
  // A list of 60 goes out as its first 50, since IsCountOf refuses a larger count. A null list is
  // sent as a count of 0.
  const int32_t count = ids ? std::clamp<int32_t>(n, 0, NET_MAX_ARMY_IDS) : 0;
  out.I32(count);
  for (int32_t i = 0; i < count; ++i) out.I32(ids[i]);
}

}  // namespace

cNetworkArmyManager* GetNetworkArmyManager() { return lpNetworkArmyManager; }

cNetworkArmyManager::cNetworkArmyManager() : cNetworkedObject(NETWORKED_ARMY_MANAGER) { lpNetworkArmyManager = this; }

cNetworkArmyManager::~cNetworkArmyManager() {
  // The test leaves a manager created after this one registered.
  if (lpNetworkArmyManager == this) lpNetworkArmyManager = nullptr;
}

bool cNetworkArmyManager::ProcessMessages() { return RunDueMessages(Time.MotionStep, RunArmyMessage); }

void cNetworkArmyManager::SendBuildArmy(int32_t number, int32_t n, const int32_t* groupIds) {
  ByteWriter out;
  out.I32(number);
  WriteIds(out, n, groupIds);
  Send(this, NET_BUILD_ARMY, out);
}

void cNetworkArmyManager::SendDissolveArmies(int32_t n, const int32_t* armyIds) {
  ByteWriter out;
  WriteIds(out, n, armyIds);
  Send(this, NET_DISSOLVE_ARMIES, out);
}

void cNetworkArmyManager::SendArmyMove(const ArmeeDravonel* army, float x, float y) {
  ByteWriter out;
  out.I32(army->Id);
  out.F32(x);
  out.F32(y);
  Send(this, NET_ARMY_MOVE, out);
}

void cNetworkArmyManager::SendArmyAttack(const ArmeeDravonel* army, int32_t target, uint8_t flag) {
  ByteWriter out;
  out.I32(army->Id);
  out.I32(target);
  out.I32(flag);
  if (target == WORLD_ID_TARGET_LIST) {
    // The order-target list the interface gave every group, read from the first one.
    const GroupeDravonel* first = army->GetGroup(0);
    // Without a first group there is no list to read, and nothing is sent.
    if (!first) return;
    std::vector<int32_t> targets;
    if (const auto* list = first->lpslOrderTargetID.get())
      for (int32_t slot = list->GetFirstSlot(); slot != -1; slot = list->GetNextSlot(slot))
        targets.push_back(*list->C_SLOTLIST_GetPointeurOnSlot(slot));
    // The count precedes the ids, so the list is gathered in full before its first id is written.
    out.I32(static_cast<int32_t>(targets.size()));
    for (const int32_t id : targets) out.I32(id);
  }
  Send(this, NET_ARMY_ATTACK, out);
}

// The receiver needs five floats in the order of DoPatrol: the point, the centre, the radius.
// Centre and radius are those the first group holds at the moment of the call.
void cNetworkArmyManager::SendArmyPatrol(const ArmeeDravonel* army, float x, float y) {
  const GroupeDravonel* first = army->GetGroup(0);
  if (!first) return;
  ByteWriter out;
  out.I32(army->Id);
  out.F32(x);
  out.F32(y);
  out.F32(first->WanderCentre[0]);
  out.F32(first->WanderCentre[1]);
  out.F32(first->fWanderRadius);
  Send(this, NET_ARMY_PATROL, out);
}

void cNetworkArmyManager::SendArmyOrder7(const ArmeeDravonel* army, float x, float y) {
  ByteWriter out;
  out.I32(army->Id);
  out.F32(x);
  out.F32(y);
  Send(this, NET_ARMY_HOLD, out);
}

// The id is the whole payload, which RunOrder expects for a stop.
void cNetworkArmyManager::SendArmyStop(const ArmeeDravonel* army) {
  ByteWriter out;
  out.I32(army->Id);
  Send(this, NET_ARMY_STOP, out);
}
