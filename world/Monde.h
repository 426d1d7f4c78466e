// The world manager (least form until the world objects are built).
#pragma once

class Monde {
 public:
  enum { NB_PERIODIC_FLAGS = 4 };

  // Perception of the world objects, a batch at a time.
  void UpdateMonde(int ms);
  // Advances the four periodic timers by 50 ms; fills their flags and returns true
  // when one of them fired.
  bool UpdateTimers(bool flags[NB_PERIODIC_FLAGS]);
  // The per-step update of every group.
  void UpdateGroups(bool lastStep, bool anyFlag, const bool flags[NB_PERIODIC_FLAGS]);
  // Deletes the world objects put on the deletion list during the step.
  void DeleteScheduledObjects();
};

// One per mission.
extern Monde* monde;
