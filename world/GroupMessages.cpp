// A group's messages in a network game: the orders of the players, the colony and the
// computer players, merges and blood lust, sent to every machine and applied there at
// the same step.
#include <cmath>
#include <vector>

#include "core/Chronos.h"
#include "net/NetMessage.h"
#include "platform/ByteStream.h"
#include "world/GroupeDravonel.h"
#include "world/NetworkedObject.h"

namespace {

// An order's fixed part; a patrol adds the wander centre and radius, an attack on the
// order's targets adds their list.
constexpr size_t ORDER_PAYLOAD = 20;
constexpr size_t PATROL_PAYLOAD = ORDER_PAYLOAD + 12;
constexpr size_t TARGETS_PAYLOAD = ORDER_PAYLOAD + 4;
constexpr int32_t MAX_ORDER_CODE = ORDER_JOIN_TIMED;
constexpr float TARGET_LIST = static_cast<float>(WORLD_ID_TARGET_LIST);

bool IsSentLevel(int32_t level) { return level == LEVEL_COLONY || level == LEVEL_ARMY_AI || level == LEVEL_PLAYER; }

void ApplyOrder(GroupeDravonel& group, ByteReader& in) {
  if (in.Size() < ORDER_PAYLOAD) return;
  const int32_t code = in.I32();
  const int32_t level = in.I32();
  const float a = in.F32();
  const float b = in.F32();
  const uint8_t c = in.U8();
  in.Skip(3);
  if (code < 0 || code > MAX_ORDER_CODE || !IsSentLevel(level) || !std::isfinite(a) || !std::isfinite(b)) return;
  // Checked again at its turn as when it was given: beetles whose riders came to board
  // in between hear no order.
  if (!group.IsCodeActionAllowed()) return;
  if (code == ORDER_ATTACK && a == TARGET_LIST) {
    if (in.Size() < TARGETS_PAYLOAD) return;
    const int32_t n = in.I32();
    if (n < 0 || n > TARGET_LIST_SIZE || in.Remaining() != 4 * static_cast<size_t>(n)) return;
    std::vector<int32_t> targets(static_cast<size_t>(n));
    for (int32_t& id : targets) {
      id = in.I32();
      if (id < 0 || id >= NB_WORLD_IDS) return;
    }
    group.ClearTargets();
    for (const int32_t id : targets) group.AddTarget(id);
  } else if (code == ORDER_PATROL) {
    if (in.Size() != PATROL_PAYLOAD) return;
    const float x = in.F32(), y = in.F32(), radius = in.F32();
    if (!std::isfinite(x) || !std::isfinite(y) || !IsWanderRadius(radius)) return;
    group.WanderCentre[0] = x;
    group.WanderCentre[1] = y;
    group.fWanderRadius = radius;
  } else if (in.Size() != ORDER_PAYLOAD) {
    return;
  }
  // The interface's moves: the player-move flag comes with the order, on every machine.
  if (code == ORDER_MOVE && level == LEVEL_PLAYER && c == 0) group.bMovedByPlayer = 1;
  group.SetCodedAction(code, level, a, b, c);
}

void ApplyMerge(GroupeDravonel& group, ByteReader& in) {
  if (in.Size() != 4) return;
  const int32_t id = in.I32();
  // Only two groups of one camp become one.
  const GroupeDravonel* other = GetGroupFromWorldId(id);
  if (!other || other->Camp != group.Camp) return;
  group.DoMerge(id);
}

void ApplyMessage(GroupeDravonel& group, const S_NETMESSAGE& message) {
  if (message.Data.size() < NETWORK_ADDRESS_SIZE || !IsCampManagedBy(group.Camp, message.iFrom)) return;
  ByteReader in(message.Data.data() + NETWORK_ADDRESS_SIZE, message.Data.size() - NETWORK_ADDRESS_SIZE,
                "group message");
  switch (message.sSubType) {
    case NET_GROUP_ORDER: ApplyOrder(group, in); break;
    case NET_GROUP_MERGE: ApplyMerge(group, in); break;
    case NET_BLOOD_LUST:
      if (in.Size() == 0) group.DoStartBloodLust();
      break;
    default: break;
  }
}

void Send(const GroupeDravonel* group, int kind, const ByteWriter& payload) {
  SendNetworkedMessage(kind, group, payload.Data().data(), static_cast<int>(payload.Data().size()));
}

}  // namespace

bool GroupeDravonel::ProcessMessages() {
  return RunDueMessages(Time.MotionStep, [this](const S_NETMESSAGE& message) {
    // A group taken out of the world waits for its deletion and takes no more orders.
    if (!mort) ApplyMessage(*this, message);
  });
}

void GroupeDravonel::SendOrderMessage(int32_t code, int32_t level, float a, float b, uint8_t c) {
  ByteWriter out;
  out.I32(code);
  out.I32(level);
  out.F32(a);
  out.F32(b);
  out.U8(c);
  out.Zeros(3);
  if (code == ORDER_ATTACK && a == TARGET_LIST) {
    // The list as it is now: a later change travels only with a new order.
    std::vector<int32_t> targets;
    if (const auto* list = lpslOrderTargetID.get())
      for (int32_t slot = list->GetFirstSlot(); slot != -1; slot = list->GetNextSlot(slot))
        targets.push_back(*list->C_SLOTLIST_GetPointeurOnSlot(slot));
    out.I32(static_cast<int32_t>(targets.size()));
    for (const int32_t id : targets) out.I32(id);
  } else if (code == ORDER_PATROL) {
    out.F32(WanderCentre[0]);
    out.F32(WanderCentre[1]);
    out.F32(fWanderRadius);
  }
  Send(this, NET_GROUP_ORDER, out);
}

void GroupeDravonel::SendMergeMessage(int32_t id) {
  ByteWriter out;
  out.I32(id);
  Send(this, NET_GROUP_MERGE, out);
}
