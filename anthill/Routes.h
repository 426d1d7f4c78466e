// The route tables of an anthill: for each start room and each side (0: built places
// only; 1: rooms under construction too), the hops to every other room and the
// predecessor of each on a shortest route. A row is filled on demand by a
// label-setting search and kept until the anthill's places change.
#pragma once
#include <cstdint>
#include <vector>

#include "anthill/PatternOfPlace.h"

// A route request: between two places (to >= 0), to the nearest built room of a
// place kind (to -1, kind >= 0), or the build path towards `from` (both -1), written
// to `path`.
struct S_AH_ROUTE_REQUEST {
  void Init(int32_t from, int32_t to, uint8_t side, std::vector<int32_t>* path, int32_t kind, int32_t, int32_t, int32_t,
            int32_t);

  int32_t iFrom = -1;
  int32_t iTo = -1;
  uint8_t bySide = 0;
  std::vector<int32_t>* lpPath = nullptr;
  int32_t iKind = -1;
  int32_t Reserved[4] = {};
};

// One entry of a row: what the search from the row's start room knows of a room.
struct S_AH_ROUTE_ENTRY {
  int32_t Predecessor;  // -1: the start room, unreached, or not computed
  int32_t LastRelaxed;  // the last room relaxed from this room
  int32_t Crossed;      // the build path's search: the corridor crossed to get here
  int32_t Unused;
  int32_t Settled;
  int32_t Hops;    // UNREACHED when the search did not get here
  int32_t Target;  // 1 for the target of the search that filled the row
  int32_t Rest[8];
};

class C_AH_ROUTE_TABLES {
 public:
  enum { NB_SIDES = 2, UNREACHED = 32000, FAR_HOPS = 3200 };

  // Every row reset and not computed.
  C_AH_ROUTE_TABLES();

  S_AH_ROUTE_ENTRY& Entry(int32_t side, int32_t start, int32_t room) {
    return Entries[(static_cast<size_t>(side) * NB_AH_ROOMS + static_cast<size_t>(start)) * NB_AH_ROOMS +
                   static_cast<size_t>(room)];
  }
  S_AH_ROUTE_ENTRY* Row(int32_t side, int32_t start) { return &Entry(side, start, 0); }
  // Every entry of a side counts as not computed again.
  void ClearSide(int32_t side);
  // The fresh state of a row before its search.
  static void ResetRow(S_AH_ROUTE_ENTRY* row);

  std::vector<S_AH_ROUTE_ENTRY> Entries;
};
