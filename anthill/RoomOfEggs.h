// The rooms where a batch rests between laying and hatching. In an eggs room its
// full heap ripens one step per action time and waits for a worker at each
// intermediate threshold; in a hatching room its full heap, tended by a nurse, ripens
// on and hatches into a new group.
#pragma once
#include <cstdint>
#include <vector>

#include "anthill/Room.h"

class C_AH_ROOM_OF_EGGS : public C_AH_ROOM_WITH_HEAPS {
 public:
  enum { MAX_EGG_SPOTS = 7 };

  void InitHeaps() override;
  int32_t FillHeap(int32_t slot) override;
  // The base take; the emptied heap is released.
  int32_t TakeFromHeap(int32_t slot) override;
  // A ground point around one of the holes, drawn at random.
  void GetDropPoint(V3E_VECTOR* point) override;
  void ReleaseHeap(int32_t slot) override;
  // Ripening, once per action time.
  void Manage(C_AH_ANTHILL* anthill, int32_t ms) override;

  // Saved games: the header, the base, the heaps dropped at each hole and the two
  // lists of ripe heaps.
  static int C_AH_ROOM_OF_EGGS__SaveLoad(C_FILE_CHUNKED* stream, void* room);

  int32_t iNbEggSpots = 0;
  float EggSpots[MAX_EGG_SPOTS][2] = {};
  int32_t iHeapsInHole[MAX_EGG_SPOTS] = {};
  std::vector<int32_t> MatureHeaps;       // fully ripe, in the order they ripened
  std::vector<int32_t> HeapsAtThreshold;  // waiting for a worker
};

class C_AH_ROOM_OF_HATCHING : public C_AH_ROOM_WITH_HEAPS {
 public:
  enum { MAX_HATCH_POINTS = 20 };
  // The gourd ant's type, and the type whose groups never leave for the surface.
  enum { TYPE_GOURD_ANT = 28, TYPE_STAYS_INSIDE = 32 };

  void InitHeaps() override;
  // The base fill; a heap that is now full waits for a nurse.
  int32_t FillHeap(int32_t slot) override;
  // One of the hatch points, drawn at random.
  void GetDropPoint(V3E_VECTOR* point) override;
  void ReleaseHeap(int32_t slot) override;
  // Ripening of the tended heaps, and their hatching.
  void Manage(C_AH_ANTHILL* anthill, int32_t ms) override;

  // The batch of a heap comes out as a group of the type (or gourds).
  void Hatch(int32_t type, int32_t slot);
  // The next gourd room that takes one more gourd; false when none.
  bool FindGourdRoomWithSpace();

  // Saved games: the header, the room's own fields, then the base.
  static int C_AH_ROOM_OF_HATCHING__SaveLoad(C_FILE_CHUNKED* stream, void* room);

  int32_t LastRoomOfGourds = -1;
  std::vector<int32_t> HeapsToTend;
  int32_t iNbHatchPoints = 0;
  float HatchPoints[MAX_HATCH_POINTS][2] = {};
  int32_t iHeapInDrain1 = 0, iHeapInDrain2 = 0, iHeapInDrain3 = 0, iHeapInDrain4 = 0, iHeapInDrain5 = 0;
};

// The scale of an eggs heap of `count` eggs.
float EggHeapScale(int32_t count);

// The camp's statistics count an event (births: counter 2); nothing for a camp
// without statistics.
void CountCampStatisticEvent(int32_t camp, int32_t counter);
