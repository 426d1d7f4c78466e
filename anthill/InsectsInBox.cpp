// The anthill view's box selection.
#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "insects/Insecte.h"
#include "render/CameraSarvekliere.h"
#include "world/GroupeDravonel.h"
#include "world/LocatedObject.h"
#include "world/TheCamps.h"

// Adds to ids from position count on and returns the new count, so several calls can fill one
// array. Groups are marked as they are added and the marks are left set, so whoever uses the
// selection must clear them before the next one.
int32_t C_AH_THE_ANTHILLS::SelectInsectsInBox(const S_AH_SCREEN_BOX& box, int32_t filter, int32_t* ids, int32_t count,
                                              int32_t capacity) {
  const C_AH_ANTHILL* anthill = lpCameraSarvekliere ? GetAnthill(lpCameraSarvekliere->iAnthillId) : nullptr;
  if (!anthill || !ids) return count;
  for (int32_t index = 0; index < C_AH_ANTHILL::NB_PLACES && count < capacity; ++index) {
    const C_AH_PLACE* place = anthill->GetBuiltPlace(index);
    const C_SLOTLIST<C_LOCATED_OBJECT*>* objects = place ? place->lpObjectRegister : nullptr;
    if (!objects) continue;
    for (int32_t slot = objects->GetFirstSlot(); slot != -1 && count < capacity; slot = objects->GetNextSlot(slot)) {
      C_LOCATED_OBJECT* const* entry = objects->C_SLOTLIST_GetPointeurOnSlot(slot);
      if (!entry || !*entry || !(*entry)->bIsInsecte) continue;
      // The static casts only reach the Unit3D; the dynamic one then drops units that are not an
      // Insecte.
      auto* insect = dynamic_cast<Insecte*>(static_cast<Unit3D*>(static_cast<BagIndex<Unit3D*>*>(*entry)));
      GroupeDravonel* group = insect ? insect->lpGroup : nullptr;
      // One living insect in the box selects its whole group, and the mark keeps the group's other
      // insects from adding it again.
      if (!group || insect->status == STATE_DEAD || group->IsMarked()) continue;
      // Filter 1 wants groups whose icon is shown and filter 2 enemies of the local player; any
      // other value lets all groups through.
      if (filter == 1 && !group->IsIconShown()) continue;
      if (filter == 2 && !group->IsEnemyOf(CampJoueur)) continue;
      const V3E_VECTOR point{insect->x, insect->y, insect->z, 1.0f};
      float px = 0.0f, py = 0.0f;
      lpCameraSarvekliere->ProjectPoint(&point, &px, &py);
      // A point exactly on an edge of the box counts as inside.
      if (px < static_cast<float>(box.left) || px > static_cast<float>(box.right) || py < static_cast<float>(box.top) ||
          py > static_cast<float>(box.bottom))
        continue;
      ids[count++] = group->GetId();
      group->SetMarked(true);
    }
  }
  return count;
}
