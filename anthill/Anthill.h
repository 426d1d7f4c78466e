// The anthill of a camp (least form until the anthill is built).
#pragma once
#include <cstdint>

class C_AH_PLACE;
class C_AH_THE_PREFERENCES_OF_LAYING;
class C_AH_THE_WORK_PREFERENCES;
class GroupOfQueen;

class C_AH_ANTHILL {
 public:
  enum { NB_PLACES = 319 };
  C_AH_ANTHILL();
  ~C_AH_ANTHILL();
  C_AH_ANTHILL(const C_AH_ANTHILL&) = delete;
  C_AH_ANTHILL& operator=(const C_AH_ANTHILL&) = delete;

  // The built place at that index, else the one under construction, else null.
  C_AH_PLACE* GetPlace(int32_t index) const;
  // Floor height of a place at a world point; -99.98 where it has no floor.
  float GetGroundHeight(int32_t place, float x, float y) const;
  // The same, also giving the point in the place's local coordinates.
  float GetGroundHeightAndLocal(int32_t place, float x, float y, float* lx, float* ly) const;

  // The anthill's per-frame work, in this order.
  void UpdateLandslides(int ms);
  void UpdatePlacesUnderConstruction(int ms);
  void UpdateBuiltPlaces(int ms);
  // The periodic evaluation of the work and food needs (every 400 ms).
  void UpdateWorkAndFoodNeeds(int ms);

  // Origin in world coordinates (x, y, z and a fourth value).
  float Origin[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t iCamp = 0;
  // The entrance cell on the level grid.
  int32_t iMapX = 0;
  int32_t iMapY = 0;
  // The places, owned, by lattice index.
  C_AH_PLACE* Places[NB_PLACES] = {};
  // The queen group, null while the anthill has none.
  GroupOfQueen* lpQueenGroup = nullptr;
  // World id of the princess group transforming into a queen, -1 none.
  int32_t iMutatingPrincess = -1;
  // The laying and work preferences, owned.
  C_AH_THE_PREFERENCES_OF_LAYING* lpPreferencesOfLaying;
  C_AH_THE_WORK_PREFERENCES* lpWorkPreferences;
};
