/*
 * Saves and loads the state of the mission script through one C_SAVELOAD, where the same calls
 * write when saving and read back when loading. The list's function carries the success counter,
 * the number of elements, each element in slot order, and then the messages on screen. Elements
 * are matched by slot and never created here, so the level's script must be in place before a
 * load. A save returns the bytes written; a load returns 0 whether it succeeds or not, and reports
 * bad data through Refuse or the stream's failed state.
 */
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mission/ScenarioMessages.h"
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
  // Counts the filled slots from slot 0 up to the first empty one, so an element after a gap would
  // be neither saved nor loaded.
  uint32_t leading = 0;
  while (leading < SCENARIO_MAX_ELEMENTS && list->lpScenariolist[leading]) ++leading;

  int bytes = s.Raw(&list->iMissionPercentSuccessCounter, 4);
  uint32_t dwNumberOfScenarii = leading;
  // On a load this replaces the level's own count with the saved one. A smaller saved count
  // passes: with 5 elements in the level and 3 saved, only the first 3 are read.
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
  // Goes before the messages, whose IsShowing test on a load must see the elements as they were
  // saved.
  for (uint32_t i = 0; i < dwNumberOfScenarii && !stream->Failed(); ++i)
    bytes += cVodizoZcenario::cVodizoZcenario__SaveLoad(stream, list->lpScenariolist[i]);
  // Then the messages on screen: their number, and for each its element's slot and
  // what it shows. Older saves end before them and their messages end at once.
  if (s.IsSaving()) {
    std::vector<std::pair<int32_t, cVodizoZcenarioMessage*>> shown;
    for (uint32_t i = 0; i < dwNumberOfScenarii; ++i)
      if (auto* message = dynamic_cast<cVodizoZcenarioMessage*>(list->lpScenariolist[i]);
          message && message->IsShowing())
        shown.emplace_back(static_cast<int32_t>(i), message);
    int32_t count = static_cast<int32_t>(shown.size());
    bytes += s.Scratch(&count, 4);
    for (auto& [index, message] : shown) bytes += s.Scratch(&index, 4) + message->SaveLoadShown(s, stream);
    return bytes;
  }
  if (stream->Failed() || stream->BytesLeftInChunk() == 0) return 0;
  int32_t count = 0;
  s.Scratch(&count, 4);
  if (stream->Failed()) return 0;
  // Each shown message is an element of its own, so their number cannot pass that of the elements.
  if (count < 0 || static_cast<uint32_t>(count) > dwNumberOfScenarii) {
    s.Refuse("Probleme: " + std::to_string(count) + " messages du script sauves\n");
    return 0;
  }
  for (int32_t k = 0; k < count && !stream->Failed(); ++k) {
    int32_t index = -1;
    s.Scratch(&index, 4);
    if (stream->Failed()) return 0;
    // The range is tested before the slot is read; an element of another kind comes out null and
    // is refused below.
    auto* message = index >= 0 && static_cast<uint32_t>(index) < dwNumberOfScenarii
                        ? dynamic_cast<cVodizoZcenarioMessage*>(list->lpScenariolist[index])
                        : nullptr;
    if (!message || !message->IsShowing()) {
      s.Refuse("Probleme: l'element " + std::to_string(index) + " du script n'est pas un message affiche\n");
      return 0;
    }
    message->SaveLoadShown(s, stream);
  }
  return 0;
}
