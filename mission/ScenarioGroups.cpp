/*
 * Implements the scripted mission elements that order groups about, change alliances, send waves
 * and test for defeat or victory. Each element first takes its fields from the record in
 * ReadPayload, then acts in Fire, and is tested through IsFinished where it has to wait. Groups
 * are kept as ids and looked up again with GetScenarioGroup at each use, so a group may vanish
 * between two steps and each kind has its own answer to that. The camp tests read lpTheCamps and
 * the anthills afresh and keep no state. CreateGroupScenarioKind at the end turns a type number
 * into the matching object.
 */
#include "mission/ScenarioGroups.h"

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "core/MultiClassList.h"
#include "core/Random.h"
#include "insects/ElementGroupe.h"
#include "mission/LoadMission.h"
#include "mission/ScenarioKinds.h"
#include "platform/ByteStream.h"
#include "platform/engine3d/V3e.h"
#include "save/SaveLoad.h"
#include "surface/Niveau.h"
#include "world/CampCivilized.h"
#include "world/GroupOfPrincess.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

// NB_CAMP_IDS_TESTED bounds the walk of type 106, which looks at ids 0 to 15 and stops at the
// first id outside that range.
enum { PLACE_KIND_QUEEN_ROOM = 1, FIRST_HUMAN_CAMP = 0, NB_CAMP_IDS_TESTED = 16 };

// The members of the princess groups among a list of group ids.
int32_t PrincessMembers(const T_SLOTLIST* groups) {
  // Counts insects, not groups: two princess groups of 1 and 3 members give 4. A null list counts
  // as empty.
  int32_t members = 0;
  if (!groups) return 0;
  for (int32_t slot = groups->FirstSlot; slot != -1; slot = SlotList_next(groups, slot)) {
    // The list holds ids, so an entry may name a group that no longer exists; it then adds
    // nothing.
    const GroupeDravonel* group = GetScenarioGroup(WorldIdList_get(groups, slot));
    if (group && group->HasKindFlag(KIND_PRINCESS)) members += group->GetMemberCount();
  }
  return members;
}

// Type 92: every member is taken to the map's corner, killed and hidden.
class cVodizoZcenarioKillAndHideGroup : public cVodizoZcenario {
 public:
  void ReadPayload(ByteReader& in) override {
    m_iID = in.I32();
    // The record carries 4 more bytes that this kind does not use. They are still consumed so that
    // the next element is read from its own first byte.
    in.Skip(4);
  }
  int32_t m_iID = 0;

 protected:
  int Fire() override {
    GroupeDravonel* group = GetScenarioGroup(m_iID);
    if (!group) return GiveUp();
    group->KillAndHideAllMembers(true);
    return SCENARIO_FIRED;
  }
};

// Types 113, 114 and 116 wait while their group holds a scenario order; a group that
// vanished after the order leaves them waiting.
class cVodizoZcenarioScenarioOrder : public cVodizoZcenario {
 public:
  // Filled by the ReadPayload of each derived kind; IsFinished below relies on it naming the same
  // group that Fire gave the order to.
  int32_t m_iID = 0;

 protected:
  bool IsFinished() override {
    const GroupeDravonel* group = GetScenarioGroup(m_iID);
    return group && !group->HasScenarioAction();
  }
};

// Type 113: move there, reacting on the way.
class cVodizoZcenarioGroupMoveToReact : public cVodizoZcenarioScenarioOrder {
 public:
  void ReadPayload(ByteReader& in) override {
    m_iID = in.I32();
    m_fX = in.F32();
    m_fY = in.F32();
    in.Skip(4);
  }
  float m_fX = 0.0f, m_fY = 0.0f;

 protected:
  int Fire() override {
    GroupeDravonel* group = GetScenarioGroup(m_iID);
    if (!group) return GiveUp();
    // The order goes in at LEVEL_SCENARIO, and IsFinished then waits for HasScenarioAction to
    // become false.
    group->GiveOrder(ORDER_MOVE_REACT, LEVEL_SCENARIO, m_fX, m_fY, 0);
    return SCENARIO_FIRED;
  }
};

// Type 114: follow another group for a time.
class cVodizoZcenarioFollowTimeLimited : public cVodizoZcenarioScenarioOrder {
 public:
  void ReadPayload(ByteReader& in) override {
    m_iID = in.I32();
    m_iTargetID = in.I32();
    m_iTime = in.I32();
    in.Skip(4);
  }
  int32_t m_iTargetID = 0;
  int32_t m_iTime = 0;

 protected:
  int Fire() override {
    GroupeDravonel* group = GetScenarioGroup(m_iID);
    if (!group) return GiveUp();
    // An order carries its parameters as floats, so the target's id and the time are converted. A
    // float holds whole numbers exactly up to 16777216.
    group->GiveOrder(ORDER_JOIN_TIMED, LEVEL_SCENARIO, static_cast<float>(m_iTargetID), static_cast<float>(m_iTime), 0);
    return SCENARIO_FIRED;
  }
};

// Type 116: a princess goes to a queen room other than the one of the queen.
class cVodizoZcenarioMutatePrincess : public cVodizoZcenarioScenarioOrder {
 public:
  void ReadPayload(ByteReader& in) override {
    m_iID = in.I32();
    in.Skip(4);
  }

 protected:
  int Fire() override {
    // The cast gives null both for a group that is gone and for one that is not a princess group,
    // so both cases give up here.
    auto* princess = dynamic_cast<GroupOfPrincess*>(GetScenarioGroup(m_iID));
    if (!princess) return GiveUp();
    const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(princess->Camp) : nullptr;
    // Without an anthill there is no room to choose: the element counts as fired but gives no
    // order.
    if (!anthill) return SCENARIO_FIRED;
    const C_MULTICLASSLIST& rooms = anthill->m_lpmclPlacesBuilt;
    int32_t room = rooms.FindKind(PLACE_KIND_QUEEN_ROOM);
    // Steps past the room where the queen is. With queen rooms in slots 3 and 8 and the queen in
    // 3, room becomes 8. If 3 is the only one, next is -1 and the break leaves room at 3, so the
    // order goes there. Only an anthill with no queen room at all leaves room at -1.
    for (int32_t next; room != -1 && room == anthill->RoomOfQueenWhereQueenIs; room = next) {
      next = rooms.GetNextOfKind(room);
      if (next == -1) break;
    }
    if (room != -1) princess->GiveOrder(ORDER_PRINCESS_TO_QUEEN, LEVEL_COLONY, static_cast<float>(room), 0.0f, 0);
    return SCENARIO_FIRED;
  }
};

// Type 93: go to a point of a room of the first human camp's anthill.
class cVodizoZcenarioGroupGotoRoomXY : public cVodizoZcenario {
 public:
  void ReadPayload(ByteReader& in) override {
    m_iID = in.I32();
    m_iPlace = in.I32();
    m_iX = in.I32();
    m_iY = in.I32();
  }
  int32_t m_iID = 0, m_iPlace = 0, m_iX = 0, m_iY = 0;

 protected:
  int Fire() override {
    GroupeDravonel* group = GetScenarioGroup(m_iID);
    // The anthill is that of camp 0, whatever camp the group belongs to.
    const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(FIRST_HUMAN_CAMP) : nullptr;
    V3E_VECTOR point{};
    float height = 0.0f;
    // A missing group, a missing anthill or a point that cannot be found in the room all end in
    // the same way: fired, with no order given.
    if (!group || !anthill ||
        !anthill->GetGroundPoint(m_iPlace, static_cast<float>(m_iX), static_cast<float>(m_iY), &point, &height))
      return SCENARIO_FIRED;
    // GetGroundPoint answers in the anthill's own frame, so its origin is added to get the world
    // position that the order needs. A point at x 40 in an anthill whose origin is at 1000 gives
    // 1040.
    group->SetCodedAction(ORDER_MOVE, LEVEL_SCENARIO, point.x + anthill->OrigineAH[0], point.y + anthill->OrigineAH[1],
                          0);
    return SCENARIO_FIRED;
  }
  // A vanished group ends the wait here, unlike in the cVodizoZcenarioScenarioOrder family, where
  // it keeps the element waiting.
  bool IsFinished() override {
    const GroupeDravonel* group = GetScenarioGroup(m_iID);
    return !group || !group->HasScenarioAction();
  }
};

// Type 96: waits until the group last finished an order of that code.
class cVodizoZcenarioWaitForActionDone : public cVodizoZcenario {
 public:
  void ReadPayload(ByteReader& in) override {
    m_iID = in.I32();
    m_iAction = in.I32();
  }
  int32_t m_iID = 0, m_iAction = 0;

 protected:
  bool IsFinished() override {
    const GroupeDravonel* group = GetScenarioGroup(m_iID);
    // Compares with the code of the latest finished order only. A group that is gone ends the
    // wait, since it will finish nothing more.
    return !group || group->GetLastDoneCode() == m_iAction;
  }
};

// Type 102: the group wanders around a point, within a radius, as its idle order.
class cVodizoZcenarioGroupMustStayInRect : public cVodizoZcenario {
 public:
  void ReadPayload(ByteReader& in) override {
    // The group's id comes last in this record, after the point and the radius.
    m_fX = in.F32();
    m_fY = in.F32();
    m_fRadius = in.F32();
    m_iID = in.I32();
    // The group keeps the radius, and a saved game takes back no other than the world's.
    if (!IsScriptCoordinate(m_fX) || !IsScriptCoordinate(m_fY)) m_szRefusal = "un point hors de toute carte";
    // Both checks run after the four fields have been read, so a refused element still leaves the
    // reader at the end of its record. If the point and the radius are both bad, the text about
    // the radius replaces the other.
    if (!IsWanderRadius(m_fRadius)) m_szRefusal = "un rayon hors du monde";
  }
  float m_fX = 0.0f, m_fY = 0.0f, m_fRadius = 0.0f;
  int32_t m_iID = 0;

 protected:
  int Fire() override {
    GroupeDravonel* group = GetScenarioGroup(m_iID);
    if (!group) return GiveUp();
    // The order carries only the point, so the radius is handed over through the group's own
    // field.
    group->fWanderRadius = m_fRadius;
    group->SetCodedAction(ORDER_PATROL, LEVEL_IDLE, m_fX, m_fY, 0);
    return SCENARIO_FIRED;
  }
};

// Type 119: every member's life is set to the value.
class cVodizoZcenarioChangeLife : public cVodizoZcenario {
 public:
  void ReadPayload(ByteReader& in) override {
    m_iID = in.I32();
    m_iLife = in.I32();
  }
  int32_t m_iID = 0, m_iLife = 0;

 protected:
  int Fire() override {
    // Slots run up to and including the highest one in use, and the gaps left by lost members are
    // null and skipped. A group that is gone changes nothing, and the element still counts as
    // fired.
    if (GroupeDravonel* group = GetScenarioGroup(m_iID))
      for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
        if (ElementGroupe* member = group->Members.Get(slot)) member->iLife = m_iLife;
    return SCENARIO_FIRED;
  }
};

// Types 111 and 112: an alliance made or broken both ways; camps that do not exist
// are left alone.
class cVodizoZcenarioAlliance : public cVodizoZcenario {
 public:
  void ReadPayload(ByteReader& in) override {
    m_iCampA = in.I32();
    m_iCampB = in.I32();
  }
  int32_t m_iCampA = 0, m_iCampB = 0;

 protected:
  int Fire() override {
    C_THE_CAMPS* camps = lpTheCamps;
    if (!camps || !camps->GetCamp(m_iCampA) || !camps->GetCamp(m_iCampB)) return SCENARIO_FIRED;
    // Types 111 and 112 share this code, and the event type alone decides whether the alliance is
    // made or broken.
    const bool make = m_iEventType == 111;
    // An alliance is held per direction, so both are handled. For camps 2 and 5 the loop takes (2,
    // 5), then (5, 2), and leaves alone a direction that is already in the wanted state.
    for (const auto& [a, b] : {std::pair{m_iCampA, m_iCampB}, std::pair{m_iCampB, m_iCampA}}) {
      if (camps->AreAllied(a, b) == make) continue;
      if (make)
        camps->MakeAllies(a, b);
      else
        camps->BreakAlliance(a, b);
    }
    return SCENARIO_FIRED;
  }
};

// Neither class passes its number to the base, so m_iEventType has to be set on the element before
// it fires.
class cVodizoZcenarioConcludeAlliance final : public cVodizoZcenarioAlliance {};
class cVodizoZcenarioDestroyAlliance final : public cVodizoZcenarioAlliance {};

// Type 99: the player's colony is dead: no worker left, or, without a queen, no
// princess left to found another.
class cVodizoZcenarioPlayerHasLost : public cVodizoZcenario {
 public:
  void ReadPayload(ByteReader&) override {}

 protected:
  bool IsFinished() override {
    const C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(CampJoueur) : nullptr;
    // No player camp means no verdict, not a defeat.
    if (!camp) return false;
    const int32_t workers = WorldIdList_count(camp->lpWorkersList);
    const C_AH_ANTHILL* anthill = PlayerAnthill();
    // With a queen only the workers matter. Without one, 3 workers and 1 princess still hold out,
    // while 3 workers and no princess, or a princess and no worker, have lost.
    if (anthill && anthill->lpQueenGroup) return workers == 0;
    return PrincessMembers(camp->lpFightersList) == 0 || workers == 0;
  }
};

// Type 103: the player's anthill stands without a queen.
class cVodizoZcenarioPlayerQueenKilled : public cVodizoZcenario {
 public:
  void ReadPayload(ByteReader&) override {}

 protected:
  bool IsFinished() override {
    const C_AH_ANTHILL* anthill = PlayerAnthill();
    // A player with no anthill at all does not count as having lost the queen.
    return anthill && !anthill->lpQueenGroup;
  }
};

// Type 106: every colony not allied with the player has neither fighters nor queen.
class cVodizoZcenarioPlayerHasWinnedSkirmish : public cVodizoZcenario {
 public:
  void ReadPayload(ByteReader& in) override { in.Skip(8); }

 protected:
  bool IsFinished() override {
    if (!lpTheCamps) return true;
    int32_t colonies = 0, beaten = 0;
    for (int32_t id = lpTheCamps->GetFirstCampId(); id >= 0 && id < NB_CAMP_IDS_TESTED;
         id = lpTheCamps->GetNextCampId(id)) {
      C_CAMP_CIVILIZED* camp = lpTheCamps->GetCivilizedCamp(id);
      const C_AH_ANTHILL* anthill = camp ? camp->GetAnthill() : nullptr;
      // Camps without an anthill and allies of the player are left out of both counts.
      if (!anthill || camp->IsAllied(CampJoueur)) continue;
      ++colonies;
      if (WorldIdList_count(camp->lpFightersList) == 0 && !anthill->lpQueenGroup) ++beaten;
    }
    // When no colony was counted the comparison is 0 == 0, and the skirmish counts as won.
    return colonies == beaten;
  }
};

}  // namespace

// ---------------------------------------------------------------------------------
// Type 115

void cVodizoZcenarioBigCreateGroup::ReadPayload(ByteReader& in) {
  // A value beyond the reader's limits refuses this element only: the record is still
  // read to its end, so that the elements after it are read where they lie.
  auto refuse = [this](const std::string& what) {
    // Only the first reason is kept; later ones are often consequences of it.
    if (m_szRefusal.empty()) m_szRefusal = "cVodizoZcenarioBigCreateGroup : " + what;
  };
  const uint32_t n = in.U32();
  if (n > MAX_SECTIONS) refuse(std::to_string(n) + " sections (" + std::to_string(MAX_SECTIONS) + " au plus)");
  // The second argument is the least an entry takes in the record: 4 bytes for a section's length
  // word, 8 for an offset's two floats and 4 for an anchor's id.
  in.Count(n, 4);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t length = in.U32();
    if (length > MAX_SECTION_NAME)
      refuse("nom de section de " + std::to_string(length) + " octets (" + std::to_string(MAX_SECTION_NAME) +
             " au plus)");
    // Once the element is refused, names are stepped over without being stored. The length word
    // has been read by then, so the position stays right.
    if (!m_szRefusal.empty()) {
      in.Skip(in.Count(length, 1));
      continue;
    }
    std::string name(in.Count(length, 1), '\0');
    in.Bytes(name.data(), name.size());
    // A name ends at its first zero byte, as the units file's section names do.
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    m_Sections.push_back(std::move(name));
  }
  const uint32_t m = in.U32();
  if (m > MAX_OFFSETS) refuse(std::to_string(m) + " positions (" + std::to_string(MAX_OFFSETS) + " au plus)");
  in.Count(m, 8);
  for (uint32_t i = 0; i < m; ++i) {
    const float dx = in.F32();
    const float dy = in.F32();
    // The two floats are read before this test, so a refused element consumes the same bytes as an
    // accepted one.
    if (m_szRefusal.empty()) m_Offsets.push_back(Offset{dx, dy});
  }
  const uint32_t k = in.U32();
  if (k > MAX_ANCHORS) refuse(std::to_string(k) + " groupes (" + std::to_string(MAX_ANCHORS) + " au plus)");
  in.Count(k, 4);
  for (uint32_t i = 0; i < k; ++i) {
    const int32_t anchor = in.I32();
    if (m_szRefusal.empty()) m_Anchors.push_back(anchor);
  }
  m_iPeriod = in.I32();
  m_iDuration = in.I32();
  m_bPatrol = in.I32();
  // The three patrol floats are in the record only when the flag is not zero; reading them
  // regardless would shift everything after by 12 bytes.
  if (m_bPatrol != 0) {
    m_fPatrolX = in.F32();
    m_fPatrolY = in.F32();
    m_fPatrolRadius = in.F32();
    if (!IsScriptCoordinate(m_fPatrolX) || !IsScriptCoordinate(m_fPatrolY)) refuse("un point hors de toute carte");
    if (!IsWanderRadius(m_fPatrolRadius)) refuse("un rayon hors du monde");
  }
  // A wave every 0 ms would never let the update go on.
  if (m_iPeriod <= 0) refuse("periode " + std::to_string(m_iPeriod) + " (plus de 0 attendu)");
}

int cVodizoZcenarioBigCreateGroup::Fire() {
  // Both clocks start together, so the first wave comes one full period after firing, not at once.
  m_iTimeOfTheStart = m_iTimeOfTheLastCreation = Time.GetElapsed();
  return SCENARIO_FIRED;
}

// The wave is made before the duration is tested, so one due at the very end still comes. With a
// period of 10000 and a duration of 30000, updates at 10000, 20000 and 30000 make three waves, and
// the last of them also ends the element.
bool cVodizoZcenarioBigCreateGroup::IsFinished() {
  const int32_t now = Time.GetElapsed();
  // One wave per update at most, even after a long pause.
  if (now - m_iTimeOfTheLastCreation >= m_iPeriod) {
    CreateWave();
    // Advances by the period instead of jumping to now, so lateness does not add up: a wave made
    // at 10040 sets this to 10000 and the next is due at 20000.
    m_iTimeOfTheLastCreation += m_iPeriod;
  }
  return now - m_iTimeOfTheStart >= m_iDuration;
}

void cVodizoZcenarioBigCreateGroup::CreateWave() {
  cLoadMission loader;
  // Half the map's side, used to turn world positions into ones measured from the map's centre, as
  // CreateGroupAt takes them here. A size of 128 gives 6400, so an anchor at 7000 is passed as
  // 600. The offsets of the record are passed on unchanged.
  const float half = static_cast<float>(iTailleNiveau * 100 / 2);
  auto patrol = [this](GroupeDravonel* group) {
    // Without the patrol flag new groups keep the behaviour they were created with, and a section
    // that produced no group is passed over.
    if (!m_bPatrol || !group) return;
    group->fWanderRadius = m_fPatrolRadius;
    group->SetCodedAction(ORDER_PATROL, LEVEL_IDLE, m_fPatrolX, m_fPatrolY, 0);
  };
  for (const std::string& section : m_Sections) {
    // One draw per section in each wave, so sections may land on different offsets. The test also
    // keeps GetRandomModulo from being asked for a modulo of 0.
    if (!m_Offsets.empty()) {
      const Offset& at = m_Offsets[GetRandomModulo(static_cast<int32_t>(m_Offsets.size()))];
      patrol(loader.CreateGroupAt(section.c_str(), at.dx, at.dy));
    }
    for (const int32_t anchor : m_Anchors) {
      // Anchors are looked up at each wave, so the new groups come where the anchor group stands
      // now. An anchor that is gone brings none.
      const GroupeDravonel* group = GetScenarioGroup(anchor);
      if (!group) continue;
      patrol(loader.CreateGroupAt(section.c_str(), group->Position[0] - half, group->Position[1] - half));
    }
  }
}

int cVodizoZcenarioBigCreateGroup::SaveLoadOwn(C_SAVELOAD& s) {
  // Only the two clocks are handled here. The same calls serve saving and loading, so their order
  // and sizes are part of the save's layout.
  return s.Raw(&m_iTimeOfTheStart, 4) + s.Raw(&m_iTimeOfTheLastCreation, 4);
}

// ---------------------------------------------------------------------------------

std::unique_ptr<cVodizoZcenario> CreateGroupScenarioKind(int32_t type) {
  // The object comes back with its defaults only. Its event type and payload must be set before it
  // fires.
  switch (type) {
    case 92: return std::make_unique<cVodizoZcenarioKillAndHideGroup>();
    case 93: return std::make_unique<cVodizoZcenarioGroupGotoRoomXY>();
    case 96: return std::make_unique<cVodizoZcenarioWaitForActionDone>();
    case 99: return std::make_unique<cVodizoZcenarioPlayerHasLost>();
    case 102: return std::make_unique<cVodizoZcenarioGroupMustStayInRect>();
    case 103: return std::make_unique<cVodizoZcenarioPlayerQueenKilled>();
    case 106: return std::make_unique<cVodizoZcenarioPlayerHasWinnedSkirmish>();
    case 111: return std::make_unique<cVodizoZcenarioConcludeAlliance>();
    case 112: return std::make_unique<cVodizoZcenarioDestroyAlliance>();
    case 113: return std::make_unique<cVodizoZcenarioGroupMoveToReact>();
    case 114: return std::make_unique<cVodizoZcenarioFollowTimeLimited>();
    case 115: return std::make_unique<cVodizoZcenarioBigCreateGroup>();
    case 116: return std::make_unique<cVodizoZcenarioMutatePrincess>();
    case 119: return std::make_unique<cVodizoZcenarioChangeLife>();
    default: return nullptr;
  }
}
