// The anthill of a camp: its places on the shared lattice, in two tables (built, and
// under construction), at its own origin in the world; its build lists, its queen,
// its stocks' totals and the statistics the computer player and the interface read.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "anthill/Routes.h"
#include "core/MultiClassList.h"
#include "core/Random.h"
#include "core/SlotList.h"
#include "core/StatCollection.h"
#include "platform/engine3d/V3e.h"
#include "world/IconizedObject.h"

// The highest room code a layout or an order names (13 lies on the way to an ordered
// room).
constexpr int32_t LAST_ROOM_CODE = 14;

class C_AH_LIGHT;
class C_AH_PLACE;
class C_AH_ROOM;
class C_AH_ROOM_OF_QUEEN;
class C_AH_THE_LAY_CYCLES;
class C_AH_THE_PREFERENCES_OF_LAYING;
class C_AH_THE_WORK_PREFERENCES;
class cIniFile;
class C_FILE_CHUNKED;
class GroupOfQueen;
class ObjetSarvek3D;

// The initial stocks of a camp: what its first stock room receives.
struct S_AH_INITIAL_STOCKS {
  int32_t materialType = 5;
  int32_t materialUnits = 0;
  int32_t foodType = 34;
  int32_t foodUnits = 0;
};

class C_AH_ANTHILL : public C_ICONIZED_OBJECT {
 public:
  enum { NB_PLACES = 319, NB_BUILD_LISTS = 30, BUILD_LIST_ENTRIES = 20, NB_INSECT_TYPES = 110 };
  // Work preference kinds that send workers outside.
  enum { WORK_OUTSIDE_1 = 1, WORK_OUTSIDE_2 = 2 };
  // The bus event of an anthill the local player has found.
  enum { EVENT_ANTHILL_FOUND = 0x40017 };
  // The z of every anthill's origin.
  static constexpr float ORIGIN_Z = 38.0f;
  static const int32_t FirstTypeOfRaceTable[8];
  static const int32_t LastTypeOfRaceTable[8];
  // The queen types, in the order they are searched.
  static const int32_t QueenTypes[8];
  // The layout file of each race.
  static const char* const LayoutFiles[8];

  C_AH_ANTHILL();
  ~C_AH_ANTHILL() override;
  C_AH_ANTHILL(const C_AH_ANTHILL&) = delete;
  C_AH_ANTHILL& operator=(const C_AH_ANTHILL&) = delete;

  // The camp, its entrance cell, its radius and its origin (z 38); empty tables.
  void Init(int32_t mapX, int32_t mapY, int32_t camp, float radius, float originX, float originY);

  // The anthill of the mission's start: the layout, the initial stocks, the queen.
  void CreateInitialAnthill();
  // Reads the race's layout file of the level and builds its places.
  void LoadAnthillLayout(int32_t camp);
  // The same from a layout file already opened (`name` names it in the reports).
  void LoadAnthillLayout(cIniFile& layout, const char* name, int32_t camp);
  // The initial stocks of the camp in "InitialStocks.ini" opened as `ini`; false,
  // with a report naming the file, when a type is no resource of its kind or the food
  // is worth nothing.
  bool ReadInitialStocks(cIniFile& ini, const char* name, S_AH_INITIAL_STOCKS* stocks) const;
  // 1 when the queen was made in the built queen room at `place`; -1 when the place
  // is no built queen room or a queen exists.
  int32_t CreateQueen(int32_t place);
  // The insect type of the race's queen: the first queen type within the race's
  // types; -1 for a race without one.
  int32_t GetQueenType() const;
  // 1, or -1 when there is no queen or her room is gone.
  int32_t RemoveQueen();

  // The place of a lattice index in the built table, in the table of places under
  // construction, or the built one first; null when absent.
  C_AH_PLACE* GetBuiltPlace(int32_t index) const;
  C_AH_PLACE* GetBuildingPlace(int32_t index) const;
  C_AH_PLACE* GetPlace(int32_t index) const;
  // The built room of a lattice index, null when absent or no room.
  C_AH_ROOM* GetBuiltRoom(int32_t index) const;
  // The lattice index at an anthill-local point when that place is built, else -1.
  int32_t GetBuiltPlaceAt(float x, float y) const;

  // An order to build a room of `code` at a lattice place (or a new code for a
  // built room).
  void OrderBuildPlace(int32_t place, int32_t code, int32_t camp);
  // The order's steps after the route search: `path` starts at the existing place
  // the route leaves from, lists the places of each hop and ends with -1. False when
  // nothing was created (no build list can take the entries).
  bool QueueBuildPath(int32_t place, int32_t code, int32_t camp, const int32_t* path);
  // A place under construction, or built; `create` 0 when the object already stands
  // in its table slot (a saved game). Health -1 keeps the room's own.
  C_AH_PLACE* CreateBuildingPlace(int32_t index, int32_t code, int32_t camp, int32_t create);
  C_AH_PLACE* CreateBuiltPlace(int32_t index, int32_t code, int32_t camp, int32_t create, float health);
  // The end of a construction: the place under construction becomes built.
  C_AH_PLACE* CompleteConstruction(int32_t index);
  // A route request (Routes.cpp): true when the tables hold a route from
  // RouteFromRoom to RouteToRoom on the request's side; false otherwise, with
  // bDirectRoute telling whether the two places are directly connected. The build
  // path request always answers true.
  bool FindRoute(const S_AH_ROUTE_REQUEST& request);
  // Fills the row of start room s on a side, searching towards room t: t reached.
  bool BuildRouteTableRow(int32_t s, int32_t t, int32_t side);
  // Every row of both sides, or of side 0, counts as not computed again.
  void ClearRouteTables();
  void ClearRouteTableBuilt();
  // The built room of a place kind nearest to a room in hops (fewer than 100), -1
  // when none.
  int32_t FindNearestRoomOfKind(int32_t from, int32_t kind, int32_t side);
  // The existing place nearest to a lattice place in straight distance, -1 when the
  // anthill has none.
  int32_t GetNearestBuiltPlace(int32_t place) const;
  // The junction of place a leading to place b and the one of b leading to a: their
  // anthill-local door points and their slots. False when a place or a junction is
  // missing.
  bool GetJunctionBetween(int32_t a, int32_t b, float doorA[2], float doorB[2], int32_t* slotA, int32_t* slotB) const;
  // The build list whose head entry is `place`, -1 when none.
  int32_t FindBuildListOf(int32_t place) const;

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
  // Point + origin in x, y and z; the fourth value copied.
  V3E_VECTOR LocalToWorld(const V3E_VECTOR& point) const;

  int32_t GetTotalMaterials() const { return TotalMaterialsSamples * 10; }
  float GetAverageEfficiency() const;
  // The mean over the built stock rooms of each one's fill in percent (stored units
  // over its heaps, truncated); 0 when none.
  int32_t GetAverageStockFill() const;
  // Records a lay cycle's duration in the ring and refreshes the mean of the
  // recorded ones.
  void AddLayCycleDuration(int32_t ms);
  void AddUsedFood(int32_t amount);
  void UpdateUsedFoodOnLastPeriod();

  // The local player has found this anthill: once, with the event that says so (the
  // interface's minimap, which sees it, also marks its map). True the first time.
  bool SetDiscoveredByPlayer();
  bool AreWorkersKeptInside() const { return bWorkersStayInAnthill != 0; }
  void KeepWorkersInAnthill();
  void LetWorkersOut();
  void AddPlayerGroupInside() { ++iNbPlayerGroupsInside; }
  void RemovePlayerGroupInside() { --iNbPlayerGroupsInside; }
  int32_t GetNbPlayerGroupsInside() const { return iNbPlayerGroupsInside; }

  // The anthill's per-frame work, in this order.
  void UpdateLandslides(int ms);
  void UpdatePlacesUnderConstruction(int ms);
  void UpdateBuiltPlaces(int ms);
  // The periodic evaluation of the work and food needs (every 400 ms).
  void UpdateWorkAndFoodNeeds(int ms);

  // The anthill view: only the anthill it shows has 3D objects.
  // Entering the view: the shell, the entrance, the two lights and every place's models.
  void Load3DObjects();
  // Leaving it: the objects of every place, both lights and the anthill's own objects.
  void Release3DObjects();
  // Whether the anthill view is on and shows this anthill.
  bool IsShownInView() const;
  // A place's model (hidden) and miniature, turned, with its lights and contents.
  // Nothing while the view does not show the anthill: the objects would go at once.
  void LoadPlaceModel(C_AH_PLACE* place);
  // The model of a place under construction, its light, and its construction model
  // or build marker.
  void CreateConstructionSite(C_AH_PLACE* place);
  // The insects standing in a place (its object register) lit by its first light:
  // a place completed under them has a new light that knows none of them.
  void IncludePlaceObjectsInLight(C_AH_PLACE* place);
  void ReleaseBuiltPlace3D(C_AH_PLACE* place);
  void ReleaseBuildingPlace3D(C_AH_PLACE* place);
  // Turns a room's model until its opening 0 faces its first linked neighbour (only
  // built ones with `onlyBuilt`), then sets its doors.
  void OrientPlace(C_AH_PLACE* place, bool onlyBuilt);
  // The turn that brings the room from `angle` to face its first linked neighbour (only
  // built ones with `onlyBuilt`); `angle` when it has none or is the only built place.
  float OrientedTurn(const C_AH_PLACE* place, bool onlyBuilt, float angle) const;
  // Turns every built room of a new layout as its model will stand, whether or not
  // the anthill is ever shown: the world's points in a room follow its turn.
  void OrientLaidOutRooms();
  // The turn a room stands at: from its lattice turn towards its first linked
  // neighbour; a site that has had materials then towards its first built neighbour.
  float RoomTurn(const C_AH_PLACE* place) const;
  // Every room (built or a site) takes its turn, with its door points and models, at
  // each step and as places come: the world's points in a room follow its turn, and
  // the anthill view shows the rooms as they stand without turning them.
  void TurnRooms();
  // Whether a saved game is being read: its places keep their saved turns.
  static bool ReadingSavedPlaces();
  // Opens and closes the openings of a place and of the rooms a corridor joins.
  void UpdateDoors(C_AH_PLACE* place);
  // UpdateDoors while the anthill view is the current state.
  void RefreshDoors(int32_t place);
  // On entering the view: rooms' models turned as the rooms stand, every place's doors
  // set.
  void OrientPlaces();
  // The whole-anthill map, from above. Entering it: every built place shows its
  // model (or its miniature), the insects and the shell hide, the camera stands over
  // the anthill at GetMaxiMapHeight.
  void EnterMaxiMapView(bool miniatures = false);
  float GetMaxiMapHeight() const;
  // The insects of the built places, for the whole-anthill map: where each stands and
  // the race of its type, by which the map colours its dot.
  struct S_MAXIMAP_INSECT {
    V3E_VECTOR at;
    int32_t race;
  };
  // Fills `insects` anew (its storage is kept from one frame to the next).
  void GetMaxiMapInsects(std::vector<S_MAXIMAP_INSECT>& insects) const;
  // The anthill-local point under the cursor; a place there is centred on.
  V3E_VECTOR PickMaxiMapPoint();
  // Leaves the map looking at a place (-1, or a place that does not exist: the
  // camera as it was).
  void CenterCameraOnPlace(int32_t place);
  // The camp's worker groups that carry nothing and stand outside (or gather) give up
  // their job and walk to a random point of the entrance place.
  void OrderWorkersBackInside();
  // The anthill's surface position, at its entrance cell on the ground.
  void PlaceOnSurface();
  // The two kinds of work outside, and the local player's cartridges of them, on or off.
  void SetOutdoorWorkEnabled(bool enabled);

  // Saved games: the anthill's 43 rows, its places through its two tables, its
  // preferences and its lay cycles. Loading runs Init with the first six values and
  // reads the rest into what Init made; every count, index and world index is
  // checked against its range and against what it names.
  static int C_AH_ANTHILL__SaveLoad(C_FILE_CHUNKED* stream, void* anthill);
  // What a load does once the whole anthills chunk was accepted: the princess's
  // animation in her place, the workers called back when they are kept inside (with
  // the real entrance), and the player's laying panel refilled.
  void AfterLoad();

  // The anthill's origin in world coordinates (x, y, z and a fourth value).
  float OrigineAH[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t iCamp = 0;
  int32_t iRace = -1;
  // The entrance cell on the level grid.
  int32_t iMapX = 0;
  int32_t iMapY = 0;
  float fRadius = 0.0f;
  float fSquaredRadius = 0.0f;
  uint8_t bWorkersStayInAnthill = 0;
  uint8_t bIsDiscoveredByPlayer = 0;
  // The local player's groups inside, kept by the groups as they enter and leave.
  int32_t iNbPlayerGroupsInside = 0;
  int32_t InAndOutPlaceID = 0;
  int32_t NbBuildingRooms = 0;
  int32_t NbBuiltRooms = 0;
  // Kept for saved games: two words nothing reads, and the place most recently
  // registered in either table.
  int32_t m_isaveIndiceSlotBuilding = 0;
  int32_t m_isaveIndiceSlotBuilt = 0;
  int32_t m_isaveIndiceSlotRoom = -1;
  // The places by lattice index, owned.
  C_MULTICLASSLIST m_lpmclPlacesBuilding;
  C_MULTICLASSLIST m_lpmclPlacesBuilt;
  // Queues of lattice indices to build, null while unused.
  std::unique_ptr<C_FIFO<int32_t>> ListIndiceOfPlaceToBuild[NB_BUILD_LISTS];
  int32_t IndicePlaceBuildingEnCours[NB_BUILD_LISTS];
  std::vector<int32_t> StockRooms;
  // Set when a stock room's pile was placed again in its model.
  uint8_t bStockChanged = 0;
  std::vector<int32_t> GourdRooms;
  uint8_t bAlreadyOneStockBuilt = 0;
  int32_t TotalFoodStock = 0, TotalFoodSamples = 0;
  int32_t TotalMiellatStock = 0, TotalMiellatSamples = 0;
  int32_t TotalMaterialsStock = 0, TotalMaterialsSamples = 0;
  struct S_USED_FOOD {
    int32_t amount;
    uint32_t time;
  };
  std::vector<S_USED_FOOD> UsedFood;
  int32_t TimeSinceLastAHFoodNeedsUpdate = 10000000;
  int32_t UsedFoodOnLastPeriod = 0;
  int32_t AverageOfLayCycleDuration = 0;
  std::vector<int32_t> DurationsOfLastLayCycles;
  int32_t iIndexOnDurationsOfLayCycles = 0;
  std::unique_ptr<cStatCollection<int32_t>> lpStatCollectionAdaptWorker;
  std::unique_ptr<cStatCollection<uint32_t>> lpStatCollectionBuildRoomTime;
  uint32_t lpStartConstructionDate[136] = {};
  int32_t FirstTypeOfRace = 0;
  int32_t LastTypeOfRace = 0;
  int32_t RoomOfQueenWhereQueenIs = -1;
  // The queen group, null while the anthill has none.
  GroupOfQueen* lpQueenGroup = nullptr;
  // World id of the princess group transforming into a queen, -1 none.
  int32_t iPrincessMutating = -1;
  int32_t LayDurationOfType[NB_INSECT_TYPES] = {};
  // The model of the anthill's outer shell and of its entrance, made by its view;
  // null while the view does not show the anthill. Owned.
  ObjetSarvek3D* lpShellModel = nullptr;
  ObjetSarvek3D* lpEntranceModel = nullptr;
  // The light over the whole anthill and the one at its entrance, owned, made with
  // the models.
  C_AH_LIGHT* lpLight1 = nullptr;
  C_AH_LIGHT* lpLight2 = nullptr;
  // The anthill camera's polar angles and position before the whole-anthill map.
  float MaxiMapSavedPolar[2] = {0.0f, 0.0f};
  V3E_VECTOR MaxiMapSavedPosition{};
  // Whether the whole-anthill view saved the camera to come back to.
  uint8_t bMaxiMapSaved = 0;
  // The route tables (owned) and the result of the last route request.
  std::unique_ptr<C_AH_ROUTE_TABLES> RouteTables;
  int32_t RouteFromCorridor = -1;
  int32_t RouteToCorridor = -1;
  int32_t RouteFromRoom = -1;
  int32_t RouteToRoom = -1;
  uint8_t bFromUnderConstruction = 0;
  uint8_t bToUnderConstruction = 0;
  uint8_t bDirectRoute = 0;
  // The laying and work preferences, owned.
  C_AH_THE_PREFERENCES_OF_LAYING* CThePreferencesOfLaying;
  C_AH_THE_WORK_PREFERENCES* m_cWorkThePreferences;
  // The batches of the queen, owned.
  std::unique_ptr<C_AH_THE_LAY_CYCLES> LayCycles;

 private:
  C_AH_PLACE* NewPlace(C_MULTICLASSLIST& table, int32_t index, int32_t code, int32_t camp, int32_t create, bool built);
  // The junction states and door points of a place that has just appeared.
  void LinkToNeighbours(C_AH_PLACE* place, bool built);
  void GiveRegisters(C_AH_PLACE* from, C_AH_PLACE* to);
  // The queen group of the race's queen type, made through the group factory in her
  // room.
  GroupOfQueen* MakeQueenGroup(int32_t type, C_AH_ROOM* room);
  // The build list of an order for `place`: an empty or new slot, or the list whose
  // head is `place`; list 0 when all 30 are taken.
  int32_t ChooseBuildList(int32_t place);
  // The parts of FindRoute: between two places, to a kind, and the build path.
  void ClearRouteResult();
  bool FindRouteBetween(const S_AH_ROUTE_REQUEST& request);
  bool FindRouteToKind(const S_AH_ROUTE_REQUEST& request);
  void ExtractRoute(int32_t target, std::vector<int32_t>* path);
  // The place of a request's end, built or (side 1, or any side when `building`
  // allows) under construction; null when absent.
  C_AH_PLACE* FindRouteEnd(int32_t index, int32_t side, bool building, uint8_t* underConstruction) const;
};

// The initial stocks' section of a camp: "HUMAIN<n>"/"IA<n>" in a campaign, the
// race's code otherwise.
std::string InitialStocksSection(int32_t camp, int32_t race, bool campaign);
