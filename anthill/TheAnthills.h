// The anthills of all civilized camps and the lattice of 319 places they are all
// built on: the lattice itself, a 256 x 256 grid that finds the place under an
// anthill-local point, the anthill-wide tuning values of "THE_ANTHILLS.INI", the
// room types of the races, the temperatures of the levels and the landslides.
#pragma once
#include <cstdint>
#include <memory>

#include "anthill/PatternOfPlace.h"
#include "core/MultiClassList.h"
#include "platform/engine3d/V3e.h"

class C_AH_ANTHILL;
class C_AH_ROOM_TYPES;
class C_ANIMATION;
class Niveau;
class C_FILE_CHUNKED;
class C_SAVELOAD;

// Installs the place and anthill kinds of the place tables (corridor, anthill, plain
// place); done by the container and the anthills, so any table can make them.
void InstallAnthillKinds();

// A screen rectangle of the anthill view's box selection.
struct S_AH_SCREEN_BOX {
  int32_t left, top, right, bottom;
};

class C_AH_THE_ANTHILLS {
 public:
  enum { NB_CAMPS = 16, GRID = 256, NB_LANDSLIDES = 7, NB_RACES = 8, NB_ROOM_CODES = 16 };
  // The most ripening thresholds, samples of a statistics window and mushrooms of a place
  // THE_ANTHILLS.INI may ask for.
  enum { MAX_RIPENING_THRESHOLDS = 1000, MAX_STATISTICS_WINDOW = 10000, MAX_GRAPHICAL_MUSHROOMS = 1000 };
  // The race whose room types every mission loads at once.
  enum { FIRST_LOADED_RACE = 5 };
  // Squared radius of an anthill around its origin.
  static constexpr float ANTHILL_SQUARED_RADIUS = 7290000.0f;

  // Reads "THE_ANTHILLS.INI"; a value that would divide by zero is an error naming
  // the file and the key.
  C_AH_THE_ANTHILLS();
  ~C_AH_THE_ANTHILLS();
  C_AH_THE_ANTHILLS(const C_AH_THE_ANTHILLS&) = delete;
  C_AH_THE_ANTHILLS& operator=(const C_AH_THE_ANTHILLS&) = delete;

  // The 319 places, their links and positions, and the position grid.
  void BuildLattice();

  // Creates the camp's anthill around that origin (world units); returns the camp, or
  // -1 for a camp outside 0..15 or one that has an anthill already.
  int32_t CreateAnthill(int32_t mapX, int32_t mapY, float originX, float originY, int32_t camp);
  C_AH_ANTHILL* GetAnthill(int32_t camp) const;
  // The camp of the first anthill, in camp order, whose origin lies less than 2700
  // units from the point; -1 when none.
  int32_t FindAnthillNear(float x, float y) const;
  // The local player's groups inside the camp's anthill; -1 for a negative camp or a
  // camp without anthill.
  int32_t GetNbPlayerGroupsInAnthill(int32_t camp) const;

  // Room index -> level 0 to 9; -1 for a corridor or outside the lattice.
  int32_t GetLevelOfPlace(int32_t index) const;
  // The lattice place at an anthill-local point, -1 outside the grid or on an empty
  // cell; the 3D form also wants z strictly within 49.4 of the place's.
  int32_t GetPlaceIndexFromPos(float x, float y) const;
  int32_t GetPlaceIndexFromPos3D(float x, float y, float z) const;
  // The place of `anthill` under the mouse cursor, also kept in iPlaceUnderCursor.
  int32_t GetPlaceIndexUnderCursor(C_AH_ANTHILL* anthill);
  // True when the pick under the cursor hits nothing or the anthill's own shell;
  // otherwise the point hit.
  bool PickGroundUnderCursor(C_AH_ANTHILL* anthill, V3E_VECTOR* point);
  // Marks the places that the anthill camera sees of `anthill`.
  void ComputeVisiblePlaces(C_AH_ANTHILL* anthill);
  // The box selection of the anthill view: the groups of the living insects of the
  // anthill the anthill camera shows whose point projects into the screen box are
  // appended to ids from `count` on (at most `capacity` in all) and marked, so that a
  // group comes once. Filter 0 takes every group, 1 those whose icon is shown, 2 the
  // local player's enemies. The new count.
  int32_t SelectInsectsInBox(const S_AH_SCREEN_BOX& box, int32_t filter, int32_t* ids, int32_t count, int32_t capacity);
  // Levels 0 and 1 at the outdoor temperature, each deeper level DT_LEVEL colder,
  // all within [TminAH, TmaxAH].
  void UpdateLevelTemperatures(int32_t outdoor);
  // Saved games, the body of the anthills chunk: the table of anthills, slot = camp,
  // every entry an anthill. Loading deletes the anthills there first.
  static int C_AH_THE_ANTHILLS__SaveLoad(C_FILE_CHUNKED* stream, void* anthills);

  // Registers the anthill entrances of the level grid with the camps.
  void PlaceAnthillsFromMap(const Niveau* levelGrid);

  // The room types of a race, null until loaded or for a value that is no race.
  C_AH_ROOM_TYPES* GetRoomTypes(int32_t race) const;
  // The place kind of a room code, -1 for no code.
  int32_t GetPlaceKindOfRoomCode(int32_t code) const;
  const C_AH_PATTERN_OF_PLACE* GetLatticePlace(int32_t index) const;
  const C_ANIMATION* GetLandslideAnimation(int32_t i) const;
  int32_t GetLevelTemperature(int32_t level) const;
  bool IsPlaceVisible(int32_t index) const { return index >= 0 && index < NB_AH_PLACES && VisiblePlaces[index]; }

  int32_t DT_LEVEL = 0;
  int32_t FirstRoomOfLevel[NB_AH_LEVELS] = {};
  int32_t LastRoomOfLevel[NB_AH_LEVELS] = {};
  std::unique_ptr<C_AH_PATTERN_OF_PLACE> Lattice[NB_AH_PLACES];
  int32_t PositionGrid[GRID][GRID];  // [row][column], -1 where no place
  uint8_t VisiblePlaces[NB_AH_PLACES] = {};
  int32_t NbAnthills = 0;
  int32_t TminAH = 0;
  int32_t TmaxAH = 0;
  int32_t DtDegradationMin = 100;
  // The room-type table of each race, owned, shared by the camps of that race.
  C_AH_ROOM_TYPES* RoomTypesOfRace[NB_RACES] = {};
  int32_t PlaceKindOfRoomCode[NB_ROOM_CODES] = {0, 0, 1, 2, 2, 0, 3, 3, 4, 5, 6, 7, 8, 9, 9, 11};
  int32_t LevelTemperature[NB_AH_LEVELS] = {};
  // The anthills, slot = camp (held by value: the table lives as long as its owner).
  C_MULTICLASSLIST lpMultiClassList;
  // The anthills of a load that was refused: the running ones went back in their
  // place; these wait for the next load or the end, since the save object may still
  // put bytes back into them.
  C_MULTICLASSLIST RefusedAnthills;
  int32_t MAX_RAW_IN_GOURD = 50;
  int32_t EQUI_MIELLAT_AND_RAW = 3;
  int32_t MAX_MURISSEMENT = 100;
  int32_t MAX_EGG_MURISSEMENT = 50;
  int32_t NB_SEUIL_MURISSEMENT = 4;
  std::unique_ptr<int32_t[]> RipeningThresholds;
  float CoefMycDegAH = 0.0f;
  int32_t CoefPicMyc = 0;
  int32_t FreqPicMyc = 0;
  float PourcentPropagMyc = 0.0f;
  int32_t NbMaxGraphicalMushrooms = 0;
  float StepValMycUpdate = 0.0f;
  float StepValMycGraphicalUpdate = 0.0f;
  float ReducSize = 0.0f;
  float GrowthValue = 0.0f;
  float MaxGrowth = 0.0f;
  int32_t MaxGraphicalSteps = 0;
  int32_t DtLandslideAtBestHealth = 10000;
  int32_t DtDiminution = 2;
  int32_t MaxNbLandslidesInAPlace = 100;
  float FoodPointsPerHungerPoint = 1000.0f;
  float FoodPointsPerHungerPointForPets = 1000.0f;
  int32_t HungerForLunch = 1;
  float FoodPointsByHuntedGenericPowerPoint = -1000.0f;
  struct ReleaseAnimation {
    void operator()(C_ANIMATION* animation) const;
  };
  // Made when a 3D scene exists.
  std::unique_ptr<C_ANIMATION, ReleaseAnimation> LandslideAnimations[NB_LANDSLIDES];
  int32_t iNbOfLayCyclesForAverageLayDuration = 10;
  int32_t NbOfWorkerAttributionsForAverageGoodAttribution = 100;
  int32_t NbOfBuildingsForAverageConstructionTime = 1;

 private:
  void ReadIni();
  void FillPositionGrid();
  // The eye height of the anthill camera, false without a camera or a scene.
  bool GetViewEyeHeight(float* height) const;
};

extern C_AH_THE_ANTHILLS* lpTheAnthills;
// The anthill of a camp; the local player's; the one the anthill camera shows. Null
// when there is none.
C_AH_ANTHILL* AnthillOfCamp(int32_t camp);
C_AH_ANTHILL* PlayerAnthill();
C_AH_ANTHILL* ViewedAnthill();
// The anthill of an object's situation (1 + the anthill's camp), null on the surface.
C_AH_ANTHILL* AnthillOfSituation(int32_t situation);
// The room-type database of a race, null before the anthills exist.
inline const C_AH_ROOM_TYPES* RaceValues(int32_t race) {
  return lpTheAnthills ? lpTheAnthills->GetRoomTypes(race) : nullptr;
}
// The lattice place under the mouse cursor at the last look-up, -1 none.
extern int32_t iPlaceUnderCursor;

// The anthills chunk of a saved game (id 0xAAAA) on the save object's stream. A load
// either replaces every anthill with the saved ones or, refused, leaves the running
// anthills as they were; the loaded ones then do their after-load work.
enum : uint32_t {
  CHUNK__ANTHILLS = 0xAAAA,
  CHUNK__AH_CHECK = 0xCCAA,
  CHUNK__AH_ROOM_ES = 0x4445,
  // What a breeding room knows of each of its groups (at home, sent out, starving for
  // how long, its greenflies): after the room's list of groups, absent from older saves.
  CHUNK__AH_PET_RECORDS = 0x4451,
  // The group list of every place, after the anthills; absent from older saves.
  CHUNK__AH_GROUP_LISTS = 0x4452,
  // The groups working for each lay cycle, after the group lists; absent from older
  // saves, whose load lists each group under the cycle its job names.
  CHUNK__AH_CYCLE_WORKERS = 0x4453,
  // The work preferences' build list cursors and known zones, after the cycles' groups;
  // absent from older saves, whose load starts them afresh.
  CHUNK__AH_WORK_STATE = 0x4454
};
int SaveLoadAnthillsChunk(C_SAVELOAD& saveLoad);

void C_AH_THE_ANTHILLS_InitPack();
void C_AH_THE_ANTHILLS_ClosePack();
