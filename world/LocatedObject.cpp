#include "world/LocatedObject.h"

#include <cmath>

#include "anthill/Anthill.h"
#include "anthill/CollectAnthillNeighbours.h"
#include "anthill/Place.h"
#include "anthill/RoomFeatures.h"
#include "anthill/TheAnthills.h"
#include "core/GameState.h"
#include "core/LinesAhead.h"
#include "insects/ElementGroupe.h"
#include "insects/Insecte.h"
#include "net/Reseau.h"
#include "render/CameraSarvekliere.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/QspSquare.h"
#include "render/S3DEngine.h"
#include "save/SaveLoad.h"
#include "surface/Terrain.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/PlayerIcons.h"
#include "world/PlayerSelection.h"
#include "world/TheCamps.h"

void QspSquareMonde::InsertObjetMonde(QspSquare* node, ObjetMonde* object) { QspSquare::Insert(node, object); }

namespace {

// A look at a neighbour reads three sets of lines in turn: the object's own, its
// group's and its leader's (each class lists the fields the look takes of it). Once the
// world outgrows the caches each is a wait; the walk below asks for each set that many
// neighbours ahead, a stage at a time: the group's are asked for once the object's
// line, which names the group, has come, and the leader's once the group's, which names
// the leader, has. Six looks between stages give each miss time to arrive before the
// next stage reads its line; nearer or farther stages (12, 7, 3 and 20, 12, 6) measured
// the same on the world benchmark. Asking is a hint: nothing here changes what is read.
const size_t AHEAD_OBJECT = 16;
const size_t AHEAD_GROUP = 10;
const size_t AHEAD_LEADER = 4;

[[gnu::always_inline]] inline void AskForObject(const ObjetMonde* object) {
  AskForLines<ObjetMonde::LookFields()>(object);
}

// Taken in by their caller: as calls of their own, the compiler sees functions that
// only read and leaves the calls out.
[[gnu::always_inline]] inline const GroupeDravonel* LiveGroup(const ObjetMonde* object) {
  return object->mort ? nullptr : object->lpGroup;
}

[[gnu::always_inline]] inline void AskForGroup(const ObjetMonde* object) {
  if (const GroupeDravonel* group = LiveGroup(object)) AskForLines<GroupeDravonel::LookFields()>(group);
}

[[gnu::always_inline]] inline void AskForLeader(const ObjetMonde* object) {
  const GroupeDravonel* group = LiveGroup(object);
  if (const ElementGroupe* leader = group ? group->LeaderInsect() : nullptr) AskForLines<Insecte::LookFields()>(leader);
}

// Looks at a batch of gathered neighbours in order, asking ahead for what comes next.
void LookAt(ObjetMonde* const* batch, size_t n, QspBoxQuery& query) {
  // The first ones have no neighbours before them to be looked at while their lines
  // come: their groups are asked for together, then their leaders, each stage waiting
  // once for all rather than once for each.
  for (size_t i = 0; i < n && i < AHEAD_GROUP; ++i) AskForGroup(batch[i]);
  for (size_t i = 0; i < n && i < AHEAD_LEADER; ++i) AskForLeader(batch[i]);
  for (size_t i = 0; i < n; ++i) {
    if (i + AHEAD_OBJECT < n) AskForObject(batch[i + AHEAD_OBJECT]);
    if (i + AHEAD_GROUP < n) AskForGroup(batch[i + AHEAD_GROUP]);
    if (i + AHEAD_LEADER < n) AskForLeader(batch[i + AHEAD_LEADER]);
    ObjetMonde* other = batch[i];
    // Whether it is dead is read from the object itself rather than through its tree
    // entry's table of calls, which lies on another line of memory.
    if (other->IsQspDead()) continue;
    query.Visit(other);
  }
}

// The leaves a box walk crosses, then their things, gathered in the walk's order before
// they are looked at. Each stage asks for all of its lines before reading any: the
// leaves as the walk hands them on, then their lists of things, then the first things;
// a walk reading each in turn would wait for them one after the other.
class Gathering {
 public:
  explicit Gathering(QspBoxQuery& query) : Query(query) {}

  void AddLeaf(QspSquare* leaf) {
    __builtin_prefetch(&leaf->Items);
    Leaves[NbLeaves++] = leaf;
    if (NbLeaves == NB_LEAVES) GatherLeaves();
  }

  void Finish() {
    GatherLeaves();
    LookAt(Batch, NbBatch, Query);
  }

 private:
  // The leaves asked for together before their things are gathered: a perception's box
  // crosses about 16 leaves on the largest maps, so that a walk asks for all of its
  // leaves at once.
  static const size_t NB_LEAVES = 16;
  // The neighbours gathered before they are looked at; a walk meeting more looks at
  // them by batches, in the same order. A perception meets up to a few hundred: a batch
  // is several times the farthest stage of asking ahead (AHEAD_OBJECT), so that the
  // stages run through it, and its kilobyte of pointers stays in the first cache.
  static const size_t BATCH = 128;

  void GatherLeaves() {
    for (size_t l = 0; l < NbLeaves; ++l)
      if (!Leaves[l]->Items.empty()) __builtin_prefetch(&Leaves[l]->Items.back());
    for (size_t l = 0; l < NbLeaves; ++l) {
      const QspItemArray& items = Leaves[l]->Items;
      for (size_t i = items.size(); i-- > 0;) {
        QspItem* item = items[i];
        if (item == Query.lpAsking) continue;
        ObjetMonde* other = static_cast<ObjetMonde*>(item);
        if (NbBatch < AHEAD_OBJECT) AskForObject(other);
        Batch[NbBatch++] = other;
        if (NbBatch == BATCH) {
          LookAt(Batch, NbBatch, Query);
          NbBatch = 0;
        }
      }
    }
    NbLeaves = 0;
  }

  QspBoxQuery& Query;
  QspSquare* Leaves[NB_LEAVES];
  size_t NbLeaves = 0;
  ObjetMonde* Batch[BATCH];
  size_t NbBatch = 0;
};

}  // namespace

// The tree's walk (QspSquare::ForEachInBox), in the same order, the asking one left
// out, gathered first so that reading ahead runs across leaves, which hold a few things
// each. The visits must not refile anything.
void QspSquareMonde::ForEachObjetMondeInBox(QspSquare* node, QspBoxQuery& query) {
  Gathering gathering(query);
  QspSquare::ForEachLeafInBox(node, query, [&](QspSquare* leaf) { gathering.AddLeaf(leaf); });
  gathering.Finish();
}
void QspSquareMonde::SelectGroupsInBox(QspSquare* node, QspBoxQuery& query) { QspSquare::ForEachInBox(node, query); }

namespace {

const float NO_ATTITUDE = 3.1415f;

// The place under a world point of that anthill.
int32_t PlaceUnder(const C_AH_ANTHILL* anthill, float x, float y) {
  return lpTheAnthills->GetPlaceIndexFromPos(x - anthill->OrigineAH[0], y - anthill->OrigineAH[1]);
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
  Insecte* insect =
      bIsInsecte ? dynamic_cast<Insecte*>(static_cast<Unit3D*>(static_cast<BagIndex<Unit3D*>*>(this))) : nullptr;
  // An insect out of its group (a dead one) is in no place list any more.
  if (bIsInsecte && (!insect || !insect->lpGroup)) return iSituation;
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
  if (insect) {
    GroupeDravonel* group = insect->lpGroup;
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
    UpdatePlaceLighting(Old_iSituation_Index, p);
  }
  Old_iSituation = iSituation;
  return iSituation;
}

void C_LOCATED_OBJECT::UpdatePlaceLighting(int32_t oldPlace, int32_t newPlace) {
  // Only the anthill on view has lights to move between.
  if (!bIsInsecte || GetCurrentState() != STATE_ANTHILL || iSituation < 1 || !IsAnthillWatched(iSituation - 1)) return;
  const Insecte* insect = dynamic_cast<Insecte*>(static_cast<Unit3D*>(static_cast<BagIndex<Unit3D*>*>(this)));
  const ObjetSarvek3D* model = insect ? insect->lpModel : nullptr;
  if (!model || !model->lpObject) return;
  C_AH_ANTHILL* anthill = AnthillOfSituation(iSituation);
  C_AH_ANTHILL* oldAnthill = AnthillOfSituation(Old_iSituation);
  C_AH_PLACE* from = oldAnthill ? oldAnthill->GetPlace(oldPlace) : nullptr;
  C_AH_PLACE* to = anthill ? anthill->GetPlace(newPlace) : nullptr;
  if (C_AH_LIGHT* light = from ? from->GetFirstLight() : nullptr) light->ExcludeObject(model->lpObject);
  if (C_AH_LIGHT* light = to ? to->GetFirstLight() : nullptr) light->IncludeObject(model->lpObject);
}

void C_LOCATED_OBJECT::IncludeInPlaceLights() {
  if (bIsObjetMonde) {
    GroupeDravonel* group = static_cast<ObjetMonde*>(static_cast<BagIndex<ObjetMonde*>*>(this))->lpGroup;
    if (!group) return;
    for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
      if (ElementGroupe* member = group->Members.Get(slot)) member->IncludeInPlaceLights();
    return;
  }
  if (!bIsInsecte) return;
  const Insecte* insect = dynamic_cast<Insecte*>(static_cast<Unit3D*>(static_cast<BagIndex<Unit3D*>*>(this)));
  const ObjetSarvek3D* model = insect ? insect->lpModel : nullptr;
  C_AH_ANTHILL* anthill = AnthillOfSituation(iSituation);
  C_AH_PLACE* place = anthill ? anthill->GetPlace(iSituation_Index) : nullptr;
  if (!model || !model->lpObject || !place || !place->Lights) return;
  for (int32_t s = place->Lights->GetFirstSlot(); s != -1; s = place->Lights->GetNextSlot(s))
    place->Lights->C_SLOTLIST_GetPointeurOnSlot(s)->IncludeObject(model->lpObject);
}

float C_LOCATED_OBJECT::GetGroundHeight(float x, float y) {
  if (IsLoadingSavedGame()) return 0.0f;
  // The world's ground, not the one the camera has streamed in: what is on view must
  // not change where anything stands.
  if (iSituation == 0) return sol ? sol->GetHauteur(x, y) : 0.0f;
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
    if (sol)
      sol->GetInclinaison(x, y, out);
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
    PlayerIcons->HighlightIcon(s->lpIcon);
    if (!s->mort) PlayerSelection->AddIconToSelection(s->lpIcon);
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
  } else {
    CollectAnthillNeighbours(object);
  }
  if (object->lpGroup) object->lpGroup->SettleClosestEnemy();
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
