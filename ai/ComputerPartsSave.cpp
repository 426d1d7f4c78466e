// The computer player's anthill planner, work priorities, laying planner and
// defence general in a saved game.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/AnthillIA.h"
#include "ai/EggsManager.h"
#include "ai/GeneraleIA.h"
#include "ai/GeneraleIASave.h"
#include "ai/PreferencesManager.h"
#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "core/Maths.h"
#include "insects/InsecteTypes.h"
#include "save/ContainerSave.h"
#include "save/FileChunked.h"
#include "save/SaveLoad.h"
#include "world/CampCivilized.h"
#include "world/ObjetMonde.h"

namespace {

bool IsPlaceOrNone(int32_t place) { return IsAnthillPlaceOrNone(place); }

// Stores v low byte first, whatever the machine's own byte order: 300 becomes 44, 1, 0, 0 and -1
// becomes four bytes of 255. The shift works on the unsigned value so that negative numbers split
// cleanly. The caller must leave four bytes from at within the image, since no bound is tested
// here.
void PutInt(std::vector<uint8_t>& image, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i)
    image[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
// Reverses PutInt. Each byte is widened to unsigned before its shift, because a top byte of 128 or
// more shifted by 24 would not fit a signed int.
int32_t GetInt(const std::vector<uint8_t>& image, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(image[at + static_cast<size_t>(i)]) << (8 * i);
  return static_cast<int32_t>(v);
}

// The general's record as its two images hold it: bytes 0 to 63, then 84 to 99.
enum {
  GENERAL_HEAD = 64,
  GENERAL_TAIL = 16,
  // Offsets that subtract this count from the start of the tail image: record bytes 88, 92 and 96
  // are found at 4, 8 and 12 there.
  GENERAL_TAIL_AT = 84,
  AT_CAMP = 4,
  AT_ANSWER_IDS = 8,  // three ids, -1 when no attacked place is answered
  AT_QUEEN_GUARDS = 20,
  AT_OTHER_GUARDS = 28,  // two ids, -1
  AT_INTRUDERS_POWER = 36,
  AT_ENGAGE = 40,
  AT_OVERWHELMED = 41,
  AT_UPDATE_COUNTER = 48,  // 1: the update runs
  AT_QUEEN_ROOM = 52,
  AT_KEY_PLACES = 56,  // two place ids, -1
  // The word the constructor leaves unset holds the entrance junction counter that all
  // computer camps share, + 1 (0 in older saves: the counter is left as it is).
  AT_JUNCTION_COUNTER = 84 - GENERAL_TAIL_AT,
  AT_DEFENCE_GROUPS = 88 - GENERAL_TAIL_AT,
  AT_DEFENCE_POWER = 92 - GENERAL_TAIL_AT,
  AT_INTRUDERS = 96 - GENERAL_TAIL_AT,
};

}  // namespace

// The Raw calls run in the same order for saving and loading, so that order is the format of the
// planner's record. Saving returns the byte count; a load that gets through returns 0, as does a
// refused one.
int C_AH_IA::C_AH_IA__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  auto* ia = static_cast<C_AH_IA*>(object);
  C_SAVELOAD& s = *lpSaveLoad;
  int bytes = s.Raw(ia->tbPalierRoomToBuild, static_cast<int>(sizeof ia->tbPalierRoomToBuild));
  for (int32_t* field : {&ia->PalierEnCours, &ia->NbPaliers, &ia->TimeToBuild, &ia->CoefToBuild, &ia->FirstTimeToBuild,
                         &ia->iNbSampleOfMaterialForIA, &ia->ENDIA})
    bytes += s.Raw(field, 4);
  if (!s.IsLoading() || stream->Failed()) return bytes;
  // NbPaliers is tested first, because it is the upper bound for PalierEnCours. The two may be
  // equal: 0 of 0 passes, 1 of 0 is refused.
  if (!Within(ia->NbPaliers, 0, NB_PALIERS) || !Within(ia->PalierEnCours, 0, ia->NbPaliers)) {
    s.Refuse("Probleme: constructeur invalide: le palier " + std::to_string(ia->PalierEnCours) + " sur " +
             std::to_string(ia->NbPaliers) + "\n");
    return 0;
  }
  s.Remember(&ia->lpAnthill, sizeof ia->lpAnthill);
  // The anthill pointer is not part of the record, so a load finds it again by camp number.
  // Remember comes first, while the field still holds its old value.
  ia->lpAnthill = lpTheAnthills ? lpTheAnthills->GetAnthill(ia->iCamp) : nullptr;
  return 0;
}

int C_AH_IA_Preferences_Manager::C_AH_IA_Preferences_Manager__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  auto* m = static_cast<C_AH_IA_Preferences_Manager*>(object);
  C_SAVELOAD& s = *lpSaveLoad;
  const int32_t camp = m->Camp;
  int bytes = s.Raw(m->TabPreference, NB_PREFERENCES * 4);
  // The six flags after the weights, which nothing rebuilds, ride in the camp word's
  // high half (bit 16 + i for flag i): a loaded camp allows the work the saved one
  // did. Old saves hold none there, and the flags start cleared.
  int32_t campWord = m->Camp;
  // Camp 3 with flags 0 and 2 set is written as 3 + 65536 + 262144 = 327683. A non-zero flag
  // counts as set, so it comes back as 1 whatever value it had.
  if (s.IsSaving())
    for (int32_t i = 0; i < NB_PREFERENCES; ++i)
      if (m->TabPreference[NB_PREFERENCES + i]) campWord |= 1 << (16 + i);
  bytes += s.Scratch(&campWord, 4);
  if (!s.IsLoading() || stream->Failed()) return bytes;
  // The low half must be this manager's camp, and no bit above the last flag may be set. A
  // negative word has its top bit set and is refused by the second test.
  if ((campWord & 0xFFFF) != camp || (campWord >> (16 + NB_PREFERENCES)) != 0) {
    s.Refuse("Probleme: priorites invalides: le camp " + std::to_string(campWord) + "\n");
    return bytes;
  }
  for (int32_t i = 0; i < NB_PREFERENCES; ++i) {
    s.Remember(&m->TabPreference[NB_PREFERENCES + i], 4);
    m->TabPreference[NB_PREFERENCES + i] = (campWord >> (16 + i)) & 1;
  }
  return bytes;
}

int C_AH_IA_EggsManager::C_AH_IA_EggsManager__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  auto* m = static_cast<C_AH_IA_EggsManager*>(object);
  C_SAVELOAD& s = *lpSaveLoad;
  // Taken before the reads, since Raw puts the saved number over m->iCamp.
  const int32_t camp = m->iCamp;
  int bytes = s.Raw(&m->iCamp, 4);
  bytes += s.Raw(&m->CurrentRace, 4);
  bytes += s.Raw(m->NbWorkerForOneFighter, NB_PHASES * 4);
  bytes += s.Raw(m->Fighter, MAX_FIGHTER_TYPES * 4);
  bytes += s.Raw(m->TypeOfFighters, MAX_FIGHTER_TYPES * 4);
  // iPhase is left out of the record because ChooseTypeToLay works it out afresh before using it.
  bytes += s.Raw(&m->LastTypeFightersPondus, 4);
  bytes += s.Raw(&m->NbTypeOfFighters, 4);
  bytes += s.Raw(&m->NbWorkerPondus, 4);
  bytes += s.Raw(m->NbFighterPondus, MAX_FIGHTER_TYPES * 4);
  if (!s.IsLoading() || stream->Failed()) return bytes;
  std::string bad;
  if (m->iCamp != camp)
    bad = "le camp " + std::to_string(m->iCamp);
  else if (!Within(m->CurrentRace, -1, NB_RACES - 1))
    bad = "la race " + std::to_string(m->CurrentRace);
  else if (!Within(m->NbTypeOfFighters, 0, MAX_FIGHTER_TYPES))
    bad = std::to_string(m->NbTypeOfFighters) + " types de combattantes";
  else if (!Within(m->LastTypeFightersPondus, -1, MAX_FIGHTER_TYPES - 1))
    bad = "le dernier type " + std::to_string(m->LastTypeFightersPondus);
  // The loop covers unused slots too; they hold 0 from the header's initialisers or the race
  // table, which is within range.
  for (int32_t i = 0; bad.empty() && i < MAX_FIGHTER_TYPES; ++i)
    if (!Within(m->TypeOfFighters[i], 0, NB_INSECT_CLASSES - 1) || !std::isfinite(m->Fighter[i]))
      bad = "le type de combattante " + std::to_string(i);
  // A NaN ratio would make the worker test in ChooseTypeToLay false throughout its phase, and the
  // queen would be given no workers to lay.
  for (float ratio : m->NbWorkerForOneFighter)
    if (bad.empty() && !std::isfinite(ratio)) bad = "un rapport ouvrieres par combattante";
  if (!bad.empty()) s.Refuse("Probleme: ponte invalide: " + bad + "\n");
  return 0;
}

int C_AH_IA_GENERALE::C_AH_IA_GENERALE__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  auto* g = static_cast<C_AH_IA_GENERALE*>(object);
  C_SAVELOAD& s = *lpSaveLoad;
  // Both images start as zeros, so the bytes without a field here, 0 to 3 and 42 to 47, are saved
  // as 0.
  std::vector<uint8_t> head(GENERAL_HEAD, 0), tail(GENERAL_TAIL, 0);
  if (s.IsSaving()) {
    PutInt(head, AT_CAMP, g->iCamp);
    // The answer ids, other guards, key places and update counter are written as constants, and a
    // load does not read them back into the general.
    for (size_t i = 0; i < 3; ++i) PutInt(head, AT_ANSWER_IDS + 4 * i, -1);
    for (size_t i = 0; i < NB_QUEEN_GUARDS; ++i) PutInt(head, AT_QUEEN_GUARDS + 4 * i, g->QueenGuards[i]);
    for (size_t i = 0; i < 2; ++i) PutInt(head, AT_OTHER_GUARDS + 4 * i, -1);
    PutInt(head, AT_INTRUDERS_POWER, g->iIntrudersPower);
    head[AT_ENGAGE] = g->bEngage;
    head[AT_OVERWHELMED] = g->bOverwhelmed;
    PutInt(head, AT_UPDATE_COUNTER, 1);
    PutInt(head, AT_QUEEN_ROOM, g->iQueenRoom);
    for (size_t i = 0; i < 2; ++i) PutInt(head, AT_KEY_PLACES + 4 * i, -1);
    PutInt(tail, AT_JUNCTION_COUNTER, iEntranceJunctionCounter + 1);
    PutInt(tail, AT_DEFENCE_GROUPS, g->iNbDefenceGroups);
    PutInt(tail, AT_DEFENCE_POWER, g->iDefencePower);
    PutInt(tail, AT_INTRUDERS, g->iNbIntruders);
    int bytes = s.Scratch(head.data(), GENERAL_HEAD);
    bytes += s.Scratch(tail.data(), GENERAL_TAIL);
    bytes += C_SLOTLIST__SaveLoad(stream, g->lp_slotlist_of_places_and_their_level);
    bytes += C_SLOTLIST__SaveLoad(stream, g->lp_slotlist_of_id_of_opponant_group);
    return bytes;
  }
  // Loading reads into the two local images, and the general is not touched until the values have
  // passed the checks below.
  s.Scratch(head.data(), GENERAL_HEAD);
  s.Scratch(tail.data(), GENERAL_TAIL);
  if (stream->Failed()) return 0;
  const int32_t guards[NB_QUEEN_GUARDS] = {GetInt(head, AT_QUEEN_GUARDS), GetInt(head, AT_QUEEN_GUARDS + 4)};
  const int32_t queenRoom = GetInt(head, AT_QUEEN_ROOM), groups = GetInt(tail, AT_DEFENCE_GROUPS),
                intruders = GetInt(tail, AT_INTRUDERS), junction = GetInt(tail, AT_JUNCTION_COUNTER);
  // The first failed check gives the message and ends the chain. The junction word may reach
  // NB_JUNCTIONS itself because it is one higher than the counter.
  std::string bad;
  if (GetInt(head, AT_CAMP) != g->iCamp)
    bad = "le camp " + std::to_string(GetInt(head, AT_CAMP));
  else if (!Within(guards[0], -1, NB_CAMP_LIST_SLOTS - 1) || !Within(guards[1], -1, NB_CAMP_LIST_SLOTS - 1))
    bad = "les gardes " + std::to_string(guards[0]) + ", " + std::to_string(guards[1]);
  else if (!IsPlaceOrNone(queenRoom))
    bad = "la salle de la reine " + std::to_string(queenRoom);
  else if (!Within(groups, 0, NB_CAMP_LIST_SLOTS))
    bad = std::to_string(groups) + " groupes de reserve";
  else if (!Within(intruders, 0, NB_INTRUDER_RECORDS))
    bad = std::to_string(intruders) + " intrus";
  else if (!Within(junction, 0, NB_JUNCTIONS))
    bad = "le compteur des jonctions " + std::to_string(junction);
  if (!bad.empty()) {
    s.Refuse("Probleme: general invalide: " + bad + "\n");
    return 0;
  }
  // The lists are read straight into the general, in the order they were saved, and only after the
  // checks: a refused record leaves them and the other fields as they were.
  C_SLOTLIST__SaveLoad(stream, g->lp_slotlist_of_places_and_their_level);
  C_SLOTLIST__SaveLoad(stream, g->lp_slotlist_of_id_of_opponant_group);
  if (stream->Failed()) return 0;
  for (int32_t* field : {&g->QueenGuards[0], &g->QueenGuards[1], &g->iIntrudersPower, &g->iQueenRoom,
                         &g->iNbDefenceGroups, &g->iDefencePower, &g->iNbIntruders})
    s.Remember(field, 4);
  s.Remember(&g->bEngage, 1);
  s.Remember(&g->bOverwhelmed, 1);
  g->QueenGuards[0] = guards[0];
  g->QueenGuards[1] = guards[1];
  g->iIntrudersPower = GetInt(head, AT_INTRUDERS_POWER);
  g->bEngage = head[AT_ENGAGE];
  g->bOverwhelmed = head[AT_OVERWHELMED];
  g->iQueenRoom = queenRoom;
  g->iNbDefenceGroups = groups;
  g->iDefencePower = GetInt(tail, AT_DEFENCE_POWER);
  g->iNbIntruders = intruders;
  // The counter is shared, so each general loaded with a non-zero word sets it again and the last
  // one loaded decides.
  if (junction != 0) {
    s.Remember(&iEntranceJunctionCounter, 4);
    iEntranceJunctionCounter = junction - 1;
  }
  return 0;
}
