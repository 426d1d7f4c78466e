// The element kinds that talk to the player and the kinds that watch the game and end
// the mission, each family in its own file; the factory asks them for their kinds.
#pragma once
#include <cstdint>
#include <memory>

class cVodizoZcenario;
class cVodizoZcenarioList;

// A new element of a message, sound, key or sign kind (0, 3, 4, 34, 53); null for
// another type.
std::unique_ptr<cVodizoZcenario> CreateScenarioMessageKind(int32_t type);
// A new element of a condition or outcome kind (17, 24 to 29, 37 to 52, 99); null for
// another type.
std::unique_ptr<cVodizoZcenario> CreateScenarioConditionKind(int32_t type);

// Writes a log line for each element id that a loaded script's conditions or re-arming
// elements name and that no element has: such an entry counts as neither activated nor
// done.
void WarnUnknownScriptIds(const cVodizoZcenarioList& list, const char* name);
