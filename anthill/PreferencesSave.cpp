// The laying list and the work preferences of an anthill in a saved game. Both are
// made by the anthill's set-up for its camp and race; a load reads the saved state
// into them.
#include <cstdint>
#include <string>
#include <vector>

#include "anthill/PreferencesOfLaying.h"
#include "anthill/SaveInternal.h"
#include "anthill/WorkPreferences.h"
#include "save/SaveLoadGame.h"
#include "world/PlayerPanels.h"
#include "world/TheCamps.h"

namespace {
using anthill_save::Move;
using anthill_save::Refuse;

enum { FIRST_SAVED = 1, LAST_SAVED = 8 };
}  // namespace

int C_AH_THE_PREFERENCES_OF_LAYING::C_AH_THE_PREFERENCES_OF_LAYING__SaveLoad(C_FILE_CHUNKED* stream,
                                                                             C_AH_THE_PREFERENCES_OF_LAYING* list) {
  if (!stream || !list || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  int bytes = 0;
  // The player may have moved the entries on the laying panel: the saved list holds
  // the race's types in the order it had, which a load gives back to the list made
  // for the race. Each saved type must be one of that list's, once.
  const std::vector<C_AH_PREFERENCE_OF_LAYING> made = list->Types;
  std::vector<bool> taken(made.size(), false);
  for (size_t at = 0; at < list->Types.size(); ++at) {
    C_AH_PREFERENCE_OF_LAYING& entry = list->Types[at];
    if (entry.type == -1) continue;
    C_AH_PREFERENCE_OF_LAYING read = entry;
    bytes += Move(s, read.iFirstWord) + Move(s, read.type) + Move(s, read.iLaidCount) + Move(s, read.iAskedCount) +
             Move(s, read.population);
    if (s.IsSaving()) continue;
    if (stream->Failed()) return 0;
    size_t match = 0;
    while (match < made.size() && (taken[match] || made[match].type != read.type)) ++match;
    // The format has no count: a list of another race or another length shows here.
    if (read.type == -1 || match == made.size())
      return Refuse(s, "la liste de ponte: le type " + std::to_string(read.type) + " au lieu de " +
                           std::to_string(made[at].type));
    if (read.iLaidCount < 0 || read.population < 0) return Refuse(s, "la liste de ponte: un compte negatif");
    // The request of the type's row: older saves hold 0 there.
    if (!Within(read.iAskedCount, 0, MostAskedOfType(read.type)))
      return Refuse(s, "la liste de ponte: le type " + std::to_string(read.type) + " demande " +
                           std::to_string(read.iAskedCount));
    taken[match] = true;
    entry = read;
  }
  int32_t position = list->CurrentLayingPosition;
  bytes += Move(s, position);
  if (s.IsSaving() || stream->Failed()) return bytes;
  if (!Within(position, -1, list->GetNbTypes() - 1))
    return Refuse(s, "la position de ponte " + std::to_string(position));
  list->CurrentLayingPosition = position;
  return 0;
}

int C_AH_WORK_PREFERENCE::C_AH_WORK_PREFERENCE__SaveLoad(C_FILE_CHUNKED* stream, C_AH_WORK_PREFERENCE* preference) {
  if (!stream || !preference || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  C_AH_WORK_PREFERENCE& p = *preference;
  int32_t emplacement = p.Emplacement;
  const int bytes = Move(s, p.bAllowThisPreference) + Move(s, p.dwTimeSinceLastPref) + Move(s, emplacement) +
                    Move(s, p.RoomWhereTheWorkIs) + Move(s, p.RoomWhereStockIs) + Move(s, p.TypeOfRWTWI) +
                    Move(s, p.RoomOfQueen) + Move(s, p.RoomOfEggsOrSolariumToMatureEggs) +
                    Move(s, p.RoomOfHatchingToMatureEggs) + Move(s, p.NextActionToBeDone) + Move(s, p.RoomOfGourds) +
                    Move(s, p.RoomOfGreenflies);
  if (s.IsSaving() || stream->Failed()) return bytes;
  // Saves without the layout marker hold the emplacement one lower.
  if (!Save105) ++emplacement;
  // A kind may stand at any of the ten emplacements (the top one included).
  if (!Within(emplacement, 0, NB_WORK_PREFERENCES - 1) || !Within(p.bAllowThisPreference, 0, 1))
    return Refuse(s,
                  "la preference de travail " + std::to_string(p.iKind) + " en place " + std::to_string(emplacement));
  if (p.lpOwner)
    p.lpOwner->SetPreferenceAtEmplacement(emplacement, p.iKind);
  else
    p.Emplacement = emplacement;
  return 0;
}

int C_AH_THE_WORK_PREFERENCES::C_AH_THE_WORK_PREFERENCES__SaveLoad(C_FILE_CHUNKED* stream,
                                                                   C_AH_THE_WORK_PREFERENCES* preferences) {
  if (!stream || !preferences || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  C_AH_THE_WORK_PREFERENCES& w = *preferences;
  int bytes = Move(s, w.fPtPref);
  // The kinds at emplacements 1 to 8, read aside: the order is rebuilt below from the
  // preferences' own emplacements, this table only placing the two kinds not saved.
  int32_t atEmplacement[NB_WORK_PREFERENCES];
  for (int32_t e = FIRST_SAVED; e <= LAST_SAVED; ++e) {
    atEmplacement[e] = w.lpiPreferencesAtEmplacements[e];
    bytes += Move(s, atEmplacement[e]);
  }
  bytes += Move(s, w.Lastdt);
  for (int32_t k = FIRST_SAVED; k <= LAST_SAVED; ++k) bytes += Move(s, w.NbOfAppropriateWorkersAffectedToPreference[k]);
  for (int32_t k = FIRST_SAVED; k <= LAST_SAVED; ++k) bytes += Move(s, w.NbOfOtherWorkersAffectedToPreference[k]);
  for (int32_t k = FIRST_SAVED; k <= LAST_SAVED && !stream->Failed(); ++k)
    bytes += C_AH_WORK_PREFERENCE::C_AH_WORK_PREFERENCE__SaveLoad(stream, &w.Tab_Pref[k]);
  if (s.IsSaving() || stream->Failed()) return bytes;
  for (int32_t k = FIRST_SAVED; k <= LAST_SAVED; ++k)
    if (w.NbOfAppropriateWorkersAffectedToPreference[k] < 0 || w.NbOfOtherWorkersAffectedToPreference[k] < 0)
      return Refuse(s, "les preferences de travail: un compte negatif");
  // One kind at each emplacement: the saved kinds where they say, each alone; the two
  // kinds not saved (0 and 9) where the saved table names them, else on the
  // emplacements left, in order.
  int32_t order[NB_WORK_PREFERENCES];
  for (int32_t& kind : order) kind = -1;
  for (int32_t k = FIRST_SAVED; k <= LAST_SAVED; ++k) {
    int32_t& held = order[w.Tab_Pref[k].Emplacement];
    if (held != -1)
      return Refuse(s, "les preferences de travail: deux a la place " + std::to_string(w.Tab_Pref[k].Emplacement));
    held = k;
  }
  const int32_t unsaved[2] = {WORK_NONE, WORK_NONE_9};
  bool placed[2] = {false, false};
  for (int32_t e = FIRST_SAVED; e <= LAST_SAVED && Save105; ++e) {
    if (order[e] != -1) {
      if (atEmplacement[e] != order[e]) return Refuse(s, "les preferences de travail: la place " + std::to_string(e));
      continue;
    }
    const int32_t which = atEmplacement[e] == unsaved[0] ? 0 : atEmplacement[e] == unsaved[1] ? 1 : -1;
    if (which == -1 || placed[which]) return Refuse(s, "les preferences de travail: la place " + std::to_string(e));
    order[e] = unsaved[which];
    placed[which] = true;
  }
  for (int32_t which = 0; which < 2; ++which)
    for (int32_t e = 0; e < NB_WORK_PREFERENCES && !placed[which]; ++e)
      if (order[e] == -1) {
        order[e] = unsaved[which];
        placed[which] = true;
      }
  for (int32_t e = 0; e < NB_WORK_PREFERENCES; ++e) w.SetPreferenceAtEmplacement(e, order[e]);
  // The player's panel shows the loaded order: each kind's cartridge at the next row.
  if (w.iCamp == CampJoueur) {
    int32_t row = 1;
    for (int32_t e = FIRST_SAVED; e <= LAST_SAVED; ++e) {
      const int32_t kind = order[e];
      if (PlayerPanels->PlaceWorkPreferenceCartridge(row, kind, w.Tab_Pref[kind].bAllowThisPreference)) ++row;
    }
  }
  return 0;
}
