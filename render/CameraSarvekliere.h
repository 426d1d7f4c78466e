// The camera of the underground view. It turns around the origin of the anthill it
// shows, on a cone: a distance along the view, a heading around the anthill and a
// height within a band under the cone's top. It decides which places of the anthill
// are shown, and keeps which anthill each player watches.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine3d/V3e.h"
#include "platform/win/Win.h"

enum { NB_WATCHING_ENTRIES = 8, NB_AHPOS_CAMPS = 256 };

struct S_ANTHILL_WATCHING {
  int32_t iAnthill;  // the anthill shown, -1 none
  int32_t bActive;
};

// The watching table: one entry per network player (the local player's alone outside
// network games). The camera's creation sets every entry to {-1, inactive}.
extern S_ANTHILL_WATCHING AnthillWatching[NB_WATCHING_ENTRIES];

// True when one of the first `players` entries is active and shows that anthill.
bool IsAnthillWatched(int32_t anthill, int32_t players = 1);

class CameraSarvekliere;
// The local player's entry: the anthill the camera shows and whether it is the active
// camera. The anthill view's frames write it, and so does the surface camera taking
// over: an anthill left for the surface is no longer watched, as a game loaded from a
// save made in the surface view has it.
void NoteLocalWatching(const CameraSarvekliere& camera);

// The anthill camera's last look-at point for each camp's anthill; all four -1.0
// means none yet.
extern float AHPosFromCamp[NB_AHPOS_CAMPS][4];

class CameraSarvekliere {
 public:
  enum { MODE_NORMAL = 0, MODE_WHOLE_ANTHILL = 1 };
  static constexpr float BETA = 1.418147f;  // tan beta = 6.5
  static constexpr float HEIGHT_BAND = 342.0f;

  // A camera record without engine camera that shows no anthill (what a saved game
  // fills in).
  CameraSarvekliere() = default;
  // Reads [Anthill Camera], creates the engine camera on the camp's anthill and makes
  // it the active one. Throws "CameraSarvekliere::CameraSarvekliere :
  // V3e_Scene_Create_Camera" without a scene.
  explicit CameraSarvekliere(int32_t anthill);
  ~CameraSarvekliere();
  CameraSarvekliere(const CameraSarvekliere&) = delete;
  CameraSarvekliere& operator=(const CameraSarvekliere&) = delete;

  // The anthill shown (a camp) and its origin.
  void SetAnthill(int32_t anthill);
  // The scene's active camera (anthill view entered).
  void Activate();
  // Places the camera at that height over the origin, heading and distance.
  void SetPolar(float height, float heading, float distance);
  // Turns and raises the camera to look at an anthill-local point, then marks and
  // applies the visible places; nothing while frozen.
  void LookAtPosition(const float point[4]);
  // The rotation value of the buttons; the angular speed follows the radius.
  void SetRotationSpeed(float value);
  void SetHeading(float angle);
  void SetZoomSpeed(float value) { fZoomSpeed = value; }
  void SetVerticalSpeed(float value) { fTargetVerticalSpeed = value; }
  void Freeze();
  void UnFreeze() { bFrozen = 0; }
  // One step of `ms` milliseconds (tracking, zoom, turn, height).
  void Update(float ms);
  void ProjectPoint(const V3E_VECTOR* point, float* x, float* y) const;
  void GetViewAxis(V3E_VECTOR* axis) const;
  // The point the camera looks at now, anthill-local, as AHPosFromCamp keeps it.
  void GetLookAt(float point[4]) const;

  // Height of the eye over the places it looks at: look-at height - cos(pitch) x
  // distance.
  float GetEyeHeight() const;

  V3E_CAMERA* lpCamera = nullptr;
  float fWheelStep = 0.0f;
  float fPhi = 0.0f;
  float DCAM_CONE_MIN = 0.0f;
  float DCAM_CONE_MAX = 0.0f;
  float AH_ZACC = 0.0f;
  float AH_THETAACC = 0.0f;
  float Origin[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // the shown anthill's
  float fCosPhi = 1.0f;
  float fTanPhi = 0.0f;
  float fConeFactor = 0.0f;  // 1 / (tan phi + tan beta)
  float fSlant = 0.0f;       // sin(phi + beta) / sin beta
  float fBand = HEIGHT_BAND;
  float fBandTop = 0.0f;        // A = d cos phi
  float fBandBottom = 0.0f;     // A - 342
  float fSlantDistance = 0.0f;  // d sin(phi + beta) / sin beta
  V3E_MATRIX Matrix{};
  BYTE bAtLimit = 0;
  V3E_VECTOR Position{};
  float Offset[2] = {0.0f, 0.0f};
  float fHeight = 0.0f;  // over the origin
  float fTheta = 0.0f;   // heading, within [0, 2 pi)
  float fRadius = 0.0f;
  float fDistance = 0.0f;
  float fTargetAngularSpeed = 0.0f;
  float fTargetVerticalSpeed = 0.0f;
  float fAngularSpeed = 0.0f;
  float fVerticalSpeed = 0.0f;
  float fZoomSpeed = 0.0f;
  float fRotationValue = 0.0f;
  float fYaw = 0.0f;
  BYTE bFrozen = 0;
  // The whole-anthill view from above (the anthill sets and clears it).
  int32_t iMode = MODE_NORMAL;
  float AH_ZSPEED = 0.0f;
  float AH_ROT_LIN_SPEED = 0.0f;
  float AH_ZOOMSPEED = 0.0f;
  float fFov = 0.0f;
  int32_t NB_DIV_MOUSE_WHEEL = 0;
  BYTE bActive = 0;
  int32_t iAnthillId = -1;  // camp of the anthill shown

  // What the anthill's look-ups read: the look-at height and the pitch, so that the
  // eye height is the floor level looked at; the tilt picks the far plane.
  float fLookAtHeight = 0.0f;
  float fPitch = 0.0f;
  float fTilt = 0.0f;
};
// The anthill camera that stands: the world's, or the module's own made with no world.
extern CameraSarvekliere* lpCameraSarvekliere;

// Creation at mission start on the camp's anthill, and deletion at its close. The
// camera goes to the holder handed (the world's), or without one to the module's own,
// and lpCameraSarvekliere names it.
void InitPackCameraSarvekliere(std::unique_ptr<CameraSarvekliere>& holder, int32_t anthill);
void InitPackCameraSarvekliere(int32_t anthill);
// Clears the name and frees the module's own camera; one the world holds stays the
// world's.
void ClosePackCameraSarvekliere();
// The anthill view's per-frame step: the time is divided by the game speed and kept
// at most 100 ms; nothing while frozen or in the whole-anthill view.
void UpdateCameraSarvekliere(int32_t ms);
// Shows the marked places of the shown anthill and hides the others (anthill view).
void UpdateAnthillVisibility();
// Whether the menu preference LIGHTMAP was 1 when the camera was made.
extern BYTE bAnthillLightMap;
