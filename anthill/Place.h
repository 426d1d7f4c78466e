// A room or corridor that an anthill has built or is building: a lattice slot with
// its world position, health, landslides, construction progress, lights, and the
// registers of the objects and insects standing in it.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

#include "anthill/PatternOfPlace.h"
#include "anthill/RoomFeatures.h"
#include "core/SlotList.h"
#include "platform/engine3d/V3e.h"

class C_AH_ANTHILL;
class C_AH_BUILD_MARKER;
class C_AH_HEAP;
class C_FILE_CHUNKED;
class C_AH_LIGHT;
class C_AH_ROOM;
class C_AH_ROOM_FEATURES;
class C_ANIMATION;
class C_LOCATED_OBJECT;
class C_MANAGE_OBJECT_SETTING;
class GroupeDravonel;
class ObjetMonde;
class ObjetSarvek3D;

// Room code of a corridor.
enum { ROOM_CODE_CORRIDOR = 15 };
// Room code of the mushroom room.
enum { ROOM_CODE_MUSHROOMS = 8 };

class C_AH_PLACE : public C_AH_PATTERN_OF_PLACE {
 public:
  enum { REGISTER_SLOTS = 1024, NB_LIGHTS = 4 };

  C_AH_PLACE() = default;
  ~C_AH_PLACE() override;

  // Degradation level 0 to 3 that sets the landslide period; a place that is no room
  // has none (-1).
  virtual int32_t GetDegradationLevel();
  virtual void Init(int32_t index, int32_t roomCode, int32_t camp);
  virtual void UpdateDegradation();
  virtual void CreateLight();
  virtual void SetDoor(int32_t closed, float x, float y);
  virtual void SetHealth(float health);
  virtual float GetMaxHealth();
  // The place as a room, null for a place that is none (asked of every built place
  // each frame, where a cast's search of the class tree would cost more).
  virtual C_AH_ROOM* AsRoom() { return nullptr; }

  // The anthill of the place's camp, null when it has none.
  C_AH_ANTHILL* GetAnthill() const;

  // Construction restarts; the world position follows the anthill's origin.
  void InitConstruction();
  void SetWorldX();
  void SetWorldY();
  void SetWorldZ();
  void SetModelRotation(float angle);
  // One delivered material: 1 when the construction is complete.
  int32_t ConstructionStep(GroupeDravonel* worker);
  void UpdateConstructionSite(int32_t ms);
  void UpdateLandslides(int32_t ms);

  // Whether an insect of that size standing at the world point is inside the place;
  // the second also tries the neighbours across the junctions that the anthill has.
  bool IsPointInside(float x, float y, float insectSize);
  bool IsPointInsideOrNeighbour(float x, float y, float insectSize);
  // The junction entry whose far room lies nearest to the anthill-local point, when
  // it is built; -1 otherwise.
  int32_t GetNearestOpenJunction(const V3E_VECTOR& point) const;

  void AddLocatedObject(C_LOCATED_OBJECT* object);
  void RemoveLocatedObject(C_LOCATED_OBJECT* object);
  // The object's place in the list's walk (1: the newest), 0 when it is not listed.
  int32_t LocatedObjectRank(const C_LOCATED_OBJECT* object) const;
  // After a load: the loaded objects listed here filed again in the order their ranks
  // say (those without one last), so that the list walks as the saved one did.
  void RestoreLocatedObjectsOrder(const std::unordered_set<const C_LOCATED_OBJECT*>& loaded);
  // The rank of an object in the list of the anthill place it stands in; 0 outside one.
  static int32_t RankInItsPlace(const C_LOCATED_OBJECT& object);
  // Every anthill place's RestoreLocatedObjectsOrder for the loaded objects; the ranks
  // of those listed are then spent.
  static void RestoreAllLocatedObjectsOrders(const std::vector<C_LOCATED_OBJECT*>& loaded);
  void AddInsect(ObjetMonde* insect);
  void RemoveInsect(ObjetMonde* insect);
  // The group list of a place as a save holds it: the slots in walk order with their
  // groups' world ids, and the free slots handed out first. Which slot a group takes
  // when it comes in, and so the order in which a place's groups are searched by slot,
  // follows from the places' past: a load files the groups afresh, then puts each
  // list back as it was.
  struct S_SAVED_GROUP_LIST {
    int32_t iCamp = -1;
    int32_t iPlace = -1;
    std::vector<int32_t> Slots;
    std::vector<int32_t> Ids;
    std::vector<int32_t> FreeFirst;
  };
  static std::vector<S_SAVED_GROUP_LIST> LoadedGroupLists;
  // After the groups were filed again: each list read is put back as it was saved,
  // when it holds the same groups; the lists read are then spent.
  static void RestoreGroupLists();
  // Takes a group out of the group list of the place of its anthill it is filed in;
  // nothing when it is filed nowhere or that list does not hold it.
  static void LeaveFiledPlace(ObjetMonde* group);
  // Takes an insect out of the list of located objects of the place of its anthill it
  // is listed in; nothing when it is listed nowhere or that list does not hold it.
  static void LeaveListedPlace(C_LOCATED_OBJECT* insect);

  // Another light at the place's light point.
  void AddLight(float multiplier, C_AH_ANTHILL* anthill);
  void SetLightsMultiplier(float multiplier);
  C_AH_LIGHT* GetFirstLight() const;

  int32_t GetLevelTemperature() const;
  // Pitch and roll that lay an object flat on the floor at the world point, and the
  // floor's height there: {tilt about x, tilt about y, height}.
  void GetGroundTilt(float x, float y, float out[3]);
  // The features' radius; 0 without features.
  float GetRadius() const;

  // Mycelium (Mycelium.cpp). The value, clamped to [0, the container's highest].
  void SetMyceliumValue(float value);
  // One step of the spreading pass from this place: its value from its neighbours
  // already visited, its mushrooms following it, then the neighbours not visited.
  void UpdateMycelium(C_AH_ANTHILL* anthill);
  // Turns a change of value into mushrooms added, grown, shrunk or removed, one unit
  // per change; the part of the change left over, with its sign.
  float ApplyMyceliumChange(float delta);
  // A new mushroom at a random floor point: its slot, -1 when the list is full or no
  // point was found.
  int32_t AddMushroom();
  bool GrowOrShrinkMushroom(bool shrink);
  bool AddOrRemoveMushroom(bool remove);
  // A random world point of the floor where a mushroom may stand; false when the
  // draws found none.
  bool RandomMushroomPoint(V3E_VECTOR* point);
  int32_t CountMushrooms() const;
  // The mushroom record of a slot, null for an empty slot.
  C_AH_HEAP* GetMushroom(int32_t slot) const;
  // Takes a mushroom out of the list with its object.
  void RemoveMushroom(int32_t slot);
  bool IsMushroomRoom() const { return PlaceType == ROOM_CODE_MUSHROOMS; }

  // The construction animation of a site read from a saved game, by room code (every
  // race shows race 5's): a corridor's climbs when its first built neighbour (of its
  // first two junctions) lies on a deeper level, and goes down otherwise.
  void GetSavedSiteAnimationName(const C_AH_ANTHILL* anthill, char name[128]) const;

  // Saved games. The header: lattice index, room code and camp; loading re-registers
  // the place in the anthill being read (it must stand in that slot of one of its
  // tables, with the table's kind for the code, in that anthill's camp). Then the
  // place's own body, the room's body (the place's and the 52-byte block), and the
  // routines of a corridor and of the plain kinds.
  static int SaveLoadHeader(C_FILE_CHUNKED* stream, C_AH_PLACE* place);
  static int C_AH_PLACE__SaveLoad(C_FILE_CHUNKED* stream, void* place);

  uint8_t BMustDeleteMyC_SlotLists = 0;
  float fMyceliumValue = 0.0f;
  float fZRotation = 0.0f;
  int32_t race = -1;
  float fHealth = 0.0f;
  int32_t iDegradationStep = 0;
  int32_t TimeBetweenTwoLandslides = 0;
  int32_t TimeSinceLastLandslide = 0;
  float fXWorld = 0.0f;
  float fYWorld = 0.0f;
  float fZWorld = 0.0f;
  int32_t ConstructionEntryPlace = -1;
  // The located objects in the place, and the insects.
  C_SLOTLIST<C_LOCATED_OBJECT*>* lpObjectRegister = nullptr;
  C_SLOTLIST<ObjetMonde*>* lpInsectRegister = nullptr;
  int32_t ConstructionSamples = 0;
  int32_t NbMaterialForConstruction = 0;
  int32_t NbMaterialForGraphics = 0;
  float EtapeConstruction = 0.0f;
  float StepFrameConstruction = 0.0f;
  C_AH_BUILD_MARKER* BuildMarker = nullptr;       // owned
  C_ANIMATION* AnimationPlaceBuilding = nullptr;  // owned
  float fMycValueWhenLastGraphicalUpdate = 0.0f;
  float DoorPoints[NB_JUNCTIONS][2] = {};
  std::deque<C_ANIMATION*> Landslides;  // owned
  int32_t PlaceType = -1;
  int32_t iCamp = -1;
  int32_t IdInListOfGeneralAH = -1;
  C_SLOTLIST<C_AH_LIGHT>* Lights = nullptr;
  C_AH_ROOM_FEATURES* Features = nullptr;  // not owned
  ObjetSarvek3D* Model = nullptr;          // owned
  ObjetSarvek3D* MiniModel = nullptr;      // owned
  uint8_t bIndicMycChanged = 0;
  // The mushrooms growing in the place, up to NbMaxGraphicalMushrooms; owned.
  C_MANAGE_OBJECT_SETTING* lpManageObjectMush = nullptr;

 private:
  void ReleaseAnimation(C_ANIMATION*& animation);
  // A light of the list at the place's light point; null when the list is full.
  C_AH_LIGHT* NewLight(float multiplier);
};

// The material count of the most recent construction step of any place.
extern int32_t iLastNbMaterialForConstruction;
