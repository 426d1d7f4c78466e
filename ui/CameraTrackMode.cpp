/*
 * Moves the game to the view holding a tracked group, and drops the tracking once that group can
 * no longer be followed. A group's situation selects the view: 0 is the surface and n is anthill n
 * - 1, so 3 means anthill 2. SetTrackedObject starts the tracking; ValidateTrackedObject then
 * compares the situation with the current state and cameras.
 */
#include "ui/CameraTrackMode.h"

#include "core/GameState.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "ui/InterfaceJeu.h"
#include "ui/ViewSwitch.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"

namespace {

// The highest world index.
constexpr int32_t kLastWorldIndex = 8192;

GroupeDravonel* TrackedGroup(int32_t index) {
  if (index < 0 || index > kLastWorldIndex) return nullptr;
  return GetGroupFromWorldId(index);
}

bool IsAnthillShown(int32_t anthill) {
  return GetCurrentState() == STATE_ANTHILL && lpCameraSarvekliere && lpCameraSarvekliere->iAnthillId == anthill;
}

bool IsOutdoorCameraActive() { return lpCameraSarvek && lpCameraSarvek->bActive; }

}  // namespace

void C_CAMERA_TRACK_MODE::SetTrackedObject(int32_t index) {
  iTrackedObject = index;
  const GroupeDravonel* group = TrackedGroup(index);
  if (!group) return;
  const int32_t situation = group->iSituation;
  if (situation == 0) {
    if (IsOutdoorCameraActive()) return;
    if (lpCameraSarvekliere && lpCameraSarvekliere->bActive) CenterAnthillCameraOnDefaultPlace();
    GoToView(STATE_SURFACE, -1);
  } else if (situation >= 1 && !IsAnthillShown(situation - 1)) {
    GoToView(STATE_ANTHILL, situation - 1);
  }
}

void PlayerTakesTheCamera() {
  if (InterfaceJeu) InterfaceJeu->CameraTrackMode.StopTracking();
}

// An index naming no group gets situation -1, which matches neither view, so the tracking ends
// just as when the group goes elsewhere.
int32_t C_CAMERA_TRACK_MODE::ValidateTrackedObject() {
  const GroupeDravonel* group = TrackedGroup(iTrackedObject);
  const int32_t situation = group ? group->iSituation : -1;
  const bool followed =
      (situation >= 1 && IsAnthillShown(situation - 1)) || (situation == 0 && IsOutdoorCameraActive());
  if (!followed) iTrackedObject = -1;
  return iTrackedObject;
}
