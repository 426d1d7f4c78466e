// The route a group walks through an anthill's places: the rooms of the route
// table's row from the start room to the goal room, with the doors by which the group
// enters and leaves each, and the doors of corridors at either end.
#include <algorithm>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/Routes.h"
#include "world/GroupPaths.h"

namespace {

// The door of place `a` that leads to place `b`, anthill-local at a's depth, and
// its junction slot; -1 when they are not joined.
int32_t DoorTowards(const C_AH_ANTHILL& anthill, int32_t a, int32_t b, float out[3]) {
  float doorA[2], doorB[2];
  int32_t slotA = -1, slotB = -1;
  if (!anthill.GetJunctionBetween(a, b, doorA, doorB, &slotA, &slotB)) return -1;
  out[0] = doorA[0];
  out[1] = doorA[1];
  out[2] = anthill.GetPlace(a)->z;
  return slotA;
}

}  // namespace

bool FindAnthillRoute(C_AH_ANTHILL* anthill, int32_t from, int32_t to, bool workers, S_ANTHILL_ROUTE* route) {
  *route = S_ANTHILL_ROUTE();
  if (!anthill) return false;
  S_AH_ROUTE_REQUEST request;
  request.Init(from, to, workers ? 1 : 0, nullptr, -1, 0, 0, 0, 0);
  const bool found = anthill->FindRoute(request);
  route->bFound = found;
  route->bDirect = anthill->bDirectRoute != 0;
  if (!found && !route->bDirect) return false;
  // A corridor at either end: the door between it and the route's room.
  if (anthill->RouteFromCorridor != -1)
    route->iStartJunction =
        DoorTowards(*anthill, anthill->RouteFromCorridor, anthill->RouteFromRoom, route->StartJunctionPoint);
  if (anthill->RouteToCorridor != -1)
    route->iEndJunction =
        DoorTowards(*anthill, anthill->RouteToRoom, anthill->RouteToCorridor, route->EndJunctionPoint);
  if (!found) return false;

  const int32_t side = workers ? 1 : 0;
  std::vector<int32_t> rooms = {anthill->RouteToRoom};
  for (int32_t r = anthill->RouteToRoom; r != anthill->RouteFromRoom && rooms.size() <= NB_AH_ROOMS;) {
    r = anthill->RouteTables->Entry(side, anthill->RouteFromRoom, r).Predecessor;
    if (r < 0) return route->bFound = false;
    rooms.push_back(r);
  }
  std::reverse(rooms.begin(), rooms.end());
  const int32_t n = static_cast<int32_t>(rooms.size());
  for (int32_t i = 0; i < n; ++i) {
    S_ANTHILL_ROUTE_PLACE step;
    step.place = rooms[static_cast<size_t>(i)];
    step.next = i + 1 < n ? i + 1 : -1;
    if (i > 0) DoorTowards(*anthill, step.place, rooms[static_cast<size_t>(i - 1)], step.entry);
    if (i + 1 < n) step.junction = DoorTowards(*anthill, step.place, rooms[static_cast<size_t>(i + 1)], step.exit);
    route->Places.push_back(step);
  }
  route->iStart = 0;
  return true;
}
