#include <cstdint>
#include <string>

#include "mission/VodizoZcenario.h"
#include "save/FileChunked.h"
#include "save/SaveLoad.h"

int cVodizoZcenario::cVodizoZcenario__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  auto* element = static_cast<cVodizoZcenario*>(object);
  C_SAVELOAD& s = *lpSaveLoad;
  int bytes = s.Raw(&element->m_lWaitForEvent, 4);
  bytes += s.Raw(&element->m_lTimeBeforeActivate, 4);
  bytes += s.Raw(&element->m_dwEventState, 4);
  return bytes + element->SaveLoadOwn(s);
}

int cVodizoZcenarioList::cVodizoZcenarioList__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !lpSaveLoad) return 0;
  // Without a script the save holds an empty one.
  cVodizoZcenarioList none;
  cVodizoZcenarioList* list = object ? static_cast<cVodizoZcenarioList*>(object) : &none;
  C_SAVELOAD& s = *lpSaveLoad;
  uint32_t leading = 0;
  while (leading < SCENARIO_MAX_ELEMENTS && list->lpScenariolist[leading]) ++leading;

  int bytes = s.Raw(&list->iMissionPercentSuccessCounter, 4);
  uint32_t dwNumberOfScenarii = leading;
  bytes += s.Scratch(&dwNumberOfScenarii, 4);
  if (s.IsLoading()) {
    if (stream->Failed()) return 0;
    // The script raises the counter to 100 at most and may lower it below 0, without a
    // floor: a saved game takes back whatever it held.
    if (list->iMissionPercentSuccessCounter > 100) {
      s.Refuse("Probleme: compteur de reussite du script invalide: " +
               std::to_string(list->iMissionPercentSuccessCounter) + "\n");
      return 0;
    }
    if (dwNumberOfScenarii > leading) {
      s.Refuse("Probleme: le script sauve a " + std::to_string(dwNumberOfScenarii) + " elements, celui du niveau " +
               std::to_string(leading) + "\n");
      return 0;
    }
  }
  for (uint32_t i = 0; i < dwNumberOfScenarii && !stream->Failed(); ++i)
    bytes += cVodizoZcenario::cVodizoZcenario__SaveLoad(stream, list->lpScenariolist[i]);
  return bytes;
}
