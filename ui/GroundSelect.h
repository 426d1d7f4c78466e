// The ground marker: a ring of small markers laid on the ground around the point of a
// hold or patrol order, turning slowly. At most one exists, in lpGroundSelect.
//
// The ring keeps each marker's ground position; with the 3D scene up, each marker is a
// copy of the model ".\O3D\SELECT.O3D" posed there, facing the camera and playing its
// strip. Without a scene (the interface's own tests) only the positions are kept.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class cLookAt;

// The phase step of the ring per frame: 2 pi / 128.
constexpr float GROUND_SELECT_PHASE_STEP = 0.049087387f;
// At most this many markers, whatever the radius: a wander radius comes from an order
// that a peer or a saved game may carry, and one absurdly large must not make a ring of
// millions of models. Placing never goes past 40.
enum { GROUND_SELECT_MAX_MARKERS = 128 };

// The number of markers of a ring of that radius: radius x 0.8, truncated; none below
// 1.25, at most 128.
int32_t GroundSelectMarkerCount(float radius);
// The radius of a marker being placed, from the squared distance to the mouse's ground
// point: 10 to 50.
float GroundSelectPlacingRadius(float d2);

class cGroundSelect {
 public:
  struct MARKER {
    float x, y, z;
  };
  // A marker being placed at the ground point under a screen point.
  cGroundSelect(int32_t screenX, int32_t screenY);
  // A marker at a world point; the caller binds it to the wandering object.
  cGroundSelect(float x, float y, float radius);
  virtual ~cGroundSelect();
  cGroundSelect(const cGroundSelect&) = delete;
  cGroundSelect& operator=(const cGroundSelect&) = delete;

  void CreatePerimeterObjects();
  void RefreshPerimeter(int32_t ms);
  // The radius follows the distance from the centre to the ground under the mouse.
  void UpdatePlacing(int32_t ms, int32_t mouseX, int32_t mouseY);
  int32_t GetMarkerCount() const { return static_cast<int32_t>(Perimeter.size()); }

  std::vector<MARKER> Perimeter;
  // The drawn markers, one per position, and the hidden model they copy.
  std::unique_ptr<cLookAt> lpPrototype;
  std::vector<std::unique_ptr<cLookAt>> Models;
  float fCentreX = 0.0f, fCentreY = 0.0f;
  float fRadius = 10.0f;
  float fPhase = 0.0f;
  int32_t iBoundObject = 8193;

 private:
  void LoadPrototype();
  // Poses the first n markers around the ring and makes or drops the difference.
  void PoseRing(int32_t ms);
  void Pose(MARKER* marker, float angle) const;
};

extern cGroundSelect* lpGroundSelect;

void InitPackGroundSelection();
// Deletes the marker, if any.
void ClosePackGroundSelection();
// Once per frame: the marker follows the mouse while placed, turns while its object
// wanders, and goes away with the selection or the object.
void UpdateGroundSelect(int ms);
