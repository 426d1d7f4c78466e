/*
 * Moves the underground camera along a cone around an anthill's origin and keeps the marked places
 * in step with what it sees. Steering, tracking and look-at requests end in SetPolar, which turns
 * height, heading and distance into a position and hands it to the engine camera. Each frame,
 * UpdateCameraSarvekliere scales the time, runs Update, records the local player's watching entry
 * and marks places again if the camera moved. The cone constants and the origin must be set before
 * the first SetPolar, as the constructor does.
 */
#include "render/CameraSarvekliere.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Erreur.h"
#include "core/GameState.h"
#include "core/IniFile.h"
#include "core/Maths.h"
#include "render/CameraSarvek.h"
#include "render/CameraServices.h"
#include "render/S3DEngine.h"

CameraSarvekliere* lpCameraSarvekliere = nullptr;
BYTE bAnthillLightMap = 0;
float AHPosFromCamp[NB_AHPOS_CAMPS][4];

S_ANTHILL_WATCHING AnthillWatching[NB_WATCHING_ENTRIES] = {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0},
                                                           {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}};

namespace {

const char* const kAnthillSection = "Anthill Camera";
// The heading the camera starts with: looking along +y.
constexpr float kStartHeading = 4.712389f;
// The steepest elevation, where the tangent of the file's angle has no sense.
constexpr float kSteepestPhi = 1.5697963f;
// The longest step of the per-frame update, in ms.
constexpr float kLongestStep = 100.0f;

}  // namespace

// A count above the table size is cut to 8, and zero or less gives false. An inactive entry does
// not count even if it names the anthill.
bool IsAnthillWatched(int32_t anthill, int32_t players) {
  if (players > NB_WATCHING_ENTRIES) players = NB_WATCHING_ENTRIES;
  for (int32_t i = 0; i < players; ++i)
    if (AnthillWatching[i].bActive && AnthillWatching[i].iAnthill == anthill) return true;
  return false;
}

CameraSarvekliere::CameraSarvekliere(int32_t anthill) {
  cIniFile ini("CAMERAS.INI", nullptr, 2);
  fPhi = ReadCameraValue(ini, kAnthillSection, "PHI_AH_CAM", 55.0f) * DEGREES_F;
  // Near 90 degrees the tangent explodes. 55 degrees gives 1.43 and passes; 89.95 gives about 1146
  // and is replaced, which holds fTanPhi near 1000.
  if (std::fabs(std::tan(fPhi)) > 1000.0f) fPhi = kSteepestPhi;
  DCAM_CONE_MIN = ReadCameraValue(ini, kAnthillSection, "DCAM_CONE_MIN", 300.0f);
  DCAM_CONE_MAX = ReadCameraValue(ini, kAnthillSection, "DCAM_CONE_MAX", 1200.0f);
  AH_ZSPEED = ReadCameraValue(ini, kAnthillSection, "AH_ZSPEED", 0.3f);
  AH_ROT_LIN_SPEED = ReadCameraValue(ini, kAnthillSection, "AH_ROT_LIN_SPEED", 0.2f);
  AH_ZOOMSPEED = ReadCameraValue(ini, kAnthillSection, "AH_ZOOMSPEED", 0.5f);
  AH_ZACC = ReadCameraValue(ini, kAnthillSection, "AH_ZACC", 0.005f);
  AH_THETAACC = ReadCameraValue(ini, kAnthillSection, "AH_THETAACC", 0.00002f);
  fFov = ReadCameraValue(ini, kAnthillSection, "FOV", 60.0f);
  NB_DIV_MOUSE_WHEEL = ReadWheelDivisions(ini, kAnthillSection);
  // With the fallback range 300 to 1200 and 10 divisions, one notch is 90 units of distance.
  fWheelStep = NB_DIV_MOUSE_WHEEL > 0 ? (DCAM_CONE_MAX - DCAM_CONE_MIN) / float(NB_DIV_MOUSE_WHEEL) : 0.0f;

  fCosPhi = std::cos(fPhi);
  fTanPhi = std::tan(fPhi);
  // At 55 degrees this is 1 / (1.428 + 6.5), about 0.126: the height the camera drops for each
  // unit that the looked-at ground point lies away from the origin.
  fConeFactor = 1.0f / (fTanPhi + std::tan(BETA));
  fSlant = std::sin(fPhi + BETA) / std::sin(BETA);
  fPitch = fPhi;
  // Other players' entries are only ever filled by a saved game.
  for (S_ANTHILL_WATCHING& entry : AnthillWatching) entry = {-1, 0};

  SetAnthill(anthill);
  lpCamera = V3e_Scene_Create_Camera(EngineScene());
  if (!lpCamera) throw ThrowText("CameraSarvekliere::CameraSarvekliere : V3e_Scene_Create_Camera");
  V3e_Camera_Set_Fov(lpCamera, fFov);
  V3e_Camera_Set_Type(lpCamera, V3E_CAMERA_ANTHILL);
  const float distance = (DCAM_CONE_MIN + DCAM_CONE_MAX) / 2.0f;
  // Starting at the top of the band aims at the origin itself. With the fallbacks the distance is
  // 750, the height 430.2 and the radius 614.4, which is 750 x sin 55.
  SetPolar(distance * fCosPhi, kStartHeading, distance);
  fTargetAngularSpeed = fTargetVerticalSpeed = fAngularSpeed = fVerticalSpeed = fZoomSpeed = fRotationValue = 0.0f;
  Activate();
  bFrozen = 0;
  Update(1.0f);
}

CameraSarvekliere::~CameraSarvekliere() {
  if (lpCamera) V3e_Camera_Release(EngineScene(), lpCamera);
}

// Does not move the camera: Position takes the new origin at the next SetPolar. For a camp without
// anthill the previous origin stays.
void CameraSarvekliere::SetAnthill(int32_t anthill) {
  iAnthillId = anthill;
  float origin[4];
  if (CameraWorld->GetAnthillOrigin(anthill, origin)) std::copy(origin, origin + 4, Origin);
}

void CameraSarvekliere::Activate() {
  V3e_Scene_Set_Active_Camera(EngineScene(), lpCamera);
  bActive = 1;
  if (lpCameraSarvek) lpCameraSarvek->bActive = 0;
}

void CameraSarvekliere::SetPolar(float height, float heading, float distance) {
  fDistance = distance;
  fBandTop = distance * fCosPhi;
  fBandBottom = fBandTop - fBand;
  fSlantDistance = distance * fSlant;
  fHeight = std::min(std::max(height, fBandBottom), fBandTop);
  // fmod keeps the sign, so a negative heading gets a full turn added. For a tiny negative one
  // that sum can round to 2 pi itself, hence the last test that wraps it to 0.
  fTheta = std::fmod(heading, TWO_PI_F);
  if (fTheta < 0.0f) fTheta += TWO_PI_F;
  if (fTheta >= TWO_PI_F) fTheta = 0.0f;
  // Each unit of height lost on the cone widens the radius by tan beta, 6.5 units.
  fRadius = std::fabs((fSlantDistance - height) * std::tan(BETA));
  // The engine's view must not look along an axis: a yaw within 0.02 of a multiple of
  // pi/2, on either side, moves away from zero.
  fYaw = -fTheta - PI_F;
  // The remainder is the signed distance to the nearest multiple of pi/2, so one test covers both
  // sides. The starting heading 3 pi/2 gives a yaw of -5 pi/2, which is nudged to about -7.884.
  const float remainder = std::remainder(fYaw, HALF_PI_F);
  if (remainder >= -0.02f && remainder <= 0.02f) fYaw += fYaw >= 0.0f ? 0.03f : -0.03f;
  Offset[0] = fRadius * std::cos(fTheta);
  Offset[1] = fRadius * std::sin(fTheta);
  Position = V3E_VECTOR{Origin[0] + Offset[0], Origin[1] + Offset[1], Origin[2] + fHeight, Origin[3]};
  fLookAtHeight = Position.z;
  if (!lpCamera) return;
  V3e_Camera_Set_Polar(lpCamera, fYaw, fPhi);
  V3e_Camera_Set_Position(lpCamera, &Position);
  // The matrix is made after yaw and position are set, then copied, because ProjectPoint and
  // GetViewAxis read the copy.
  V3e_Camera_Make_Matrix(lpCamera);
  V3e_Camera_Get_Matrix(lpCamera, &Matrix);
}

namespace {

// The heading and height that look at an anthill-local point from the distance d.
void LookAt(CameraSarvekliere& camera, const float p[4]) {
  float heading = std::atan2(p[1], p[0]);
  if (heading < 0.0f) heading += TWO_PI_F;
  const float r = std::sqrt(p[0] * p[0] + p[1] * p[1]);
  const float d = camera.fDistance;
  // For a ground point 500 away at distance 750 and 55 degrees, the height is 430.2 - 500 x 0.126,
  // about 367.1.
  const float height = d * camera.fCosPhi + p[2] - (r + p[2] * std::tan(CameraSarvekliere::BETA)) * camera.fConeFactor;
  camera.SetPolar(height, heading, d);
}

// Marking comes first because the second call shows only what is marked.
void MarkAndApply(const CameraSarvekliere& camera) {
  CameraWorld->MarkVisiblePlaces(camera.iAnthillId);
  UpdateAnthillVisibility();
}

// The target angular speed of a rotation value: the farther out, the slower.
float AngularSpeed(float value, float radius) { return value / std::pow(std::max(radius, 1.0f), 0.8f); }

}  // namespace

void CameraSarvekliere::LookAtPosition(const float point[4]) {
  if (bFrozen) return;
  LookAt(*this, point);
  MarkAndApply(*this);
}

void CameraSarvekliere::GetLookAt(float point[4]) const {
  // The ground point at depth 0 that the camera looks at: looking at it again gives
  // this very heading and height from the same distance.
  const float r = std::max((fBandTop - fHeight) / fConeFactor, 0.001f);
  point[0] = r * std::cos(fTheta);
  point[1] = r * std::sin(fTheta);
  point[2] = 0.0f;
  point[3] = 0.0f;
}

void CameraSarvekliere::SetRotationSpeed(float value) {
  fRotationValue = value;
  fTargetAngularSpeed = AngularSpeed(value, fRadius);
}

void CameraSarvekliere::SetHeading(float angle) {
  // SetPolar negates the heading and takes off pi, so the yaw comes out as the given angle, give
  // or take whole turns and the nudge off the axes.
  SetPolar(fHeight, -(angle + PI_F), fDistance);
  fTargetVerticalSpeed = 0.0f;
  SetRotationSpeed(AH_ROT_LIN_SPEED);
  Update(1.0f);
  SetRotationSpeed(-AH_ROT_LIN_SPEED);
  Update(1.0f);
  fRotationValue = 0.0f;
  fTargetAngularSpeed = 0.0f;
}

// The current angular and vertical speeds are kept. Update steps even a frozen camera unless it is
// tracking; the per-frame function is what holds it still.
void CameraSarvekliere::Freeze() {
  bFrozen = 1;
  fRotationValue = fTargetVerticalSpeed = fZoomSpeed = fTargetAngularSpeed = 0.0f;
}

void CameraSarvekliere::Update(float t) {
  // Tracking replaces steering for the whole step, so wheel notches are not taken here.
  if (CameraWorld->IsTracking()) {
    float position[3];
    if (CameraWorld->GetTrackedPosition(position)) {
      const float local[4] = {position[0] - Origin[0], position[1] - Origin[1], position[2] - Origin[2], 0.0f};
      if (!bFrozen) LookAt(*this, local);
      MarkAndApply(*this);
    }
    return;
  }
  float e;
  // A wheel turn replaces the timed zoom for this step and ignores t. Positive notches shorten the
  // distance.
  if (const int32_t notches = CameraWorld->TakeWheelTurn(); notches != 0) {
    e = -float(notches) * fWheelStep;
  } else {
    e = t * fZoomSpeed;
  }
  const float d = fDistance;
  bAtLimit = d <= DCAM_CONE_MIN || d >= DCAM_CONE_MAX;
  // The test uses the distance before the step, so one step may end outside the range; from beyond
  // a limit only a step back is let through.
  if (bAtLimit) {
    if (d < DCAM_CONE_MIN && e <= 0.0f) e = 0.0f;
    if (d >= DCAM_CONE_MAX && e >= 0.0f) e = 0.0f;
  }
  // This equals d / DCAM_CONE_MAX, so movement slows close in: 0.625 at 750 of 1200.
  const float k = 1.0f - (DCAM_CONE_MAX - d) / DCAM_CONE_MAX;
  // Adding e x cos phi to the height moves it as much as the band top, so zooming alone keeps the
  // same ground point in view.
  SetPolar(fHeight + k * t * fVerticalSpeed + e * fCosPhi, fTheta + k * t * fAngularSpeed, d + e);
  if (fTargetVerticalSpeed != 0.0f || fVerticalSpeed != 0.0f) {
    Approach(fVerticalSpeed, fTargetVerticalSpeed, t * AH_ZACC);
    // Height changes the radius, so the target is worked out again from the stored rotation value.
    fTargetAngularSpeed = AngularSpeed(fRotationValue, fRadius);
  }
  if (fTargetAngularSpeed != 0.0f || fAngularSpeed != 0.0f)
    Approach(fAngularSpeed, fTargetAngularSpeed, t * AH_THETAACC);
}

void CameraSarvekliere::ProjectPoint(const V3E_VECTOR* point, float* x, float* y) const {
  ProjectWithMatrix(Matrix, point, x, y);
}

void CameraSarvekliere::GetViewAxis(V3E_VECTOR* axis) const {
  *axis = V3E_VECTOR{Matrix.m[0][2], Matrix.m[1][2], Matrix.m[2][2], 0.0f};
}

// The constructor sets fPitch to fPhi, so this is the origin's z at the band top and falls below
// it as the camera descends.
float CameraSarvekliere::GetEyeHeight() const { return fLookAtHeight - std::cos(fPitch) * fDistance; }

namespace {
// The anthill camera made with no world to hold it.
std::unique_ptr<CameraSarvekliere> ownCamera;
}  // namespace

void InitPackCameraSarvekliere(int32_t anthill) { InitPackCameraSarvekliere(ownCamera, anthill); }

void InitPackCameraSarvekliere(std::unique_ptr<CameraSarvekliere>& holder, int32_t anthill) {
  // The new camera is complete before the holder lets go of an older one; if the constructor
  // throws, holder and pointer stay as they were.
  holder = std::make_unique<CameraSarvekliere>(anthill);
  lpCameraSarvekliere = holder.get();
  bAnthillLightMap = CameraWorld->GetLightMapPreference() == 1;
  for (float(&record)[4] : AHPosFromCamp) std::fill(record, record + 4, -1.0f);
  float entrance[3];
  if (!lpCameraSarvekliere->bFrozen && CameraWorld->GetEntrancePosition(anthill, entrance)) {
    const float point[4] = {entrance[0], entrance[1], entrance[2], 0.0f};
    lpCameraSarvekliere->LookAtPosition(point);
  }
  // Covers the case where no entrance was looked at; it needs lpCameraSarvekliere already set.
  MarkAndApply(*lpCameraSarvekliere);
}

void ClosePackCameraSarvekliere() {
  // Cleared before the camera is freed, so the pointer never names a deleted one.
  lpCameraSarvekliere = nullptr;
  ownCamera.reset();
}

void NoteLocalWatching(const CameraSarvekliere& camera) {
  const int32_t local = CameraWorld->GetLocalPlayer();
  if (local >= 0 && local < NB_WATCHING_ENTRIES) AnthillWatching[local] = {camera.iAnthillId, camera.bActive};
}

void UpdateCameraSarvekliere(int32_t ms) {
  CameraSarvekliere* camera = lpCameraSarvekliere;
  if (!camera || camera->bFrozen || camera->iMode == CameraSarvekliere::MODE_WHOLE_ANTHILL) return;
  // The floor of 1 prevents a division by zero. A 20 ms frame at speed 2 steps 10 ms.
  const int32_t speed = std::max(CameraWorld->GetGameSpeed(), 1);
  const V3E_VECTOR before = camera->Position;
  camera->Update(std::min(float(ms) / float(speed), kLongestStep));
  NoteLocalWatching(*camera);
  const V3E_VECTOR& after = camera->Position;
  // Marking is repeated only after a move; showing the marked places is left to
  // UpdateAnthillVisibility.
  if (after.x != before.x || after.y != before.y || after.z != before.z)
    CameraWorld->MarkVisiblePlaces(camera->iAnthillId);
}

void UpdateAnthillVisibility() {
  if (GetCurrentState() != STATE_ANTHILL || !lpCameraSarvekliere) return;
  CameraWorld->ApplyPlaceVisibility(lpCameraSarvekliere->iAnthillId);
}
