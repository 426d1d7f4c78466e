// The camera's track mode: the world index of the group that the cameras follow.
// Starting to track switches the game to the view that holds the group; each camera
// update checks that the group can still be followed in the view shown.
#pragma once
#include <cstdint>

class C_CAMERA_TRACK_MODE {
 public:
  C_CAMERA_TRACK_MODE() = default;
  virtual ~C_CAMERA_TRACK_MODE() = default;

  // Stores the index in every case; an index naming a group also moves the game to
  // the group's view (the surface, or the anthill that holds it).
  void SetTrackedObject(int32_t index);
  // The tracked index when the group can still be followed in the view shown;
  // otherwise the tracking stops and -1.
  int32_t ValidateTrackedObject();
  bool IsTracking() const { return iTrackedObject != -1; }
  int32_t GetTrackedObject() const { return iTrackedObject; }
  void StopTracking() { iTrackedObject = -1; }

  int32_t iTrackedObject = -1;
};

// The player moves the outdoor camera himself (the arrow keys or the screen's edges,
// a click on the map, the home key): it follows no group any more, the script's or
// his own, and stays where he took it. A script's later camera step follows again.
void PlayerTakesTheCamera();
