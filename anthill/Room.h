// A room of an anthill: a place that wears with time and the temperature of its
// level, works at a pace set by its health, shows its wear in the colour of its
// light, and has doors. Rooms that keep their contents as heaps on the floor (eggs,
// larvae, mushroom samples) add a list of heaps.
#pragma once
#include <cstdint>
#include <vector>

#include "anthill/Place.h"
#include "core/SlotList.h"
#include "world/IconizedObject.h"

class C_AH_ROOM_WITH_HEAPS;
class C_FILE_CHUNKED;

class C_AH_ROOM : public C_AH_PLACE, public C_ICONIZED_OBJECT {
 public:
  // Efficiency below which the light turns orange.
  enum { WORN_EFFICIENCY = 25 };
  // Period of the recomputation of the wear period and of the action time.
  enum { RECOMPUTE_PERIOD = 6000 };
  static constexpr int32_t MIN_ACTION_TIME = 100;

  C_AH_ROOM() = default;
  ~C_AH_ROOM() override;

  // 3 at most 25 % of the maximum health, 2 at most 50 %, 1 at most 75 %, 0 at most
  // 100 %; -1 above.
  int32_t GetDegradationLevel() override;
  // The landslide period, and the light's colour of wear.
  void UpdateDegradation() override;
  void CreateLight() override;
  void SetDoor(int32_t closed, float x, float y) override;
  // The room features' maximum health.
  float GetMaxHealth() override;
  C_AH_ROOM* AsRoom() override { return this; }

  virtual int32_t ComputeActionTime();
  // The work of the room's kind.
  virtual void Manage(C_AH_ANTHILL* anthill, int32_t ms);
  // The light show of the room's light while the console's disco mode is on.
  void AnimateLight(int32_t ms);
  virtual void InitRoom(int32_t index, int32_t roomCode, int32_t camp, int32_t bCreate);
  virtual void InitHeaps();
  // Percentage of food of the kinds that keep food; -1 for the others.
  virtual int32_t GetFoodPercentage();

  // Per frame while the room is built.
  void Update(int32_t ms, C_AH_ANTHILL* anthill);
  // Health, clamped; the efficiency, the wear and the corridors that follow it.
  void ChangeHealth(float health, C_AH_ANTHILL* anthill);
  // The wear period at the level's present temperature, in ms.
  int32_t ComputeDegradationPeriod();
  // Shows the covers of the openings and hides the openings.
  void ResetDoorParts();

  // Saved games: the place's body, then the 52-byte block of the room's timers and
  // work counters (read back as they were, never recomputed).
  static int C_AH_ROOM__SaveLoad(C_FILE_CHUNKED* stream, void* room);

  int32_t iIconCamp = -1;
  float fIconX = 0.0f, fIconY = 0.0f;
  int32_t DegradationPeriod = 0;
  int32_t ActionTime = 0;
  int32_t TimeSinceLastDegradation = 0;
  int32_t ActionTimer = 0;
  int32_t PeriodTimer = 0;
  int32_t ActionTimeTimer = 0;
  int32_t Efficiency = 0;
  int32_t bFull = 0;
  int32_t NbWorkersForMaintenance = 0;
  int32_t NbWorkersBringingFood = 0;
  int32_t NbWorkersTakingEggs = 0;
  int32_t NbWorkersOnHeaps = 0;
  float fLightPhase = 0.0f;
  float LightBase[4] = {-1.0f, -1.0f, 0.0f, 0.0f};  // x = -1: not taken yet

 private:
  // Shows (1) or hides (0) the model's parts whose names carry `part` from their
  // second character on (as "ca1").
  void ShowDoorPart(const char* part, bool show);
};

// One heap of a room: eggs or larvae, or mushroom samples.
class C_AH_HEAP {
 public:
  enum { FLAG_USED = 1, FLAG_SHOWN = 2, FLAG_POSITION = 4, FLAG_SCALE = 8, FLAG_ROTATION = 16 };
  enum { TYPE_EGGS = 0, TYPE_SAMPLES = 1 };

  void Init(int32_t slot, int32_t heapType, int32_t futureType, int32_t capacity, int32_t modelIndex);
  void SetSlot(int32_t slot) { iIndice_SlotList = slot; }
  int32_t GetSlot() const { return iIndice_SlotList; }
  // The count after adding (at most the capacity) or removing (at least 0).
  int32_t AddElements(int32_t n);
  int32_t RemoveElements(int32_t n);
  int32_t GetCount() const { return iNumberElements; }
  bool IsFull() const { return iNumberElements >= iNumberElementsToBeFull; }
  void SetMaturity(float maturity) { fMaturity = maturity; }
  float GetMaturity() const { return fMaturity; }

  // Saved games: the heap's 23 fields. Loading checks them, its own slot field
  // against `slot` (-1: not checked), and keeps a worker only when the world index
  // names a worker group.
  static int C_AH_HEAP__SaveLoad(C_FILE_CHUNKED* stream, C_AH_HEAP* heap, int32_t slot = -1);
  // A mushroom's record: the display fields of an egg's record, then its worker.
  static int S_MUSHROOM__SaveLoad(C_FILE_CHUNKED* stream, C_AH_HEAP* mushroom, int32_t slot = -1);

  int32_t iIndice_SlotList = -1;
  int32_t iHeapsType = TYPE_EGGS;
  int32_t iNumberElements = 0;
  int32_t iNumberElementsToBeFull = 0;
  int32_t iFutureType = -1;
  float fMaturity = 0.0f;
  uint8_t bEggHeapOnIntermediaryThreshold = 0;
  int32_t WorkerID = -1;
  uint8_t bIsMaturedByAWorker = 0;
  uint32_t dwFlags = 0;
  int32_t iCamp = -1;
  int32_t iIndexedFile = -1;
  float vPosition[4] = {};
  float fScale = 1.0f;
  ObjetSarvek3D* lpObject = nullptr;  // owned, only while shown
  float fAssiette = 0.0f, fInclinaison = 0.0f, fAngleZ = 0.0f;
  int32_t iLayCycle = -1;
  float VectAhPos[3] = {};
};

// The visible objects of a room (heaps, eggs, mushrooms) and their model names.
class C_MANAGE_OBJECT_SETTING {
 public:
  enum { NB_MODEL_NAMES = 5, NAME_LENGTH = 64 };
  static const char* const ModelNames[NB_MODEL_NAMES];

  C_MANAGE_OBJECT_SETTING(int32_t slots, C_AH_ROOM* room) : lpSlotlist(slots), lpRoom(room) {}
  ~C_MANAGE_OBJECT_SETTING();
  C_MANAGE_OBJECT_SETTING(const C_MANAGE_OBJECT_SETTING&) = delete;
  C_MANAGE_OBJECT_SETTING& operator=(const C_MANAGE_OBJECT_SETTING&) = delete;

  // The heap of a slot, null for an empty slot.
  C_AH_HEAP* GetHeap(int32_t slot) const;
  // The 3D object of a shown element, made by the anthill's view (AnthillView.cpp).
  void MakeObject(C_AH_HEAP* heap);
  void ReleaseObject(C_AH_HEAP* heap);

  // Saved games: the slot list alone, its elements as heaps or as mushrooms.
  static int C_MANAGE_OBJECT_SETTING__SaveLoad(C_FILE_CHUNKED* stream, C_MANAGE_OBJECT_SETTING* manager,
                                               bool mushrooms);

  // The heaps, owned.
  C_SLOTLIST<C_AH_HEAP> lpSlotlist;
  C_AH_ROOM* lpRoom;
};

class C_AH_ROOM_WITH_HEAPS : public C_AH_ROOM {
 public:
  ~C_AH_ROOM_WITH_HEAPS() override;

  // The heap light of the local player's rooms, and the heap list of Heapnumber
  // slots.
  void InitHeaps() override;
  virtual int32_t FillHeap(int32_t slot);
  virtual int32_t TakeFromHeap(int32_t slot);
  virtual void GetDropPoint(V3E_VECTOR* point);
  virtual void ReleaseHeap(int32_t slot);

  // A new heap in a free slot: the slot, -1 when none is free.
  int32_t AddHeap(int32_t heapType, int32_t futureType, int32_t capacity, int32_t modelIndex, float scale,
                  const float position[4]);
  int32_t CountFullHeaps() const;
  C_AH_HEAP* GetHeap(int32_t slot) const { return lpHeapManager ? lpHeapManager->GetHeap(slot) : nullptr; }
  void IncludeFullHeapsInLight();
  void IncludeHeapInLight(int32_t slot);
  void ExcludeHeapFromLight(int32_t slot);
  void SetHeapScale(C_AH_HEAP* heap, float scale);

  // Saved games, the base of the rooms with heaps: the room's body, the number of
  // heap places (which must be the room's), the heaps (not for a queen room) and the
  // lay cycles that use the room.
  static int C_AH_ROOM_WITH_HEAPS__SaveLoad(C_FILE_CHUNKED* stream, void* room);

  int32_t iMaxNbHeaps = -1;
  C_AH_LIGHT* lpHeapLight = nullptr;  // owned; the local player's rooms only
  int32_t HeapLightColor[3] = {};
  C_MANAGE_OBJECT_SETTING* lpHeapManager = nullptr;  // owned
  std::vector<int32_t> LayCyclesOfRoom;

 private:
  bool IsShownInView() const;
};
