// What the group planner needs of an anthill's route between two places: the places
// from start to goal (each naming the next), where the route enters and leaves each,
// and the junctions it may start and end at. How the anthill finds it is its own.
#pragma once
#include <cstdint>
#include <vector>

struct S_ANTHILL_ROUTE_PLACE {
  int32_t place = -1;
  int32_t next = -1;                    // index in Places of the next place toward the goal, -1 at the goal
  int32_t junction = -1;                // the junction the route leaves this place by
  float entry[3] = {0.0f, 0.0f, 0.0f};  // anthill-local
  float exit[3] = {0.0f, 0.0f, 0.0f};
};

struct S_ANTHILL_ROUTE {
  bool bFound = false;
  // No route, but the two ends are joined directly: only their junction points.
  bool bDirect = false;
  // The group has already left its start place.
  bool bStartLeft = false;
  int32_t iStart = 0;  // index in Places of the start place
  std::vector<S_ANTHILL_ROUTE_PLACE> Places;
  // The junctions the route starts and ends at (-1 none), with their anthill-local points.
  int32_t iStartJunction = -1;
  int32_t iEndJunction = -1;
  float StartJunctionPoint[3] = {0.0f, 0.0f, 0.0f};
  float EndJunctionPoint[3] = {0.0f, 0.0f, 0.0f};
};

class C_AH_ANTHILL;

// The route from one place of the anthill to another, on the workers' routes or the
// others' (anthill/AnthillRoute.cpp). False without a table route; bDirect then tells
// whether the two places are joined directly.
bool FindAnthillRoute(C_AH_ANTHILL* anthill, int32_t from, int32_t to, bool workers, S_ANTHILL_ROUTE* route);

class ElementGroupe;
class GroupeDravonel;

// The AI's observer of an anthill hears of an enemy group entering (true) or leaving.
void TellAnthillObserver(int32_t camp, int32_t group, bool entering);
class C_AH_ANTHILL;
// Whether a group standing in the anthill is an enemy there: the anthill is another
// civilized camp's, not allied with the group's.
bool IsEnemyInAnthill(const GroupeDravonel* group, const C_AH_ANTHILL* anthill);
// The group has come to stand in the anthill of its situation, whichever way it came
// (walked in, made or set down inside): the count of the local player's groups inside
// goes up for the player's group, and the anthill's camp observer hears of an enemy.
// Nothing while a saved game loads (the load counts afresh at its end) or when the
// group is already counted there.
void CountInsideAnthill(GroupeDravonel* group);
// The group stops standing in the anthill that counted it, whichever way it goes
// (walks out, boards a carrier, dies, is merged away): what the entry counted is
// taken back. Called before the group moves, so the observer still finds it inside.
void UncountInsideAnthill(GroupeDravonel* group);
// What a saved game's group says of its count in the anthill it stands in; a load
// leaves the word in `bCountedAsEnemy` until RecountGroupsInsideAnthills reads it.
enum { SAVED_INSIDE_UNSAID = 0, SAVED_INSIDE_AS_ENEMY = 1, SAVED_INSIDE_NOT_ENEMY = 2 };
// After a saved game's groups and camps are read: each group standing in an anthill
// is counted there (as an enemy as its saved word says, or as the alliances say for a
// save without it), and the anthills' and observers' counts are made from the groups.
void RecountGroupsInsideAnthills();
// A flying member lands before it goes into an anthill.
void LandMember(ElementGroupe* member);
// The group leaves the group list of its place inside its anthill; its place becomes
// none. A group in no place only forgets its place.
void LeavePlace(GroupeDravonel* group);

// The group movement's mission object (three words), owned by the mission's world and
// named by lpDeplacementGroupe from InitPackDeplacementGroupe to
// ClosePackDeplacementGroupe.
struct DeplacementGroupe {
  int32_t Words[3] = {0, 0, 0};
};
extern DeplacementGroupe* lpDeplacementGroupe;
void InitPackDeplacementGroupe(DeplacementGroupe& paths);
void ClosePackDeplacementGroupe();
