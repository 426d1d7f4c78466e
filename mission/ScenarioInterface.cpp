/*
 * Implements the scripted tutorial elements that drive the interface, the cameras and the player's
 * anthill, or wait for the player to do something there. Most kinds are empty classes over a few
 * families, whose Fire and IsFinished branch on m_iEventType and read the record's words through
 * named accessors. Two waits, for a click on a control and for a set of groups to be box-selected,
 * have code of their own. Waits on selections and clicks clear old state bits in Fire where an
 * earlier action must not count. Calls go through TutorialControls, PlayerIcons and PlayerView,
 * which must be set before an element fires.
 */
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
#include "world/PlayerIcons.h"
#include "world/PlayerView.h"
#include "world/TheCamps.h"
#include "world/TutorialControls.h"

namespace {

// CONTROL_NAME_BYTES is also the width of the name in a saved game, so changing it changes the
// save's layout. CARTRIDGE_NAME_BYTES is 32 words of 4 bytes, and both job bounds are themselves
// allowed.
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
  // With a field of 2048 a name of 3000 characters is cut to 2047, which leaves one byte for the
  // terminator. The field must be at least 1, because the subtraction is unsigned.
  if (name.size() > field - 1) name.resize(field - 1);
}

// Null means either that the group is gone or that it has no icon; callers treat both alike.
IconeVolante* GroupIcon(int32_t id) {
  const GroupeDravonel* group = GetScenarioGroup(id);
  return group ? group->lpIcon : nullptr;
}

// Looked up at each call and not kept, so callers must test for null each time.
C_AH_ANTHILL* PlayerAnthill() { return lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr; }

IconeVolante* ZoneIcon(int32_t zoneId) {
  if (!lpZRList) return nullptr;
  // The script names a zone by its id while the list is read by index, hence the two steps.
  const cZoneRessource* zone = lpZRList->GetZone(lpZRList->GetIndexFromId(zoneId));
  return zone ? zone->lpIcon : nullptr;
}

// The eggs asked for a type; a type the laying list does not hold asks for none.
int32_t AskedEggs(const C_AH_THE_PREFERENCES_OF_LAYING& laying, int32_t type) {
  const int32_t index = laying.GetIndexOfType(type);
  return index < 0 ? 0 : laying.GetAskedCount(index);
}

// The kinds whose step is one call to the interface or the world when they fire.
class cVodizoZcenarioInterfaceStep : public cVodizoZcenarioWords {
 public:
  // Several accessors read the same word under different names. Which one is meaningful depends on
  // the event type, so use only the one that belongs to the case at hand.
  int32_t m_iContext() const { return m_iWords[0]; }
  int32_t m_iZoneID() const { return m_iWords[0]; }
  int32_t m_iLevel() const { return m_iWords[0]; }
  int32_t m_iTab() const { return m_iWords[0]; }
  int32_t m_iID() const { return m_iWords[0]; }
  // 70: the world point the arrow shows.
  float m_fX() const { return Float(0); }
  float m_fY() const { return Float(1); }
  float m_fZ() const { return Float(2); }
  // The arrow's time (69, 70) or the zone's blinking time (100).
  int32_t m_iDuration() const { return m_iWords[m_iEventType == 70 ? 3 : m_iEventType == 100 ? 1 : 0]; }
  const std::string& szControlName() const { return m_szText; }

 public:
  void ReadPayload(ByteReader& in) override {
    cVodizoZcenarioWords::ReadPayload(in);
    // The cut comes after the base has read the record, so it shortens the stored text without
    // moving the reader.
    CutToField(m_szText, CONTROL_NAME_BYTES);
  }

 protected:
  int Fire() override {
    // Taken by reference with no test for null: the interface must exist by the time any of these
    // kinds fires.
    ITutorialControls& screen = *TutorialControls;
    const char* name = szControlName().c_str();
    // Types that come in pairs share a case, and comparing the event type gives the flag. For
    // example 65 passes true to SetAllPanelsActive and 66 passes false.
    switch (m_iEventType) {
      case 64: screen.ChangeContext(m_iContext()); break;
      case 65:
      case 66: screen.SetAllPanelsActive(m_iEventType == 65); break;
      case 67: screen.ActivateControl(name); break;
      case 68: screen.DeactivateControl(name); break;
      case 69: screen.AddControlArrow(name, static_cast<uint32_t>(m_iDuration())); break;
      case 70: {
        // The fourth component, 1, marks a position and not a direction. The time for type 70 is
        // word 3, after the three coordinates; type 69 has it in word 0 and type 100 in word 1,
        // after the zone's id.
        const float point[4] = {m_fX(), m_fY(), m_fZ(), 1.0f};
        screen.AddWorldArrow(point, static_cast<uint32_t>(m_iDuration()));
        break;
      }
      case 71:
      case 72:
        // 71 masks the icon and 72 shows it again. A zone that is unknown or has no icon is passed
        // over.
        if (IconeVolante* icon = ZoneIcon(m_iZoneID())) PlayerIcons->MaskIcon(icon, m_iEventType == 71);
        break;
      case 73:
      // The second type of the pair is the one that shows here: 73 passes false and 74 true.
      case 74: screen.ShowObjects3DInfo(m_iEventType == 74); break;
      case 75: screen.ResetMinimapVisibility(); break;
      case 76: screen.FreezeMinimapClick(m_iLevel()); break;
      case 77: screen.UnFreezeMinimapClick(m_iLevel()); break;
      case 78: screen.SwitchAndLockPanel(m_iTab()); break;
      case 79: screen.UnlockPanels(); break;
      case 97: screen.ShowInfoControl(name); break;
      case 98: screen.HideInfoControl(); break;
      case 100: C_ZR_BLINKING_MODE_AddZone(m_iZoneID(), m_iDuration()); break;
      case 104:
      case 105:
        // 104 allows the selection and 105 forbids it; nothing happens if the group or its icon is
        // gone.
        if (IconeVolante* icon = GroupIcon(m_iID())) screen.SetIconSelectable(icon, m_iEventType == 104);
        break;
      // The pair 107 and 108 goes to two different objects: enabling is asked of PlayerView,
      // disabling of the tutorial controls.
      case 107: PlayerView->EnableMouseButtons(); break;
      case 108: screen.DisableMouseButtons(); break;
      case 117:
      // m_szCartridge() returns a temporary string that lives until the end of this statement, so
      // the pointer is good for this call only.
      case 118: screen.SetLayingCartridgeEnabled(m_szCartridge().c_str(), m_iEventType == 117); break;
      default: break;
    }
    // Reached by every case, including those that found no icon, so a missing target does not hold
    // up the script.
    return SCENARIO_FIRED;
  }

 private:
  // Types 117 and 118 hold the cartridge's name in their 32 words.
  std::string m_szCartridge() const {
    char name[CARTRIDGE_NAME_BYTES];
    // Copies the raw bytes of the words, which must therefore number at least 32. The length
    // search stops at 127 bytes, so a name without a zero byte still ends inside the array.
    std::memcpy(name, m_iWords, sizeof name);
    return std::string(name, strnlen(name, sizeof name - 1));
  }
};

// Types 61 and 62: wait for a group's icon to be selected (62: with the left button).
class cVodizoZcenarioWaitForIcon : public cVodizoZcenarioWords {
 public:
  int32_t m_iID() const { return m_iWords[0]; }

 protected:
  // Only type 62 forgets earlier box selections, so the player has to draw the box after this
  // step. For type 61 an icon that is already selected ends the wait at the first test.
  int Fire() override {
    if (m_iEventType == 62)
      if (IconeVolante* icon = GroupIcon(m_iID())) TutorialControls->ClearIconStateBits(icon);
    return SCENARIO_FIRED;
  }
  bool IsFinished() override {
    const IconeVolante* icon = GroupIcon(m_iID());
    // A group or icon that is gone can no longer be selected, so the wait ends instead of blocking
    // the script.
    if (!icon) return true;
    return m_iEventType == 61 ? PlayerIcons->IsIconSelected(icon)
                              : TutorialControls->TestIconStateBit(icon, STATE_BIT_BOX_SELECTED);
  }
};

// The kinds that act on the world and its cameras for a tutorial.
class cVodizoZcenarioWorldStep : public cVodizoZcenarioWords {
 public:
  // 54: the camera's fence.
  float m_fXMin() const { return Float(0); }
  // The record gives the fence as two corners, in the order XMin, YMax, XMax, YMin. Keep the word
  // numbers as they are when touching these accessors.
  float m_fYMax() const { return Float(1); }
  float m_fXMax() const { return Float(2); }
  float m_fYMin() const { return Float(3); }
  // 56, 57, 86: the group; 82: the lattice place; 83: the eggs asked of an insect type;
  // 86: the job and its parameters; 87: the room code.
  int32_t m_iID() const { return m_iWords[0]; }
  int32_t m_iPlace() const { return m_iWords[0]; }
  int32_t m_iAmount() const { return m_iWords[0]; }
  int32_t m_iInsectType() const { return m_iWords[1]; }
  int32_t m_iJob() const { return m_iWords[1]; }
  int32_t m_iParam1() const { return m_iWords[2]; }
  int32_t m_iParam2() const { return m_iWords[3]; }
  int32_t m_iPlaceType() const { return m_iWords[0]; }

 protected:
  int Fire() override {
    switch (m_iEventType) {
      case 54:
        // The four limits are written before the flag that turns them on. Type 55 clears only the
        // flag, so the old limits stay in the camera unused until 54 writes new ones.
        if (CameraSarvek* camera = lpCameraSarvek) {
          camera->fBoundXMin = m_fXMin();
          camera->fBoundYMax = m_fYMax();
          camera->fBoundXMax = m_fXMax();
          camera->fBoundYMin = m_fYMin();
          camera->bBounds = 1;
        }
        break;
      case 55:
        if (lpCameraSarvek) lpCameraSarvek->bBounds = 0;
        break;
      case 56:
      case 57:
        // The cast gives null for a missing group as well as for one that cannot fly, and both are
        // ignored. 56 takes off and 57 lands.
        if (auto* flying = dynamic_cast<GroupeInsectesVolants*>(GetScenarioGroup(m_iID())))
          flying->SetFlying(m_iEventType == 56 ? 1 : 0);
        break;
      case 58:
      case 59: TutorialControls->SetGameFrozen(m_iEventType == 58); break;
      case 80:
        if (lpCameraSarvekliere) lpCameraSarvekliere->Freeze();
        break;
      case 81:
        if (lpCameraSarvekliere) lpCameraSarvekliere->UnFreeze();
        break;
      case 82: LookAtPlace(m_iPlace()); break;
      // The one case with its own result, since it can give up when the group or the job does not
      // fit.
      case 86: return ForceWork();
      case 109:
      case 110:
        if (codage_riviere) codage_riviere->SetCanChangeRiverLevel(m_iEventType == 110 ? 1 : 0);
        break;
      // The waiting types 83, 84 and 87 come through here: they do nothing when they fire, and
      // their work is in IsFinished.
      default: break;
    }
    return SCENARIO_FIRED;
  }

  bool IsFinished() override {
    switch (m_iEventType) {
      // Tests the eggs asked for, not those already laid. With an amount of 5, a request for 3
      // keeps waiting and one for 5 or more ends it. A missing anthill or laying list counts as 0
      // asked, so the wait goes on unless the amount is 0 or less.
      case 83: {
        const C_AH_ANTHILL* anthill = PlayerAnthill();
        const int32_t asked = anthill && anthill->CThePreferencesOfLaying
                                  ? AskedEggs(*anthill->CThePreferencesOfLaying, m_iInsectType())
                                  : 0;
        return asked >= m_iAmount();
      }
      case 84: {
        const C_AH_ANTHILL* anthill = PlayerAnthill();
        const C_AH_THE_PREFERENCES_OF_LAYING* laying = anthill ? anthill->CThePreferencesOfLaying : nullptr;
        // With no laying list nothing can be asked for, so the condition holds, whereas type 83
        // treats the same case as 0 eggs asked.
        if (!laying) return true;
        for (int32_t i = 0; i < laying->GetNbTypes(); ++i)
          if (laying->GetAskedCount(i) > 0) return false;
        return true;
      }
      case 87: return IsBuilding(m_iPlaceType());
      // The types that only act are finished as soon as they are tested.
      default: return true;
    }
  }

 private:
  static void LookAtPlace(int32_t place) {
    // The place comes straight from the script, so its range is checked before it is used as a
    // lattice index. A bad place, or a missing anthill list or camera, leaves the view where it
    // is.
    if (place < 0 || place >= NB_AH_PLACES || !lpTheAnthills || !lpCameraSarvekliere) return;
    const C_AH_PATTERN_OF_PLACE* pattern = lpTheAnthills->GetLatticePlace(place);
    if (!pattern) return;
    const float point[4] = {pattern->x, pattern->y, pattern->z, 1.0f};
    lpCameraSarvekliere->LookAtPosition(point);
  }

  // The group leaves its job for the script's, and the preferences count it.
  int ForceWork() {
    GroupeDravonel* group = GetScenarioGroup(m_iID());
    // The cast also covers a null group, so one test below rejects a group that is gone, a group
    // that is not of workers and a job outside 13 to 28. Nothing has been changed at that point.
    auto* workers = dynamic_cast<GroupOfWorkers*>(group);
    const int32_t job = m_iJob();
    if (!workers || job < FIRST_WORKER_JOB || job > LAST_WORKER_JOB) return GiveUp();
    // The old job is given up before the new order is given; the other way round, the call would
    // come when the script's order is already in place.
    workers->AbandonJob();
    workers->GiveOrder(job, LEVEL_COLONY, static_cast<float>(m_iParam1()), static_cast<float>(m_iParam2()), 0);
    workers->UnregisterFree();
    C_AH_ANTHILL* anthill = PlayerAnthill();
    C_AH_THE_WORK_PREFERENCES* preferences = anthill ? anthill->m_cWorkThePreferences : nullptr;
    // The order becomes the group's job at its next step: the kind counted is the one
    // that job will have.
    const int32_t held = workers->Job.iJobCode;
    workers->Job.iJobCode = job;
    const int32_t kind = workers->GetJobRoomKind();
    workers->Job.iJobCode = held;
    // A job may have no room kind within the table, so the index is checked before Tab_Pref is
    // used. The worker keeps its order even when nothing is registered here.
    if (preferences && kind >= 0 && kind < NB_WORK_PREFERENCES)
      preferences->Tab_Pref[kind].RegisterWorkerAttribution(job, workers);
    return SCENARIO_FIRED;
  }

  static bool IsBuilding(int32_t code) {
    const C_AH_ANTHILL* anthill = PlayerAnthill();
    if (!anthill) return false;
    const C_MULTICLASSLIST& building = anthill->m_lpmclPlacesBuilding;
    // The code -1 stands for any room: one room under construction of whatever type is enough.
    if (code == -1) return building.m_iNbSlotInserted > 0;
    // Goes through the whole capacity, since free slots may lie between used ones; these give null
    // and are skipped.
    for (int32_t slot = 0; slot < building.iCapacity; ++slot)
      if (const C_AH_PLACE* place = building.GetObjectAsPlace(slot); place && place->PlaceType == code) return true;
    return false;
  }
};

// Each kind is a class of its own name; kinds whose step is alike share it through
// their family.
class cVodizoZcenarioWaitForIconSelection final : public cVodizoZcenarioWaitForIcon {};
class cVodizoZcenarioWaitForIconSelectionWithBox final : public cVodizoZcenarioWaitForIcon {};
class cVodizoZcenarioChangeContext final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioActivateAllPanels final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioDesActivateAllPanels final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioActivateControl final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioDesActivateControl final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioPutArrowIn2D final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioPutArrowIn3D final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioHideIconRess final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioUnHideIconRess final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioHideAllObjects3DInfo final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioShowAllObjects3DInfo final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioShowMap final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioFreezeMinimapClick final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioUnFreezeMinimapClick final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioSwitchAndLockPanel final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioUnLockPanel final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioShowInfoControl final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioHideInfoControl final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioBlinkRessZone final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioAllowSelection final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioForbidSelection final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioEnableMouseClick final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioDisableMouseClick final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioActivateLayingCartridge final : public cVodizoZcenarioInterfaceStep {};
class cVodizoZcenarioDeactivateLayingCartridge final : public cVodizoZcenarioInterfaceStep {};
// This class and the next three derive directly from cVodizoZcenarioWords, with no step or test
// added here, so types 63, 85, 94 and 95 behave just as that base does.
class cVodizoZcenarioSuspendTutorial final : public cVodizoZcenarioWords {};
class cVodizoZcenarioPriorityWork final : public cVodizoZcenarioWords {};
class cVodizoZcenarioActivateClickOnGame final : public cVodizoZcenarioWords {};
class cVodizoZcenarioDesActivateClickOnGame final : public cVodizoZcenarioWords {};
class cVodizoZcenarioBlocDemarcating final : public cVodizoZcenarioWorldStep {};
class cVodizoZcenarioFreeDemarcating final : public cVodizoZcenarioWorldStep {};
class cVodizoZcenarioTakingOff final : public cVodizoZcenarioWorldStep {};
class cVodizoZcenarioLanding final : public cVodizoZcenarioWorldStep {};
class cVodizoZcenarioFreeze final : public cVodizoZcenarioWorldStep {};
class cVodizoZcenarioDeFreeze final : public cVodizoZcenarioWorldStep {};
class cVodizoZcenarioFreezeAHCam final : public cVodizoZcenarioWorldStep {};
class cVodizoZcenarioUnFreezeAHCam final : public cVodizoZcenarioWorldStep {};
class cVodizoZcenarioLookAtPlace final : public cVodizoZcenarioWorldStep {};
class cVodizoZcenarioWaitForEggsLayed final : public cVodizoZcenarioWorldStep {};
class cVodizoZcenarioWaitForNoEggsAsked final : public cVodizoZcenarioWorldStep {};
class cVodizoZcenarioForceWork final : public cVodizoZcenarioWorldStep {};
class cVodizoZcenarioWaitForValidateBuilding final : public cVodizoZcenarioWorldStep {};
class cVodizoZcenarioLockRiverLevel final : public cVodizoZcenarioWorldStep {};
class cVodizoZcenarioUnlockRiverLevel final : public cVodizoZcenarioWorldStep {};

}  // namespace

void cVodizoZcenarioWaitForClickOnButton::ReadPayload(ByteReader& in) {
  cVodizoZcenarioWords::ReadPayload(in);
  // Cut to the width that SaveLoadOwn writes, so the name is the same before and after a saved
  // game.
  CutToField(m_szText, CONTROL_NAME_BYTES);
}

int cVodizoZcenarioWaitForClickOnButton::Fire() {
  // The control is looked up once when the wait starts and its pointer is kept for the later
  // tests. Its state bits are then cleared, so a click made before this step does not answer it.
  m_lpControl = TutorialControls->FindControl(szControlName().c_str());
  m_bFindAgain = false;
  if (m_lpControl) TutorialControls->ClearControlStateBits(m_lpControl);
  return SCENARIO_FIRED;
}

bool cVodizoZcenarioWaitForClickOnButton::IsFinished() {
  // Set only by a load: the first test afterwards finds the control by name, then goes back to
  // using the kept pointer.
  if (m_bFindAgain) {
    m_lpControl = TutorialControls->FindControl(szControlName().c_str());
    m_bFindAgain = false;
  }
  // A control that was not found ends the wait at once, so a wrong name in the script cannot stop
  // the mission here.
  return !m_lpControl || TutorialControls->TestControlStateBit(m_lpControl, STATE_BIT_CLICKED);
}

int cVodizoZcenarioWaitForClickOnButton::SaveLoadOwn(C_SAVELOAD& s) {
  // The buffer starts as zeros, so a short name is saved with a clean tail: a name of 2 characters
  // is followed by 2046 zero bytes. The field has the same 2048 bytes whatever the name's length,
  // which lets the same call read it back.
  char name[CONTROL_NAME_BYTES] = {};
  m_szText.copy(name, sizeof name - 1);
  const int bytes = s.Raw(name, sizeof name);
  if (s.IsLoading()) {
    // The search for the end stops one byte short of the buffer, so a field filled with no zero
    // byte still gives a name of at most 2047 characters.
    m_szText.assign(name, strnlen(name, sizeof name - 1));
    // A click on the control from before the load is no answer to this wait: its
    // state bits are cleared now. The control is looked up again at the first test,
    // from the interface the loaded game shows.
    if (Controle* control = TutorialControls->FindControl(m_szText.c_str()))
      TutorialControls->ClearControlStateBits(control);
    // The pointer belonged to the interface from before the load and must not be used again.
    m_lpControl = nullptr;
    m_bFindAgain = true;
  }
  return bytes;
}

int cVodizoZcenarioWaitForSelectGroupsWithBox::Fire() {
  // The record has room for five ids, and -1 marks an unused place. Clearing the bits first means
  // that only a box drawn after this step counts.
  for (int i = 0; i < SELECT_GROUPS_IDS; ++i)
    if (m_iIDs()[i] != -1)
      if (IconeVolante* icon = GroupIcon(m_iIDs()[i])) TutorialControls->ClearIconStateBits(icon);
  return SCENARIO_FIRED;
}

bool cVodizoZcenarioWaitForSelectGroupsWithBox::IsFinished() {
  // All listed groups must be selected at the same test. With ids 7, 9 and three times -1, listed
  // is 2 and the wait ends when selected is 2 as well. If every id is -1, both are 0 and the wait
  // ends at once.
  int32_t listed = 0, selected = 0;
  for (int i = 0; i < SELECT_GROUPS_IDS; ++i) {
    if (m_iIDs()[i] == -1) continue;
    const GroupeDravonel* group = GetScenarioGroup(m_iIDs()[i]);
    // A listed group that is gone can no longer be selected: the wait ends.
    if (!group) return true;
    ++listed;
    // A group that exists but has no icon is listed without being selected, so it keeps the wait
    // open.
    if (group->lpIcon && TutorialControls->TestIconStateBit(group->lpIcon, STATE_BIT_BOX_SELECTED)) ++selected;
  }
  return selected == listed;
}

std::unique_ptr<cVodizoZcenario> CreateScenarioInterfaceKind(int32_t type) {
  // Gives null for a number that belongs to another family, such as 92 or 111, which
  // CreateGroupScenarioKind makes. No number is handled by both functions, so they can be asked in
  // either order; keep it that way when adding a type.
  switch (type) {
    case 60: return std::make_unique<cVodizoZcenarioWaitForClickOnButton>();
    case 101: return std::make_unique<cVodizoZcenarioWaitForSelectGroupsWithBox>();
    case 54: return std::make_unique<cVodizoZcenarioBlocDemarcating>();
    case 55: return std::make_unique<cVodizoZcenarioFreeDemarcating>();
    case 56: return std::make_unique<cVodizoZcenarioTakingOff>();
    case 57: return std::make_unique<cVodizoZcenarioLanding>();
    case 58: return std::make_unique<cVodizoZcenarioFreeze>();
    case 59: return std::make_unique<cVodizoZcenarioDeFreeze>();
    case 61: return std::make_unique<cVodizoZcenarioWaitForIconSelection>();
    case 62: return std::make_unique<cVodizoZcenarioWaitForIconSelectionWithBox>();
    case 63: return std::make_unique<cVodizoZcenarioSuspendTutorial>();
    case 64: return std::make_unique<cVodizoZcenarioChangeContext>();
    case 65: return std::make_unique<cVodizoZcenarioActivateAllPanels>();
    case 66: return std::make_unique<cVodizoZcenarioDesActivateAllPanels>();
    case 67: return std::make_unique<cVodizoZcenarioActivateControl>();
    case 68: return std::make_unique<cVodizoZcenarioDesActivateControl>();
    case 69: return std::make_unique<cVodizoZcenarioPutArrowIn2D>();
    case 70: return std::make_unique<cVodizoZcenarioPutArrowIn3D>();
    case 71: return std::make_unique<cVodizoZcenarioHideIconRess>();
    case 72: return std::make_unique<cVodizoZcenarioUnHideIconRess>();
    case 73: return std::make_unique<cVodizoZcenarioHideAllObjects3DInfo>();
    case 74: return std::make_unique<cVodizoZcenarioShowAllObjects3DInfo>();
    case 75: return std::make_unique<cVodizoZcenarioShowMap>();
    case 76: return std::make_unique<cVodizoZcenarioFreezeMinimapClick>();
    case 77: return std::make_unique<cVodizoZcenarioUnFreezeMinimapClick>();
    case 78: return std::make_unique<cVodizoZcenarioSwitchAndLockPanel>();
    case 79: return std::make_unique<cVodizoZcenarioUnLockPanel>();
    case 80: return std::make_unique<cVodizoZcenarioFreezeAHCam>();
    case 81: return std::make_unique<cVodizoZcenarioUnFreezeAHCam>();
    case 82: return std::make_unique<cVodizoZcenarioLookAtPlace>();
    case 83: return std::make_unique<cVodizoZcenarioWaitForEggsLayed>();
    case 84: return std::make_unique<cVodizoZcenarioWaitForNoEggsAsked>();
    case 85: return std::make_unique<cVodizoZcenarioPriorityWork>();
    case 86: return std::make_unique<cVodizoZcenarioForceWork>();
    case 87: return std::make_unique<cVodizoZcenarioWaitForValidateBuilding>();
    case 94: return std::make_unique<cVodizoZcenarioActivateClickOnGame>();
    case 95: return std::make_unique<cVodizoZcenarioDesActivateClickOnGame>();
    case 97: return std::make_unique<cVodizoZcenarioShowInfoControl>();
    case 98: return std::make_unique<cVodizoZcenarioHideInfoControl>();
    case 100: return std::make_unique<cVodizoZcenarioBlinkRessZone>();
    case 104: return std::make_unique<cVodizoZcenarioAllowSelection>();
    case 105: return std::make_unique<cVodizoZcenarioForbidSelection>();
    case 107: return std::make_unique<cVodizoZcenarioEnableMouseClick>();
    case 108: return std::make_unique<cVodizoZcenarioDisableMouseClick>();
    case 109: return std::make_unique<cVodizoZcenarioLockRiverLevel>();
    case 110: return std::make_unique<cVodizoZcenarioUnlockRiverLevel>();
    case 117: return std::make_unique<cVodizoZcenarioActivateLayingCartridge>();
    case 118: return std::make_unique<cVodizoZcenarioDeactivateLayingCartridge>();
    default: return nullptr;
  }
}
