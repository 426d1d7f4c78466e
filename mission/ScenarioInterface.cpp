#include "mission/ScenarioInterface.h"

#include <algorithm>
#include <cstring>

#include "anthill/Anthill.h"
#include "anthill/PatternOfPlace.h"
#include "anthill/Place.h"
#include "anthill/PreferencesOfLaying.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/Globals.h"
#include "platform/ByteStream.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "save/SaveLoad.h"
#include "surface/Riviere.h"
#include "surface/ZRBlinkingMode.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "world/GroupOfFlying.h"
#include "world/GroupOfWorkers.h"
#include "world/GroupeDravonel.h"
#include "world/PlayerInterface.h"
#include "world/TheCamps.h"

namespace {

enum {
  CONTROL_NAME_BYTES = 2048,
  CARTRIDGE_NAME_BYTES = 128,
  STATE_BIT_CLICKED = 1,
  STATE_BIT_BOX_SELECTED = 10,
  FIRST_WORKER_JOB = 13,
  LAST_WORKER_JOB = 28,
  SELECT_GROUPS_IDS = 5,
};

// A name keeps within its field, terminator included.
void CutToField(std::string& name, size_t field) {
  if (name.size() > field - 1) name.resize(field - 1);
}

IconeVolante* GroupIcon(int32_t id) {
  const GroupeDravonel* group = GetScenarioGroup(id);
  return group ? group->lpIcon : nullptr;
}

C_AH_ANTHILL* PlayerAnthill() { return lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr; }

IconeVolante* ZoneIcon(int32_t zoneId) {
  if (!lpZRList) return nullptr;
  const cZoneRessource* zone = lpZRList->GetZone(lpZRList->GetIndexFromId(zoneId));
  return zone ? zone->lpIcon : nullptr;
}

// The eggs the units panel's row of a laying position asks for; a type the laying
// list does not hold asks for none.
int32_t AskedEggs(const C_AH_THE_PREFERENCES_OF_LAYING& laying, int32_t type) {
  const int32_t index = laying.GetIndexOfType(type);
  return index < 0 ? 0 : lpGetCartridgeLayCount(index);
}

// The kinds whose step is one call to the interface or the world when they fire.
class cVodizoZcenarioInterfaceStep : public cVodizoZcenarioWords {
 public:
  void ReadPayload(ByteReader& in) override {
    cVodizoZcenarioWords::ReadPayload(in);
    CutToField(m_szText, CONTROL_NAME_BYTES);
  }

 protected:
  int Fire() override {
    IPlayerInterface& screen = *PlayerInterface;
    const char* name = m_szText.c_str();
    switch (m_iEventType) {
      case 64: screen.ChangeContext(m_iWords[0]); break;
      case 65:
      case 66: screen.SetAllPanelsActive(m_iEventType == 65); break;
      case 67: screen.ActivateControl(name); break;
      case 68: screen.DeactivateControl(name); break;
      case 69: screen.AddControlArrow(name, static_cast<uint32_t>(m_iWords[0])); break;
      case 70: {
        const float point[4] = {Float(0), Float(1), Float(2), 1.0f};
        screen.AddWorldArrow(point, static_cast<uint32_t>(m_iWords[3]));
        break;
      }
      case 71:
      case 72:
        if (IconeVolante* icon = ZoneIcon(m_iWords[0])) screen.MaskIcon(icon, m_iEventType == 71);
        break;
      case 73:
      case 74: screen.ShowObjects3DInfo(m_iEventType == 74); break;
      case 75: screen.ResetMinimapVisibility(); break;
      case 76: screen.FreezeMinimapClick(m_iWords[0]); break;
      case 77: screen.UnFreezeMinimapClick(m_iWords[0]); break;
      case 78: screen.SwitchAndLockPanel(m_iWords[0]); break;
      case 79: screen.UnlockPanels(); break;
      case 97: screen.ShowInfoControl(name); break;
      case 98: screen.HideInfoControl(); break;
      case 100: C_ZR_BLINKING_MODE_AddZone(m_iWords[0], m_iWords[1]); break;
      case 104:
      case 105:
        if (IconeVolante* icon = GroupIcon(m_iWords[0])) screen.SetIconSelectable(icon, m_iEventType == 104);
        break;
      case 107: screen.EnableMouseButtons(); break;
      case 108: screen.DisableMouseButtons(); break;
      case 117:
      case 118: screen.SetLayingCartridgeEnabled(CartridgeName().c_str(), m_iEventType == 117); break;
      default: break;
    }
    return SCENARIO_FIRED;
  }

 private:
  // Types 117 and 118 hold the cartridge's name in their 32 words.
  std::string CartridgeName() const {
    char name[CARTRIDGE_NAME_BYTES];
    std::memcpy(name, m_iWords, sizeof name);
    return std::string(name, strnlen(name, sizeof name - 1));
  }
};

// Types 61 and 62: wait for a group's icon to be selected (62: with the left button).
class cVodizoZcenarioWaitForIcon : public cVodizoZcenarioWords {
 protected:
  int Fire() override {
    if (m_iEventType == 62)
      if (IconeVolante* icon = GroupIcon(m_iWords[0])) PlayerInterface->ClearIconStateBits(icon);
    return SCENARIO_FIRED;
  }
  bool IsFinished() override {
    const IconeVolante* icon = GroupIcon(m_iWords[0]);
    if (!icon) return true;
    return m_iEventType == 61 ? PlayerInterface->IsIconSelected(icon)
                              : PlayerInterface->TestIconStateBit(icon, STATE_BIT_BOX_SELECTED);
  }
};

// The kinds that act on the world and its cameras for a tutorial.
class cVodizoZcenarioWorldStep : public cVodizoZcenarioWords {
 protected:
  int Fire() override {
    switch (m_iEventType) {
      case 54:
        if (CameraSarvek* camera = lpCameraSarvek) {
          camera->fBoundXMin = Float(0);
          camera->fBoundYMax = Float(1);
          camera->fBoundXMax = Float(2);
          camera->fBoundYMin = Float(3);
          camera->bBounds = 1;
        }
        break;
      case 55:
        if (lpCameraSarvek) lpCameraSarvek->bBounds = 0;
        break;
      case 56:
      case 57:
        if (auto* flying = dynamic_cast<GroupeInsectesVolants*>(GetScenarioGroup(m_iWords[0])))
          flying->SetFlying(m_iEventType == 56 ? 1 : 0);
        break;
      case 58:
      case 59: PlayerInterface->SetGameFrozen(m_iEventType == 58); break;
      case 80:
        if (lpCameraSarvekliere) lpCameraSarvekliere->Freeze();
        break;
      case 81:
        if (lpCameraSarvekliere) lpCameraSarvekliere->UnFreeze();
        break;
      case 82: LookAtPlace(m_iWords[0]); break;
      case 86: return ForceWork();
      case 109:
      case 110:
        if (lpRiviere) lpRiviere->SetCanChangeRiverLevel(m_iEventType == 110 ? 1 : 0);
        break;
      default: break;
    }
    return SCENARIO_FIRED;
  }

  bool IsFinished() override {
    switch (m_iEventType) {
      case 83: {
        const C_AH_ANTHILL* anthill = PlayerAnthill();
        const int32_t asked =
            anthill && anthill->lpPreferencesOfLaying ? AskedEggs(*anthill->lpPreferencesOfLaying, m_iWords[1]) : 0;
        return asked >= m_iWords[0];
      }
      case 84: {
        const C_AH_ANTHILL* anthill = PlayerAnthill();
        const C_AH_THE_PREFERENCES_OF_LAYING* laying = anthill ? anthill->lpPreferencesOfLaying : nullptr;
        if (!laying) return true;
        for (int32_t i = 0; i < laying->GetNbTypes(); ++i)
          if (lpGetCartridgeLayCount(i) > 0) return false;
        return true;
      }
      case 87: return IsBuilding(m_iWords[0]);
      default: return true;
    }
  }

 private:
  static void LookAtPlace(int32_t place) {
    if (place < 0 || place >= NB_AH_PLACES || !lpTheAnthills || !lpCameraSarvekliere) return;
    const C_AH_PATTERN_OF_PLACE* pattern = lpTheAnthills->GetLatticePlace(place);
    if (!pattern) return;
    const float point[4] = {pattern->x, pattern->y, pattern->z, 1.0f};
    lpCameraSarvekliere->LookAtPosition(point);
  }

  // The group leaves its job for the script's, and the preferences count it.
  int ForceWork() {
    GroupeDravonel* group = GetScenarioGroup(m_iWords[0]);
    auto* workers = dynamic_cast<GroupOfWorkers*>(group);
    const int32_t job = m_iWords[1];
    if (!workers || job < FIRST_WORKER_JOB || job > LAST_WORKER_JOB) return GiveUp();
    workers->AbandonJob();
    workers->GiveOrder(job, LEVEL_COLONY, static_cast<float>(m_iWords[2]), static_cast<float>(m_iWords[3]), 0);
    workers->UnregisterFree();
    C_AH_ANTHILL* anthill = PlayerAnthill();
    C_AH_THE_WORK_PREFERENCES* preferences = anthill ? anthill->lpWorkPreferences : nullptr;
    // The order becomes the group's job at its next step: the kind counted is the one
    // that job will have.
    const int32_t held = workers->Job.iJobCode;
    workers->Job.iJobCode = job;
    const int32_t kind = workers->GetJobRoomKind();
    workers->Job.iJobCode = held;
    if (preferences && kind >= 0 && kind < NB_WORK_PREFERENCES)
      preferences->Tab_Pref[kind].RegisterWorkerAttribution(job, workers);
    return SCENARIO_FIRED;
  }

  static bool IsBuilding(int32_t code) {
    const C_AH_ANTHILL* anthill = PlayerAnthill();
    if (!anthill) return false;
    const C_MULTICLASSLIST& building = anthill->m_lpmclPlacesBuilding;
    if (code == -1) return building.m_iNbSlotInserted > 0;
    for (int32_t slot = 0; slot < building.iCapacity; ++slot)
      if (const C_AH_PLACE* place = building.GetObjectAsPlace(slot); place && place->PlaceType == code) return true;
    return false;
  }
};

}  // namespace

void cVodizoZcenarioWaitForClickOnButton::ReadPayload(ByteReader& in) {
  cVodizoZcenarioWords::ReadPayload(in);
  CutToField(m_szText, CONTROL_NAME_BYTES);
}

int cVodizoZcenarioWaitForClickOnButton::Fire() {
  m_lpControl = PlayerInterface->FindControl(m_szText.c_str());
  m_bFindAgain = false;
  if (m_lpControl) PlayerInterface->ClearControlStateBits(m_lpControl);
  return SCENARIO_FIRED;
}

bool cVodizoZcenarioWaitForClickOnButton::IsFinished() {
  if (m_bFindAgain) {
    m_lpControl = PlayerInterface->FindControl(m_szText.c_str());
    m_bFindAgain = false;
  }
  return !m_lpControl || PlayerInterface->TestControlStateBit(m_lpControl, STATE_BIT_CLICKED);
}

int cVodizoZcenarioWaitForClickOnButton::SaveLoadOwn(C_SAVELOAD& s) {
  char name[CONTROL_NAME_BYTES] = {};
  m_szText.copy(name, sizeof name - 1);
  const int bytes = s.Raw(name, sizeof name);
  if (s.IsLoading()) {
    m_szText.assign(name, strnlen(name, sizeof name - 1));
    // A click on the control from before the load is no answer to this wait: its
    // state bits are cleared now. The control is looked up again at the first test,
    // from the interface the loaded game shows.
    if (Controle* control = PlayerInterface->FindControl(m_szText.c_str()))
      PlayerInterface->ClearControlStateBits(control);
    m_lpControl = nullptr;
    m_bFindAgain = true;
  }
  return bytes;
}

int cVodizoZcenarioWaitForSelectGroupsWithBox::Fire() {
  for (int i = 0; i < SELECT_GROUPS_IDS; ++i)
    if (m_iWords[i] != -1)
      if (IconeVolante* icon = GroupIcon(m_iWords[i])) PlayerInterface->ClearIconStateBits(icon);
  return SCENARIO_FIRED;
}

bool cVodizoZcenarioWaitForSelectGroupsWithBox::IsFinished() {
  int32_t listed = 0, selected = 0;
  for (int i = 0; i < SELECT_GROUPS_IDS; ++i) {
    if (m_iWords[i] == -1) continue;
    const GroupeDravonel* group = GetScenarioGroup(m_iWords[i]);
    // A listed group that is gone can no longer be selected: the wait ends.
    if (!group) return true;
    ++listed;
    if (group->lpIcon && PlayerInterface->TestIconStateBit(group->lpIcon, STATE_BIT_BOX_SELECTED)) ++selected;
  }
  return selected == listed;
}

std::unique_ptr<cVodizoZcenario> CreateScenarioInterfaceKind(int32_t type) {
  switch (type) {
    case 60: return std::make_unique<cVodizoZcenarioWaitForClickOnButton>();
    case 61:
    case 62: return std::make_unique<cVodizoZcenarioWaitForIcon>();
    case 101: return std::make_unique<cVodizoZcenarioWaitForSelectGroupsWithBox>();
    case 64:
    case 65:
    case 66:
    case 67:
    case 68:
    case 69:
    case 70:
    case 71:
    case 72:
    case 73:
    case 74:
    case 75:
    case 76:
    case 77:
    case 78:
    case 79:
    case 97:
    case 98:
    case 100:
    case 104:
    case 105:
    case 107:
    case 108:
    case 117:
    case 118: return std::make_unique<cVodizoZcenarioInterfaceStep>();
    // Kinds that only sit in trigger chains: they fire and finish.
    case 63:
    case 85:
    case 94:
    case 95: return std::make_unique<cVodizoZcenarioWords>();
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
    case 59:
    case 80:
    case 81:
    case 82:
    case 83:
    case 84:
    case 86:
    case 87:
    case 109:
    case 110: return std::make_unique<cVodizoZcenarioWorldStep>();
    default: return nullptr;
  }
}
