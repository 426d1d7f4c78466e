// The script's kinds that act on groups and camps or test how the mission stands:
// scenario orders (go to a room point, keep to a patrol, move and react, follow for a
// time, become a queen), killing and hiding a group, setting its members' life,
// making and breaking alliances, waves of groups over time, and the tests of defeat,
// of the player's queen and of a won skirmish.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mission/VodizoZcenario.h"

// A new element of one of these kinds, with its defaults; null for any other type.
std::unique_ptr<cVodizoZcenario> CreateGroupScenarioKind(int32_t type);

// Type 115: waves of groups. Every period while the duration lasts, each section of
// the level's UNITS_ADD.ini comes at one of the offsets (drawn from the random table)
// and at each anchor group; the new groups may be sent to patrol around a point.
class cVodizoZcenarioBigCreateGroup : public cVodizoZcenario {
 public:
  // What the reader takes of a record: more sections, offsets or anchors, or a
  // longer section name, refuses the element.
  enum { MAX_SECTIONS = 64, MAX_OFFSETS = 256, MAX_ANCHORS = 256, MAX_SECTION_NAME = 255 };

  void ReadPayload(ByteReader& in) override;

  struct Offset {
    float dx, dy;
  };
  std::vector<std::string> m_Sections;
  std::vector<Offset> m_Offsets;
  std::vector<int32_t> m_Anchors;
  int32_t m_iPeriod = 0;
  int32_t m_iDuration = 0;
  int32_t m_bPatrol = 0;
  float m_fPatrolX = 0.0f;
  float m_fPatrolY = 0.0f;
  float m_fPatrolRadius = 0.0f;
  int32_t m_iTimeOfTheStart = 0;
  int32_t m_iTimeOfTheLastCreation = 0;

 protected:
  int Fire() override;
  bool IsFinished() override;
  int SaveLoadOwn(C_SAVELOAD& s) override;

 private:
  void CreateWave();
};
