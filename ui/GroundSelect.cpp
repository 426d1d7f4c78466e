/*
 * Keeps a slowly turning ring of markers on the ground and decides each frame whether it lives on.
 * UpdateGroundSelect drives it: a marker bound to no object is still being placed and follows the
 * mouse, a bound one turns until its object stops wandering or is gone, and an empty selection
 * ends either. Both paths end in PoseRing, which fits the number of markers to the radius and
 * poses them.
 */
#include "ui/GroundSelect.h"

#include <cmath>

#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/IniVariables.h"
#include "core/Trace.h"
#include "platform/engine3d/V3e.h"
#include "render/LookAt.h"
#include "render/S3DEngine.h"
#include "surface/Terrain.h"
#include "ui/Controle.h"
#include "ui/Selection.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmeeManager.h"
#include "world/GroupeDravonel.h"

cGroundSelect* lpGroundSelect = nullptr;

namespace {

const float kTwoPi = 6.2831855f;

// GROUNDSELECT.INI's values; a marker is never made with no radius or a still strip,
// so a value of 0 or less (or one not read) takes the default.
float MinRadius() { return IniVariables.MIN_RADIUS > 0.0f ? IniVariables.MIN_RADIUS : 10.0f; }

// Whether the bound object still wanders around its point.
bool StillWanders(ObjetMonde* object) {
  // An army's state alone decides; the group's orders are looked at only for an object without an
  // army.
  if (ArmeeDravonel* army = object->lpArmy)
    return lpArmeeManager && (army->StatusCapitaine == STATE_WANDER || army->StatusCapitaine == STATE_HOLD);
  GroupeDravonel* group = object->lpGroup;
  if (!group) return false;
  if (cCodedAction* current = group->CurrentCodedAction())
    if (current->code == ORDER_PATROL || current->code == ORDER_HOLD) return true;
  // A hold order can still stand at this level while the current action is another one, and it
  // keeps the marker too.
  cCodedAction* held = group->GetCodedAction(group->iLevelOfOrder7);
  return held && held->code == ORDER_HOLD;
}

}  // namespace

// The test is written as a negation so that a NaN radius also gives 0.
int32_t GroundSelectMarkerCount(float radius) {
  // Below 1.25 the ring would have no marker and its angle step no meaning.
  if (!(radius >= 1.25f)) return 0;
  const float n = radius * 0.1f * 8.0f;
  const float most = GROUND_SELECT_MAX_MARKERS;
  // The limit is tested before the cast, since converting a float too large for int32_t is
  // undefined. Radius 10 gives 8 markers, 50 gives 40 and 1000 gives 128.
  return n >= most ? GROUND_SELECT_MAX_MARKERS : static_cast<int32_t>(n);
}

// The limits are compared as squares, so a root is taken only between them: 64 gives 10, 900 gives
// 30 and 3600 gives 50.
float GroundSelectPlacingRadius(float d2) { return d2 < 100.0f ? 10.0f : d2 > 2500.0f ? 50.0f : std::sqrt(d2); }

cGroundSelect::cGroundSelect(int32_t screenX, int32_t screenY) : fRadius(MinRadius()) {
  if (sol) sol->PickGroundPoint(screenX, screenY, &fCentreX, &fCentreY);
  LoadPrototype();
  CreatePerimeterObjects();
}

cGroundSelect::cGroundSelect(float x, float y, float radius) : fCentreX(x), fCentreY(y), fRadius(radius) {
  LoadPrototype();
  CreatePerimeterObjects();
}

// Defined here because deleting the unique_ptr members needs the complete cLookAt, which the
// header only declares.
cGroundSelect::~cGroundSelect() = default;

void cGroundSelect::LoadPrototype() {
  // Without a scene lpPrototype stays null, and PoseRing then keeps positions but makes no models.
  if (!lpS3DEngine || !lpS3DEngine->lpScene) return;
  try {
    lpPrototype = std::make_unique<cLookAt>(".\\O3D\\SELECT.O3D");
  } catch (const char*) {
    throw ThrowText("cGroundSelect::cGroundSelect : cLookAtObject allocation failed");
  }
  lpPrototype->SetFrameRate(IniVariables.FRAME_RATE > 0 ? IniVariables.FRAME_RATE : 1);
  lpPrototype->PoseOnGround(0.0f, 0.0f);
  lpPrototype->Hide(1);
}

void cGroundSelect::Pose(MARKER* marker, float angle) const {
  marker->x = fCentreX + fRadius * std::cos(angle);
  marker->y = fCentreY + fRadius * std::sin(angle);
  marker->z = (sol ? sol->GetHauteur(marker->x, marker->y) : 0.0f) + 5.0f;
}

void cGroundSelect::PoseRing(int32_t ms) {
  const int32_t n = GroundSelectMarkerCount(fRadius);
  // The existing markers are kept and posed again; only the difference is made or dropped.
  Perimeter.resize(static_cast<size_t>(n));
  if (lpPrototype) {
    if (Models.size() > Perimeter.size()) Models.resize(Perimeter.size());
    while (Models.size() < Perimeter.size()) {
      Models.push_back(std::make_unique<cLookAt>(*lpPrototype));
      // The copy has the hidden prototype's flags: its whole tree is shown again.
      Models.back()->Unhide(1);
      V3e_Object_Unhide(Models.back()->lpObject, 1);
    }
  }
  // Tested after the resizing, so a ring that shrinks to nothing still drops its markers, and
  // before the division by n.
  if (n == 0) return;
  const float step = kTwoPi / static_cast<float>(n);
  for (int32_t i = 0; i < n; ++i) {
    MARKER& marker = Perimeter[static_cast<size_t>(i)];
    // With 8 markers the step is a quarter of pi, so marker 2 stands a quarter turn past fPhase.
    Pose(&marker, fPhase + static_cast<float>(i) * step);
    if (i < static_cast<int32_t>(Models.size())) {
      cLookAt& model = *Models[static_cast<size_t>(i)];
      model.PoseOnGround(marker.x, marker.y);
      model.Update(ms, true, true);
    }
  }
}

void cGroundSelect::CreatePerimeterObjects() {
  Perimeter.clear();
  Models.clear();
  PoseRing(0);
}

void cGroundSelect::RefreshPerimeter(int32_t ms) { PoseRing(ms); }

void cGroundSelect::UpdatePlacing(int32_t ms, int32_t mouseX, int32_t mouseY) {
  // Starting from the centre makes the distance 0 when there is no terrain, which gives the
  // smallest radius, 10.
  float gx = fCentreX, gy = fCentreY;
  if (sol) sol->PickGroundPoint(mouseX, mouseY, &gx, &gy);
  const float dx = gx - fCentreX, dy = gy - fCentreY;
  fRadius = GroundSelectPlacingRadius(dx * dx + dy * dy);
  fPhase += GROUND_SELECT_PHASE_STEP;
  RefreshPerimeter(ms);
}

void InitPackGroundSelection() { lpGroundSelect = nullptr; }

void ClosePackGroundSelection() {
  delete lpGroundSelect;
  lpGroundSelect = nullptr;
}

void UpdateGroundSelect(int ms) {
  NoteTrace("UpdateGroundSelect", ms);
  // This copy dangles once ClosePackGroundSelection has run, so each branch that closes must
  // return at once.
  cGroundSelect* marker = lpGroundSelect;
  if (!marker) return;
  if (!lpSelection || lpSelection->IsEmpty()) {
    ClosePackGroundSelection();
    return;
  }
  const int32_t id = marker->iBoundObject;
  if (id == WORLD_ID_NONE) {
    marker->UpdatePlacing(ms, iMouseX, iMouseY);
    return;
  }
  // The id is checked against the table's range before the lookup; an id outside it counts as an
  // object that is gone.
  ObjetMonde* object = id >= 0 && id < NB_WORLD_IDS ? GetObjetMonde(id) : nullptr;
  if (!object) {
    ClosePackGroundSelection();
    return;
  }
  // A stopped object keeps its marker until its turn of the eight motion steps.
  if (!StillWanders(object) && (id & 7) == (Time.MotionStep & 7)) {
    // Object 13 has turn 5, since 13 & 7 is 5: its marker goes at a step whose low three bits are
    // 5, if it is not wandering then.
    ClosePackGroundSelection();
    return;
  }
  marker->fPhase += GROUND_SELECT_PHASE_STEP;
  marker->RefreshPerimeter(ms);
}
