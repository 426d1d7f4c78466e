// The world manager: every world object of the mission in a registry of stable slots,
// the world quadtree of those on the surface, deletion deferred to the end of the
// 50 ms step, perception on a time budget, the periodic timers of the group gauges and
// the per-step update of every group.
#pragma once
#include <cstdint>
#include <vector>

#include "core/BlockArray.h"
#include "render/QspSquare.h"

class ObjetMonde;

class Monde {
 public:
  enum { NB_PERIODIC_FLAGS = 4, DELETION_LIST_SIZE = 1024 };

  // An empty manager, its quadtree sized for the current level.
  Monde();
  ~Monde();
  Monde(const Monde&) = delete;
  Monde& operator=(const Monde&) = delete;

  void RegisterObject(ObjetMonde* object);
  void UnregisterObject(ObjetMonde* object);
  // A loaded world's objects take back the registry indices the saved world gave them,
  // so that the steps move and perceive them in the saved order; the others follow at
  // the lowest free indices. Indices that no registry can hold (two on one index) are
  // ignored, and the objects keep the order they were made in.
  void RestoreRegistryOrder();
  // Likewise their places in their quadtree leaves' lists, which order what each object
  // perceives (and the sums it makes of it).
  void RestoreCellOrder();
  // Puts the object on the deletion list, once.
  void ScheduleDelete(ObjetMonde* object);
  // Takes an object that is being deleted by its owner off the deletion list.
  void ForgetScheduled(ObjetMonde* object);
  // Deletes the world objects put on the deletion list during the step.
  void DeleteScheduledObjects();
  // Deletes every registered object, in registry order.
  void DeleteObjetsMonde();

  // Advances the four periodic timers by 50 ms; fills their flags and returns true
  // when one of them fired.
  bool UpdateTimers(bool flags[NB_PERIODIC_FLAGS]);
  void ResetTimers();
  // The timers as UpdateTimers leaves them after that many steps from 0 (a loaded
  // game's, which its file does not hold), worked out at once.
  void SetTimersAtStep(int32_t steps);
  // Perception of the world objects, a batch at a time.
  void UpdateMonde(int ms);
  void UpdatePerception(int ms);
  // Refiles a moved object in the world quadtree.
  void UpdateObjectCell(ObjetMonde* object);
  // The per-step update of every group.
  void UpdateGroups(bool lastStep, bool anyFlag, const bool flags[NB_PERIODIC_FLAGS]);

  // Calls f(object) for every registered object in slot order, walking the blocks
  // themselves: neither the registry's cursor, which an outer walk may be using, nor a
  // lookup per slot from the first block. f may unregister objects.
  template <class F>
  void ForEachRegistered(F f) {
    auto* pointers = Registry.pointers.lpFirst;
    auto* used = Registry.used.lpFirst;
    for (int32_t base = 0; pointers && used && base <= Registry.lastUsed;
         base += C_BLOCK_ARRAY<ObjetMonde*>::ENTRIES_PER_BLOCK) {
      for (int32_t i = 0; i < C_BLOCK_ARRAY<ObjetMonde*>::ENTRIES_PER_BLOCK && base + i <= Registry.lastUsed; ++i)
        if (used->entries[i] == 1) f(pointers->entries[i]);
      pointers = pointers->next;
      used = used->next;
    }
  }

  // Perception clock: milliseconds not yet spent, and the registry position where the
  // next batch starts.
  int32_t iPerceptionAccumulator = 0;
  int32_t iPerceptionCursor = 0;
  // Objects waiting for the end of the step; it grows past its first 1024 entries
  // when a step schedules more.
  std::vector<ObjetMonde*> DeletionList;
  // The listed object being deleted, which the list has already let go of.
  ObjetMonde* lpDeleting = nullptr;
  int32_t Timers[NB_PERIODIC_FLAGS] = {0, 0, 0, 0};
  QspSquare QspRoot;
  C_BLOCK_REGISTRY<ObjetMonde> Registry;
};

// One per mission.
extern Monde* monde;

// True when the world can take no new object: every entry 0..8191 of the world-object
// table is taken, or the manager holds as many objects as the table has ids (objects
// refused an id live on, so the entries alone do not bound them). Kept beside the
// table, in ObjetMonde.cpp.
bool IsWorldFull();
// How many more objects the world can take: the ids left to hand out.
int32_t WorldRoomLeft();

// Sets the quadtree parameters and resets a root for the current level grid.
void ResetQuadtreeRoot(QspSquare* root);
void InitPackMonde();
void ClosePackMonde();
