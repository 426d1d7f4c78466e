// The element kinds of the scenario script and the factory that makes them from a
// record's type. Each kind keeps its payload, acts on the game when it fires and
// tests its own end in the updates after.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mission/VodizoZcenario.h"
#include "surface/Meteo.h"
#include "surface/ZRList.h"

class GroupeDravonel;

// A new element of the kind, with its defaults; null for a type outside 0..119.
std::unique_ptr<cVodizoZcenario> CreateVodizoZcenario(int32_t type);
// The class name of a kind 0..119.
const char* ScenarioKindName(int32_t type);

// The group at a world id: an id 0..8192 whose entry holds an object with a group.
GroupeDravonel* GetScenarioGroup(int32_t id);

// A script's point is a place of the map: not a NaN, nor beyond a hundred times the
// largest map.
bool IsScriptCoordinate(float v);

// Creates the groups that a section of the level's units files describes (through a
// temporary mission loader).
void CreateScriptGroups(const char* section);

// --- Kinds whose fields the tests and the save read. ---

// Words (and a text) of a payload, kept as read.
class cVodizoZcenarioWords : public cVodizoZcenario {
 public:
  void ReadPayload(ByteReader& in) override;
  int32_t Word(int i) const { return m_iWords[i]; }
  float Float(int i) const;
  int32_t m_iWords[32] = {};
  std::string m_szText;
};

class cVodizoZcenarioGroupOrder : public cVodizoZcenario {
 public:
  void ReadPayload(ByteReader& in) override;
  int32_t m_iID = 0;
  int32_t m_iTargetID = 0;
  float m_fX = 0.0f, m_fY = 0.0f;

 protected:
  int Fire() override;
  bool IsFinished() override;
};

class cVodizoZcenarioCreateGroup : public cVodizoZcenario {
 public:
  void ReadPayload(ByteReader& in) override;
  std::string m_szSection;

 protected:
  int Fire() override;
};
