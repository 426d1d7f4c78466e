// World objects (groups and armies) and the world-object table that turns a world id
// back into its object.
#pragma once
#include <cstdint>

#include "core/LinesAhead.h"
#include "core/Memoire.h"
#include "render/QspSquare.h"
#include "world/BagIndex.h"
#include "world/GroupCreation.h"
#include "world/IconizedObject.h"

class ArmeeDravonel;
class GroupeDravonel;

enum {
  NB_WORLD_IDS = 8193,   // ids 0..8192
  WORLD_ID_NONE = 8193,  // no object
  WORLD_ID_TARGET_LIST = 8194,
  NB_PERCEIVED = 16,
};

// The table: one entry per world id, null when empty.
extern ObjetMonde* ObjetMondeTable[NB_WORLD_IDS];
// The next unique number to hand out, and where the search for a free id starts.
extern int32_t IdGenerator;
extern int32_t NextIdToAllow;

// The table and its ids start apart: a mission's start does both, at two of its steps,
// while the resynchronisation only starts the ids again, the deletion of every world
// object having emptied the table already.
// Every entry null.
void InitPackObjetMonde();
// IdGenerator = NextIdToAllow = 2048 in a skirmish game, else 1024; returns it.
int32_t Objet_Monde__InitPack();

ObjetMonde* GetObjetMonde(int32_t id);
GroupeDravonel* GetGroupFromWorldId(int32_t id);
ArmeeDravonel* GetArmyFromWorldId(int32_t id);

// A group's reference to a world object by its id (its target, its army, its closest
// enemy), read and written as the int it holds. Every reference is kept on a list of
// the references to its id, so that an object going away clears the references to it
// without looking at every other object: deleting many objects stays linear.
class WorldIdRef {
 public:
  // `owner` is the object whose field this is.
  explicit WorldIdRef(ObjetMonde* owner, int32_t id = WORLD_ID_NONE) : lpOwner(owner) { *this = id; }
  ~WorldIdRef() { Unlink(); }
  WorldIdRef(const WorldIdRef&) = delete;
  WorldIdRef& operator=(const WorldIdRef& other) { return *this = other.iId; }
  WorldIdRef& operator=(int32_t id);
  operator int32_t() const { return iId; }

  // Sets every reference to `id` held by a group registered in the world manager
  // to no object.
  static void ClearReferencesTo(int32_t id);

 private:
  void Unlink();

  int32_t iId = WORLD_ID_NONE;
  ObjetMonde* lpOwner;
  WorldIdRef* lpPrev = nullptr;
  WorldIdRef* lpNext = nullptr;
};

struct S_PERCEIVED {
  int16_t id;
  float value;
};

class ObjetMonde : public C_ICONIZED_OBJECT, public BagIndex<ObjetMonde*>, public QspItem {
 public:
  explicit ObjetMonde(const S_GROUP_CREATION* record);
  ~ObjetMonde() override;
  // Made and deleted by the thousand: from the pooled storage, each size on its own
  // free list.
  static void* operator new(size_t size) { return AllocPooledBlock(size); }
  static void operator delete(void* block, size_t size) { FreePooledBlock(block, size); }

  // Commits a recomputed position.
  virtual void UpdatePosition() = 0;

  int32_t GetId() const { return Id; }
  // False for an object that was refused an id (the table was full, or its wanted
  // id was not free or not allowed): it holds the id 8193 and cannot be found.
  bool HasWorldId() const { return Id >= 0 && Id < NB_WORLD_IDS && ObjetMondeTable[Id] == this; }

  void SetPosition(float x, float y);
  void GetPosition(float* x, float* y) const;
  void SetLastAttackTime(uint32_t t) { dwLastAttackTime = t; }
  uint32_t GetTimeSinceLastAttack() const;
  bool WasAttackedRecently() const { return GetTimeSinceLastAttack() < 5000u; }
  // For the minimap: -1 no group, 0 own, 1, 2 allied, 3 or 4 enemy.
  int32_t GetRelationToPlayer() const;
  // The sound-bank index played when the object is selected; -1 for none.
  int32_t GetSelectionSound() const;
  bool IsMarked() const { return bMarked != 0; }
  void SetMarked(bool marked) { bMarked = marked ? 1 : 0; }
  bool IsIconSelectable() const;

  void ResetPerception();
  void Perceive(ObjetMonde* other);

  HOT_FIELDS_BEGIN
  // What a perception reads of a neighbour before its group: whether it is dead, its
  // position, its camp and its group.
  static constexpr auto LookFields() {
    return HotFields<ObjetMonde>(LOOK_LINE_BUDGET, HOT_FIELD(ObjetMonde, Camp), HOT_FIELD(ObjetMonde, mort),
                                 HotField{offsetof(ObjetMonde, vCurrentPos), 2 * sizeof(float)},
                                 HOT_FIELD(ObjetMonde, lpGroup));
  }
  // What the schedule reads of every object to pick the bands it steps.
  static constexpr auto ScheduleFields() {
    return HotFields<ObjetMonde>(SCHEDULE_LINE_BUDGET, HOT_FIELD(ObjetMonde, mort), HOT_FIELD(ObjetMonde, lpGroup),
                                 HOT_FIELD(ObjetMonde, lpArmy));
  }
  HOT_FIELDS_END
  // The lines the lists above may lie on: the state and position on one, the group
  // and army on the next.
  static constexpr size_t LOOK_LINE_BUDGET = 2;
  static constexpr size_t SCHEDULE_LINE_BUDGET = 2;

  float GetQspX() const override { return vCurrentPos[0]; }
  float GetQspY() const override { return vCurrentPos[1]; }
  bool IsQspDead() const final { return mort != 0; }

  uint8_t bMarked = 0;
  uint32_t dwLastAttackTime = 0;
  int32_t NbObjetMondePercus = 0;
  S_PERCEIVED TabObjetMondePercus[NB_PERCEIVED];
  int32_t iUniqueId = -1;
  uint8_t bCheatStop = 0;
  uint8_t bMustBeFreed = 0;
  uint8_t bMustBeRemovedFromWorld = 1;
  int32_t iSlotInPlaceGroupList = -1;
  // Where a loaded object stood in the saved world's registry; -1 when the save did
  // not say, and once the load has placed it.
  int32_t iLoadedRegistryIndex = -1;
  // Likewise its place in its quadtree leaf's list, from the head, and the way down to
  // that leaf (-1 when the save did not say: the object is filed where it stands).
  int32_t iLoadedCellRank = -1;
  int32_t iLoadedLeafPath = -1;
};
