#include "insects/ElementGroupe.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/IniVariables.h"
#include "core/Maths.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "net/Reseau.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "save/SaveLoad.h"
#include "world/GroupeDravonel.h"
#include "world/IconizedObject.h"

namespace {

C_AH_PLACE* PlaceOf(int32_t situation, int32_t index) {
  if (situation < 1 || !lpTheAnthills) return nullptr;
  C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(situation - 1);
  return anthill ? anthill->GetPlace(index) : nullptr;
}

// The place's light set takes the model in, or lets it go.
void JoinPlaceLights(C_AH_PLACE* place, ObjetSarvek3D* model, bool join) {
  C_AH_LIGHT* light = place ? place->GetFirstLight() : nullptr;
  if (!light || !model) return;
  if (join)
    light->IncludeObject(model->lpObject);
  else
    light->ExcludeObject(model->lpObject);
}

bool IsQueenOrGourdGroup(const GroupeDravonel* group) {
  return group->HasKindFlag(KIND_QUEEN) || group->HasKindFlag(KIND_GOURDS);
}

}  // namespace

ElementGroupe::ElementGroupe(const char*, GroupeDravonel* group, DefObjet3D* definition) : Insecte(definition) {
  iClassIndex = definition ? int32_t(definition->iClasse) : int32_t(CLASS_NONE);
  if (iClassIndex >= 53 && iClassIndex <= 106 && lpInsecteTypes) {
    if (const C_INSECT_FEATURES* f = lpInsecteTypes->GetFeatures(iClassIndex)) {
      // Wide sums: the class file's starting hunger may stand anywhere in the int's range.
      const int64_t wide = std::abs(int64_t{f->HgrStartMax} - f->HgrStartMin);
      const int32_t span = static_cast<int32_t>(std::min<int64_t>(wide, INT32_MAX));
      fHunger = static_cast<float>(span != 0 ? int64_t{f->HgrStartMin} + RandomModulo(span) : f->HgrStartMin);
    }
  }
  PlaceNearGroup(group);
  if (lpS3DEngine) lpS3DEngine->AddUnit(this);
  lpGroupLocation = group;
}

ElementGroupe::~ElementGroupe() {
  // An anthill place must not keep a deleted insect in its list: the world torn down
  // for a network resynchronisation leaves the anthills standing.
  C_AH_PLACE::LeaveListedPlace(this);
}

void ElementGroupe::PlaceNearGroup(GroupeDravonel* group) {
  lpGroup = group;
  if (!group) return;
  if (IsQueenOrGourdGroup(group)) {
    x = group->Position[0];
    y = group->Position[1];
  } else {
    const int32_t g = RoundAway(static_cast<float>(group->GetMemberCount()) * fSize / 128.0f + 4.0f);
    x = group->Position[0] + static_cast<float>(RandomModulo(g) - g / 2);
    y = group->Position[1] + static_cast<float>(RandomModulo(g) - g / 2);
  }
  z = group->Position[2];
  Destination[0] = SavedTarget[0] = SteerTarget[0] = x;
  Destination[1] = SavedTarget[1] = SteerTarget[1] = y;
  if (!IsLoadingSavedGame()) UpdateSituation(x, y);
}

void ElementGroupe::UpdateLocation() { UpdateSituation(x, y); }

void ElementGroupe::RemoveFromPlace() {
  if (iSituation == SITUATION_NOWHERE || iSituation == SITUATION_CARRIED) return;
  if (iSituation == 0) {
    QspSquare::Remove(this);
    RemoveFromScene();
  } else {
    RemoveFromScene();
    if (C_AH_PLACE* place = PlaceOf(iSituation, iSituation_Index)) place->RemoveLocatedObject(this);
  }
  iSituation = SITUATION_CARRIED;
  iSituation_Index = -1;
  bIsDisappeared = 1;
}

void ElementGroupe::PutAt(float px, float py, int32_t placeIndex) {
  const int32_t anthill = !IsNetworkGame() && lpTheAnthills ? lpTheAnthills->FindAnthillNear(px, py) : -1;
  C_AH_ANTHILL* hill = anthill >= 0 ? lpTheAnthills->GetAnthill(anthill) : nullptr;
  C_AH_PLACE* place = hill ? hill->GetPlace(placeIndex) : nullptr;
  status = STATE_IDLE;
  iPauseTimer = 0;
  if (!place) {
    x = px;
    y = py;
    z = 0.0f;
    Destination[0] = SteerTarget[0] = SavedTarget[0] = x;
    Destination[1] = SteerTarget[1] = SavedTarget[1] = y;
    UpdateSituation(x, y);
    UpdateModel();
  } else {
    x = place->fXWorld;
    y = place->fYWorld;
    z = place->fZWorld;
    SteerTarget[0] = SavedTarget[0] = x;
    SteerTarget[1] = SavedTarget[1] = y;
    bFlying = 0;
    UpdateSituation(x, y);
    UpdateModel();
    JoinPlaceLights(place, lpModel, true);
    SetPosition(x, y, z, 0.0f);
  }
  if (lpGroup) {
    lpGroup->Position[0] = x;
    lpGroup->Position[1] = y;
    lpGroup->Position[2] = z;
  }
  bIsDisappeared = 0;
}

void ElementGroupe::ShowInAnthill() {
  const bool gourds = lpGroup && lpGroup->HasKindFlag(KIND_GOURDS);
  float scale = IniVariables.Indoor;
  if (gourds) {
    scale = 1.0f;
    bCanMove = 0;
  } else if (iClassIndex == 108) {
    scale = 4.0f;
  } else if (lpGroup && lpGroup->HasKindFlag(KIND_QUEEN)) {
    scale = 2.0f;
  }
  // A member already playing that animation in a loop plays on from its frame. The
  // view that opens on a loaded game shows members the saved game had shown long
  // before: they play on whatever their save holds.
  const int32_t idle = iClassIndex == 107 ? ANIM_WALK : ANIM_STAND;
  const bool looping = OrdreAnim.anim && !(dwAnimFlags & ANIMATION_ONCE) && OrdreAnim.Anim_after == ANIM_NONE;
  if (bCanMove && !bKeepLoadedPoses && !(looping && iCurrentAnimation == idle)) SetAnimation(idle, 1, ANIM_NONE);
  UpdateModel();
  if (lpModel) lpModel->SetScale(scale);
  JoinPlaceLights(PlaceOf(iSituation, iSituation_Index), lpModel, true);
  SetPosition(x, y, z, 0.0f);
  // A loaded game's members stay in the places their save filed them in: one that
  // walked into the next place before its feet did is not put back in the place under it.
  if (!bKeepLoadedPoses) UpdateSituation(x, y);
  if (gourds) Angle[0] = Angle[1] = AngleCourant[0] = AngleCourant[1] = 0.0f;
  if (lpModel) lpModel->SetRotation(AngleCourant[0], AngleCourant[1], AngleCourant[2]);
}

void ElementGroupe::HideFromAnthill() {
  JoinPlaceLights(PlaceOf(Old_iSituation, Old_iSituation_Index), lpModel, false);
  RemoveFromScene();
}
