/*
 * Sets a queen group into its anthill. The constructor takes the height from the floor of the
 * built place under the record's point, and CreateMembers turns the queens according to that
 * place's rotation. Both find the place through PlaceUnder, and both skip this while a save is
 * loaded.
 */
#include "world/GroupOfQueen.h"

#include <algorithm>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/RoomFeatures.h"
#include "anthill/TheAnthills.h"
#include "core/Maths.h"
#include "insects/GroundInsects.h"
#include "render/ObjetSarvek3D.h"
#include "save/SaveLoad.h"
#include "world/StillMembers.h"
#include "world/TheCamps.h"

namespace {

// The built place of the camp's anthill under a world point, with the anthill.
const C_AH_PLACE* PlaceUnder(int32_t camp, float x, float y, const C_AH_ANTHILL** anthillOut) {
  const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(camp) : nullptr;
  *anthillOut = anthill;
  if (!anthill) return nullptr;
  // The anthill is asked in its own coordinates: world x 530 with an origin of 500 becomes 30.
  const int32_t index = anthill->GetBuiltPlaceAt(x - anthill->OrigineAH[0], y - anthill->OrigineAH[1]);
  return index >= 0 ? anthill->GetBuiltPlace(index) : nullptr;
}

}  // namespace

GroupOfQueen::GroupOfQueen(const S_GROUP_CREATION* record) : GroupeDravonel(record) {
  TakeKindAndPlace(KIND_QUEEN, record);
  if (record) {
    const C_AH_ANTHILL* anthill = nullptr;
    const C_AH_PLACE* place = IsLoadingSavedGame() ? nullptr : PlaceUnder(record->camp, record->x, record->y, &anthill);
    if (place) {
      const float floor = anthill->GetGroundHeight(place->INT_ID, record->x, record->y);
      // Where the place has no floor at that point, the height stays as it was.
      if (floor != AH_NO_FLOOR) Position[2] = vCurrentPos[2] = floor;
    }
  }
  CreateIcon(8);
  IconType = 8;
  fWalkingSpeed = 0.0f;
}

void GroupOfQueen::CreateMembers(S_GROUP_CREATION* record) {
  // Shown at once when the anthill view shows her camp's anthill, whoever's it is.
  const C_AH_ANTHILL* home = AnthillOfCamp(Camp);
  const bool viewed = home && home->IsShownInView();
  CreateStillMembers<cQueen>(*this, record, viewed);
  if (!record || IsLoadingSavedGame()) return;
  const C_AH_ANTHILL* anthill = nullptr;
  const C_AH_PLACE* place = PlaceUnder(Camp, record->x, record->y, &anthill);
  if (!place) return;
  const float heading = place->fZRotation - HALF_PI_F;
  for (int32_t slot = 0; slot <= Members.GetHighestSlot(); ++slot) {
    ElementGroupe* queen = Members.Get(slot);
    if (!queen) continue;
    queen->Angle[2] = heading;
    // In a shown anthill the current angle and the model's matrix are set at once too, so that she
    // appears already turned; otherwise the target angle is enough.
    if (viewed) {
      queen->AngleCourant[2] = heading;
      queen->BuildRotationMatrix();
      if (queen->lpModel) queen->lpModel->SetMatrix(&queen->ModelMatrix);
    }
  }
}
