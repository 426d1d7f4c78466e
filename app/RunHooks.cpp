#include "app/RunHooks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainJeu.h"
#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/MainWindow.h"
#include "frontend/MenuEffects.h"
#include "mission/MissionWorld.h"
#include "net/NetMessage.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "save/SaveLoad.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmyNetwork.h"
#include "world/CodedAction.h"
#include "world/GroupeDravonel.h"
#include "world/NetworkedObject.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {
// Set once the end step has closed the program: the frames left before the window
// handles its close do nothing.
bool bClosingAtEndStep = false;

const char* HookVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// A save the run asked for that fails ends the run with status 1, the reason said.
void SaveOnExit(const char* name) {
  if (!IsSafeSaveName(name)) {
    WriteLog((std::string("SARVEK_SAVE_ON_EXIT : \"") + name + "\" is no plain file name\n").c_str());
    bKeptSaveFailed = true;
    return;
  }
  const std::string path = PlayerSavePath((std::string(name) + ".SAV").c_str());
  if (path.empty() || !lpSaveLoad) {
    WriteLog("SARVEK_SAVE_ON_EXIT : no player to save for\n");
    bKeptSaveFailed = true;
    return;
  }
  // The game time goes in the save as the in-game menu keeps it when it opens; a game
  // loaded and not yet run on keeps the time its load read.
  if (!bMissionOnSave) Time.SetSavedElapsed(Time.GetElapsed());
  const S_SAVELOAD_OUTCOME outcome = lpSaveLoad->Save(SavedPartsOfTheWorld(), path.c_str());
  if (outcome.Done()) return;
  WriteLog(("SARVEK_SAVE_ON_EXIT : " + path + " : " + outcome.szReason + "\n").c_str());
  // A refused save (a tutorial, a network game) is the game's rule, not a failure.
  if (outcome.iResult == S_SAVELOAD_OUTCOME::FAILED) bKeptSaveFailed = true;
}

// The last listed step a save was made at: a frame that runs no step saves nothing more.
int32_t iLastListedSave = -1;

void SaveAtListedSteps() {
  const char* list = HookVariable("SARVEK_SAVE_AT_STEPS");
  if (!list || Time.MotionStep == iLastListedSave) return;
  for (const char* at = list; *at;) {
    char* end = nullptr;
    const long step = std::strtol(at, &end, 10);
    if (end == at) return;
    if (step > 0 && step == Time.MotionStep) {
      iLastListedSave = Time.MotionStep;
      SaveOnExit(("S" + std::to_string(step)).c_str());
      return;
    }
    at = *end == ',' ? end + 1 : end;
  }
}

// The last step whose world checksum was told: a frame that runs no step tells none.
int32_t iLastToldChecksum = -1;

void TellChecksumEverySteps() {
  const char* every = HookVariable("SARVEK_CHECKSUM_EVERY");
  if (!every || !lpMissionWorld || Time.MotionStep == iLastToldChecksum) return;
  const long n = std::strtol(every, nullptr, 10);
  if (n <= 0 || Time.MotionStep <= 0 || Time.MotionStep % n != 0) return;
  iLastToldChecksum = Time.MotionStep;
  int32_t groups = 0;
  const uint32_t crc = lpMissionWorld->Checksum(&groups);
  char line[96];
  std::snprintf(line, sizeof line, "World checksum at step %ld : %08lX (%d groups)\n",
                static_cast<long>(Time.MotionStep), static_cast<unsigned long>(crc), static_cast<int>(groups));
  WriteLog(line);
}
}  // namespace

bool CloseAtEndStep() {
  if (bClosingAtEndStep) return true;
  SaveAtListedSteps();
  TellChecksumEverySteps();
  const char* end = HookVariable("SARVEK_END_AT_STEP");
  if (!end) return false;
  long step = std::strtol(end, nullptr, 10);
  // After a resynchronisation the end is counted from the restart, which every machine
  // shares and which a slow machine reaches later in its steps.
  const char* afterRestart = HookVariable("SARVEK_END_AFTER_RESTART");
  if (afterRestart && TheResynchro.iLastRestartStep >= 0)
    step = TheResynchro.iLastRestartStep + std::strtol(afterRestart, nullptr, 10);
  if (step <= 0 || Time.MotionStep < step) return false;
  bClosingAtEndStep = true;
  if (const char* name = HookVariable("SARVEK_SAVE_ON_EXIT")) SaveOnExit(name);
  if (lpWndSarvek) lpWndSarvek->PostMessage(WM_USER, 0, 0);
  return true;
}

void StartOnNamedSave() {
  const char* name = HookVariable("SARVEK_LOAD_GAME");
  if (!name || LaunchSavedGame(name)) return;
  throw NamedText("SARVEK_LOAD_GAME : no saved game of the player can have that name", name);
}

// ---------------------------------------------------------------------------------
// The order script.

namespace {

// How many steps after its turn a held copy of an order leaves.
constexpr int32_t LATE_COPY_STEPS = 40;

struct S_SCRIPTED_ORDER {
  int32_t step = 0;
  std::string verb;
  std::vector<double> args;
  int line = 0;
};

struct S_HELD_COPY {
  S_NETMESSAGE message;
  int player = 0;
  int32_t releaseStep = 0;
};

struct S_ORDER_SCRIPT {
  bool loaded = false;
  std::vector<S_SCRIPTED_ORDER> orders;
  size_t next = 0;
  int latePlayer = -1;  // the player whose copy of the next order is held back
  std::vector<S_HELD_COPY> held;
};
S_ORDER_SCRIPT OrderScript;

// The verbs, with how many numbers each takes (-1: one or more).
struct S_VERB {
  const char* name;
  int args;
};
constexpr S_VERB VERBS[] = {{"order", 5}, {"targets", -1}, {"merge", 2}, {"bloodlust", 1},
                            {"army", -1}, {"dissolve", 1}, {"move", 3},  {"patrol", 3},
                            {"hold", 3},  {"attack", 2},   {"stop", 1},  {"late", 1}};

[[noreturn]] void ScriptError(const std::string& path, int line, const std::string& reason) {
  throw NamedText(("SARVEK_NET_ORDERS : line " + std::to_string(line) + " : " + reason).c_str(), path);
}

void LoadOrderScript(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw NamedText("SARVEK_NET_ORDERS : the order script cannot be read", path);
  std::string text;
  int32_t lastStep = 0;
  for (int number = 1; std::getline(file, text); ++number) {
    text = text.substr(0, text.find('#'));
    std::istringstream words(text);
    S_SCRIPTED_ORDER order;
    order.line = number;
    std::string step;
    if (!(words >> step)) continue;
    char* end = nullptr;
    const long value = std::strtol(step.c_str(), &end, 10);
    if (*end || value < 0 || value > 1000000) ScriptError(path, number, "\"" + step + "\" is no step");
    if (value < lastStep) ScriptError(path, number, "the steps go back");
    order.step = lastStep = static_cast<int32_t>(value);
    if (!(words >> order.verb)) ScriptError(path, number, "no order after the step");
    const S_VERB* verb = nullptr;
    for (const S_VERB& v : VERBS)
      if (order.verb == v.name) verb = &v;
    if (!verb) ScriptError(path, number, "\"" + order.verb + "\" is no order of the script");
    for (std::string word; words >> word;) {
      const double n = std::strtod(word.c_str(), &end);
      if (*end || !std::isfinite(n)) ScriptError(path, number, "\"" + word + "\" is no number");
      order.args.push_back(n);
    }
    const bool counted = verb->args < 0 ? !order.args.empty() && order.args.size() <= NET_MAX_ARMY_IDS
                                        : order.args.size() == static_cast<size_t>(verb->args);
    if (!counted) ScriptError(path, number, "wrong count of numbers for \"" + order.verb + "\"");
    OrderScript.orders.push_back(std::move(order));
  }
}

// The world ids of the local camp's live groups, of its armies, or of the other
// camps' live groups, in the order of their ids.
enum class Among { OWN_GROUPS, OWN_ARMIES, ENEMY_GROUPS };
std::vector<int32_t> WorldIds(Among pick) {
  std::vector<int32_t> ids;
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    if (pick == Among::OWN_ARMIES) {
      const ArmeeDravonel* army = GetArmyFromWorldId(id);
      if (army && army->Camp == CampJoueur) ids.push_back(id);
    } else if (const GroupeDravonel* group = GetLiveGroup(id)) {
      if ((group->Camp == CampJoueur) == (pick == Among::OWN_GROUPS)) ids.push_back(id);
    }
  }
  return ids;
}

// The world id that the i-th number of the order counts, or -1.
int32_t PickId(const S_SCRIPTED_ORDER& order, size_t i, Among pick) {
  const std::vector<int32_t> ids = WorldIds(pick);
  const double n = order.args.at(i);
  return n >= 0 && n < static_cast<double>(ids.size()) && n == static_cast<int32_t>(n) ? ids[static_cast<size_t>(n)]
                                                                                       : -1;
}

float F(const S_SCRIPTED_ORDER& order, size_t i) { return static_cast<float>(order.args.at(i)); }

// Sends a networked message as the transport does, but keeps the copy of the chosen
// player back: that machine will receive it after its turn.
void SendWithLateCopy(int kind, const cNetworkedObject* object, const uint8_t* payload, int length, int extraTurns) {
  Reseau* r = lpReseau;
  if (!r || !object) return;
  S_NETMESSAGE* message = r->NewMessage(kind, object, payload, length);
  if (!message) return;
  message->iTurn += extraTurns;
  for (int i = 0; i < r->NbPlayers && i < Reseau::MAX_PLAYERS; ++i)
    if (r->Players[i].dwId && r->Players[i].dwId != r->dwLocalPlayerId && i != OrderScript.latePlayer)
      r->SendTo(i, message);
  r->DeliverLocal(message);
  S_HELD_COPY copy{*message, OrderScript.latePlayer, message->iTurn + LATE_COPY_STEPS};
  copy.message.lpNext = nullptr;
  char line[128];
  std::snprintf(line, sizeof line, "Order script : the copy for player %d of an order due at step %d is held back\n",
                copy.player, message->iTurn);
  WriteLog(line);
  OrderScript.held.push_back(std::move(copy));
  delete message;
}

// Gives one order; false when what it names is not there.
bool GiveScriptedOrder(const S_SCRIPTED_ORDER& o) {
  const std::string& v = o.verb;
  if (v == "late") {
    OrderScript.latePlayer = static_cast<int>(o.args[0]);
    return OrderScript.latePlayer >= 0 && OrderScript.latePlayer < Reseau::MAX_PLAYERS;
  }
  if (v == "order" || v == "targets" || v == "merge" || v == "bloodlust") {
    GroupeDravonel* group = GetLiveGroup(PickId(o, 0, Among::OWN_GROUPS));
    if (!group) return false;
    if (v == "order") {
      group->GiveOrder(static_cast<int32_t>(o.args[1]), LEVEL_PLAYER, F(o, 2), F(o, 3),
                       static_cast<uint8_t>(o.args[4]));
    } else if (v == "targets") {
      // As the interface marks the targets, then orders the attack on the list.
      group->ClearOrderTargets();
      for (size_t i = 1; i < o.args.size(); ++i)
        if (const int32_t id = PickId(o, i, Among::ENEMY_GROUPS); id >= 0) group->AddOrderTarget(id);
      group->GiveOrder(ORDER_ATTACK, LEVEL_PLAYER, ORDER_TARGET_LIST, 0.0f, 0);
    } else if (v == "merge") {
      const int32_t other = PickId(o, 1, Among::OWN_GROUPS);
      return other >= 0 && group->MergeWith(other);
    } else {
      group->StartBloodLust();
    }
    return true;
  }
  if (v == "army") {
    std::vector<int32_t> ids;
    for (size_t i = 0; i < o.args.size(); ++i)
      if (const int32_t id = PickId(o, i, Among::OWN_GROUPS); id >= 0) ids.push_back(id);
    cNetworkArmyManager* manager = GetNetworkArmyManager();
    if (ids.size() != o.args.size() || !manager) return false;
    manager->SendBuildArmy(ArmeeDravonel::NUMBER_NONE, static_cast<int32_t>(ids.size()), ids.data());
    return true;
  }
  const int32_t armyId = PickId(o, 0, Among::OWN_ARMIES);
  ArmeeDravonel* army = armyId >= 0 ? GetArmyFromWorldId(armyId) : nullptr;
  if (!army) return false;
  if (v == "dissolve") {
    cNetworkArmyManager* manager = GetNetworkArmyManager();
    if (!manager) return false;
    manager->SendDissolveArmies(1, &armyId);
  } else if (v == "move") {
    army->OrderMove(F(o, 1), F(o, 2));
  } else if (v == "patrol") {
    army->OrderPatrol(F(o, 1), F(o, 2));
  } else if (v == "hold") {
    army->Order7(F(o, 1), F(o, 2));
  } else if (v == "attack") {
    const int32_t target = PickId(o, 1, Among::ENEMY_GROUPS);
    if (target < 0) return false;
    army->OrderAttack(target, 1);
  } else {
    army->OrderStop();
  }
  return true;
}

void SendHeldCopies() {
  auto& held = OrderScript.held;
  for (auto it = held.begin(); it != held.end();) {
    if (Time.MotionStep < it->releaseStep) {
      ++it;
      continue;
    }
    if (lpReseau) lpReseau->SendTo(it->player, &it->message);
    char line[96];
    std::snprintf(line, sizeof line, "Order script : the held copy for player %d sent at step %d\n", it->player,
                  Time.MotionStep);
    WriteLog(line);
    it = held.erase(it);
  }
}

}  // namespace

void RunOrderScript() {
  const char* path = HookVariable("SARVEK_NET_ORDERS");
  if (!path) return;
  if (!OrderScript.loaded) {
    OrderScript.loaded = true;
    LoadOrderScript(path);
  }
  SendHeldCopies();
  auto& orders = OrderScript.orders;
  while (OrderScript.next < orders.size() && orders[OrderScript.next].step <= Time.MotionStep) {
    const S_SCRIPTED_ORDER& order = orders[OrderScript.next++];
    const bool late = OrderScript.latePlayer >= 0 && order.verb != "late";
    if (late) NetworkedMessageTap = SendWithLateCopy;
    const bool given = GiveScriptedOrder(order);
    if (late) {
      NetworkedMessageTap = nullptr;
      OrderScript.latePlayer = -1;
    }
    char line[128];
    std::snprintf(line, sizeof line, "Order script : line %d, %s at step %d%s\n", order.line, order.verb.c_str(),
                  Time.MotionStep, given ? "" : " : not there, skipped");
    WriteLog(line);
  }
}
