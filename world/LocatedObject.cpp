#include "world/LocatedObject.h"

#include <cmath>

#include "anthill/Anthill.h"
#include "anthill/CollectAnthillNeighbours.h"
#include "anthill/Place.h"
#include "anthill/RoomFeatures.h"
#include "anthill/TheAnthills.h"
#include "insects/Insecte.h"
#include "net/Reseau.h"
#include "render/QspSquare.h"
#include "render/S3DEngine.h"
#include "save/SaveLoad.h"
#include "surface/Terrain.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/PlayerInterface.h"
#include "world/TheCamps.h"

void QspSquareMonde::InsertObjetMonde(QspSquare* node, ObjetMonde* object) { QspSquare::Insert(node, object); }

namespace {

// How many things of a leaf ahead of the one at hand the walk below asks for.
const size_t READ_AHEAD = 4;

// The first read a perception makes of a neighbour (its state, beside its position),
// asked for ahead so that it arrives while the neighbours before it are read.
void ReadAhead(QspItem* item) { __builtin_prefetch(&static_cast<const ObjetMonde*>(item)->mort); }

}  // namespace

// The tree's walk (QspSquare::ForEachInBox), in the same order, reading ahead; whether
// a thing is dead is read from the object itself rather than through its tree entry's
// table of calls, which lies on another line of memory.
void QspSquareMonde::ForEachObjetMondeInBox(QspSquare* node, QspBoxQuery& query) {
  QspSquare::ForEachLeafInBox(node, query, [&](QspSquare* leaf) {
    for (size_t i = leaf->Items.size(); i-- > 0;) {
      if (i >= READ_AHEAD) ReadAhead(leaf->Items[i - READ_AHEAD]);
      QspItem* other = leaf->Items[i];
      if (other == query.lpAsking || static_cast<const ObjetMonde*>(other)->IsQspDead()) continue;
      query.Visit(other);
    }
  });
}
void QspSquareMonde::SelectGroupsInBox(QspSquare* node, QspBoxQuery& query) { QspSquare::ForEachInBox(node, query); }

namespace {

const float NO_ATTITUDE = 3.1415f;

// The place under a world point of that anthill.
int32_t PlaceUnder(const C_AH_ANTHILL* anthill, float x, float y) {
  return lpTheAnthills->GetPlaceIndexFromPos(x - anthill->Origin[0], y - anthill->Origin[1]);
}

}  // namespace

QspSquare* C_LOCATED_OBJECT::GetTreeRoot() const {
  if (bIsObjetMonde) return monde ? &monde->QspRoot : nullptr;
  if (bIsInsecte) return lpS3DEngine ? &lpS3DEngine->QspRoot : nullptr;
  return nullptr;
}

int32_t C_LOCATED_OBJECT::UpdateSituation(float x, float y) {
  // No anthill runs in a network game.
  const int32_t k = !IsNetworkGame() && lpTheAnthills ? lpTheAnthills->FindAnthillNear(x, y) : -1;
  Old_iSituation = iSituation;
  if (k == -1) {
    iSituation = 0;
    QspSquare* root = GetTreeRoot();
    if (root && lpQspOwner && !lpQspOwner->lpQspSquare) QspSquare::Insert(root, lpQspOwner);
  } else {
    iSituation = k + 1;
    if (Old_iSituation == 0 && lpQspOwner && lpQspOwner->lpQspSquare) QspSquare::Remove(lpQspOwner);
  }
  return UpdatePlace(x, y);
}

int32_t C_LOCATED_OBJECT::UpdatePlace(float x, float y) {
  if (iSituation < 1 && Old_iSituation < 1) return iSituation;
  int32_t p = -1;
  C_AH_ANTHILL* anthill = AnthillOfSituation(iSituation);
  if (iSituation >= 1) {
    if (!anthill) return iSituation;
    p = PlaceUnder(anthill, x, y);
    if (p == iSituation_Index || p == -1 || !anthill->GetPlace(p)) return iSituation;
  }
  Old_iSituation_Index = iSituation_Index;
  // An insect moves between the places' lists of located objects; its group is filed
  // in the place its members last walked into.
  if (bIsInsecte) {
    Insecte* insect = dynamic_cast<Insecte*>(static_cast<Unit3D*>(static_cast<BagIndex<Unit3D*>*>(this)));
    GroupeDravonel* group = insect ? insect->lpGroup : nullptr;
    C_AH_ANTHILL* oldAnthill = AnthillOfSituation(Old_iSituation);
    C_AH_PLACE* oldPlace = oldAnthill ? oldAnthill->GetPlace(Old_iSituation_Index) : nullptr;
    if (oldPlace) {
      oldPlace->RemoveLocatedObject(this);
      C_AH_PLACE* groupPlace = group ? oldAnthill->GetPlace(group->iSituation_Index) : nullptr;
      if (groupPlace && group->iSituation_Index != p) {
        group->Old_iSituation_Index = group->iSituation_Index;
        groupPlace->RemoveInsect(group);
      }
    }
    C_AH_PLACE* newPlace = anthill ? anthill->GetPlace(p) : nullptr;
    if (newPlace) {
      newPlace->AddLocatedObject(this);
      if (group && group->iSituation_Index != p) newPlace->AddInsect(group);
    }
  }
  Old_iSituation = iSituation;
  return iSituation;
}

float C_LOCATED_OBJECT::GetGroundHeight(float x, float y) {
  if (IsLoadingSavedGame()) return 0.0f;
  if (iSituation == 0) return lpTerrain ? lpTerrain->GetHauteurVisible(x, y) : 0.0f;
  if (iSituation < 0) return 0.0f;
  C_AH_ANTHILL* anthill = AnthillOfSituation(iSituation);
  if (anthill && PlaceUnder(anthill, x, y) != iSituation_Index) UpdatePlace(x, y);
  if (anthill && anthill->GetPlace(iSituation_Index)) {
    const float h = anthill->GetGroundHeight(iSituation_Index, x, y);
    if (h == AH_NO_FLOOR) return old_z;
    old_z = h;
    return h;
  }
  old_z = 0.0f;
  return 0.0f;
}

float C_LOCATED_OBJECT::GetPlaceFloorHeight(float x, float y) {
  if (iSituation_Index < 0) return 0.0f;
  C_AH_ANTHILL* anthill = AnthillOfSituation(iSituation);
  return anthill ? anthill->GetGroundHeight(iSituation_Index, x, y) : 0.0f;
}

void C_LOCATED_OBJECT::ProbeAttitude(float x, float y, float* height, float* pitch, float* roll) {
  *height = AH_NO_FLOOR;
  *pitch = *roll = NO_ATTITUDE;
  C_AH_ANTHILL* anthill = AnthillOfSituation(iSituation);
  C_AH_PLACE* place = anthill ? anthill->GetPlace(iSituation_Index) : nullptr;
  if (!place) return;
  float lx, ly;
  const float h0 = anthill->GetGroundHeightAndLocal(iSituation_Index, x, y, &lx, &ly);
  if (h0 == AH_NO_FLOOR) return;
  old_z = h0;
  C_AH_ROOM_FEATURES* features = place->Features;
  const float sx = features ? features->sx : 1.0f;
  const float sy = features ? features->sy : 1.0f;
  const float m = features ? features->GetGroundHeight(lx, ly) : h0;
  const float hx = sx * 0.5f;
  auto probe = [&](float px, float py) {
    const float h = anthill->GetGroundHeight(iSituation_Index, px, py);
    return h == AH_NO_FLOOR ? m : h;
  };
  const float o = probe(x - hx, y - sy);
  const float t = probe(x + hx, y - sy);
  const float u = probe(x - hx, y + sy);
  *pitch = -std::atan((u - o) * sy * 0.5f);
  *roll = std::atan((t - o) * hx * 0.5f);
  *height = h0;
}

void C_LOCATED_OBJECT::GetHeightAndAttitude(float x, float y, float* height, float* pitch, float* roll) {
  C_AH_ANTHILL* anthill = AnthillOfSituation(iSituation);
  if (anthill) {
    const int32_t p = PlaceUnder(anthill, x, y);
    if ((p != iSituation_Index && p != -1) || iSituation_Index == -1) UpdatePlace(x, y);
  }
  float h, a, i;
  ProbeAttitude(x, y, &h, &a, &i);
  if (h == AH_NO_FLOOR) {
    *height = old_z;
    *pitch = old_Assiette;
    *roll = old_Inclinaison;
    return;
  }
  old_z = *height = h;
  old_Assiette = *pitch = a;
  old_Inclinaison = *roll = i;
}

void C_LOCATED_OBJECT::GetGroundOrientation(float x, float y, float out[3]) {
  if (iSituation == 0) {
    if (lpTerrain)
      lpTerrain->GetInclinaison(x, y, out);
    else
      out[0] = out[1] = out[2] = 0.0f;
    return;
  }
  GetHeightAndAttitude(x, y, &out[2], &out[1], &out[0]);
}

namespace {

class PerceptionQuery : public QspBoxQuery {
 public:
  PerceptionQuery(ObjetMonde* object, float r)
      : QspBoxQuery(object, object->vCurrentPos[0], object->vCurrentPos[1], r), lpObject(object) {}
  void Visit(QspItem* other) override { lpObject->Perceive(static_cast<ObjetMonde*>(other)); }
  ObjetMonde* lpObject;
};

const float SELECT_AROUND_RANGE = 100.0f;

class SelectAroundQuery : public QspBoxQuery {
 public:
  SelectAroundQuery(ObjetMonde* clicked, int32_t caste)
      : QspBoxQuery(clicked, clicked->vCurrentPos[0], clicked->vCurrentPos[1], SELECT_AROUND_RANGE),
        lpClicked(clicked),
        iCaste(caste) {}
  void Visit(QspItem* item) override {
    ObjetMonde* s = static_cast<ObjetMonde*>(item);
    const float dx = s->vCurrentPos[0] - lpClicked->vCurrentPos[0];
    const float dy = s->vCurrentPos[1] - lpClicked->vCurrentPos[1];
    if (dx * dx + dy * dy > SELECT_AROUND_RANGE * SELECT_AROUND_RANGE) return;
    if (s->Camp != CampJoueur || !s->lpGroup || s->lpGroup->iCaste != iCaste) return;
    if (!s->lpIcon) return;
    PlayerInterface->HighlightIcon(s->lpIcon);
    if (!s->mort) PlayerInterface->AddIconToSelection(s->lpIcon);
  }
  ObjetMonde* lpClicked;
  int32_t iCaste;
};

}  // namespace

void C_LOCATED_OBJECT::PerceiveNeighbours(ObjetMonde* object, float r) {
  object->ResetPerception();
  if (object->iSituation == -1) return;
  if (object->iSituation == 0) {
    if (!monde) return;
    PerceptionQuery query(object, r);
    QspSquareMonde::ForEachObjetMondeInBox(&monde->QspRoot, query);
    return;
  }
  CollectAnthillNeighbours(object);
}

namespace {

class NeighbourQuery : public QspBoxQuery {
 public:
  NeighbourQuery(Insecte* insect, float r) : QspBoxQuery(insect, insect->x, insect->y, r), lpInsect(insect) {}
  void Visit(QspItem* other) override { lpInsect->AddNeighbour(static_cast<Unit3D*>(static_cast<QspUnit*>(other))); }
  Insecte* lpInsect;
};

}  // namespace

void C_LOCATED_OBJECT::SeparateFromNeighbours(Insecte* insect, float r) {
  insect->UnitVusCourant = 0;
  if (insect->iSituation == -1) return;
  if (insect->iSituation == 0) {
    if (!lpS3DEngine) return;
    NeighbourQuery query(insect, r);
    QspSquare::ForEachUnitInBox(&lpS3DEngine->QspRoot, query);
    return;
  }
  CollectAnthillNeighbours(insect);
}

void C_LOCATED_OBJECT::SelectGroupsAround(ObjetMonde* clicked) {
  if (!clicked || clicked->iSituation != 0 || !clicked->lpGroup || !monde) return;
  SelectAroundQuery query(clicked, clicked->lpGroup->iCaste);
  QspSquareMonde::SelectGroupsInBox(&monde->QspRoot, query);
}
