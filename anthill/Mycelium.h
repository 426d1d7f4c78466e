// The mushroom room: it raises its own mycelium value, now and then by a peak, and
// spreads it through the built junctions to the places around, where mushrooms grow
// and shrink with the value. Workers cut its mushrooms and pile the samples on heaps
// in the room.
#pragma once
#include <cstdint>

#include "anthill/Room.h"

// The event of a mycelium peak, with the camp.
constexpr int32_t EVENT_MYCELIUM_PEAK = 0x40006;

// A mushroom is kept in the same record as a heap: flags, camp, model index,
// position, scale, object, angles and the worker that reserved it.
using S_MUSHROOM = C_AH_HEAP;

class C_AH_ROOM_OF_MYCELIUM : public C_AH_ROOM_WITH_HEAPS {
 public:
  // The sound of a peak.
  enum { PEAK_SOUND = 11 };
  // The model index of a heap of samples.
  enum { SAMPLE_HEAP_MODEL = 3 };

  // The room, its Heapnumber heaps and the capacity of a heap of samples.
  void InitRoom(int32_t index, int32_t roomCode, int32_t camp, int32_t bCreate) override;
  // Once per action time: the value grows by 1, or by a peak, and spreads.
  void Manage(C_AH_ANTHILL* anthill, int32_t ms) override;

  // The first mushroom without a worker goes to the worker (a world id): its slot and
  // position; -1 when every mushroom is taken.
  int32_t ReserveMushroom(V3E_VECTOR* point, int32_t worker);
  // A worker cuts a mushroom: a small one goes, a bigger one shrinks and is free
  // again; the value loses one unit without changing the other mushrooms.
  void HarvestMushroom(int32_t slot);
  S_MUSHROOM* GetMushroom(int32_t slot) const { return C_AH_PLACE::GetMushroom(slot); }

  // A heap drawn at random, or with `onlyWithRoom` the first one from there on that
  // is not full: its slot and position; -1 when none.
  int32_t GetHeapToFill(V3E_VECTOR* point, bool onlyWithRoom);
  // The heap takes one sample more (and grows), or gives one (and shrinks); an
  // emptied heap goes.
  void AddSampleToHeap(int32_t slot);
  void TakeSampleFromHeap(int32_t slot);
  // A random world point of the room's floor where a heap may stand; false when the
  // draws found none.
  bool RandomPointInRoom(V3E_VECTOR* point);
  // A new empty heap of samples at a world point: its slot, -1 when none is free.
  int32_t AddSampleHeap(const V3E_VECTOR& point);

  // Saved games: the header, the room's own fields, then the base.
  static int C_AH_ROOM_OF_MYCELIUM__SaveLoad(C_FILE_CHUNKED* stream, void* room);

  int32_t iNbMaxOfSamplesInAHeap = 0;
  float fStepOfScaleGrowth = 0.0f;
  float fValMycWhenLastUpdateAllPlaces = 0.0f;
};
