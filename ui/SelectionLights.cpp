/*
 * Moves insect models between their normal lighting and the coloured lights of a set. A world
 * object is broken down into groups and then members, and each member is marked before its model,
 * if shown, joins the lights; ExcludeGroup walks the same members to undo it. The marks on groups
 * and insects are kept apart from the engine lights, so they stay right when no light engine
 * exists. Update only moves the lights to the active camera.
 */
#include "ui/SelectionLights.h"

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "core/GameState.h"
#include "insects/ElementGroupe.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "ui/Ihm.h"
#include "world/ArmeeDravonel.h"
#include "world/GroupeDravonel.h"

namespace {

const char* const kBranchPath = "O3D\\Branche.O3d";

// Null while the interface, its lights object or the engine part is missing; the callers then
// change the marks alone.
SelectionLightSets* EngineLights() {
  return ihm && ihm->lpSelectionLights ? ihm->lpSelectionLights->Engine.get() : nullptr;
}

bool ModelShown(const ElementGroupe* insect) { return insect->lpModel && (insect->dwFlags & UNIT_SHOWN); }

void LightGroup(int32_t set, GroupeDravonel* group) {
  // Taken anew at each lighting, so a group lit again while still lit starts its delay over.
  group->dwLightsTime = static_cast<uint32_t>(Time.GetElapsed());
  group->bLightsOn = 1;
  ElementGroupe* member = nullptr;
  for (bool more = group->Members.First(&member); more; more = group->Members.Next(&member))
    if (member) C_SELECTION_LIGHTS::IncludeObject(set, member);
}

}  // namespace

C_SELECTION_LIGHTS::C_SELECTION_LIGHTS() {
  // Engine stays null here, which Update and EngineLights both test for.
  if (!lpS3DEngine || !lpS3DEngine->lpScene) return;
  const Niveau* level = sol ? sol->GetCodageTerrain() : nullptr;
  Engine = std::make_unique<SelectionLightSets>(lpS3DEngine->lpScene, level ? level->iSize : 0, kBranchPath);
}

C_SELECTION_LIGHTS::~C_SELECTION_LIGHTS() = default;

void C_SELECTION_LIGHTS::IncludeWorldObject(int32_t set, ObjetMonde* object) {
  if (!object) return;
  // The army is looked at first and ends the call, so the object's own group is not lit
  // separately.
  if (ArmeeDravonel* army = object->lpArmy) {
    for (int32_t i = army->GetNbGroups() - 1; i >= 0; --i)
      if (GroupeDravonel* group = army->GetGroup(i)) LightGroup(set, group);
    return;
  }
  if (GroupeDravonel* group = object->lpGroup) LightGroup(set, group);
}

void C_SELECTION_LIGHTS::IncludeObject(int32_t set, ElementGroupe* insect) {
  // Marked before the test for a shown model: a hidden insect still remembers its set, and
  // ExcludeObject can clear it later.
  insect->bLit = 1;
  insect->iLightSet = set;
  if (!ModelShown(insect)) return;
  if (SelectionLightSets* engine = EngineLights()) engine->Include(set, insect->lpModel);
}

void C_SELECTION_LIGHTS::ExcludeGroup(GroupeDravonel* group) {
  group->bLightsOn = 0;
  ElementGroupe* member = nullptr;
  for (bool more = group->Members.First(&member); more; more = group->Members.Next(&member))
    if (member) ExcludeObject(member);
}

void C_SELECTION_LIGHTS::ExcludeObject(ElementGroupe* insect) {
  // Read before the mark is reset to -1, because the engine needs the set that the model is to
  // leave.
  const int32_t set = insect->iLightSet;
  insect->bLit = 0;
  insect->iLightSet = -1;
  if (!ModelShown(insect)) return;
  if (SelectionLightSets* engine = EngineLights()) engine->Exclude(set, insect->lpModel);
  // Its normal lighting again: the outdoor lights on the surface, its place's inside.
  const int view = GetCurrentState();
  const bool inside = insect->iSituation >= 1;
  // An insect gets its lighting back only when it is in the place being viewed. With iSituation 2
  // during the surface view, neither branch runs.
  if (view == STATE_SURFACE && !inside) {
    if (lpLumiereManager) lpLumiereManager->IncludeObject(insect->lpModel);
  } else if (view == STATE_ANTHILL && inside) {
    insect->IncludeInPlaceLights();
  }
}

void C_SELECTION_LIGHTS::Update(int) {
  if (!Engine) return;
  if (GetCurrentState() == STATE_SURFACE) {
    if (lpCameraSarvek) Engine->MoveTo(lpCameraSarvek->Eye.x, lpCameraSarvek->Eye.y, lpCameraSarvek->Eye.z);
  } else if (lpCameraSarvekliere) {
    const V3E_VECTOR& p = lpCameraSarvekliere->Position;
    Engine->MoveTo(p.x, p.y, p.z);
  }
}
