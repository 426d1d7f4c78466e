// The anthill of a camp: its places on the shared lattice, in two tables (built, and
// under construction), at its own origin in the world.
//
// Least form until the anthill is built: the tables, the place look-ups, the ground
// queries and the landslide pass are real; the build operations make plain places
// and the other steps are least bodies.
#pragma once
#include <cstdint>

#include "core/MultiClassList.h"
#include "core/Random.h"
#include "platform/engine3d/V3e.h"

class C_AH_PLACE;
class C_AH_THE_PREFERENCES_OF_LAYING;
class C_AH_THE_WORK_PREFERENCES;
class GroupOfQueen;
class ObjetSarvek3D;

class C_AH_ANTHILL {
 public:
  enum { NB_PLACES = 319 };
  // The z of every anthill's origin.
  static constexpr float ORIGIN_Z = 38.0f;

  C_AH_ANTHILL();
  virtual ~C_AH_ANTHILL();
  C_AH_ANTHILL(const C_AH_ANTHILL&) = delete;
  C_AH_ANTHILL& operator=(const C_AH_ANTHILL&) = delete;

  // The camp, its entrance cell, its radius and its origin (z 38); empty tables.
  void Init(int32_t mapX, int32_t mapY, int32_t camp, float radius, float originX, float originY);

  // The place of a lattice index in the built table, in the table of places under
  // construction, or the built one first; null when absent.
  C_AH_PLACE* GetBuiltPlace(int32_t index) const;
  C_AH_PLACE* GetBuildingPlace(int32_t index) const;
  C_AH_PLACE* GetPlace(int32_t index) const;

  // A place made from its lattice slot, built or under construction. Least bodies:
  // a room is a plain place until the rooms are built; health -1 keeps the place's.
  C_AH_PLACE* CreateBuiltPlace(int32_t index, int32_t code, int32_t camp, int32_t create, float health);
  C_AH_PLACE* CreateBuildingPlace(int32_t index, int32_t code, int32_t camp, int32_t create);

  // The floor of a place at place-local (lx, ly): the point, anthill-local, and the
  // floor's height; false when the place is absent or has no floor there.
  bool GetGroundPoint(int32_t place, float lx, float ly, V3E_VECTOR* point, float* height) const;
  // World height of a place's floor under a world point; -99.98 when there is none.
  float GetGroundHeight(int32_t place, float x, float y) const;
  // The same, also giving the point in the place's local coordinates.
  float GetGroundHeightAndLocal(int32_t place, float x, float y, float* lx, float* ly) const;
  // A random floor point of a place, anthill-local; the draws come from `draw`
  // (the shared random table unless the caller needs another stream).
  bool GetRandomAHPos(int32_t place, V3E_VECTOR* point, float cx, float cy, float factor, float* height,
                      int32_t (*draw)(int32_t) = GetRandomModulo) const;

  // The anthill's per-frame work, in this order.
  void UpdateLandslides(int ms);
  void UpdatePlacesUnderConstruction(int ms);
  void UpdateBuiltPlaces(int ms);
  // The periodic evaluation of the work and food needs (every 400 ms).
  void UpdateWorkAndFoodNeeds(int ms);

  // What the anthill's view does for a place. Least bodies.
  void LoadPlaceModel(int32_t place);
  void TurnRoomTowards(int32_t place, int32_t entry);

  // Origin in world coordinates (x, y, z and a fourth value).
  float Origin[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t iCamp = 0;
  int32_t iRace = -1;
  // The entrance cell on the level grid.
  int32_t iMapX = 0;
  int32_t iMapY = 0;
  float fRadius = 0.0f;
  // The local player's groups inside, kept by the groups as they enter and leave.
  int32_t iNbPlayerGroupsInside = 0;
  int32_t NbBuildingRooms = 0;
  int32_t NbBuiltRooms = 0;
  // The places by lattice index, owned.
  C_MULTICLASSLIST m_lpmclPlacesBuilding;
  C_MULTICLASSLIST m_lpmclPlacesBuilt;
  // The queen group, null while the anthill has none.
  GroupOfQueen* lpQueenGroup = nullptr;
  // World id of the princess group transforming into a queen, -1 none.
  int32_t iMutatingPrincess = -1;
  // The model of the anthill's outer shell, made by its view; null without one.
  ObjetSarvek3D* lpShellModel = nullptr;
  // The laying and work preferences, owned.
  C_AH_THE_PREFERENCES_OF_LAYING* lpPreferencesOfLaying;
  C_AH_THE_WORK_PREFERENCES* lpWorkPreferences;

 private:
  C_AH_PLACE* CreatePlace(C_MULTICLASSLIST& table, int32_t index, int32_t code, int32_t camp, int32_t create);
};
