// The objectives manager of a computer camp, owned by its army manager: 13 lists of
// military objectives, one per objective kind. At one period every kind proposes
// objectives against each enemy camp and the new ones are launched; at another the
// objectives in progress are advanced and the finished ones teach their score to the
// learnt modifiers. It also sends the computer players' chat messages.
#pragma once
#include <cstdint>
#include <string>

#include "ai/ArmyManager.h"
#include "core/SlotList.h"
#include "world/ArmeeManager.h"

class ArmeeDravonel;

struct S_ARMY_OBJECTIVE {
  enum { NB_GROUPS = 256 };
  // The life of every objective: proposed, then at its launch abandoned (deleted at the
  // next proposal pass) or launched; a launched objective is managed from the next
  // management pass on, by its kind, which gives the states between RUNNING and
  // FINISHED its own meanings; a finished objective teaches its score and is deleted.
  enum { PROPOSED = 0, ABANDONED = 1, LAUNCHED = 2, RUNNING = 3, FINISHED = 10 };
  int32_t target = 0;
  int32_t targetCamp = 0;
  int32_t kind = 0;
  int32_t state = PROPOSED;
  int32_t required = 0;
  int32_t score = 50;
  int32_t launchValue = 0;
  int32_t guerrillaValue = 0;
  float x = 0.0f, y = 0.0f;
  int32_t groups[NB_GROUPS] = {};
  int32_t nbGroups = 0;
  int32_t doneCounter = 0;
  uint32_t timeMark = 0;
  uint8_t forced = 0;
  int32_t attackKind = -1;
  int32_t pass = 0;
  // The objective's own army, by id: the army manager deletes it as soon as it has
  // fewer than two groups.
  ArmyRef army;
};

// A chat text: a first part, the race name where the text had its first "%", and the
// rest; a text without "%" is its first part alone.
struct S_CHAT_TEXT {
  std::string before;
  std::string after;
  bool hasPercent = false;
};
S_CHAT_TEXT SplitChatText(const std::string& text);
// The chat line of a text with a race name.
std::string ComposeChatLine(const S_CHAT_TEXT& text, const std::string& raceName);

class C_ARMY_MANAGER_INITIATIVE {
 public:
  enum { LIST_CAPACITY = 32, NB_MESSAGE_KINDS = 10, NB_RACES = 8, NO_GROUP = 8193 };

  // Reads "army.ini" and "MessagesIA_TRAD.ini".
  explicit C_ARMY_MANAGER_INITIATIVE(C_ARMY_MANAGER* manager);
  ~C_ARMY_MANAGER_INITIATIVE();
  C_ARMY_MANAGER_INITIATIVE(const C_ARMY_MANAGER_INITIATIVE&) = delete;
  C_ARMY_MANAGER_INITIATIVE& operator=(const C_ARMY_MANAGER_INITIATIVE&) = delete;

  void Update(int ms);
  // Whether the kind proposes and runs its objectives in the present season.
  bool KindMayRun(int32_t kind) const;
  void ProposeObjectives(int32_t kind);
  void ManageObjectives(int32_t kind);
  // A new objective of the kind: its slot, -1 when the list is full.
  int32_t NewObjective(int32_t kind);
  bool IsListFull(int32_t kind) const;
  S_ARMY_OBJECTIVE* GetObjective(int32_t kind, int32_t slot) const;
  bool IsTargetOfKind(int32_t kind, int32_t target) const;
  int32_t CountEngagedGroups() const;
  void LaunchNewObjectives(int32_t kind);
  // Deletes an objective with its army.
  void DeleteObjective(int32_t kind, int32_t slot);
  void RandomPointAround(float* x, float* y);
  // One management tick: launched objectives start running, every kind manages its
  // own, and the finished ones teach their score and go.
  void ManageObjectivesInProgress();
  // The own fighter group nearest to the point that no objective holds; NO_GROUP, which
  // names no world object, when there is none.
  int32_t NearestOwnFighterGroup(float x, float y, int32_t excluded);
  int32_t ZonePower(int32_t zone);
  void SendChatMessage(int32_t kind, int32_t race);
  // Every objective, list by list, each after its list's number, then -1; a load
  // adds them to the lists in new slots.
  static int C_ARMY_MANAGER_INITIATIVE__SaveLoad(C_FILE_CHUNKED* stream, void* object);

  int32_t iCamp;
  int32_t iTargetCamp = 0;
  C_ARMY_MANAGER* lpArmyManager;
  int32_t DtToManageObjectivesInProgress = 500;
  int32_t DtToProposeObjectives = 500;
  uint32_t dtPropose = 0;
  uint32_t dtManage = 0;
  C_SLOTLIST<S_ARMY_OBJECTIVE>* Lists[NB_ATTACK_KINDS] = {};
  S_CHAT_TEXT ChatTexts[NB_MESSAGE_KINDS][2];
  // When each message kind was last sent, on uiGameTime; far back while never sent.
  int64_t LastSent[NB_MESSAGE_KINDS] = {};
  int32_t MinTimeBetweenSameMessages[NB_MESSAGE_KINDS] = {};
  int32_t MessagesIAchancetohappen[NB_MESSAGE_KINDS] = {};
  // The game time this manager has run, the clock of the chat messages.
  uint32_t uiGameTime = 0;
  // The proposal passes made against each enemy camp since the mission began.
  uint32_t uiProposalPasses[16] = {};
  uint32_t uiRepelledAttackTime = 0;
  int32_t iRepelledAttackCamp = 99;
  uint8_t bGeneralAttack = 0;
  uint8_t bFoodShortage = 0;

  // The race names shared by every objectives manager.
  static std::string RaceNames[NB_RACES];
  static bool bRaceNamesRead;
};

// The chat display takes a line from a sender (shown as "sender> line"), when it exists.
void AddChatLine(const std::string& sender, const std::string& line);
