// Where an object is: on the surface (filed in a quadtree), inside an anthill (and in
// which of its places), nowhere, or carried; and the ground under it.
#pragma once
#include <cstdint>

class Insecte;
class ObjetMonde;
class QspItem;
class QspSquare;
class QspBoxQuery;

// The world manager's quadtree of world objects: the engine's tree (render/QspSquare.h)
// holding world objects, searched by box for perception and selection.
struct QspSquareMonde {
  static void InsertObjetMonde(QspSquare* node, ObjetMonde* object);
  static void ForEachObjetMondeInBox(QspSquare* node, QspBoxQuery& query);
  static void SelectGroupsInBox(QspSquare* node, QspBoxQuery& query);
};

class C_LOCATED_OBJECT {
 public:
  // Re-derives the situation after the object was put at (x, y) or crossed an
  // anthill entrance; returns the situation.
  int32_t UpdateSituation(float x, float y);
  // Inside an anthill, follows the place under (x, y); returns the situation.
  int32_t UpdatePlace(float x, float y);
  // In the anthill view of the object's anthill, an insect's model leaves the first
  // light of its old place for the first light of its new one.
  void UpdatePlaceLighting(int32_t oldPlace, int32_t newPlace);
  // Every light of the place takes an insect's model in; a world object's insects
  // each take theirs.
  void IncludeInPlaceLights();

  float GetGroundHeight(float x, float y);
  // 0 outside a place; else the place's floor height at (x, y), -99.98 where it has
  // no floor.
  float GetPlaceFloorHeight(float x, float y);
  // Inside an anthill: the floor height and the pitch and roll of the floor; where
  // there is no floor, the last valid ones.
  void GetHeightAndAttitude(float x, float y, float* height, float* pitch, float* roll);
  // Anywhere: {roll, pitch, height} of the ground.
  void GetGroundOrientation(float x, float y, float out[3]);

  // The perception scan of a world object within radius r.
  static void PerceiveNeighbours(ObjetMonde* object, float r);
  // Fills the insect's neighbour list with the units within radius r of it.
  static void SeparateFromNeighbours(Insecte* insect, float r);
  // The interface's choice of the local player's groups near a clicked group.
  static void SelectGroupsAround(ObjetMonde* clicked);

  int32_t Old_iSituation_Index = -1;
  int32_t Old_iSituation = -1;
  // 0 surface, n >= 1 inside the anthill of camp n - 1, -1 nowhere, -2 carried.
  int32_t iSituation = -1;
  int32_t iSituation_Index = -1;  // place (lattice index), -1 none
  int32_t iSlotInPlaceList = -1;  // slot in that place's list of located objects
  // A loaded object's place in that list when it was saved (1: the newest), 0 when the
  // save did not say: the list's walk orders the neighbours an insect meets.
  int32_t iLoadedPlaceRank = 0;
  float old_z = 0.0f;
  float old_Assiette = 0.0f;
  float old_Inclinaison = 0.0f;
  uint8_t bIsGroupOfWorker = 0;
  uint8_t bIsObjetMonde = 0;
  uint8_t bIsInsecte = 0;
  // The owner as a thing of the quadtrees, set by the owner's constructor: it is
  // filed in the world tree (world objects) or the unit tree (insects).
  QspItem* lpQspOwner = nullptr;

 private:
  // The result of a floor probe of GetHeightAndAttitude: height, pitch and roll.
  void ProbeAttitude(float x, float y, float* height, float* pitch, float* roll);
  class QspSquare* GetTreeRoot() const;
};
