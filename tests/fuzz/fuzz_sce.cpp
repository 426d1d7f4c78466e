// Any bytes as a scenario script: the reader keeps it or refuses it whole, a kept
// script holds at most 512 elements of known kinds in its first slots, and its
// elements step without touching a world that is not there.
#include <cstdint>
#include <cstdlib>

#include "mission/VodizoZcenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cVodizoZcenarioList list;
  lpVodizoZcenarioList = &list;
  const int result = list.LoadBytes({data, size}, "FUZZ.SCE");
  if (result != 0 && result != -1) std::abort();
  if (list.iNbScenarii < 0 || list.iNbScenarii > SCENARIO_MAX_ELEMENTS) std::abort();
  if (result == -1 && list.iNbScenarii != 0) std::abort();
  for (int32_t i = 0; i < SCENARIO_MAX_ELEMENTS; ++i) {
    const cVodizoZcenario* e = list.lpScenariolist[i];
    if ((i < list.iNbScenarii) != (e != nullptr)) std::abort();
    if (e && (e->m_iEventType < 0 || e->m_iEventType >= SCENARIO_NB_KINDS)) std::abort();
  }
  for (int pass = 0; pass < 4; ++pass) list.Update(50);
  lpVodizoZcenarioList = nullptr;
  return 0;
}
