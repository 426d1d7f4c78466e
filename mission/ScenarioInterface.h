// The script's kinds that drive the interface during tutorials (wait for a click or
// an icon's selection, arrows, panels, controls, icons, minimap and mouse locks, the
// context) and those that act on the world for them (camera fence, game and anthill
// camera freeze, take-off and landing, forced jobs, waits on laying and building,
// river lock). What they ask of the screen goes through the player's interface.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "mission/ScenarioKinds.h"

class Controle;

// A new element of an interface or tutorial-world kind (54 to 87 but 60's text kinds
// included, 94, 95, 97, 98, 100, 101, 104, 105, 107 to 110, 117, 118); null for
// another type.
std::unique_ptr<cVodizoZcenario> CreateScenarioInterfaceKind(int32_t type);

// Type 60: waits until the control of that name is clicked (its state bit 1).
class cVodizoZcenarioWaitForClickOnButton : public cVodizoZcenarioWords {
 public:
  void ReadPayload(ByteReader& in) override;
  const std::string& szControlName() const { return m_szText; }
  // The control found at firing; null when none has that name.
  Controle* m_lpControl = nullptr;

 protected:
  int Fire() override;
  bool IsFinished() override;
  int SaveLoadOwn(C_SAVELOAD& s) override;

 private:
  // A loaded game looks the control up again at its first test.
  bool m_bFindAgain = false;
};

// Type 101: waits until every listed group's icon is selected with the left button.
class cVodizoZcenarioWaitForSelectGroupsWithBox : public cVodizoZcenarioWords {
 public:
  // The world ids of the groups (-1 unused).
  const int32_t* m_iIDs() const { return m_iWords; }

 protected:
  int Fire() override;
  bool IsFinished() override;
};
