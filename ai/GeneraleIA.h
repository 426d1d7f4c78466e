// The anthill defence of a computer camp. It keeps the fighter groups that stay at
// home (the defence reserve) and those posted inside the anthill (the guards),
// measures the danger of every built place from the enemy groups inside, sends
// reserve groups against those intruders, keeps two guards at the queen's room, and
// hands the rest of the defence to the army while the anthill is not threatened.
// Orders go at the anthill AI's level (4).
#pragma once
#include <cstdint>

#include "core/SlotList.h"

class C_AH_ANTHILL;
class C_AH_PLACE;
class C_CAMP_CIVILIZED;
class C_FILE_CHUNKED;
class GroupeCombattantesDravonel;

// The danger of one built place: the strength of the intruders standing in it.
struct S_place_and_level_of_danger_in_AH {
  int32_t place = -1;
  int32_t danger = 0;
};

// One intruder: its world index, the place where it stands, and the world index of
// the group sent against it (-1 while nobody is).
struct S_id_opponent_and_his_situation_index {
  int32_t opponent = -1;
  int32_t place = -1;
  int32_t sender = -1;
};

class C_AH_IA_GENERALE {
 public:
  enum { NB_PLACE_RECORDS = 319, NB_INTRUDER_RECORDS = 1024, NB_QUEEN_GUARDS = 2 };

  explicit C_AH_IA_GENERALE(int32_t camp);
  ~C_AH_IA_GENERALE();
  C_AH_IA_GENERALE(const C_AH_IA_GENERALE&) = delete;
  C_AH_IA_GENERALE& operator=(const C_AH_IA_GENERALE&) = delete;

  // Run every frame, after the camp's anthill AI.
  void Update();

  // A new fighter group joins the reserve: its slot, -1 for a princess group or a
  // full reserve. Its orders are cleared and its objective tag becomes 12.
  int32_t AddDefenceGroup(GroupeCombattantesDravonel* group);
  // What the group code does with a new group: into the reserve, then, while no
  // intruder is inside and the camp is not outnumbered, to the army when both queen
  // guards stand, else to the queen's room as a queen guard.
  void TakeNewGroup(GroupeCombattantesDravonel* group);
  void RemoveDefenceGroup(int32_t reserveSlot);
  // The reserve group moves to the army's pool.
  void GiveGroupToArmy(int32_t reserveSlot);
  // The reserve group goes to guard a place: its guard slot, -1 when none.
  int32_t AssignGuard(int32_t place, int32_t reserveSlot);
  int32_t SendAgainstIntruder(int32_t reserveSlot, int32_t intruder);
  // A guard goes back to the reserve; a queen guard only when forced. True when an
  // ordinary guard was released.
  bool ReleaseGuard(int32_t guardSlot, bool forced);
  void AddPlace(int32_t place);
  void AddIntruder(int32_t id);
  void RemoveIntruder(int32_t id);
  // The intruder's first record counts as not handled again.
  void ForgetIntruder(int32_t id);
  int32_t GetQueenRoom() const { return iQueenRoom; }
  bool HasQueenGuards() const { return QueenGuards[0] != -1 && QueenGuards[1] != -1; }
  void AddQueenGuard(int32_t guardSlot);
  void RemoveQueenGuard(int32_t guardSlot);
  bool IsQueenGuard(int32_t guardSlot) const;
  // The reserve group to send to a place: one standing in it, else the one fewest
  // route hops away, else the first of the reserve; -1 when the reserve is empty.
  int32_t NearestReserveGroup(int32_t place);

  // The group code's calls: a guard whose order ended, and a group destroyed.
  void OnGuardOrderEnded(GroupeCombattantesDravonel* group);
  void OnGroupDestroyed(GroupeCombattantesDravonel* group);
  // A group object deleted while still in the defence, its world being torn down,
  // leaves the reserve or the guards (a queen guard its slot) so that no list keeps
  // it. It was not destroyed in the game, so the defence power is left alone: a new
  // group joins with no strength (its members come after), and counting its full
  // strength out at every tear-down would run the power down without end.
  void ForgetDeletedGroup(GroupeCombattantesDravonel* group);

  // The danger record of a built place, null when it has none.
  S_place_and_level_of_danger_in_AH* DangerOf(int32_t place) const;

  // The general in a saved game: its record as two images (the guards, the intruders'
  // power, the flags, the queen's room, the reserve), then its two lists. A load fails
  // on another camp or on a slot, place, count or group index outside its table.
  static int C_AH_IA_GENERALE__SaveLoad(C_FILE_CHUNKED* stream, void* object);

  int32_t iCamp;
  C_SLOTLIST<S_place_and_level_of_danger_in_AH>* lp_slotlist_of_places_and_their_level;
  C_SLOTLIST<S_id_opponent_and_his_situation_index>* lp_slotlist_of_id_of_opponant_group;
  int32_t QueenGuards[NB_QUEEN_GUARDS] = {-1, -1};
  int32_t iIntrudersPower = 0;
  uint8_t bEngage = 0;
  uint8_t bOverwhelmed = 0;
  int32_t iQueenRoom = -1;
  int32_t iNbDefenceGroups = 0;
  int32_t iDefencePower = 0;
  // Intruders currently known in the anthill, 0 none.
  int32_t iNbIntruders = 0;

 private:
  C_CAMP_CIVILIZED* Camp() const;
  C_AH_ANTHILL* Anthill() const;
  GroupeCombattantesDravonel* ReserveGroup(int32_t slot) const;
  GroupeCombattantesDravonel* Guard(int32_t slot) const;
  // The junction k of the entrance place leads to a built place: that place, else -1.
  int32_t EntranceNeighbour(int32_t k) const;
  void Balance();
  void PostGuards();
  void PostQueenGuards();
  void DefendPlace(int32_t place);
  int32_t FirstUnhandledIntruderIn(int32_t place) const;
};

// The counter of the entrance junctions shared by every computer camp's reserve
// postings (0, 1, 2, 0, ...).
extern int32_t iEntranceJunctionCounter;
