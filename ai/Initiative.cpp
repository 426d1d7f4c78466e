/*
 * Runs a computer camp's military objectives through their life and sends its chat lines. Update
 * adds the frame time to two clocks: one starts the proposal passes, in which each enemy camp with
 * a queen in her room becomes iTargetCamp in turn while the kinds propose, launch and drop
 * objectives; the other starts the management tick, which advances the running objectives and
 * collects the finished ones. The rules of each kind sit behind ProposeObjectivesOfKind and
 * ManageObjectiveOfKind, which receive this object. iTargetCamp is state shared with the helpers
 * that create objectives, so it must be set before a kind proposes.
 */
#include "ai/Initiative.h"

#include <cmath>
#include <cstdio>

#include "ai/IniSections.h"
#include "ai/KindTools.h"
#include "ai/ObjectiveKinds.h"
#include "ai/ResourceZones.h"
#include "ai/Territoire.h"
#include "anthill/Anthill.h"
#include "core/IniFile.h"
#include "core/Random.h"
#include "net/Chat.h"
#include "render/QspSquare.h"
#include "world/ArmeeManager.h"
#include "world/CampCivilized.h"
#include "world/CodedAction.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/Monde.h"
#include "world/TheCamps.h"

std::string C_ARMY_MANAGER_INITIATIVE::RaceNames[NB_RACES];
bool C_ARMY_MANAGER_INITIATIVE::bRaceNamesRead = false;

namespace {
const char* const MESSAGES_FILE = "MessagesIA_TRAD.ini";
// A kind never sent yet: the chat clock starts with the game, so a last-sent time of 0
// would hold back every first message of the game's first seconds.
constexpr int64_t NEVER_SENT = -(int64_t{1} << 40);

// An index outside the table gives "NONE", which covers the -1 that RaceOfCamp returns for an
// unknown camp.
std::string RaceName(int32_t race) {
  return race >= 0 && race < C_ARMY_MANAGER_INITIATIVE::NB_RACES ? C_ARMY_MANAGER_INITIATIVE::RaceNames[race]
                                                                 : std::string("NONE");
}
}  // namespace

// "Beware % now" splits into "Beware " and " now". A later percent sign stays in the second part
// as plain text, since ComposeChatLine joins strings and makes no format call.
S_CHAT_TEXT SplitChatText(const std::string& text) {
  S_CHAT_TEXT split;
  const size_t percent = text.find('%');
  if (percent == std::string::npos) {
    split.before = text;
    return split;
  }
  split.before = text.substr(0, percent);
  split.after = text.substr(percent + 1);
  split.hasPercent = true;
  return split;
}

std::string ComposeChatLine(const S_CHAT_TEXT& text, const std::string& raceName) {
  return text.hasPercent ? text.before + raceName + text.after + "\n" : text.before + text.after + "\n";
}

void AddChatLine(const std::string& sender, const std::string& line) {
  if (lpChat) lpChat->AddLine(sender.c_str(), line.c_str());
}

// The first human camp serves as the target until Update picks an enemy; with no human camp
// iTargetCamp keeps its initial 0.
C_ARMY_MANAGER_INITIATIVE::C_ARMY_MANAGER_INITIATIVE(C_ARMY_MANAGER* manager)
    : iCamp(manager ? manager->Camp : -1), lpArmyManager(manager) {
  if (lpTheCamps)
    for (int32_t c = 0; c < 16; ++c)
      if (const C_CAMP* camp = lpTheCamps->GetCamp(c); camp && camp->iCampType == CAMP_HUMAN) {
        iTargetCamp = c;
        break;
      }
  for (int32_t k = 0; k < NB_ATTACK_KINDS; ++k) Lists[k] = new C_SLOTLIST<S_ARMY_OBJECTIVE>(LIST_CAPACITY);

  cIniFile army("army.ini", nullptr, 16);
  ForEachSectionStartingWith(army, "INITIATIVE", [&](const char* section) {
    DtToManageObjectivesInProgress = army.GetInt(section, "DtToManageObjectivesInProgress", 500);
    DtToProposeObjectives = army.GetInt(section, "DtToProposeObjectives", 500);
  });

  cIniFile messages(MESSAGES_FILE, nullptr, 128);
  char text[512];
  // The names are shared, so the first manager built draws one of three strings for each race;
  // managers built after it find the flag set and keep that draw, so one race does not get a
  // different name from each manager.
  if (!bRaceNamesRead) {
    for (int32_t race = 0; race < NB_RACES; ++race) {
      char section[32], key[32];
      std::snprintf(section, sizeof section, "%d", static_cast<int>(race));
      std::snprintf(key, sizeof key, "STRING%d", static_cast<int>(GetRandomModulo(3)));
      messages.GetString(section, key, "NONE", text);
      RaceNames[race] = text;
    }
    bRaceNamesRead = true;
  }
  const int32_t race = kinds::RaceOfCamp(iCamp);
  for (int32_t k = 0; k < NB_MESSAGE_KINDS; ++k) {
    char section[32];
    // The section name is the race plus one, then the kind on two digits: race 2 with kind 7 reads
    // section "307".
    std::snprintf(section, sizeof section, "%d%02d", static_cast<int>(race + 1), static_cast<int>(k));
    for (int32_t j = 0; j < 2; ++j) {
      char key[32];
      std::snprintf(key, sizeof key, "STRING%d", static_cast<int>(j));
      messages.GetString(section, key, "NONE", text);
      ChatTexts[k][j] = SplitChatText(text);
    }
    MinTimeBetweenSameMessages[k] = messages.GetInt(section, "MinTimeBetweenSameMessages", 1000);
    MessagesIAchancetohappen[k] = messages.GetInt(section, "MessagesIAchancetohappen", 100);
    LastSent[k] = NEVER_SENT;
  }
}

C_ARMY_MANAGER_INITIATIVE::~C_ARMY_MANAGER_INITIATIVE() {
  for (std::string& name : RaceNames) name.clear();
  bRaceNamesRead = false;
  for (int32_t k = 0; k < NB_ATTACK_KINDS; ++k) {
    if (!Lists[k]) continue;
    // Each objective goes through DeleteObjective, because freeing the list alone would leave the
    // objective's army behind in the army list. The next slot is read before the current one is
    // deleted.
    for (int32_t slot = Lists[k]->GetFirstSlot(); slot != -1;) {
      const int32_t next = Lists[k]->GetNextSlot(slot);
      DeleteObjective(k, slot);
      slot = next;
    }
    delete Lists[k];
    Lists[k] = nullptr;
  }
}

int32_t C_ARMY_MANAGER_INITIATIVE::NewObjective(int32_t kind) {
  if (kind < 0 || kind >= NB_ATTACK_KINDS || IsListFull(kind)) return -1;
  const int32_t slot = Lists[kind]->InsertElement();
  if (S_ARMY_OBJECTIVE* objective = GetObjective(kind, slot)) objective->kind = kind;
  return slot;
}

// A kind outside the table counts as full, so NewObjective and other callers that test this first
// are turned away before they index Lists.
bool C_ARMY_MANAGER_INITIATIVE::IsListFull(int32_t kind) const {
  return kind < 0 || kind >= NB_ATTACK_KINDS || Lists[kind]->iNb_Slot_Inserted >= LIST_CAPACITY;
}

S_ARMY_OBJECTIVE* C_ARMY_MANAGER_INITIATIVE::GetObjective(int32_t kind, int32_t slot) const {
  return kind >= 0 && kind < NB_ATTACK_KINDS ? Lists[kind]->C_SLOTLIST_GetPointeurOnSlot(slot) : nullptr;
}

void C_ARMY_MANAGER_INITIATIVE::DeleteObjective(int32_t kind, int32_t slot) {
  S_ARMY_OBJECTIVE* objective = GetObjective(kind, slot);
  if (!objective) return;
  // The army goes first, while the slot that holds the reference to it still exists.
  if (objective->army && lpArmeeManager) lpArmeeManager->DeleteArmy(objective->army);
  objective->army = nullptr;
  Lists[kind]->DeleteElement(slot);
}

bool C_ARMY_MANAGER_INITIATIVE::IsTargetOfKind(int32_t kind, int32_t target) const {
  if (kind < 0 || kind >= NB_ATTACK_KINDS) return false;
  for (int32_t slot = Lists[kind]->GetFirstSlot(); slot != -1; slot = Lists[kind]->GetNextSlot(slot))
    if (const S_ARMY_OBJECTIVE* objective = GetObjective(kind, slot); objective && objective->target == target)
      return true;
  return false;
}

// Kinds 9 to 12 are left out of the sum. nbGroups is added as recorded, with no check that the
// groups still live.
int32_t C_ARMY_MANAGER_INITIATIVE::CountEngagedGroups() const {
  int32_t count = 0;
  for (int32_t kind = 0; kind <= 8; ++kind)
    for (int32_t slot = Lists[kind]->GetFirstSlot(); slot != -1; slot = Lists[kind]->GetNextSlot(slot))
      if (const S_ARMY_OBJECTIVE* objective = GetObjective(kind, slot)) count += objective->nbGroups;
  return count;
}

void C_ARMY_MANAGER_INITIATIVE::LaunchNewObjectives(int32_t kind) {
  if (kind < 0 || kind >= NB_ATTACK_KINDS || !lpArmyManager) return;
  for (int32_t slot = Lists[kind]->GetFirstSlot(); slot != -1;) {
    const int32_t next = Lists[kind]->GetNextSlot(slot);
    S_ARMY_OBJECTIVE* objective = GetObjective(kind, slot);
    // The state test passes over objectives already launched or running, so calling this again on
    // later passes does not relaunch them.
    if (objective && objective->state == S_ARMY_OBJECTIVE::PROPOSED) lpArmyManager->LaunchObjective(objective);
    slot = next;
  }
}

bool C_ARMY_MANAGER_INITIATIVE::KindMayRun(int32_t kind) const {
  // Kind 12 owns a list but is refused here, so ProposeObjectives and ManageObjectives do nothing
  // for it in any season.
  if (kind < 0 || kind > 11) return false;
  const int32_t winter = lpArmyManager ? lpArmyManager->iWinterState : 0;
  // In winter the colony keeps to its anthill's defence, unless hunger drives it out.
  return winter == C_ARMY_MANAGER::WINTER_NONE || kind == 9 || kind == 10 || bFoodShortage;
}

void C_ARMY_MANAGER_INITIATIVE::ProposeObjectives(int32_t kind) {
  if (KindMayRun(kind)) ProposeObjectivesOfKind(this, kind);
}

void C_ARMY_MANAGER_INITIATIVE::ManageObjectives(int32_t kind) {
  if (!KindMayRun(kind)) return;
  for (int32_t slot = Lists[kind]->GetFirstSlot(); slot != -1;) {
    // Read before the kind's code runs, so the walk does not depend on the current slot still
    // being there afterwards.
    const int32_t next = Lists[kind]->GetNextSlot(slot);
    S_ARMY_OBJECTIVE* objective = GetObjective(kind, slot);
    if (objective && objective->state >= S_ARMY_OBJECTIVE::RUNNING) ManageObjectiveOfKind(this, objective);
    slot = next;
  }
}

// Works in three sweeps whose order matters: launched objectives become RUNNING first, so that
// they are managed in this same tick; then the kinds manage theirs; then whatever has reached
// FINISHED teaches its score and is deleted. An objective can therefore finish and disappear
// within one tick.
void C_ARMY_MANAGER_INITIATIVE::ManageObjectivesInProgress() {
  for (int32_t kind = 0; kind < NB_ATTACK_KINDS; ++kind)
    for (int32_t slot = Lists[kind]->GetFirstSlot(); slot != -1; slot = Lists[kind]->GetNextSlot(slot))
      if (S_ARMY_OBJECTIVE* objective = GetObjective(kind, slot);
          objective && objective->state == S_ARMY_OBJECTIVE::LAUNCHED)
        objective->state = S_ARMY_OBJECTIVE::RUNNING;
  dtManage = 0;
  for (int32_t kind = 0; kind < NB_ATTACK_KINDS; ++kind)
    if (Lists[kind]->iNb_Slot_Inserted > 0) ManageObjectives(kind);
  for (int32_t kind = 0; kind < NB_ATTACK_KINDS; ++kind)
    for (int32_t slot = Lists[kind]->GetFirstSlot(); slot != -1;) {
      const int32_t next = Lists[kind]->GetNextSlot(slot);
      const S_ARMY_OBJECTIVE* objective = GetObjective(kind, slot);
      if (objective && objective->state == S_ARMY_OBJECTIVE::FINISHED) {
        if (lpArmyManager) {
          // An attackKind of -1 credits the score to the objective's own kind, with 5 as the last
          // argument; otherwise it goes to the kind that attackKind names, with 1.
          if (objective->attackKind == -1)
            lpArmyManager->LearnFromObjective(kind, objective->score, 5);
          else
            lpArmyManager->LearnFromObjective(objective->attackKind, objective->score, 1);
        }
        DeleteObjective(kind, slot);
      }
      slot = next;
    }
}

void C_ARMY_MANAGER_INITIATIVE::Update(int ms) {
  dtPropose += static_cast<uint32_t>(ms);
  dtManage += static_cast<uint32_t>(ms);
  uiGameTime += static_cast<uint32_t>(ms);
  // The test is strict and the clock restarts from 0, dropping the excess: with a period of 500
  // and frames of 40 ms the pass comes at 520, on the 13th frame. The answer is taken once, before
  // the camp loop, so that each eligible enemy camp gets its pass in the same frame.
  const bool proposing = dtPropose > static_cast<uint32_t>(DtToProposeObjectives);

  C_CAMP_CIVILIZED* own = CivilizedCamp(iCamp);
  bool managed = false;
  if (own)
    for (int32_t c = 0; c < 16; ++c) {
      if (own->IsAllied(c)) continue;
      const C_CAMP_CIVILIZED* enemy = CivilizedCamp(c);
      const C_AH_ANTHILL* anthill = enemy ? enemy->GetAnthill() : nullptr;
      if (!anthill || anthill->RoomOfQueenWhereQueenIs == -1) continue;
      // Must be set before the proposals, since NewObjectiveOfKind copies it into the new
      // objective as its targetCamp.
      iTargetCamp = c;
      if (proposing) {
        ++uiProposalPasses[c];
        for (int32_t kind = 0; kind < NB_ATTACK_KINDS; ++kind) {
          ProposeObjectives(kind);
          LaunchNewObjectives(kind);
        }
        // Abandoned objectives are dropped before the next enemy camp proposes, which frees their
        // places in the 32-slot lists that the target camps share.
        for (int32_t kind = 0; kind < NB_ATTACK_KINDS; ++kind)
          for (int32_t slot = Lists[kind]->GetFirstSlot(); slot != -1;) {
            const int32_t next = Lists[kind]->GetNextSlot(slot);
            const S_ARMY_OBJECTIVE* objective = GetObjective(kind, slot);
            if (objective && objective->state == S_ARMY_OBJECTIVE::ABANDONED) DeleteObjective(kind, slot);
            slot = next;
          }
      }
      // The objectives in progress are managed once a tick, right after the first
      // enemy camp's proposals and with that camp as the target camp.
      if (!managed && dtManage > static_cast<uint32_t>(DtToManageObjectivesInProgress)) {
        ManageObjectivesInProgress();
        managed = true;
      }
    }

  // The objectives in progress go on, and learn when they end, whether or not an
  // enemy camp still has a queen: otherwise their groups would stay held for good.
  if (!managed && dtManage > static_cast<uint32_t>(DtToManageObjectivesInProgress)) ManageObjectivesInProgress();
  if (proposing) dtPropose = 0;
}

// Both axes use the same draw, so the point lands on a circle of radius 400 around the given one,
// not somewhere inside it. A null pointer leaves that axis out.
void C_ARMY_MANAGER_INITIATIVE::RandomPointAround(float* x, float* y) {
  const int32_t r = GetRandomModulo(360);
  if (x) *x += std::cos(static_cast<float>(r)) * 400.0f;
  if (y) *y += std::sin(static_cast<float>(r)) * 400.0f;
}

// Compares squared distances, which gives the same order without a square root. On a tie the first
// group met wins, because the test is strict. A group counts as held when its current order is at
// LEVEL_OBJECTIVE.
int32_t C_ARMY_MANAGER_INITIATIVE::NearestOwnFighterGroup(float x, float y, int32_t excluded) {
  const C_CAMP_CIVILIZED* camp = CivilizedCamp(iCamp);
  int32_t nearest = NO_GROUP;
  double best = 1e15;
  if (!camp) return nearest;
  for (GroupeCombattantesDravonel* group = camp->GetFirstFighterGroup(); group;
       group = camp->GetNextFighterGroup(group)) {
    if (group->Id == excluded) continue;
    const cCodedAction* order = group->CurrentCodedAction();
    if (order && order->level == LEVEL_OBJECTIVE) continue;
    const double dx = static_cast<double>(group->GetQspX()) - x, dy = static_cast<double>(group->GetQspY()) - y;
    const double d2 = dx * dx + dy * dy;
    if (d2 < best) best = d2, nearest = group->Id;
  }
  return nearest;
}

namespace {
// The groups of the quadtree leaf that covers a point, allied ones counting against.
class ZonePowerQuery : public QspBoxQuery {
 public:
  ZonePowerQuery(C_CAMP_CIVILIZED* own, float x, float y) : QspBoxQuery(nullptr, x, y, 0.0f), lpOwn(own) {
    // The leaves are half-open: the point belongs to the one that starts at it.
    fXMax += 0.001f;
    fYMax += 0.001f;
  }
  void Visit(QspItem* item) override {
    const GroupeDravonel* group = dynamic_cast<GroupeDravonel*>(item);
    if (!group) return;
    // The sum is seen from this camp's side: enemies of strength 300 beside allies of 120 give
    // 180, and a negative result means the allies are stronger.
    iPower += lpOwn->IsAllied(group->Camp) ? -group->GetStrength() : group->GetStrength();
  }
  C_CAMP_CIVILIZED* lpOwn;
  int64_t iPower = 0;
};
}  // namespace

int32_t C_ARMY_MANAGER_INITIATIVE::ZonePower(int32_t index) {
  C_CAMP_CIVILIZED* own = CivilizedCamp(iCamp);
  S_AI_RESOURCE_ZONE zone;
  if (!own || !GetResourceZone(index, &zone) || !monde) return 0;
  // Written as negated comparisons so that a NaN bound, for which each comparison is false, is
  // refused too. The limit also keeps each axis to about 10,000 steps of 100.
  if (!(zone.fXMax - zone.fXMin < 1e6f) || !(zone.fYMax - zone.fYMin < 1e6f)) return 0;
  const cTerritoire* territory = own->lpTerritoire;
  int64_t power = 0;
  for (float x = zone.fXMin; x < zone.fXMax; x += 100.0f)
    for (float y = zone.fYMin; y < zone.fYMax; y += 100.0f) {
      // Rounds the sample to the nearest cell and queries that cell's corner: x = 260 gives 310 *
      // 0.01, so cell 3 and a query at 300. Cells inside the camp's own territory are then
      // skipped.
      const int32_t cx = static_cast<int32_t>((x + 50.0f) * 0.01f), cy = static_cast<int32_t>((y + 50.0f) * 0.01f);
      if (territory && territory->IsInside(cx, cy)) continue;
      ZonePowerQuery query(own, static_cast<float>(cx) * 100.0f, static_cast<float>(cy) * 100.0f);
      QspSquare::ForEachInBox(&monde->QspRoot, query);
      power += query.iPower;
    }
  return static_cast<int32_t>(power);
}

void C_ARMY_MANAGER_INITIATIVE::SendChatMessage(int32_t kind, int32_t race) {
  if (kind < 0 || kind >= NB_MESSAGE_KINDS) return;
  const int64_t now = uiGameTime;
  // NEVER_SENT lies 2^40 in the past, more than a 32-bit delay can reach, so the first message of
  // a kind passes this test whatever its delay.
  if (now - LastSent[kind] <= MinTimeBetweenSameMessages[kind]) return;
  // A failed draw leaves LastSent alone, so the next call may try again at once. With a chance of
  // 30, draws 0 to 29 pass.
  if (GetRandomModulo(100) >= MessagesIAchancetohappen[kind]) return;
  const int32_t variant = GetRandomModulo(2);
  const S_CHAT_TEXT& text = ChatTexts[kind][variant == 1 ? 1 : 0];
  AddChatLine(RaceName(kinds::RaceOfCamp(iCamp)), ComposeChatLine(text, RaceName(race)));
  LastSent[kind] = now;
}
