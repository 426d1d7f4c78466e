/*
 * Turns a script record's type number into an element and gives the camera, weather, group order,
 * kill, beetle and fog kinds their behaviour. CreateVodizoZcenario asks the other families first,
 * builds what they leave, then stamps m_iEventType on the result. ReadPayload must come after that
 * stamp, because the type decides which bytes are read; Fire then acts on the game, and IsFinished
 * is asked in later updates. Many classes here are empty names over a shared family class, whose
 * methods branch on m_iEventType. World ids are looked up again at each step and no group pointer
 * is kept, so a group may vanish between firing and finishing.
 */
#include "mission/ScenarioKinds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "mission/LoadMission.h"
#include "mission/ScenarioFormat.h"
#include "mission/ScenarioGroups.h"
#include "mission/ScenarioInterface.h"
#include "mission/ScenarioKindsOwn.h"
#include "platform/ByteStream.h"
#include "platform/engine3d/V3e.h"
#include "render/CameraSarvek.h"
#include "surface/Terrain.h"
#include "world/GroupOfBeetles.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/PlayerIcons.h"
#include "world/PlayerView.h"

// The loader lives only for this call. cVodizoZcenarioCreateGroup reaches it with the section name
// read from its payload.
void CreateScriptGroups(const char* section) {
  cLoadMission loader;
  loader.CreateGroupFromScript(section);
}

// Ids come straight from script data, so the range is tested before the lookup; 0 and 8192 both
// pass. The group returned may already be dead: callers that give it work to do go through
// LiveScenarioGroup instead.
GroupeDravonel* GetScenarioGroup(int32_t id) {
  if (id < 0 || id > 8192) return nullptr;
  return GetGroupFromWorldId(id);
}

namespace {

// The farthest a script's point may lie from the map's origin, in world units: a
// hundred times the largest map. NaN is no place either.
constexpr float MAX_SCRIPT_COORDINATE = 1.0e7f;

}  // namespace

bool IsScriptCoordinate(float v) { return std::fabs(v) <= MAX_SCRIPT_COORDINATE; }

namespace {

// A group that can still take an order: present and not dead.
GroupeDravonel* LiveScenarioGroup(int32_t id) {
  // A dead group can still be found under its id, so presence alone is not enough; callers see a
  // dead group and a missing one as the same null.
  GroupeDravonel* group = GetScenarioGroup(id);
  return group && !group->mort ? group : nullptr;
}

// The position in this table is the type number: entry 0 is the message, entry 13 the group move.
// A name inserted or dropped in the middle shifts all those after it, and a missing one at the end
// leaves a null pointer that ScenarioKindName would return.
const char* const kKindNames[SCENARIO_NB_KINDS] = {
    "cVodizoZcenarioMessage",
    "cVodizoZcenarioStorm",
    "cVodizoZcenarioRain",
    "cVodizoZcenarioCreateSign",
    "cVodizoZcenarioCreateSign2",
    "cVodizoZcenarioSetCamera",
    "cVodizoZcenarioMoveCameraOnGroup",
    "cVodizoZcenarioLockCameraOnGroup",
    "cVodizoZcenarioUnLockCameraOnGroup",
    "cVodizoZcenarioLockCamera",
    "cVodizoZcenarioUnLockCamera",
    "cVodizoZcenarioGoToZone",
    "cVodizoZcenarioCreateGroup",
    "cVodizoZcenarioGroupMoveTo",
    "cVodizoZcenarioGroupJoinGroup",
    "cVodizoZcenarioGroupAttackGroup",
    "cVodizoZcenarioGroupKilled",
    "cVodizoZcenarioGroupsKilled",
    "cVodizoZcenarioLockGroupOnRect",
    "cVodizoZcenarioGoBackToAntHill",
    "cVodizoZcenarioGroupPauseGroup",
    "cVodizoZcenarioGroupDeleteActions",
    "cVodizoZcenarioEnterAntHill",
    "cVodizoZcenarioLeaveAntHill",
    "cVodizoZcenarioIsActivated",
    "cVodizoZcenarioIsNotActivated",
    "cVodizoZcenarioIsRealized",
    "cVodizoZcenarioIsNotRealized",
    "cVodizoZcenarioIsOnBloc",
    "cVodizoZcenarioIsOnRect",
    "cVodizoZcenarioShowFlyingIcons",
    "cVodizoZcenarioHideFlyingIcons",
    "cVodizoZcenarioHideIconByID",
    "cVodizoZcenarioShowIconByID",
    "cVodizoZcenarioWait4KeyPressed",
    "cVodizoZcenarioHideInterface",
    "cVodizoZcenarioShowInterface",
    "cVodizoZcenarioEndObjective",
    "cVodizoZcenarioEndLevel",
    "cVodizoZcenarioFoodStockReached",
    "cVodizoZcenarioMaterialStockReached",
    "cVodizoZcenarioWaitYears",
    "cVodizoZcenarioQueenKilled",
    "cVodizoZcenarioRaceKilled",
    "cVodizoZcenarioResourcesAreasControled",
    "cVodizoZcenarioProducePrincessGroup",
    "cVodizoZcenarioProduceNGroup",
    "cVodizoZcenarioArmySuperiority",
    "cVodizoZcenarioWarriorInBeeHive",
    "cVodizoZcenarioRoadReached",
    "cVodizoZcenarioDestroyLegionaries",
    "cVodizoZcenarioIncreaseSuccess",
    "cVodizoZcenarioNoPrincessLeft",
    "cVodizoZcenarioPlaySound",
    "cVodizoZcenarioBlocDemarcating",
    "cVodizoZcenarioFreeDemarcating",
    "cVodizoZcenarioTakingOff",
    "cVodizoZcenarioLanding",
    "cVodizoZcenarioFreeze",
    "cVodizoZcenarioDeFreeze",
    "cVodizoZcenarioWaitForClickOnButton",
    "cVodizoZcenarioWaitForIconSelection",
    "cVodizoZcenarioWaitForIconSelectionWithBox",
    "cVodizoZcenarioSuspendTutorial",
    "cVodizoZcenarioChangeContext",
    "cVodizoZcenarioActivateAllPanels",
    "cVodizoZcenarioDesActivateAllPanels",
    "cVodizoZcenarioActivateControl",
    "cVodizoZcenarioDesActivateControl",
    "cVodizoZcenarioPutArrowIn2D",
    "cVodizoZcenarioPutArrowIn3D",
    "cVodizoZcenarioHideIconRess",
    "cVodizoZcenarioUnHideIconRess",
    "cVodizoZcenarioHideAllObjects3DInfo",
    "cVodizoZcenarioShowAllObjects3DInfo",
    "cVodizoZcenarioShowMap",
    "cVodizoZcenarioFreezeMinimapClick",
    "cVodizoZcenarioUnFreezeMinimapClick",
    "cVodizoZcenarioSwitchAndLockPanel",
    "cVodizoZcenarioUnLockPanel",
    "cVodizoZcenarioFreezeAHCam",
    "cVodizoZcenarioUnFreezeAHCam",
    "cVodizoZcenarioLookAtPlace",
    "cVodizoZcenarioWaitForEggsLayed",
    "cVodizoZcenarioWaitForNoEggsAsked",
    "cVodizoZcenarioPriorityWork",
    "cVodizoZcenarioForceWork",
    "cVodizoZcenarioWaitForValidateBuilding",
    "cVodizoZcenarioGOBCarryGroup",
    "cVodizoZcenarioGOBUnloadGroup",
    "cVodizoZcenarioNoFogInBox",
    "cVodizoZcenarioUndoNoFogInBox",
    "cVodizoZcenarioKillAndHideGroup",
    "cVodizoZcenarioGroupGotoRoomXY",
    "cVodizoZcenarioActivateClickOnGame",
    "cVodizoZcenarioDesActivateClickOnGame",
    "cVodizoZcenarioWaitForActionDone",
    "cVodizoZcenarioShowInfoControl",
    "cVodizoZcenarioHideInfoControl",
    "cVodizoZcenarioPlayerHasLost",
    "cVodizoZcenarioBlinkRessZone",
    "cVodizoZcenarioWaitForSelectGroupsWithBox",
    "cVodizoZcenarioGroupMustStayInRect",
    "cVodizoZcenarioPlayerQueenKilled",
    "cVodizoZcenarioAllowSelection",
    "cVodizoZcenarioForbidSelection",
    "cVodizoZcenarioPlayerHasWinnedSkirmish",
    "cVodizoZcenarioEnableMouseClick",
    "cVodizoZcenarioDisableMouseClick",
    "cVodizoZcenarioLockRiverLevel",
    "cVodizoZcenarioUnlockRiverLevel",
    "cVodizoZcenarioConcludeAlliance",
    "cVodizoZcenarioDestroyAlliance",
    "cVodizoZcenarioGroupMoveToReact",
    "cVodizoZcenarioFollowTimeLimited",
    "cVodizoZcenarioBigCreateGroup",
    "cVodizoZcenarioMutatePrincess",
    "cVodizoZcenarioActivateLayingCartridge",
    "cVodizoZcenarioDeactivateLayingCartridge",
    "cVodizoZcenarioChangeLife",
};

// Kinds of this family that only take part in the trigger chain.
class cVodizoZcenarioChainOnly : public cVodizoZcenarioWords {};

// Storm and rain share one class: type 1 drives the storm, and the other type made from it, 2,
// drives the rain. The element stays unfinished while that weather lasts, which holds back script
// elements waiting for its end.
class cVodizoZcenarioWeather : public cVodizoZcenarioWords {
 public:
  int32_t m_iDuration() const { return m_iWords[0]; }

 protected:
  int Fire() override {
    // Without a weather object the element still counts as fired, and IsFinished then ends it at
    // once, so the script goes on.
    if (lpMeteo3D) {
      if (m_iEventType == 1)
        lpMeteo3D->StartStorm(m_iDuration());
      else
        lpMeteo3D->StartRain(m_iDuration());
    }
    return SCENARIO_FIRED;
  }
  bool IsFinished() override {
    if (!lpMeteo3D) return true;
    // The state belongs to the weather object and not to this element, so the wait ends when no
    // storm (or rain) is running, whichever call started it. A state of -1 is read as "none
    // running".
    return (m_iEventType == 1 ? lpMeteo3D->GetStormState() : lpMeteo3D->GetRainState()) == -1;
  }
};

// Clearing the speeds after centring keeps a scroll, turn or zoom already under way from carrying
// the view off the point just set. With no camera nothing happens.
void CenterAndStop(float x, float y) {
  CameraSarvek* camera = lpCameraSarvek;
  if (!camera) return;
  camera->CenterOn(x, y);
  camera->SetCurrentRotationSpeed(0.0f);
  camera->SetRotationSpeed(0.0f);
  camera->SetScrollSpeedX(0.0f);
  camera->SetScrollSpeedY(0.0f);
  camera->SetZoomSpeed(0.0f);
}

// One class serves the camera, flying icon, single icon and interface kinds. Most act in Fire;
// types 32 and 33 fall through its default case and act in IsFinished instead. Nothing here waits
// for a movement to end: the first test after firing finishes the element.
class cVodizoZcenarioCamera : public cVodizoZcenarioWords {
 public:
  int32_t m_iID() const { return m_iWords[0]; }
  // Word 0 is a group or object id for some types and a zone number for type 11; only the type
  // tells which.
  int32_t m_iZoneID() const { return m_iWords[0]; }
  // The camera's point of type 5 (its other four words are not used).
  float m_fX() const { return Float(3); }
  // The point is in words 3 and 4, not at the start of the payload, and stays in its raw form
  // until Float reads it.
  float m_fY() const { return Float(4); }

 protected:
  int Fire() override {
    switch (m_iEventType) {
      case 5: CenterAndStop(m_fX(), m_fY()); break;
      case 6: {
        // A dead group that still has its entry is accepted, since only its position is needed.
        // The position is read once: the view does not follow the group afterwards, unlike type 7.
        const GroupeDravonel* group = GetScenarioGroup(m_iID());
        if (!group) return GiveUp();
        CenterAndStop(group->Position[0], group->Position[1]);
        break;
      }
      case 7: {
        const GroupeDravonel* group = GetScenarioGroup(m_iID());
        if (!group) return GiveUp();
        // Tracking outlives this element, which finishes at its next test; type 8 is the script's
        // way to stop it.
        PlayerView->TrackWithCamera(group->GetId());
        break;
      }
      case 8: PlayerView->StopCameraTracking(); break;
      case 9:
      case 10:
        // Type 9 sets the lock and type 10 clears it. It is a plain flag and not a count, so one
        // unlock undoes several locks.
        if (lpCameraSarvek) lpCameraSarvek->bIsLocked = m_iEventType == 9 ? 1 : 0;
        break;
      case 11: GoToZone(); break;
      case 30:
      case 31: PlayerIcons->ShowFlyingIcons(m_iEventType == 30); break;
      case 35: PlayerView->ShowInterface(false); break;
      case 36: PlayerView->ShowInterface(true); break;
      default: break;
    }
    return SCENARIO_FIRED;
  }

  bool IsFinished() override {
    // The icon kinds act at the first update after firing.
    if (m_iEventType == 32 || m_iEventType == 33) {
      // The id may name any world object, so the icon is reached through the object's group. If
      // the object, its group or the icon is missing, nothing is masked and the element still
      // finishes.
      const ObjetMonde* object = GetObjetMonde(m_iID());
      const GroupeDravonel* group = object ? object->lpGroup : nullptr;
      if (group && group->lpIcon) PlayerIcons->MaskIcon(group->lpIcon, m_iEventType == 32);
    }
    return true;
  }

 private:
  // Looks at the zone's centre from the same distance and heading.
  void GoToZone() {
    float zx = 0.0f, zy = 0.0f;
    if (lpZRList) lpZRList->GetZoneCentre(m_iZoneID(), &zx, &zy);
    CameraSarvek* camera = lpCameraSarvek;
    if (!camera) return;
    // The old target is copied first because both eye shifts need it and Target is overwritten
    // below.
    const float tx = camera->Target.x, ty = camera->Target.y;
    // Eye and target move by the same amount, which keeps the horizontal offset between them. With
    // target x 100, zone x 400 and eye x 150, the eye moves by -(100 - 400) = 300 to 450 and is
    // still 50 from the target.
    camera->BaseEye.x -= tx - zx;
    camera->BaseEye.y -= ty - zy;
    // The eye has moved, so its ground height is taken at the new x and y; this must follow the
    // two shifts above. Without a terrain the height is 0.
    camera->BaseEye.z = sol ? sol->GetHauteurVisible(camera->BaseEye.x, camera->BaseEye.y) : 0.0f;
    camera->Target.x = zx;
    camera->Target.y = zy;
    camera->Target.z = sol ? sol->GetHauteurVisible(zx, zy) : 0.0f;
    // The camera object may exist without its engine camera. The new place is then kept in the
    // object's fields and there is nothing to pass on to the engine.
    if (!camera->lpCamera) return;
    V3e_Camera_Set_Position(camera->lpCamera, &camera->Eye);
    V3e_Camera_Set_Target(camera->lpCamera, &camera->Target);
  }
};

// The order to die goes only to a living group, so a group already dead is not killed a second
// time.
class cVodizoZcenarioGroupKilled : public cVodizoZcenarioWords {
 public:
  int32_t m_iID() const { return m_iWords[0]; }

 protected:
  int Fire() override {
    GroupeDravonel* group = LiveScenarioGroup(m_iID());
    // Without a group only the activated bit is set: the next update finishes it.
    if (!group) return SCENARIO_FINISHED;
    // The cause is set before the kill so that it is already in place while the members die.
    group->iDeathCause = DEATH_BY_SCENARIO;
    group->KillAllMembers();
    return SCENARIO_FIRED;
  }
};

// Type 90 keeps a box free of fog (the minimap reveals around its middle); 91 lifts it.
class cVodizoZcenarioNoFogInBox : public cVodizoZcenarioWords {
 public:
  float m_fX0() const { return Float(0); }
  float m_fY0() const { return Float(1); }
  float m_fX1() const { return Float(2); }
  float m_fY1() const { return Float(3); }

  // The base class reads the words first, then all four corners are tested. Words that the layout
  // does not fill stay 0 and pass. A bad corner only records a refusal here; the bytes have been
  // consumed either way.
  void ReadPayload(ByteReader& in) override {
    cVodizoZcenarioWords::ReadPayload(in);
    for (int i = 0; i < 4; ++i)
      if (!IsScriptCoordinate(Float(i))) m_szRefusal = "un point hors de toute carte";
  }

 protected:
  int Fire() override {
    if (!sol) return SCENARIO_FIRED;
    // Only type 90 writes the box, and it does so before the flag goes up, so the flag is never
    // raised over an older box. Type 91 clears the flag and leaves the box values as they were.
    if (m_iEventType == 90) {
      const float box[4] = {m_fX0(), m_fY0(), m_fX1(), m_fY1()};
      for (int i = 0; i < 4; ++i) sol->NoFogBox[i] = box[i];
    }
    sol->bNoFog = m_iEventType == 90 ? 1 : 0;
    return SCENARIO_FIRED;
  }
};

// Each kind is a class of its own name; kinds whose step is alike share it through
// their family.
class cVodizoZcenarioStorm final : public cVodizoZcenarioWeather {};
class cVodizoZcenarioRain final : public cVodizoZcenarioWeather {};
class cVodizoZcenarioSetCamera final : public cVodizoZcenarioCamera {};
class cVodizoZcenarioMoveCameraOnGroup final : public cVodizoZcenarioCamera {};
class cVodizoZcenarioLockCameraOnGroup final : public cVodizoZcenarioCamera {};
class cVodizoZcenarioUnLockCameraOnGroup final : public cVodizoZcenarioCamera {};
class cVodizoZcenarioLockCamera final : public cVodizoZcenarioCamera {};
class cVodizoZcenarioUnLockCamera final : public cVodizoZcenarioCamera {};
class cVodizoZcenarioGoToZone final : public cVodizoZcenarioCamera {};
class cVodizoZcenarioShowFlyingIcons final : public cVodizoZcenarioCamera {};
class cVodizoZcenarioHideFlyingIcons final : public cVodizoZcenarioCamera {};
class cVodizoZcenarioHideIconByID final : public cVodizoZcenarioCamera {};
class cVodizoZcenarioShowIconByID final : public cVodizoZcenarioCamera {};
class cVodizoZcenarioHideInterface final : public cVodizoZcenarioCamera {};
class cVodizoZcenarioShowInterface final : public cVodizoZcenarioCamera {};
// The six order kinds down to GroupDeleteActions differ only by type; their payload, firing and
// end are in cVodizoZcenarioGroupOrder below.
class cVodizoZcenarioGroupMoveTo final : public cVodizoZcenarioGroupOrder {};
class cVodizoZcenarioGroupJoinGroup final : public cVodizoZcenarioGroupOrder {};
class cVodizoZcenarioGroupAttackGroup final : public cVodizoZcenarioGroupOrder {};
class cVodizoZcenarioGoBackToAntHill final : public cVodizoZcenarioGroupOrder {};
class cVodizoZcenarioGroupPauseGroup final : public cVodizoZcenarioGroupOrder {};
class cVodizoZcenarioGroupDeleteActions final : public cVodizoZcenarioGroupOrder {};
// These three do nothing of their own in the game: their payload is read and kept, and firing and
// ending are left to the base class.
class cVodizoZcenarioLockGroupOnRect final : public cVodizoZcenarioChainOnly {};
class cVodizoZcenarioEnterAntHill final : public cVodizoZcenarioChainOnly {};
class cVodizoZcenarioLeaveAntHill final : public cVodizoZcenarioChainOnly {};
// The class adds nothing: the type 91 set by the factory is what makes the inherited Fire lift the
// fog box.
class cVodizoZcenarioUndoNoFogInBox final : public cVodizoZcenarioNoFogInBox {};

}  // namespace

// An unknown type gives an empty text and not a null pointer, so the result can go straight into a
// message.
const char* ScenarioKindName(int32_t type) { return type >= 0 && type < SCENARIO_NB_KINDS ? kKindNames[type] : ""; }

// The bits are reinterpreted, not converted: the word 1065353216 (0x3F800000) reads as 1.0f. The
// index is not checked and must stay within the 32 words.
float cVodizoZcenarioWords::Float(int i) const { return std::bit_cast<float>(m_iWords[i]); }

// Reads the fields in the order the file holds them, so no step may be moved. m_iEventType must be
// set already, since the layout is looked up from it, and the layout's two word counts together
// must not exceed the 32 entries of m_iWords.
void cVodizoZcenarioWords::ReadPayload(ByteReader& in) {
  const ScenarioLayout layout = ScenarioLayoutOf(m_iEventType);
  int w = 0;
  for (int i = 0; i < layout.words; ++i) m_iWords[w++] = in.I32();
  if (layout.pad) in.Skip(4);
  if (layout.text) m_szText = in.FixedString(static_cast<size_t>(layout.text));
  // The index runs on from the first loop, so the text leaves no gap in the numbering: with 2
  // words before it and 3 after, the later ones are words 2 to 4.
  for (int i = 0; i < layout.wordsAfter; ++i) m_iWords[w++] = in.I32();
  if (layout.padAfter) in.Skip(4);
  // The test comes after the whole payload is read, so a refused element still leaves the reader
  // at the end of its record. Only words the format marks as floats are tested, as an integer's
  // bits could look like a wild coordinate.
  for (int i = 0; i < w; ++i)
    if (ScenarioWordIsFloat(m_iEventType, i) && !IsScriptCoordinate(Float(i)))
      m_szRefusal = "un point hors de toute carte";
}

// This family reads its own layout instead of using the shared table. Type 13 takes 16 bytes (id,
// x, y and 4 skipped); the others take 8, the second word being a target for types 14 and 15 and
// skipped for the rest. The skips keep the reader aligned on the next record.
void cVodizoZcenarioGroupOrder::ReadPayload(ByteReader& in) {
  m_iID = in.I32();
  switch (m_iEventType) {
    case 13:
      m_fX = in.F32();
      m_fY = in.F32();
      in.Skip(4);
      // A point is a place of the map: not a NaN, nor beyond a hundred times the largest map.
      if (!IsScriptCoordinate(m_fX) || !IsScriptCoordinate(m_fY)) m_szRefusal = "un point hors de toute carte";
      break;
    case 14:
    case 15: m_iTargetID = in.I32(); break;
    default: in.Skip(4); break;
  }
}

int cVodizoZcenarioGroupOrder::Fire() {
  GroupeDravonel* group = LiveScenarioGroup(m_iID);
  const bool needsTarget = m_iEventType == 14 || m_iEventType == 15;
  // Joining and attacking need both groups alive at the moment of firing; if either is gone the
  // element gives up rather than send a group after nothing.
  if (!group || (needsTarget && !LiveScenarioGroup(m_iTargetID))) return GiveUp();
  switch (m_iEventType) {
    case 13: group->GiveOrder(ORDER_MOVE, LEVEL_SCENARIO, m_fX, m_fY, 0); break;
    // The target id travels in a float parameter of the order. Ids up to 8192 are whole numbers
    // that a float holds exactly, so none is altered on the way.
    case 14: group->GiveOrder(ORDER_JOIN, LEVEL_SCENARIO, static_cast<float>(m_iTargetID), 0.0f, 1); break;
    case 15: group->GiveOrder(ORDER_ATTACK, LEVEL_SCENARIO, static_cast<float>(m_iTargetID), 3.0f, 0); break;
    case 19: group->GiveOrder(ORDER_MOVE, LEVEL_SCENARIO, 0.0f, 0.0f, 0); break;
    case 20: group->GiveOrder(ORDER_IDLE, LEVEL_SCENARIO, 0.0f, 0.0f, 1); break;
    // Type 21 gives no order: it only clears the group's actions, and the usual end test then
    // applies.
    case 21: group->ClearAllCodedActions(); break;
    default: break;
  }
  return SCENARIO_FIRED;
}

bool cVodizoZcenarioGroupOrder::IsFinished() {
  // A group that is gone or dead carries out nothing more: a move order to it is
  // finished too, so that the script's elements waiting for it still run instead of
  // hanging for the rest of the mission.
  const GroupeDravonel* group = LiveScenarioGroup(m_iID);
  // HasScenarioAction is not told which order to look for, so the wait concerns the group as a
  // whole and not the particular order given by this element.
  return !group || !group->HasScenarioAction();
}

// The section name fills a fixed field of 32 bytes, and all of them are consumed even for a
// shorter name.
void cVodizoZcenarioCreateGroup::ReadPayload(ByteReader& in) { m_szSection = in.FixedString(32); }

int cVodizoZcenarioCreateGroup::Fire() {
  // The loader reports nothing back, so the element counts as fired whether or not the section
  // produced a group.
  CreateScriptGroups(m_szSection.c_str());
  return SCENARIO_FIRED;
}

// Type 88: a beetle group picks up a group (words: the beetles, the group to carry).
class cVodizoZcenarioGOBCarryGroup : public cVodizoZcenarioWords {
 public:
  int32_t m_iID() const { return m_iWords[0]; }
  int32_t m_iTargetID() const { return m_iWords[1]; }

 protected:
  int Fire() override {
    // The order is given at player level, not scenario level, which is why the end is judged by
    // what the beetles carry and not by HasScenarioAction. A missing group is skipped without
    // giving up, and IsFinished then ends the element.
    if (GroupeDravonel* group = GetScenarioGroup(m_iID()))
      group->GiveOrder(ORDER_PICK_UP, LEVEL_PLAYER, static_cast<float>(m_iTargetID()), 0.0f, 0);
    return SCENARIO_FIRED;
  }
  bool IsFinished() override {
    // The cast gives null for a missing group and for one that is not made of beetles; both finish
    // the element instead of blocking the script. Otherwise it waits until the beetles carry
    // something, without checking that it is the group asked for.
    const auto* beetles = dynamic_cast<GroupOfBeetles*>(GetScenarioGroup(m_iID()));
    return !beetles || beetles->IsCarrying();
  }
};

// Type 89: a beetle group that carries a group sets it down where the beetles are.
class cVodizoZcenarioGOBUnloadGroup : public cVodizoZcenarioWords {
 public:
  int32_t m_iID() const { return m_iWords[0]; }

 protected:
  int Fire() override {
    auto* beetles = dynamic_cast<GroupOfBeetles*>(GetScenarioGroup(m_iID()));
    // Beetles that carry nothing get no order, and the end test, which looks for empty beetles, is
    // then met at once. The drop point is the middle of the beetles at the moment of firing.
    if (beetles && beetles->IsCarrying())
      beetles->GiveOrder(ORDER_UNLOAD, LEVEL_PLAYER, beetles->Barycentre[0], beetles->Barycentre[1], 0);
    return SCENARIO_FIRED;
  }
  bool IsFinished() override {
    const auto* beetles = dynamic_cast<GroupOfBeetles*>(GetScenarioGroup(m_iID()));
    return !beetles || !beetles->IsCarrying();
  }
};

std::unique_ptr<cVodizoZcenario> CreateVodizoZcenario(int32_t type) {
  // This bound also protects the name table, which has one entry for each type accepted here.
  if (type < 0 || type >= SCENARIO_NB_KINDS) return nullptr;
  // Each family of kinds makes its own; the kinds left are made here.
  std::unique_ptr<cVodizoZcenario> element = CreateScenarioMessageKind(type);
  if (!element) element = CreateScenarioConditionKind(type);
  if (!element) element = CreateGroupScenarioKind(type);
  if (!element) element = CreateScenarioInterfaceKind(type);
  // A type that one of the four families makes never reaches this switch, so a case added here for
  // such a type would have no effect.
  if (!element) {
    switch (type) {
      case 1: element = std::make_unique<cVodizoZcenarioStorm>(); break;
      case 2: element = std::make_unique<cVodizoZcenarioRain>(); break;
      case 5: element = std::make_unique<cVodizoZcenarioSetCamera>(); break;
      case 6: element = std::make_unique<cVodizoZcenarioMoveCameraOnGroup>(); break;
      case 7: element = std::make_unique<cVodizoZcenarioLockCameraOnGroup>(); break;
      case 8: element = std::make_unique<cVodizoZcenarioUnLockCameraOnGroup>(); break;
      case 9: element = std::make_unique<cVodizoZcenarioLockCamera>(); break;
      case 10: element = std::make_unique<cVodizoZcenarioUnLockCamera>(); break;
      case 11: element = std::make_unique<cVodizoZcenarioGoToZone>(); break;
      case 30: element = std::make_unique<cVodizoZcenarioShowFlyingIcons>(); break;
      case 31: element = std::make_unique<cVodizoZcenarioHideFlyingIcons>(); break;
      case 32: element = std::make_unique<cVodizoZcenarioHideIconByID>(); break;
      case 33: element = std::make_unique<cVodizoZcenarioShowIconByID>(); break;
      case 35: element = std::make_unique<cVodizoZcenarioHideInterface>(); break;
      case 36: element = std::make_unique<cVodizoZcenarioShowInterface>(); break;
      case 12: element = std::make_unique<cVodizoZcenarioCreateGroup>(); break;
      case 13: element = std::make_unique<cVodizoZcenarioGroupMoveTo>(); break;
      case 14: element = std::make_unique<cVodizoZcenarioGroupJoinGroup>(); break;
      case 15: element = std::make_unique<cVodizoZcenarioGroupAttackGroup>(); break;
      case 19: element = std::make_unique<cVodizoZcenarioGoBackToAntHill>(); break;
      case 20: element = std::make_unique<cVodizoZcenarioGroupPauseGroup>(); break;
      case 21: element = std::make_unique<cVodizoZcenarioGroupDeleteActions>(); break;
      case 16: element = std::make_unique<cVodizoZcenarioGroupKilled>(); break;
      case 88: element = std::make_unique<cVodizoZcenarioGOBCarryGroup>(); break;
      case 89: element = std::make_unique<cVodizoZcenarioGOBUnloadGroup>(); break;
      case 90: element = std::make_unique<cVodizoZcenarioNoFogInBox>(); break;
      case 91: element = std::make_unique<cVodizoZcenarioUndoNoFogInBox>(); break;
      case 18: element = std::make_unique<cVodizoZcenarioLockGroupOnRect>(); break;
      case 22: element = std::make_unique<cVodizoZcenarioEnterAntHill>(); break;
      case 23: element = std::make_unique<cVodizoZcenarioLeaveAntHill>(); break;
      // A type inside the range that no family and no case makes also ends as null, so callers
      // must test the result even for a valid number.
      default: return nullptr;
    }
  }
  // The payload's layout follows the type: it is set before the payload is read.
  element->m_iEventType = type;
  // The type is stamped after construction, so a constructor cannot rely on it; one that needs it
  // takes it as an argument, as the sign kinds do. The shared family classes also depend on it in
  // Fire and IsFinished.
  return element;
}
