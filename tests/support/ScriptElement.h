// A script of one element, written as the script tool's text (an "A" in the line
// stands for a group's world id), loaded and run to its first update.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "mission/VodizoZcenario.h"
#include "tools/lib/SceText.h"

inline void FireScriptElement(cVodizoZcenarioList& list, std::string line, int32_t groupId) {
  for (size_t at; (at = line.find('A')) != std::string::npos;) line.replace(at, 1, std::to_string(groupId));
  list.Clear();
  ASSERT_EQ(list.LoadBytes(SceFromText(line + "\n"), "SHOW.SCE"), 0);
  list.Update(50);
  ASSERT_EQ(list.lpScenariolist[0]->m_dwEventState, static_cast<uint32_t>(SCENARIO_ACTIVATED));
}
