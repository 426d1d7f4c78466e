#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ai/ArmyManager.h"
#include "ai/Initiative.h"
#include "ai/ObjectiveKinds.h"
#include "core/Maths.h"
#include "net/Reseau.h"
#include "save/FileChunked.h"
#include "save/SaveLoad.h"
#include "world/ArmeeDravonel.h"
#include "world/ObjetMonde.h"

namespace {

// The objective record as it lies on disk (1092 bytes): its fields in their order, the
// flag with three bytes of padding, and a 4-byte slot where the army was (written 0,
// never read back as one).
int ObjectiveImage(C_SAVELOAD& s, S_ARMY_OBJECTIVE& o) {
  uint8_t padding[3] = {};
  int32_t armySlot = 0;
  int bytes = 0;
  for (int32_t* field :
       {&o.target, &o.targetCamp, &o.kind, &o.state, &o.required, &o.score, &o.launchValue, &o.guerrillaValue})
    bytes += s.Scratch(field, 4);
  bytes += s.Scratch(&o.x, 4);
  bytes += s.Scratch(&o.y, 4);
  for (int32_t& group : o.groups) bytes += s.Scratch(&group, 4);
  bytes += s.Scratch(&o.nbGroups, 4);
  bytes += s.Scratch(&o.doneCounter, 4);
  bytes += s.Scratch(&o.timeMark, 4);
  bytes += s.Scratch(&o.forced, 1);
  bytes += s.Scratch(padding, 3);
  bytes += s.Scratch(&o.attackKind, 4);
  bytes += s.Scratch(&o.pass, 4);
  // The army's word holds its world id + 1 (0: none, as older saves have it): an
  // objective that lost its army makes a new one at its next pass.
  if (s.IsSaving() && ArmyExists(o.army)) armySlot = o.army->GetId() + 1;
  bytes += s.Scratch(&armySlot, 4);
  if (s.IsLoading()) o.army = armySlot > 0 && armySlot <= NB_WORLD_IDS ? GetArmyFromWorldId(armySlot - 1) : nullptr;
  return bytes;
}

std::string BadObjective(const S_ARMY_OBJECTIVE& o, int32_t list) {
  if (o.kind != list) return "l'objectif de type " + std::to_string(o.kind) + " dans la liste " + std::to_string(list);
  if (!Within(o.nbGroups, 0, S_ARMY_OBJECTIVE::NB_GROUPS)) return std::to_string(o.nbGroups) + " groupes";
  if (!Within(o.attackKind, -1, NB_ATTACK_KINDS - 1)) return "l'attaque " + std::to_string(o.attackKind);
  if (!std::isfinite(o.x) || !std::isfinite(o.y)) return "la position";
  return "";
}

}  // namespace

int CASE::CASE__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  auto* cell = static_cast<CASE*>(object);
  C_SAVELOAD& s = *lpSaveLoad;
  int bytes = 0;
  for (int32_t* field : {&cell->IdCase, &cell->Danger_See, &cell->Danger_See_distance, &cell->Danger_Death,
                         &cell->Interet, &cell->Interet_distance, &cell->Id_List_Reaction, &cell->Id_List_Initiative,
                         &cell->Id_Lieux_Reaction, &cell->TimerRepartition})
    bytes += s.Raw(field, 4);
  return bytes;
}

namespace {

// The objectives manager's clocks and memory, which the objective lists do not hold:
// a block after the lists' end, which older saves lack (their managers then start
// afresh). In the order of the words below, each 32 bits; the times of the last chat
// messages as two words, low first.
constexpr int32_t kInitiativeClockWords = 8 + 16 + 2 * C_ARMY_MANAGER_INITIATIVE::NB_MESSAGE_KINDS;

// Reading without a manager checks the block and keeps it nowhere.
int InitiativeClocks(C_SAVELOAD& s, C_FILE_CHUNKED* stream, C_ARMY_MANAGER_INITIATIVE* manager) {
  uint32_t words[kInitiativeClockWords] = {};
  uint32_t* w = words;
  if (s.IsSaving()) {
    C_ARMY_MANAGER_INITIATIVE& i = *manager;
    for (uint32_t* field : {&i.dtPropose, &i.dtManage, &i.uiGameTime, &i.uiRepelledAttackTime}) *w++ = *field;
    *w++ = static_cast<uint32_t>(i.iTargetCamp);
    *w++ = static_cast<uint32_t>(i.iRepelledAttackCamp);
    *w++ = i.bGeneralAttack;
    *w++ = i.bFoodShortage;
    for (uint32_t passes : i.uiProposalPasses) *w++ = passes;
    for (int64_t sent : i.LastSent) {
      *w++ = static_cast<uint32_t>(static_cast<uint64_t>(sent));
      *w++ = static_cast<uint32_t>(static_cast<uint64_t>(sent) >> 32);
    }
    return s.Scratch(words, sizeof words);
  }
  // The army manager's census may follow.
  if (stream->BytesLeftInChunk() < sizeof words) {
    s.Refuse("Probleme: objectifs invalides: " + std::to_string(stream->BytesLeftInChunk()) + " octets d'horloges\n");
    return 0;
  }
  s.Scratch(words, sizeof words);
  if (stream->Failed()) return 0;
  const auto target = static_cast<int32_t>(words[4]), repelled = static_cast<int32_t>(words[5]);
  if (!Within(target, 0, 15) || words[6] > 1 || words[7] > 1) {
    s.Refuse("Probleme: objectifs invalides: les horloges\n");
    return 0;
  }
  if (!manager) return 0;
  C_ARMY_MANAGER_INITIATIVE& i = *manager;
  for (uint32_t* field : {&i.dtPropose, &i.dtManage, &i.uiGameTime, &i.uiRepelledAttackTime})
    s.Remember(field, 4), *field = *w++;
  s.Remember(&i.iTargetCamp, 4), i.iTargetCamp = target;
  s.Remember(&i.iRepelledAttackCamp, 4), i.iRepelledAttackCamp = repelled;
  s.Remember(&i.bGeneralAttack, 1), i.bGeneralAttack = static_cast<uint8_t>(words[6]);
  s.Remember(&i.bFoodShortage, 1), i.bFoodShortage = static_cast<uint8_t>(words[7]);
  w = words + 8;
  for (uint32_t& passes : i.uiProposalPasses) s.Remember(&passes, 4), passes = *w++;
  for (int64_t& sent : i.LastSent) {
    s.Remember(&sent, 8);
    sent = static_cast<int64_t>(static_cast<uint64_t>(w[0]) | static_cast<uint64_t>(w[1]) << 32);
    w += 2;
  }
  return 0;
}

// What the manager's last alert found, which only its next alert makes again: the
// winter state and the own and enemy group counts of the census, three words after the
// objectives' clocks, which older saves lack (the manager then keeps what the set-up
// gave until its next alert). The network digest leaves them out with the clocks.
constexpr uint32_t kCensusBytes = 3 * 4;

int Census(C_SAVELOAD& s, C_FILE_CHUNKED* stream, C_ARMY_MANAGER* m) {
  int32_t words[3] = {m->iWinterState, m->iNbOwnGroups, m->iNbEnemyGroups};
  if (s.IsSaving()) return s.bDigest || !m->lp_manager_initiative ? 0 : s.Scratch(words, sizeof words);
  if (stream->Failed() || stream->BytesLeftInChunk() == 0) return 0;
  if (stream->BytesLeftInChunk() != kCensusBytes) {
    s.Refuse("Probleme: gestionnaire d'armees invalide: " + std::to_string(stream->BytesLeftInChunk()) +
             " octets de recensement\n");
    return 0;
  }
  s.Scratch(words, sizeof words);
  if (stream->Failed()) return 0;
  if (!Within(words[0], C_ARMY_MANAGER::WINTER_NONE, C_ARMY_MANAGER::WINTER_WITHDRAWN) ||
      !Within(words[1], 0, NB_WORLD_IDS) || !Within(words[2], 0, NB_WORLD_IDS)) {
    s.Refuse("Probleme: gestionnaire d'armees invalide: le recensement " + std::to_string(words[0]) + ", " +
             std::to_string(words[1]) + ", " + std::to_string(words[2]) + "\n");
    return 0;
  }
  for (int32_t* field : {&m->iWinterState, &m->iNbOwnGroups, &m->iNbEnemyGroups}) s.Remember(field, 4);
  m->iWinterState = words[0], m->iNbOwnGroups = words[1], m->iNbEnemyGroups = words[2];
  return 0;
}

}  // namespace

int C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  auto* m = static_cast<C_ARMY_MANAGER*>(object);
  C_SAVELOAD& s = *lpSaveLoad;
  // What the level's set-up gave, which a save must match.
  const int32_t managers = NbArmyManager, cells = static_cast<int32_t>(m->MapCase.size()), camp = m->Camp;
  const int32_t anthillX = m->PosSarvekliereX, anthillY = m->PosSarvekliereY;
  auto refuse = [&s](const std::string& bad) {
    s.Refuse("Probleme: gestionnaire d'armees invalide: " + bad + "\n");
    return 0;
  };

  int bytes = s.Raw(&dt_update_zone_manager, 4);
  bytes += s.Raw(&dt_update_action_armee, 4);
  bytes += s.Raw(&dt_update_action_groupe, 4);
  bytes += s.Raw(&nb_update, 4);
  bytes += s.Raw(&parametrage, 1);
  bytes += s.Raw(&NbArmyManager, 4);
  for (int32_t* current : {&ArmyCourante, &ArmyCouranteReaction, &ArmyCouranteActionArmee, &ArmyCouranteActionGroupe,
                           &ArmyCouranteTerritoire, &ArmyCouranteInitiative})
    bytes += s.Raw(current, 4);
  bytes += s.Raw(&m->agressivite, 4);
  bytes += s.Raw(&m->DownAgressiviteDt, 4);
  bytes += s.Raw(&m->coefTemperature, 4);
  bytes += s.Raw(&m->coefReussiteJoueur, 4);
  bytes += s.Raw(&m->coefAgressionJoueur, 4);
  for (int32_t& modifier : m->Modifiers) bytes += s.Raw(&modifier, 4);
  for (uint32_t* dt :
       {&m->dt_courant, &m->dt_courant_action_armee, &m->dt_courant_action_groupe, &m->dt_courant_territoire})
    bytes += s.Raw(dt, 4);
  for (int32_t* field : {&m->CaseCourantX, &m->CaseCourantY, &m->Reaction, &m->Initiative, &m->NbUniteDisponible,
                         &m->PuissanceDisponible, &m->PuissanceDisponibleInitiative})
    bytes += s.Raw(field, 4);
  bytes += s.Raw(&m->AgressionJoueur, 4);
  bytes += s.Raw(&m->ALERT_DEFENSE_ANTHILL, 1);
  bytes += s.Raw(&m->PowerEnnemi, 4);
  bytes += s.Raw(&m->OurPower, 4);
  bytes += s.Raw(&m->FullUpdateDone, 1);
  bytes += s.Raw(&m->PosSarvekliereX, 4);
  bytes += s.Raw(&m->PosSarvekliereY, 4);
  bytes += s.Raw(&m->Nb_MapCase, 4);
  bytes += s.Raw(&m->Nb_MapCaseXY, 4);
  if (s.IsLoading()) {
    if (stream->Failed()) return 0;
    const int32_t side = m->Nb_MapCaseXY;
    auto cellOk = [side](int32_t v, int32_t before) { return v == before || Within(v, 0, side - 1); };
    // A network load makes each camp's manager as it reads the camp: the managers of
    // the camps still to come are not there yet, and the registry keeps its own count.
    if (IsNetworkGame() ? !Within(NbArmyManager, managers, MAX_ARMY_MANAGERS) : NbArmyManager != managers)
      return refuse(std::to_string(NbArmyManager) + " gestionnaires au lieu de " + std::to_string(managers));
    NbArmyManager = managers;
    if (m->Nb_MapCase != cells || !Within(side, 0, 0x7FFF) || side * side != cells)
      return refuse(std::to_string(m->Nb_MapCase) + " cases au lieu de " + std::to_string(cells));
    if (!cellOk(m->PosSarvekliereX, anthillX) || !cellOk(m->PosSarvekliereY, anthillY))
      return refuse("la fourmiliere en " + std::to_string(m->PosSarvekliereX) + ", " +
                    std::to_string(m->PosSarvekliereY));
    for (float v :
         {m->agressivite, m->coefTemperature, m->coefReussiteJoueur, m->coefAgressionJoueur, m->AgressionJoueur})
      if (!std::isfinite(v)) return refuse("un coefficient");
  }
  for (CASE& cell : m->MapCase) bytes += CASE::CASE__SaveLoad(stream, &cell);
  // The two words the manager keeps only for the format hold its clocks, which nothing
  // rebuilds: the aggressivity's in the first, the decay's (low half) and the alert's
  // (high half) in the second, each of those two held to 65535 ms. A loaded game then
  // reckons as the saved one would have. Old saves hold 0 there: the clocks start afresh.
  // The network digest leaves them out: each machine's frames run them.
  if (s.IsSaving() && s.bDigest) m->LastDt = m->PuissanceDisponibleReaction = 0;
  if (s.IsSaving() && !s.bDigest) {
    m->LastDt = static_cast<int32_t>(m->dtAgressivite);
    m->PuissanceDisponibleReaction = static_cast<int32_t>(std::min<uint32_t>(m->dtDownAgressivite, 0xFFFF) |
                                                          std::min<uint32_t>(m->dtManageAlert, 0xFFFF) << 16);
  }
  bytes += s.Raw(&m->LastDt, 4);
  bytes += s.Raw(&m->PuissanceDisponibleReaction, 4);
  if (s.IsLoading() && !stream->Failed()) {
    for (uint32_t* clock : {&m->dtAgressivite, &m->dtDownAgressivite, &m->dtManageAlert}) s.Remember(clock, 4);
    const auto packed = static_cast<uint32_t>(m->PuissanceDisponibleReaction);
    m->dtAgressivite = static_cast<uint32_t>(m->LastDt);
    m->dtDownAgressivite = packed & 0xFFFF;
    m->dtManageAlert = packed >> 16;
  }
  bytes += s.Raw(&m->Camp, 4);
  if (s.IsLoading() && !stream->Failed() && m->Camp != camp)
    return refuse("le camp " + std::to_string(m->Camp) + " au lieu de " + std::to_string(camp));
  bytes += C_ARMY_MANAGER_INITIATIVE::C_ARMY_MANAGER_INITIATIVE__SaveLoad(stream, m->lp_manager_initiative.get());
  return bytes + Census(s, stream, m);
}

int C_ARMY_MANAGER_INITIATIVE::C_ARMY_MANAGER_INITIATIVE__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !lpSaveLoad) return 0;
  auto* initiative = static_cast<C_ARMY_MANAGER_INITIATIVE*>(object);
  C_SAVELOAD& s = *lpSaveLoad;
  int bytes = 0;
  if (s.IsSaving()) {
    for (int32_t kind = 0; initiative && kind < NB_ATTACK_KINDS; ++kind)
      for (int32_t slot = initiative->Lists[kind]->GetFirstSlot(); slot != -1;
           slot = initiative->Lists[kind]->GetNextSlot(slot))
        if (S_ARMY_OBJECTIVE* objective = initiative->GetObjective(kind, slot)) {
          int32_t list = kind;
          bytes += s.Scratch(&list, 4);
          bytes += ObjectiveImage(s, *objective);
        }
    int32_t end = -1;
    bytes += s.Scratch(&end, 4);
    // The network digest compares the world, not the clocks each machine's frames run.
    if (initiative && !s.bDigest) bytes += InitiativeClocks(s, stream, initiative);
    return bytes;
  }
  // Every list full is the most a save of this game holds.
  const int32_t most = static_cast<int32_t>(NB_ATTACK_KINDS) * static_cast<int32_t>(LIST_CAPACITY);
  std::vector<std::pair<int32_t, S_ARMY_OBJECTIVE>> objectives;
  int32_t room[NB_ATTACK_KINDS] = {}, kept[NB_ATTACK_KINDS] = {};
  for (int32_t kind = 0; initiative && kind < NB_ATTACK_KINDS; ++kind)
    room[kind] = static_cast<int32_t>(LIST_CAPACITY) - initiative->Lists[kind]->iNb_Slot_Inserted;
  int32_t list = -1;
  s.Scratch(&list, 4);
  for (int32_t count = 0; list != -1 && !stream->Failed(); ++count) {
    if (!Within(list, 0, NB_ATTACK_KINDS - 1) || count >= most) {
      s.Refuse("Probleme: objectifs invalides: la liste " + std::to_string(list) + "\n");
      return 0;
    }
    S_ARMY_OBJECTIVE read;
    ObjectiveImage(s, read);
    if (stream->Failed()) return 0;
    const std::string bad = BadObjective(read, list);
    if (!bad.empty()) {
      s.Refuse("Probleme: objectifs invalides: " + bad + "\n");
      return 0;
    }
    // An objective that would not fit in its list is read and dropped.
    if (initiative && kept[list] < room[list]) {
      ++kept[list];
      objectives.emplace_back(list, read);
    }
    list = -1;
    s.Scratch(&list, 4);
  }
  if (stream->BytesLeftInChunk() > 0) InitiativeClocks(s, stream, initiative);
  if (stream->Failed() || !initiative) return 0;
  // A list is walked newest first and saved in that order: the last saved goes in
  // first, so that the loaded lists are walked, and launched, as the saved ones were.
  for (auto it = objectives.rbegin(); it != objectives.rend(); ++it) {
    const int32_t slot = initiative->NewObjective(it->first);
    if (S_ARMY_OBJECTIVE* objective = slot != -1 ? initiative->GetObjective(it->first, slot) : nullptr) {
      *objective = it->second;
    }
  }
  return 0;
}
