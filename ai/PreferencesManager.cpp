/*
 * Turns AI events into the order and permissions of an anthill's work. The receiver's callback
 * passes each event to OnEvent, which finds the camp's manager and either adds a weight to a
 * priority or sets a flag. Both of those end in Apply, which ranks the whole table again, decides
 * what is barred and writes the result to the anthill. The weights are read only when the receiver
 * is built, and it subscribes only if lpSender already exists by then.
 */
#include "ai/PreferencesManager.h"

#include <algorithm>
#include <cstdint>

#include "ai/ArmyManager.h"
#include "ai/IniSections.h"
#include "ai/Observator.h"
#include "anthill/Anthill.h"
#include "anthill/WorkPreferences.h"
#include "core/IniFile.h"
#include "core/Sender.h"
#include "world/CampCivilized.h"
#include "world/TheCamps.h"

void SetPreferenceAtEmplacement(int32_t camp, int32_t preference, int32_t emplacement, bool allowed) {
  C_CAMP_CIVILIZED* civilized = CivilizedCamp(camp);
  C_AH_ANTHILL* anthill = civilized ? civilized->GetAnthill() : nullptr;
  C_AH_THE_WORK_PREFERENCES* preferences = anthill ? anthill->m_cWorkThePreferences : nullptr;
  if (!preferences) return;
  // The emplacement goes first here, the reverse of this function's own parameter order; both are
  // plain integers, so a swap would still compile.
  preferences->SetPreferenceAtEmplacement(emplacement, preference);
  preferences->SetWorkEnabled(preference, allowed);
}

C_AH_IA_Preferences_Manager::C_AH_IA_Preferences_Manager(int32_t camp) : Camp(camp) {}
C_AH_IA_Preferences_Manager::~C_AH_IA_Preferences_Manager() = default;

// Clears priorities and flags but does not call Apply: the anthill keeps its last order until the
// next AddPriority or SetFlag.
void C_AH_IA_Preferences_Manager::Reset() {
  for (int32_t& value : TabPreference) value = 0;
}

void C_AH_IA_Preferences_Manager::AddPriority(int32_t i, int32_t weight) {
  if (i < 0 || i >= NB_PREFERENCES) return;
  // Weights come from AH_IA.INI: the sum stays at the int's bounds rather than wrap.
  TabPreference[i] =
      static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(TabPreference[i]) + weight, INT32_MIN, INT32_MAX));
  Apply();
}

// Flags fill the second half of the table, so PREF_FOOD (1) has its flag at index 6 + 1 = 7. Once
// set, a flag stays up until Reset.
void C_AH_IA_Preferences_Manager::SetFlag(int32_t i) {
  if (i < 0 || i >= NB_PREFERENCES) return;
  TabPreference[NB_PREFERENCES + i] = 1;
  Apply();
}

void C_AH_IA_Preferences_Manager::Apply() {
  C_CAMP_CIVILIZED* camp = CivilizedCamp(Camp);
  const int32_t* priority = TabPreference;
  const int32_t* flag = TabPreference + NB_PREFERENCES;
  const bool freeWorkers = camp && WorldIdList_count(camp->lpFreeWorkersList) > 1;
  for (int32_t i = 0; i < NB_PREFERENCES; ++i) {
    int32_t rank = 0;
    // The rank is the number of preferences that come before this one, and ties go to the lower
    // index, so the ranks are always a permutation of 0 to 5. Priorities 0, 3, 5, 3, 0, 0 give
    // ranks 3, 1, 0, 2, 4, 5.
    for (int32_t j = 0; j < NB_PREFERENCES; ++j)
      if (priority[j] > priority[i] || (j < i && priority[j] == priority[i])) ++rank;
    Emplacement[i] = rank;
    // A flagged preference stays allowed while at least two workers are free, except
    // PREF_MATERIAL, which its flag bars regardless.
    Allowed[i] = flag[i] == 0 || (i != PREF_MATERIAL && freeWorkers) ? 1 : 0;
  }
  const C_ARMY_MANAGER* army = camp ? camp->IA_Manager : nullptr;
  // This test and the two below only ever clear permissions, so their order does not matter and
  // they override the flag result above.
  if (army && (army->iWinterState == C_ARMY_MANAGER::WINTER_WITHDRAWN || army->ALERT_DEFENSE_ANTHILL))
    Allowed[PREF_FOOD] = Allowed[PREF_MATERIAL] = 0;
  if (army && camp && army->NbGroupeMax < WorldIdList_count(camp->lpFightersList)) Allowed[PREF_EGGS] = 0;
  const C_AH_ANTHILL* anthill = camp ? camp->GetAnthill() : nullptr;
  if (anthill && anthill->TotalFoodStock < camp->GetFoodNeedPerPeriod())
    Allowed[PREF_MATERIAL] = Allowed[PREF_BUILDING] = 0;
  // Written only after every bar is applied, so the anthill receives final decisions. A barred
  // preference still gets its rank.
  for (int32_t i = 0; i < NB_PREFERENCES; ++i) SetPreferenceAtEmplacement(Camp, i, Emplacement[i], Allowed[i] != 0);
}

// The order must match the W_ enum: the constructor fills Weights by position here, and OnEvent
// reads it by enum value.
const char* const C_AH_IA_RECEIVER::WeightKeys[NB_WEIGHTS] = {"QUEEN_IS_UNHAPPY_FOOD",
                                                              "QUEEN_IS_UNHAPPY_ROOM",
                                                              "QUEEN_STOPPED_LAYING",
                                                              "QUEEN_RESTARTS_LAYING",
                                                              "STOCKS_ROTTING_FAST",
                                                              "STOCKS_FULL",
                                                              "FOOD_LOW",
                                                              "MATERIALS_LOW",
                                                              "NEED_MAINTENANCE",
                                                              "ROOM_TO_BUILD",
                                                              "EGGS_TOBE_CARED"};

C_AH_IA_RECEIVER* lpAIReceiver = nullptr;

namespace {
void ReceiverCallback(S_EVENEMENTSENT* event, S_RECEIVER* receiver) {
  if (event && receiver && receiver->Owner)
    static_cast<C_AH_IA_RECEIVER*>(receiver->Owner)->OnEvent(event->Id, event->a);
}
}  // namespace

C_AH_IA_RECEIVER::C_AH_IA_RECEIVER() {
  // Gives usable weights even when no section matches below.
  for (int32_t& weight : Weights) weight = 1;
  if (lpSender) {
    lpReceiver = lpSender->AddReceiver(S_RECEIVER{ReceiverCallback, this, nullptr, nullptr});
    lpSender->Subscribe(lpReceiver, SENDER_EVENT_ID(4, 0));
    lpSender->Subscribe(lpReceiver, SENDER_EVENT_ID(5, 0));
  }
  cIniFile ini(AhIaIniPath().c_str(), nullptr, 64);
  // Each matching section rewrites all the weights, so the last one visited decides.
  ForEachSectionStartingWith(ini, "MESSAGES_IA", [&](const char* section) {
    for (int32_t i = 0; i < NB_WEIGHTS; ++i) Weights[i] = ini.GetInt(section, WeightKeys[i], 1);
  });
}

C_AH_IA_RECEIVER::~C_AH_IA_RECEIVER() {
  // The registered receiver holds a pointer to this object; left in place, a later event would
  // call into freed memory.
  if (lpSender && lpReceiver) lpSender->RemoveReceiver(lpReceiver);
}

void C_AH_IA_RECEIVER::OnEvent(int32_t event, int32_t campId) {
  C_CAMP_CIVILIZED* camp = CivilizedCamp(campId);
  if (!camp || !camp->IsComputer() || !camp->IA_Preference) return;
  C_AH_IA_Preferences_Manager* p = camp->IA_Preference;
  using M = C_AH_IA_Preferences_Manager;
  switch (event) {
    case AI_EVENT_QUEEN_IS_UNHAPPY_FOOD: p->AddPriority(M::PREF_EGGS, Weights[W_QUEEN_IS_UNHAPPY_FOOD]); break;
    case AI_EVENT_QUEEN_IS_UNHAPPY_ROOM: p->AddPriority(M::PREF_MAINTENANCE, Weights[W_QUEEN_IS_UNHAPPY_ROOM]); break;
    // Raises two priorities, so Apply runs twice; the second run gives the final order.
    case AI_EVENT_QUEEN_STOPPED_LAYING:
      p->AddPriority(M::PREF_MAINTENANCE, Weights[W_QUEEN_STOPPED_LAYING]);
      p->AddPriority(M::PREF_EGGS, Weights[W_QUEEN_STOPPED_LAYING]);
      break;
    case AI_EVENT_FOOD_LOW: p->AddPriority(M::PREF_FOOD, Weights[W_FOOD_LOW]); break;
    case AI_EVENT_MATERIALS_LOW: p->AddPriority(M::PREF_MATERIAL, Weights[W_MATERIALS_LOW]); break;
    case AI_EVENT_NEED_MAINTENANCE: p->AddPriority(M::PREF_MAINTENANCE, Weights[W_NEED_MAINTENANCE]); break;
    case AI_EVENT_ROOM_TO_BUILD: p->AddPriority(M::PREF_BUILDING, Weights[W_ROOM_TO_BUILD]); break;
    case AI_EVENT_EGGS_TOBE_CARED: p->AddPriority(M::PREF_EGGS, Weights[W_EGGS_TOBE_CARED]); break;
    case AI_EVENT_FOOD_PLENTIFUL: p->SetFlag(M::PREF_FOOD); break;
    case AI_EVENT_MATERIALS_PLENTIFUL: p->SetFlag(M::PREF_MATERIAL); break;
    case AI_EVENT_ROOMS_GOOD: p->SetFlag(M::PREF_MAINTENANCE); break;
    default: break;
  }
}

void C_AH_IA_RECEIVER__InitPack() {
  // The old receiver unregisters before the new one subscribes, so an event is not handled twice.
  delete lpAIReceiver;
  lpAIReceiver = new C_AH_IA_RECEIVER;
}

void C_AH_IA_RECEIVER__ClosePack() { delete lpAIReceiver, lpAIReceiver = nullptr; }
