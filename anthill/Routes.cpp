// Routes between the places of an anthill: the table rows, the three kinds of
// request, the nearest room of a kind, the nearest existing place and the junction
// between two places.
#include "anthill/Routes.h"

#include <algorithm>
#include <cstring>

#include "anthill/Anthill.h"
#include "anthill/Junction.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"

// The four unnamed integers are accepted but ignored, and Reserved is set to zero instead.
void S_AH_ROUTE_REQUEST::Init(int32_t from, int32_t to, uint8_t side, std::vector<int32_t>* path, int32_t kind, int32_t,
                              int32_t, int32_t, int32_t) {
  iFrom = from;
  iTo = to;
  bySide = side;
  lpPath = path;
  iKind = kind;
  for (int32_t& value : Reserved) value = 0;
}

// The vector starts zero-filled, and a Predecessor of 0 would read as a computed route through
// room 0. Each row is therefore reset before use.
C_AH_ROUTE_TABLES::C_AH_ROUTE_TABLES() : Entries(static_cast<size_t>(NB_SIDES) * NB_AH_ROOMS * NB_AH_ROOMS) {
  for (int32_t side = 0; side < NB_SIDES; ++side)
    for (int32_t start = 0; start < NB_AH_ROOMS; ++start) ResetRow(Row(side, start));
}

// Rows of a side are contiguous, so one pass from start room 0 covers them. Only Predecessor is
// cleared: Hops keeps its old value, so a reader must check Predecessor before trusting it.
void C_AH_ROUTE_TABLES::ClearSide(int32_t side) {
  S_AH_ROUTE_ENTRY* entry = Row(side, 0);
  for (int32_t i = 0; i < NB_AH_ROOMS * NB_AH_ROOMS; ++i) entry[i].Predecessor = -1;
}

void C_AH_ROUTE_TABLES::ResetRow(S_AH_ROUTE_ENTRY* row) {
  // Hops starts at UNREACHED so that the first route found to a room is shorter than it.
  for (int32_t r = 0; r < NB_AH_ROOMS; ++r) {
    S_AH_ROUTE_ENTRY& e = row[r];
    e.Predecessor = e.LastRelaxed = e.Crossed = e.Unused = -1;
    e.Settled = 0;
    e.Hops = UNREACHED;
    e.Target = 0;
    std::memset(e.Rest, 0, sizeof e.Rest);
  }
}

namespace {

bool IsRoomIndex(int32_t index) { return index >= 0 && index < NB_AH_ROOMS; }
// The -1 test keeps two absent candidates from counting as a shared room.
bool Matches(int32_t a, int32_t b) { return a != -1 && a == b; }
// Exact comparison: a corridor's junction is recognised as the one just used only if both sides
// store identical door coordinates.
bool SameDoor(const C_AH_JUNCTION& a, const C_AH_JUNCTION& b) { return a.DoorX == b.DoorX && a.DoorY == b.DoorY; }

// The rooms standing for a route's end: a room itself, or the built rooms of a
// corridor's two junctions (-1 where there is none). The number of candidates.
int32_t Candidates(const C_AH_PLACE& place, int32_t out[2]) {
  out[0] = out[1] = -1;
  if (place.IsRoom()) {
    out[0] = place.INT_ID;
    return 1;
  }
  int32_t n = 0;
  for (int32_t k = 0; k < 2; ++k) {
    // A candidate keeps the position of its junction, so out[0] can be -1 while out[1] holds a
    // room. Callers go by the returned number or use Single.
    const C_AH_JUNCTION* junction = place.GetJunction(k);
    if (junction && junction->StateTemp == C_AH_JUNCTION::STATE_BUILT && IsRoomIndex(junction->OtherSide)) {
      out[k] = junction->OtherSide;
      ++n;
    }
  }
  return n;
}

// The one candidate of an end that has one.
int32_t Single(const int32_t candidates[2]) { return candidates[0] != -1 ? candidates[0] : candidates[1]; }

// The junction of a place that leads to another: by its corridor when the other is a
// corridor, by its far room otherwise. -1 when none.
int32_t JunctionTowards(const C_AH_PLACE& place, int32_t other) {
  for (int32_t k = 0; k < NB_JUNCTIONS; ++k) {
    const C_AH_JUNCTION* junction = place.GetJunction(k);
    if (!junction) continue;
    const int32_t across = other >= NB_AH_ROOMS ? junction->Adjacent : junction->OtherSide;
    if (across == other) return k;
  }
  return -1;
}

}  // namespace

void C_AH_ANTHILL::ClearRouteTables() {
  RouteTables->ClearSide(0);
  RouteTables->ClearSide(1);
}

// Leaves side 1 as it is, so rows that take construction into account stay usable.
void C_AH_ANTHILL::ClearRouteTableBuilt() { RouteTables->ClearSide(0); }

// These members carry the result of the latest request, and FindRoute resets them at its start. A
// caller must read them before making another request.
void C_AH_ANTHILL::ClearRouteResult() {
  RouteFromCorridor = RouteToCorridor = RouteFromRoom = RouteToRoom = -1;
  bFromUnderConstruction = bToUnderConstruction = bDirectRoute = 0;
}

// Fills the row of start room s by a shortest-path search in which each corridor crossed costs one
// hop, and tells whether t was reached. For a chain of rooms 3, 5, 9 searched from 3, room 5 gets
// 1 hop and predecessor 3, and room 9 gets 2 hops and predecessor 5. The route is read backwards
// from the target through Predecessor.
bool C_AH_ANTHILL::BuildRouteTableRow(int32_t s, int32_t t, int32_t side) {
  if (!IsRoomIndex(s) || side < 0 || side >= C_AH_ROUTE_TABLES::NB_SIDES) return false;
  S_AH_ROUTE_ENTRY* row = RouteTables->Row(side, s);
  C_AH_ROUTE_TABLES::ResetRow(row);
  // Settled at once, so nothing relaxes the start and its Predecessor stays -1.
  row[s].Settled = 1;
  row[s].Hops = 0;
  if (IsRoomIndex(t)) row[t].Target = 1;
  // Workers who build may leave from, or go to, a room under construction.
  const bool openEnds = side == 1 && (bFromUnderConstruction || bToUnderConstruction);
  // This is the state to skip, not the one to look for: side 0 passes over junctions being built,
  // side 1 over those in STATE_NOTHING.
  const int32_t wanted = side == 0 ? C_AH_JUNCTION::STATE_BUILDING : C_AH_JUNCTION::STATE_NOTHING;
  bool reached = false;
  for (int32_t d = s; d != -1;) {
    const C_AH_PLACE* room = GetBuiltPlace(d);
    // Elsewhere an unbuilt room stays null: it can be reached, but the search does not continue
    // from it.
    if (!room && openEnds && (d == s || d == t)) room = GetBuildingPlace(d);
    for (int32_t j = 0; room && j < NB_JUNCTIONS; ++j) {
      const C_AH_JUNCTION* out = room->GetJunction(j);
      if (!out || out->StateTemp == wanted) continue;
      // A corridor under construction is never crossed.
      const C_AH_PLACE* corridor = GetBuiltPlace(out->Adjacent);
      if (!corridor || !corridor->IsCorridor()) continue;
      for (int32_t k = 0; k < NB_JUNCTIONS; ++k) {
        const C_AH_JUNCTION* across = corridor->GetJunction(k);
        // The corridor's junction with the same door is the one the search came in by, so it is
        // not a way onward.
        if (!across || SameDoor(*across, *out)) continue;
        const int32_t g = across->OtherSide;
        if (!IsRoomIndex(g) || g == d || row[g].Settled) continue;
        const bool open = across->StateTemp == C_AH_JUNCTION::STATE_BUILT ||
                          (side == 1 && across->StateTemp == C_AH_JUNCTION::STATE_BUILDING);
        // The comparison is strict, so among routes of equal length the first one found is kept.
        if (!open || row[d].Hops + 1 >= row[g].Hops) continue;
        row[g].Predecessor = d;
        row[g].Hops = row[d].Hops + 1;
        row[d].LastRelaxed = g;
        // Reaching the target does not stop the loop. The rest of the row is filled too, because
        // later requests from the same start read it.
        if (g == t) reached = true;
      }
    }
    // The target is never expanded.
    if (d != t) row[d].Settled = 1;
    int32_t next = -1;
    // Starting at FAR_HOPS keeps rooms still at UNREACHED from being selected, and the loop ends
    // once no other is left. On a tie the lowest index wins.
    int32_t fewest = C_AH_ROUTE_TABLES::FAR_HOPS;
    for (int32_t r = 0; r < NB_AH_ROOMS; ++r)
      if (!row[r].Settled && r != t && row[r].Hops < fewest) {
        fewest = row[r].Hops;
        next = r;
      }
    d = next;
  }
  return reached;
}

// Prefers a built place. One under construction is accepted on side 1, or on either side when
// building is set. The flag is only ever raised here, so it relies on ClearRouteResult having
// zeroed it.
C_AH_PLACE* C_AH_ANTHILL::FindRouteEnd(int32_t index, int32_t side, bool building, uint8_t* underConstruction) const {
  if (index < 0 || index >= NB_PLACES) return nullptr;
  if (C_AH_PLACE* place = GetBuiltPlace(index)) return place;
  if (side != 1 && !building) return nullptr;
  C_AH_PLACE* place = GetBuildingPlace(index);
  if (place) *underConstruction = 1;
  return place;
}

// Dispatches on the destination first, then on the kind, and takes the build path when both are
// negative. False does not always mean that there is no way: for the first two forms bDirectRoute
// has to be checked as well.
bool C_AH_ANTHILL::FindRoute(const S_AH_ROUTE_REQUEST& request) {
  ClearRouteResult();
  if (request.bySide >= C_AH_ROUTE_TABLES::NB_SIDES) return false;
  if (request.iTo >= 0) return FindRouteBetween(request);
  if (request.iKind >= 0) return FindRouteToKind(request);
  std::vector<int32_t> path;
  // In this form iFrom is the place to build towards, and true is returned even if the path holds
  // nothing but -1.
  ExtractRoute(request.iFrom, &path);
  if (request.lpPath) *request.lpPath = path;
  return true;
}

// Reduces each end to a room, then makes sure the table row links the two. True means that the row
// of RouteFromRoom holds a route to RouteToRoom.
bool C_AH_ANTHILL::FindRouteBetween(const S_AH_ROUTE_REQUEST& request) {
  const int32_t side = request.bySide;
  const int32_t from = request.iFrom, to = request.iTo;
  const C_AH_PLACE* start = FindRouteEnd(from, side, false, &bFromUnderConstruction);
  if (!start) return false;
  const C_AH_PLACE* end = FindRouteEnd(to, side, false, &bToUnderConstruction);
  if (!end) return false;
  int32_t s[2], e[2];
  const int32_t nStart = Candidates(*start, s);
  const int32_t nEnd = Candidates(*end, e);
  // Recorded before the candidate check, so the corridors are known even when the request fails
  // for want of a built neighbour.
  if (start->IsCorridor()) RouteFromCorridor = from;
  if (end->IsCorridor()) RouteToCorridor = to;
  if (nStart == 0 || nEnd == 0) return false;

  // Ends that share a room, or meet at a corridor, need no table walk.
  auto direct = [this](int32_t a, int32_t b) {
    RouteFromRoom = a;
    RouteToRoom = b;
    bDirectRoute = 1;
    // False here says that no table route is needed; bDirectRoute tells it apart from a failure.
    return false;
  };
  // For a start in room 4 and a corridor joining rooms 9 and 4, s is {4, -1} and e is {9, 4}. This
  // line finds nothing, and the next one matches s[0] with e[1], giving room 4 for both ends.
  if (Matches(s[0], e[0]) || Matches(s[0], to) || Matches(e[0], from)) return direct(s[0], e[0]);
  if (Matches(s[0], e[1]) || Matches(e[1], from)) return direct(s[0], e[1]);
  if (Matches(e[0], s[1]) || Matches(to, s[1])) return direct(s[1], e[0]);
  if (Matches(e[1], s[1])) return direct(s[1], e[1]);

  auto entry = [this, side](int32_t a, int32_t b) -> S_AH_ROUTE_ENTRY& { return RouteTables->Entry(side, a, b); };
  int32_t a, b;
  if (nStart == 1 && nEnd == 1) {
    a = Single(s);
    b = Single(e);
  } else if (nEnd == 1 || nStart == 1) {
    // Two candidates at one end: the nearer one seen from the other end's room.
    const bool startHasTwo = nStart == 2;
    const int32_t fixed = startHasTwo ? Single(e) : Single(s);
    const int32_t* pair = startHasTwo ? s : e;
    int32_t chosen;
    // A predecessor shows that the row is already computed, so its hops can be compared without a
    // new search.
    if (entry(fixed, pair[0]).Predecessor == -1) {
      const bool found = BuildRouteTableRow(fixed, pair[0], side);
      // With 2 and 3 hops pair[0] is taken, with 2 and 2 pair[1]. If pair[0] was not reached,
      // pair[1] is taken, and the end of the method searches for it if the row lacks it.
      chosen = found && entry(fixed, pair[0]).Hops < entry(fixed, pair[1]).Hops ? pair[0] : pair[1];
    } else {
      chosen = entry(fixed, pair[0]).Hops < entry(fixed, pair[1]).Hops ? pair[0] : pair[1];
      if (entry(fixed, chosen).Hops >= 1001) return false;
    }
    a = startHasTwo ? chosen : fixed;
    b = startHasTwo ? fixed : chosen;
  } else {
    struct Pair {
      int32_t from, to, hops;
    } pairs[4];
    // Unfilled pairs hold FAR_HOPS and so sort behind every usable one.
    for (Pair& p : pairs) p = {-1, -1, C_AH_ROUTE_TABLES::FAR_HOPS};
    bool any = false;
    for (int32_t i = 0; i < 2; ++i) {
      // One row serves both ends of s[i]. The second pair may carry UNREACHED, which also sorts to
      // the back.
      if (entry(s[i], e[0]).Predecessor != -1 || BuildRouteTableRow(s[i], e[0], side)) {
        pairs[2 * i] = {s[i], e[0], entry(s[i], e[0]).Hops};
        pairs[2 * i + 1] = {s[i], e[1], entry(s[i], e[1]).Hops};
        any = true;
      } else if (entry(s[i], e[1]).Predecessor != -1 || BuildRouteTableRow(s[i], e[1], side)) {
        pairs[2 * i + 1] = {s[i], e[1], entry(s[i], e[1]).Hops};
        any = true;
      }
    }
    if (!any) return false;
    std::stable_sort(std::begin(pairs), std::end(pairs), [](const Pair& x, const Pair& y) { return x.hops < y.hops; });
    if (pairs[0].hops >= C_AH_ROUTE_TABLES::FAR_HOPS) return false;
    // When the two shortest are equal, the second in pair order wins: hops of 2, 2, 3, 3 select
    // s[0] to e[1].
    const Pair& chosen = pairs[0].hops == pairs[1].hops ? pairs[1] : pairs[0];
    a = chosen.from;
    b = chosen.to;
  }

  RouteFromRoom = a;
  RouteToRoom = b;
  if (a == b) {
    bDirectRoute = 1;
    return false;
  }
  // Reuses a row computed by an earlier request, and searches only if it has no route to b.
  if (entry(a, b).Predecessor != -1) return true;
  return BuildRouteTableRow(a, b, side);
}

bool C_AH_ANTHILL::FindRouteToKind(const S_AH_ROUTE_REQUEST& request) {
  const int32_t side = request.bySide;
  // A corridor under construction is accepted as the start on both sides, unlike in
  // FindRouteBetween.
  const C_AH_PLACE* start = FindRouteEnd(request.iFrom, side, request.iFrom >= NB_AH_ROOMS, &bFromUnderConstruction);
  if (!start) return false;
  int32_t room = start->INT_ID;
  if (start->IsCorridor()) {
    RouteFromCorridor = start->INT_ID;
    int32_t candidates[2];
    if (Candidates(*start, candidates) == 0) return false;
    // With rooms at both ends of the corridor the first is taken, without comparing distances.
    room = Single(candidates);
  }
  RouteFromRoom = room;
  // The kind query makes route requests of its own: this request's result is kept.
  const int32_t fromCorridor = RouteFromCorridor;
  const uint8_t fromBuilding = bFromUnderConstruction;
  const int32_t nearest = FindNearestRoomOfKind(room, request.iKind, side);
  ClearRouteResult();
  RouteFromCorridor = fromCorridor;
  bFromUnderConstruction = fromBuilding;
  RouteFromRoom = room;
  RouteToRoom = nearest;
  // The start room is itself of the wanted kind, so there is nothing to walk.
  if (nearest == room) {
    if (!bFromUnderConstruction) bDirectRoute = 1;
    return false;
  }
  if (!IsRoomIndex(nearest)) return false;
  if (RouteTables->Entry(side, room, nearest).Predecessor != -1) return true;
  return BuildRouteTableRow(room, nearest, side);
}

// Works in two passes. The first requests a route to each built room of the kind, which fills the
// row of `from`, and returns early if `from` is such a room. The second compares the hops in that
// row. It overwrites the members holding the request's result.
int32_t C_AH_ANTHILL::FindNearestRoomOfKind(int32_t from, int32_t kind, int32_t side) {
  if (!IsRoomIndex(from) || side < 0 || side >= C_AH_ROUTE_TABLES::NB_SIDES) return -1;
  for (int32_t slot = m_lpmclPlacesBuilt.FindKind(kind); slot != -1; slot = m_lpmclPlacesBuilt.GetNextOfKind(slot)) {
    if (!IsRoomIndex(slot)) continue;
    S_AH_ROUTE_REQUEST request;
    request.Init(from, slot, static_cast<uint8_t>(side), nullptr, -1, 0, 0, 0, 0);
    FindRoute(request);
    if (bDirectRoute) return slot;
  }
  int32_t nearest = -1;
  // Rooms 100 or more hops away are treated as not found. With equal hops the earlier slot is
  // kept.
  int32_t fewest = 100;
  for (int32_t slot = m_lpmclPlacesBuilt.FindKind(kind); slot != -1; slot = m_lpmclPlacesBuilt.GetNextOfKind(slot)) {
    if (!IsRoomIndex(slot)) continue;
    const S_AH_ROUTE_ENTRY& entry = RouteTables->Entry(side, from, slot);
    // Only what the row has computed since the last clear counts.
    if (entry.Predecessor != -1 && entry.Hops < fewest) {
      fewest = entry.Hops;
      nearest = slot;
    }
  }
  return nearest;
}

// Searches the places under construction as well as the built ones, and may return a corridor.
// Squared distances give the same order as real ones without a square root; on a tie the place met
// first stays, built ones being visited first.
int32_t C_AH_ANTHILL::GetNearestBuiltPlace(int32_t index) const {
  const C_AH_PATTERN_OF_PLACE* target = lpTheAnthills ? lpTheAnthills->GetLatticePlace(index) : nullptr;
  if (!target) return -1;
  int32_t nearest = -1;
  float best = 0.0f;
  for (const C_MULTICLASSLIST* table : {&m_lpmclPlacesBuilt, &m_lpmclPlacesBuilding})
    for (int32_t slot = table->GetFirstSlot(); slot != -1; slot = table->GetNextSlot(slot)) {
      const C_AH_PLACE* place = table->GetObjectAsPlace(slot);
      if (!place) continue;
      const float dx = place->x - target->x, dy = place->y - target->y, dz = place->z - target->z;
      const float d = dx * dx + dy * dy + dz * dz;
      if (nearest == -1 || d < best) {
        best = d;
        nearest = slot;
      }
    }
  return nearest;
}

// Writes the places to create between the existing anthill and the target. The list is an optional
// start corridor, the start room, then corridor and room in turn, closed by -1. A lone -1 means
// that no path was found.
void C_AH_ANTHILL::ExtractRoute(int32_t target, std::vector<int32_t>* path) {
  path->assign(1, -1);
  if (!IsRoomIndex(target) || !lpTheAnthills) return;
  int32_t builtRooms = 0;
  for (int32_t slot = m_lpmclPlacesBuilt.GetFirstSlot(); slot != -1 && slot < NB_AH_ROOMS;
       slot = m_lpmclPlacesBuilt.GetNextSlot(slot))
    ++builtRooms;
  // With at most one room left to build, no path is computed.
  if (builtRooms >= NB_AH_ROOMS - 1) return;
  const int32_t start = GetNearestBuiltPlace(target);
  if (start == -1) return;
  int32_t startRoom = start;
  int32_t startCorridor = -1;
  if (start >= NB_AH_ROOMS) {
    // The way leaves a corridor by its open side.
    const C_AH_PLACE* corridor = GetPlace(start);
    startRoom = -1;
    for (int32_t k = 0; corridor && k < 2 && startRoom == -1; ++k) {
      const C_AH_JUNCTION* junction = corridor->GetJunction(k);
      if (junction && junction->StateTemp == C_AH_JUNCTION::STATE_NOTHING) startRoom = junction->OtherSide;
    }
    if (!IsRoomIndex(startRoom)) return;
    startCorridor = start;
  }

  // The search goes from the target through the places not built yet; built rooms
  // are walls, except the start.
  S_AH_ROUTE_ENTRY row[NB_AH_ROOMS];
  C_AH_ROUTE_TABLES::ResetRow(row);
  for (int32_t r = 0; r < NB_AH_ROOMS; ++r)
    if (r != startRoom && GetBuiltPlace(r)) row[r].Settled = 1;
  row[target].Hops = 0;
  // If the target is the start room the search is skipped, and the path becomes the start followed
  // by -1.
  bool reached = target == startRoom;
  for (int32_t d = target; d != -1 && !reached;) {
    // Junctions come from the lattice, which also describes places that do not exist yet, so their
    // building state is not tested.
    const C_AH_PATTERN_OF_PLACE* room = lpTheAnthills->GetLatticePlace(d);
    for (int32_t j = 0; room && j < NB_JUNCTIONS; ++j) {
      const C_AH_JUNCTION* junction = room->GetJunction(j);
      if (!junction || GetBuiltPlace(junction->Adjacent)) continue;
      const int32_t g = junction->OtherSide;
      if (!IsRoomIndex(g) || g == d || row[g].Settled || row[d].Hops + 1 >= row[g].Hops) continue;
      row[g].Predecessor = d;
      row[g].Hops = row[d].Hops + 1;
      // Kept because the path must name the corridors too, and Predecessor gives only the rooms.
      row[g].Crossed = junction->Adjacent;
      row[d].LastRelaxed = g;
      // Rooms are expanded in order of rising hops, so the first arrival at the start is already a
      // shortest one.
      if (g == startRoom) reached = true;
    }
    row[d].Settled = 1;
    int32_t next = -1;
    int32_t fewest = C_AH_ROUTE_TABLES::FAR_HOPS;
    for (int32_t r = 0; r < NB_AH_ROOMS; ++r)
      if (!row[r].Settled && r != startRoom && row[r].Hops < fewest) {
        fewest = row[r].Hops;
        next = r;
      }
    d = next;
  }
  if (!reached) return;

  path->clear();
  if (startCorridor != -1) path->push_back(startCorridor);
  path->push_back(startRoom);
  // Because the search ran from the target, following Predecessor from the start goes forwards. If
  // 7 reached 5 through corridor A, and 5 reached 2 through corridor B, the path is 2, B, 5, A, 7,
  // -1.
  for (int32_t r = startRoom; r != target && IsRoomIndex(r);) {
    const int32_t corridor = row[r].Crossed;
    const int32_t next = row[r].Predecessor;
    // A corridor already under construction ends the places to create.
    const bool building = GetBuildingPlace(corridor) != nullptr;
    // The walk still goes on to the target, so entries can follow these -1 values. The first -1 is
    // the end of the list for a reader.
    path->push_back(building ? -1 : corridor);
    path->push_back(building ? -1 : next);
    r = next;
  }
  path->push_back(-1);
}

// Finds the junction at each place that leads to the other and returns both doors and junction
// indices. Both directions must exist; on failure none of the outputs is written.
bool C_AH_ANTHILL::GetJunctionBetween(int32_t a, int32_t b, float doorA[2], float doorB[2], int32_t* slotA,
                                      int32_t* slotB) const {
  const C_AH_PLACE* placeA = GetPlace(a);
  const C_AH_PLACE* placeB = GetPlace(b);
  if (!placeA || !placeB) return false;
  const int32_t ja = JunctionTowards(*placeA, b);
  const int32_t jb = JunctionTowards(*placeB, a);
  if (ja == -1 || jb == -1) return false;
  const C_AH_JUNCTION* junctionA = placeA->GetJunction(ja);
  const C_AH_JUNCTION* junctionB = placeB->GetJunction(jb);
  doorA[0] = junctionA->DoorX;
  doorA[1] = junctionA->DoorY;
  doorB[0] = junctionB->DoorX;
  doorB[1] = junctionB->DoorY;
  *slotA = ja;
  *slotB = jb;
  return true;
}
