// An army: fighter groups of one camp bundled so that they take the same orders. It
// holds the world ids of its groups, follows its first group, moves at the pace of
// its slowest group and hands every order to each group at the armies' order level.
#pragma once
#include <cstdint>
#include <vector>

#include "world/ObjetMonde.h"

class ArmeeDravonel : public ObjetMonde {
 public:
  enum {
    NUMBER_NONE = 0xffff,  // an unnumbered army
    NB_NUMBERS = 9,        // numbered armies take 0..8
    GROUP_IDS_STEP = 8,    // the id array grows by this many entries
  };
  // StatusCapitaine: the army's current order.
  enum { STATUS_STOP = 0, STATUS_MOVE = 1, STATUS_ATTACK = 2, STATUS_PATROL = 9, STATUS_HOLD = 11 };

  // An army of no group, with an allocated world id unless the record asks for one.
  explicit ArmeeDravonel(const S_GROUP_CREATION* record);
  // Every member group leaves; a ground marker bound to the army lets it go.
  ~ArmeeDravonel() override;
  // Armies are never placed: nothing to commit.
  void UpdatePosition() override {}

  // Takes in the group of that world id (leaving its former army first).
  void AddGroup(int32_t groupId);
  void AddGroup(GroupeDravonel* group);
  // Takes out the group of that world id when it belongs to this army: it loses its
  // army and its army and player orders, and the later groups move down.
  void RemoveGroup(int32_t groupId);
  // The leading position: the mean of the existing member groups' positions.
  void UpdateCenter();
  // The slowest walking and flying paces over the member groups.
  void UpdateSlowestSpeeds();

  int32_t GetNbGroups() const { return NbGroup; }
  // The group of the i-th listed id; null outside the list or for an id that no
  // longer names a group.
  GroupeDravonel* GetGroup(int32_t i) const;
  bool IsNumbered() const { return numero >= 0 && numero < NB_NUMBERS; }

  // The same operation on every member group, from the last to the first.
  void ClearTargets();
  void ClearOrderTargets();
  void AddTarget(int32_t id);
  void AddOrderTarget(int32_t id);
  void SetWanderRadius(float r);

  // The orders of the interface, the debug console and the computer players: in a
  // network game they travel through the network army manager and change nothing
  // here; otherwise they run their local form at once.
  void OrderMove(float x, float y);
  void OrderAttack(int32_t target, uint8_t flag);
  void OrderPatrol(float x, float y);
  void Order7(float x, float y);
  void OrderStop();

  // The local forms: every member group gets the order at the armies' level.
  void DoMove(float x, float y);
  void DoAttack(int32_t target, uint8_t flag);
  void DoPatrol(float x, float y, float centreX, float centreY, float radius);
  void DoOrder7(float x, float y);
  void DoStop();

  uint8_t bAvoidFirstIsActionGotoDone = 0;
  std::vector<int32_t> TabGroupIDSavedTmp;
  // Its size is the capacity; the first NbGroup entries are the members, in joining
  // order.
  std::vector<int32_t> TabGroupID;
  int32_t NbGroup = 0;
  float vitesse = 0.0f;
  float VitesseDuGroupeLePlusLentSol = 100.0f;
  float VitesseDuGroupeLePlusLentVol = 100.0f;
  float dx = 0.0f, dy = 0.0f;
  float XCapitaine = 0.0f, YCapitaine = 0.0f, ZCapitaine = 0.0f;
  int32_t numero = NUMBER_NONE;
  float XDestCapitaine = 0.0f, YDestCapitaine = 0.0f;
  int32_t StatusCapitaine = STATUS_STOP;
  // The next army of the manager's list.
  ArmeeDravonel* lpNextArmy = nullptr;
  int32_t ObjetMondeCibleID = 0;
  uint8_t bAutoReact = 0;

 private:
  // What every local order does before the groups get it; false for an army without
  // groups, which an order leaves unchanged.
  bool BeginOrder(int32_t status, uint8_t autoReact);
  void GiveOrderToGroups(int32_t code, float a, float b, uint8_t c);
  // The member groups' icons stand behind the army's, and the interface forgets them.
  void HideMemberIcons();
};
