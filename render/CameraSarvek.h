// The camera of the surface view: it looks from behind and above at a target point on
// the ground, which scrolls, turns, zooms, shakes and follows a tracked group. It
// also says whether a world point is on view and projects points to the screen.
#pragma once
#include <cstdint>

#include "platform/engine3d/V3e.h"
#include "platform/win/Win.h"

class cIniFile;

// "CAMERAS.INI" values shared by both cameras: a missing or non-positive value is
// reported with a line naming the file and the fallback is used.
float ReadCameraValue(cIniFile& ini, const char* section, const char* key, float fallback);
// NB_DIV_MOUSE_WHEEL: a missing or non-positive count is reported and gives 0, which
// turns the wheel off.
int32_t ReadWheelDivisions(cIniFile& ini, const char* section);
// The screen point of a world point seen through a camera matrix: the point in the
// camera's space (a depth behind the eye made positive), then the engine's projection.
void ProjectWithMatrix(const V3E_MATRIX& matrix, const V3E_VECTOR* point, float* x, float* y);

class CameraSarvek {
 public:
  // Reads [Outdoor Camera], creates the engine camera and makes it the active one.
  // Throws "CameraSarvek::CameraSarvek : V3e_Scene_Create_Camera" without a scene.
  CameraSarvek();
  // A camera record without engine camera, as the anthill camera has one: what a
  // saved game's state is read into when no scene stands.
  struct S_RECORD_ONLY {};
  explicit CameraSarvek(S_RECORD_ONLY) {}
  // Releases the engine camera.
  ~CameraSarvek();
  CameraSarvek(const CameraSarvek&) = delete;
  CameraSarvek& operator=(const CameraSarvek&) = delete;

  // The scene's active camera again (surface view entered).
  void Activate();
  // Target scroll speeds along the view's x and y; 0 while locked.
  void SetScrollSpeedX(float value);
  void SetScrollSpeedY(float value);
  void SetRotationSpeed(float value) { fTargetRotationSpeed = value; }
  void SetCurrentRotationSpeed(float value) { fRotationSpeed = value; }
  void SetZoomSpeed(float value) { fZoomSpeed = value; }

  // One frame of `ms` milliseconds: scrolling, turning, shaking, zooming, placing.
  void Update(int32_t ms);
  // Places the eye for the height `height` over the target (or the tracked group).
  void ApplyPosition(float height);
  // The target on the ground at (x, y); the eye follows.
  void CenterOn(float x, float y);
  // The target just in front of the camp's anthill; the eye stays. Nothing for a camp
  // without anthill.
  void LookAtAnthill(int32_t camp);
  // The screen point of a world point.
  void ProjectPoint(const V3E_VECTOR* point, float* x, float* y) const;
  // A shake of that amplitude for 1000 ms.
  void Shake(float amplitude);

  V3E_CAMERA* lpCamera = nullptr;
  float fWheelStep = 0.0f;  // zoom of one wheel notch
  V3E_VECTOR BaseEye{};     // behind the target at the camera's height, before zoom
  float ZoomOffset[3] = {0.0f, 0.0f, 0.0f};
  V3E_VECTOR Eye{};    // given to the engine
  float fZoom = 0.0f;  // within [-OUTCAM_MAX_ZOOM, -OUTCAM_MIN_ZOOM]
  float fZoomSpeed = 0.0f;
  float fTargetScrollSpeedX = 0.0f;
  float fTargetScrollSpeedY = 0.0f;
  float fScrollSpeedX = 0.0f;
  float fScrollSpeedY = 0.0f;
  float fHeading = -1.5697963f;       // radians, within [-pi, pi]
  float fPhi = 0.0f;                  // elevation, radians
  float fTargetRotationSpeed = 0.0f;  // radians per ms
  float fRotationSpeed = 0.0f;
  V3E_MATRIX Matrix{};
  float fFov = 0.0f;
  V3E_VECTOR Target{};  // on the ground: z is the ground height

  // [Outdoor Camera].
  float OUTCAM_ZOOM_SPEED = 0.0f;
  float OUTCAM_SCROLL_SPEED = 0.0f;
  float OUTCAM_SCROLL_ACC = 0.0f;
  float OUTCAM_ROT_SPEED = 0.0f;
  float OUTCAM_ROT_ACC = 0.0f;
  float OUTCAM_PHI = 0.0f;  // degrees
  float OUTCAM_MAX_ZOOM = 0.0f;
  float OUTCAM_MIN_ZOOM = 0.0f;
  float OUTCAM_HEIGHT = 0.0f;
  int32_t NB_DIV_MOUSE_WHEEL = 0;

  int32_t iShakeTime = 0;  // ms
  BYTE bShaking = 0;
  float fShakeAmplitude = 0.0f;
  // The mission script's rectangle: x maximum, y minimum, x minimum, y maximum.
  BYTE bBounds = 0;
  float fBoundXMax = 0.0f;
  float fBoundYMin = 0.0f;
  float fBoundXMin = 0.0f;
  float fBoundYMax = 0.0f;
  BYTE bActive = 0;
  BYTE bIsLocked = 0;  // scroll requests give 0
};

extern CameraSarvek* lpCameraSarvek;

// Creation at mission start and deletion at its close.
void InitPackCamera();
void ClosePackCamera();
// The surface view's per-frame step.
void UpdateCamera(int32_t ms);

// Whether a world point is on view now. A place code of 0 or more is an anthill's
// place (anthill x 65536 + place index); -2 asks about the surface only.
bool IsPointInView(float x, float y, int32_t placeCode);
// Whether a world point projects inside the screen rectangle through the active
// camera (outdoor first, else the anthill camera); false without one.
bool IsPointOnScreen(const V3E_VECTOR* point, const RECT& rectangle);

// The outdoor camera's eye, which the surface lights follow; the origin without a
// camera.
void GetOutdoorCameraEye(V3E_VECTOR* eye);
