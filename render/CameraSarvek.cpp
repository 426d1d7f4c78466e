/*
 * Moves the outdoor camera and answers whether points can be seen. Update shifts Target by
 * scrolling and shaking, turns fHeading and changes fZoom, then ApplyPosition derives the eye from
 * them and has the engine build the matrix. ProjectPoint uses the copy kept in Matrix, so it shows
 * the view as of the last ApplyPosition. The free functions choose between this camera and
 * lpCameraSarvekliere by their bActive flags, and the world is reached through the CameraWorld
 * service.
 */
#include "render/CameraSarvek.h"

#include <cmath>
#include <string>

#include "core/Erreur.h"
#include "core/GameState.h"
#include "core/IniFile.h"
#include "core/Maths.h"
#include "render/CameraSarvekliere.h"
#include "render/CameraServices.h"
#include "render/S3DEngine.h"

cServiceSlot<ICameraWorld> CameraWorld("CameraWorld");
CameraSarvek* lpCameraSarvek = nullptr;

namespace {

const char* const kOutdoorSection = "Outdoor Camera";
// The target keeps this far from the map's edges.
constexpr float kEdgeLow = 250.0f;
constexpr float kEdgeHigh = 350.0f;
constexpr int32_t kShakeMs = 1000;
// A point is on view from the surface when the eye is this close on x and on y.
constexpr float kViewReach = 150.0f;

// Anthill entrances keep the ground height that the camera had before.
bool IsSpecialBlock(int32_t kind) {
  return (kind >= 122 && kind <= 129) || (kind >= 134 && kind <= 141) || (kind >= 142 && kind <= 172);
}

// The low bound is tested first: a fence given crosswise holds the target at its low
// bound rather than at whichever was tested last.
void Clamp(float& value, float low, float high) {
  if (value < low)
    value = low;
  else if (value > high)
    value = high;
}

void ReportKey(const char* section, const char* key, const std::string& use) {
  WriteLog(("CAMERAS.INI : [" + std::string(section) + "] " + key + " absent ou non positif, " + use + "\n").c_str());
}

// The point in the camera's space: the row vector times the matrix.
V3E_VECTOR ToCameraSpace(const V3E_MATRIX& m, const V3E_VECTOR& p) {
  V3E_VECTOR c{};
  c.x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
  c.y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
  c.z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
  return c;
}

}  // namespace

float ReadCameraValue(cIniFile& ini, const char* section, const char* key, float fallback) {
  // The default of -1 sends a missing key down the same path as a zero or negative one: it is
  // logged and replaced, so a value read from the file is above zero.
  const float value = ini.GetFloat(section, key, -1.0f);
  if (value > 0.0f) return value;
  ReportKey(section, key, "valeur " + std::to_string(fallback));
  return fallback;
}

// A result of 0 makes the constructor set fWheelStep to 0 instead of dividing by it.
int32_t ReadWheelDivisions(cIniFile& ini, const char* section) {
  const int32_t value = ini.GetInt(section, "NB_DIV_MOUSE_WHEEL", -1);
  if (value > 0) return value;
  ReportKey(section, "NB_DIV_MOUSE_WHEEL", "molette sans effet");
  return 0;
}

void ProjectWithMatrix(const V3E_MATRIX& matrix, const V3E_VECTOR* point, float* x, float* y) {
  V3E_VECTOR c = ToCameraSpace(matrix, *point);
  // A negative depth loses its sign, so a point on the other side of the camera plane also gets 2D
  // coordinates; the result alone does not tell the two sides apart.
  if (c.z < 0.0f) c.z = -c.z;
  V3e_Scene_Convert_Camera_To_2d(EngineScene(), &c, x, y);
}

CameraSarvek::CameraSarvek() {
  cIniFile ini("CAMERAS.INI", nullptr, 2);
  OUTCAM_ZOOM_SPEED = ReadCameraValue(ini, kOutdoorSection, "OUTCAM_ZOOM_SPEED", 0.001f);
  OUTCAM_SCROLL_SPEED = ReadCameraValue(ini, kOutdoorSection, "OUTCAM_SCROLL_SPEED", 0.8f);
  OUTCAM_SCROLL_ACC = ReadCameraValue(ini, kOutdoorSection, "OUTCAM_SCROLL_ACC", 0.005f);
  OUTCAM_ROT_SPEED = ReadCameraValue(ini, kOutdoorSection, "OUTCAM_ROT_SPEED", 0.002f);
  OUTCAM_ROT_ACC = ReadCameraValue(ini, kOutdoorSection, "OUTCAM_ROT_ACC", 0.00002f);
  OUTCAM_PHI = ReadCameraValue(ini, kOutdoorSection, "OUTCAM_PHI", 50.0f);
  OUTCAM_MAX_ZOOM = ReadCameraValue(ini, kOutdoorSection, "OUTCAM_MAX_ZOOM", 1.5f);
  OUTCAM_MIN_ZOOM = ReadCameraValue(ini, kOutdoorSection, "OUTCAM_MIN_ZOOM", 0.1f);
  fFov = ReadCameraValue(ini, kOutdoorSection, "FOV", 60.0f);
  OUTCAM_HEIGHT = ReadCameraValue(ini, kOutdoorSection, "OUTCAM_HEIGHT", 700.0f);
  NB_DIV_MOUSE_WHEEL = ReadWheelDivisions(ini, kOutdoorSection);
  // One notch covers an equal share of the zoom range: with limits 1.5 and 0.1 and 10 divisions,
  // 1.4 / 10 = 0.14.
  fWheelStep = NB_DIV_MOUSE_WHEEL > 0 ? (OUTCAM_MAX_ZOOM - OUTCAM_MIN_ZOOM) / float(NB_DIV_MOUSE_WHEEL) : 0.0f;
  fPhi = OUTCAM_PHI * DEGREES_F;

  lpCamera = V3e_Scene_Create_Camera(EngineScene());
  if (!lpCamera) throw ThrowText("CameraSarvek::CameraSarvek : V3e_Scene_Create_Camera");
  V3e_Camera_Set_Fov(lpCamera, fFov);
  V3e_Camera_Set_Type(lpCamera, V3E_CAMERA_OUTDOOR);
  Activate();
  // Starting values only: Matrix is not filled until the first Update or CenterOn runs
  // ApplyPosition.
  Eye = BaseEye = V3E_VECTOR{0.0f, 0.0f, OUTCAM_HEIGHT, 0.0f};
  Target = V3E_VECTOR{0.0f, 0.0f, 0.0f, 0.0f};
}

CameraSarvek::~CameraSarvek() {
  if (lpCamera) V3e_Camera_Release(EngineScene(), lpCamera);
}

// Clears the other camera's flag as well, so that the tests on bActive below find only this one.
void CameraSarvek::Activate() {
  V3e_Scene_Set_Active_Camera(EngineScene(), lpCamera);
  bActive = 1;
  if (lpCameraSarvekliere) {
    lpCameraSarvekliere->bActive = 0;
    NoteLocalWatching(*lpCameraSarvekliere);
  }
}

// The lock is looked at when a speed is set, not in Update. While locked, the call asks for speed
// 0, which Update then approaches at the scroll acceleration.
void CameraSarvek::SetScrollSpeedX(float value) { fTargetScrollSpeedX = bIsLocked ? 0.0f : value; }
void CameraSarvek::SetScrollSpeedY(float value) { fTargetScrollSpeedY = bIsLocked ? 0.0f : value; }

void CameraSarvek::Update(int32_t ms) {
  const float t = float(ms);
  if (!CameraWorld->IsTracking()) {
    // Rounds to the nearest block of 100 units: 249 gives 2 and 250 gives 3. The block is judged
    // before the target moves.
    const int32_t column = (int32_t(Target.x) + 50) / 100, row = (int32_t(Target.y) + 50) / 100;
    const bool special = IsSpecialBlock(CameraWorld->GetBlockKind(column, row));
    if (fTargetScrollSpeedX != 0.0f || fScrollSpeedX != 0.0f)
      Approach(fScrollSpeedX, fTargetScrollSpeedX, t * OUTCAM_SCROLL_ACC);
    if (fTargetScrollSpeedY != 0.0f || fScrollSpeedY != 0.0f)
      Approach(fScrollSpeedY, fTargetScrollSpeedY, t * OUTCAM_SCROLL_ACC);
    const float s = std::sin(fHeading), c = std::cos(fHeading);
    // A positive Y speed moves the target away from the eye, a positive X speed at right angles to
    // that. At heading 0 these are -x and +y.
    Target.x -= t * (fScrollSpeedX * s + fScrollSpeedY * c);
    Target.y += t * (fScrollSpeedX * c - fScrollSpeedY * s);
    if (bBounds) {
      Clamp(Target.x, fBoundXMin, fBoundXMax);
      Clamp(Target.y, fBoundYMin, fBoundYMax);
    } else if (const int32_t n = CameraWorld->GetMapSize(); n > 0) {
      // For a map of 100 blocks the target stays between 250 and 9650.
      const float high = float(n) * 100.0f - kEdgeHigh;
      Clamp(Target.x, kEdgeLow, high);
      Clamp(Target.y, kEdgeLow, high);
    }
    if (!special) Target.z = CameraWorld->GetVisibleHeight(Target.x, Target.y);
  }
  if (fTargetRotationSpeed != 0.0f || fRotationSpeed != 0.0f) {
    Approach(fRotationSpeed, fTargetRotationSpeed, t * OUTCAM_ROT_ACC);
    fHeading -= t * fRotationSpeed;
    while (fHeading > PI_F) fHeading -= TWO_PI_F;
    while (fHeading < -PI_F) fHeading += TWO_PI_F;
    // The view must not look exactly along an axis.
    if (fHeading == HALF_PI_F || fHeading == -HALF_PI_F) fHeading -= 0.001f;
  }
  // The shake comes after the limits, so it can carry the target past them until the next Update.
  // While tracking, a tracked position overwrites it in ApplyPosition.
  if (bShaking) {
    iShakeTime += ms;
    Target.x += fShakeAmplitude * std::cos(float(iShakeTime / 10));
    Target.y += fShakeAmplitude * std::sin(float(iShakeTime / 20));
    if (iShakeTime > kShakeMs) bShaking = 0;
  }
  // The wheel is asked for its turn only when no zoom speed is set.
  if (fZoomSpeed != 0.0f) {
    fZoom += t * fZoomSpeed;
  } else if (const int32_t notches = CameraWorld->TakeWheelTurn(); notches != 0) {
    fZoom += float(notches) * fWheelStep;
  }
  // fZoom is negative and pushes the eye back from its base position: -0.1 puts it at 1.1 times
  // the base distance from the target, -1.5 at 2.5 times. The map editor lifts the far limit.
  if (fZoom > -OUTCAM_MIN_ZOOM) fZoom = -OUTCAM_MIN_ZOOM;
  if (fZoom < -OUTCAM_MAX_ZOOM && !CameraWorld->IsMapEditorOn()) fZoom = -OUTCAM_MAX_ZOOM;
  ApplyPosition(OUTCAM_HEIGHT + Target.z);
}

// A tracked position replaces Target first, so that the eye is placed around it.
void CameraSarvek::ApplyPosition(float height) {
  if (CameraWorld->IsTracking()) {
    float position[3];
    if (CameraWorld->GetTrackedPosition(position)) {
      Target.x = position[0];
      Target.y = position[1];
      Target.z = position[2];
    }
  }
  // fPhi is measured from the vertical: at 50 degrees and 700 units above the target, the eye
  // stands about 834 units away on the ground.
  const float d = std::tan(fPhi) * (height - Target.z);
  BaseEye.x = Target.x + d * std::cos(fHeading);
  BaseEye.y = Target.y + d * std::sin(fHeading);
  BaseEye.z = height;
  // Keeps the base eye 5 units above the ground under it; the zoom offset is added afterwards.
  const float lowest = CameraWorld->GetVisibleHeight(BaseEye.x, BaseEye.y) + 5.0f;
  if (BaseEye.z < lowest) BaseEye.z = lowest;
  if (fZoom != 0.0f) {
    ZoomOffset[0] = fZoom * (Target.x - BaseEye.x);
    ZoomOffset[1] = fZoom * (Target.y - BaseEye.y);
    ZoomOffset[2] = fZoom * (Target.z - BaseEye.z);
  } else {
    ZoomOffset[0] = ZoomOffset[1] = ZoomOffset[2] = 0.0f;
  }
  Eye.x = BaseEye.x + ZoomOffset[0];
  Eye.y = BaseEye.y + ZoomOffset[1];
  Eye.z = BaseEye.z + ZoomOffset[2];
  V3e_Camera_Set_Position(lpCamera, &Eye);
  V3e_Camera_Set_Target(lpCamera, &Target);
  // The matrix is built from the position and target just set, so it must come after both.
  V3e_Camera_Make_Matrix(lpCamera);
  V3e_Camera_Get_Matrix(lpCamera, &Matrix);
}

// Jumps at once, without the map limits, which the next Update applies. While tracking, a tracked
// position takes the place of x and y.
void CameraSarvek::CenterOn(float x, float y) {
  Target = V3E_VECTOR{x, y, CameraWorld->GetVisibleHeight(x, y), Target.w};
  ApplyPosition(Target.z + OUTCAM_HEIGHT);
}

void CameraSarvek::LookAtAnthill(int32_t camp) {
  // The anthill's rooms lie far outside the map; the camera looks at where the
  // anthill opens on the surface.
  float point[2];
  if (!CameraWorld->GetAnthillSurfacePoint(camp, point)) return;
  const float x = point[0], y = point[1] - 30.0f;
  Target = V3E_VECTOR{x, y, CameraWorld->GetVisibleHeight(x, y), Target.w};
  // Only the target is passed on; Eye and Matrix keep the old view until the next ApplyPosition.
  V3e_Camera_Set_Target(lpCamera, &Target);
}

void CameraSarvek::ProjectPoint(const V3E_VECTOR* point, float* x, float* y) const {
  ProjectWithMatrix(Matrix, point, x, y);
}

// A call during a shake restarts it with the new amplitude, in map units.
void CameraSarvek::Shake(float amplitude) {
  bShaking = 1;
  iShakeTime = 0;
  fShakeAmplitude = amplitude;
}

void InitPackCamera() { lpCameraSarvek = new CameraSarvek; }

void ClosePackCamera() {
  delete lpCameraSarvek;
  lpCameraSarvek = nullptr;
}

void UpdateCamera(int32_t ms) {
  if (lpCameraSarvek) lpCameraSarvek->Update(ms);
}

// A placeCode from 0 up packs anthill * 65536 + place, so 65539 is place 3 of anthill 1. With -2
// the anthill search is skipped; other negative codes look the anthill up by position. A network
// game uses only the distance test at the end.
bool IsPointInView(float x, float y, int32_t placeCode) {
  const bool network = CameraWorld->IsNetworkGame();
  if (!network && !CameraWorld->AnthillsExist()) return false;
  const CameraSarvekliere* anthillCamera = lpCameraSarvekliere;
  if (placeCode >= 0 && !network) {
    return GetCurrentState() == STATE_ANTHILL && anthillCamera && anthillCamera->iAnthillId == placeCode / 65536 &&
           CameraWorld->IsPlaceMarkedVisible(placeCode % 65536);
  }
  if (placeCode != -2 && !network) {
    const int32_t camp = CameraWorld->FindAnthillAt(x, y);
    if (camp != -1) {
      if (!anthillCamera || !anthillCamera->bActive || anthillCamera->iAnthillId != camp) return false;
      float origin[4];
      if (!CameraWorld->GetAnthillOrigin(camp, origin)) return false;
      // Places are looked up relative to the anthill's origin, not in map coordinates.
      const int32_t place = CameraWorld->GetPlaceAt(x - origin[0], y - origin[1]);
      return place != -1 && CameraWorld->IsPlaceMarkedVisible(place);
    }
  }
  const CameraSarvek* camera = lpCameraSarvek;
  return camera && camera->bActive && std::fabs(camera->Eye.x - x) <= kViewReach &&
         std::fabs(camera->Eye.y - y) <= kViewReach;
}

// All four edges count as inside. The outdoor camera is asked first, and with no active camera the
// answer is false.
bool IsPointOnScreen(const V3E_VECTOR* point, const RECT& rectangle) {
  float x = 0.0f, y = 0.0f;
  if (lpCameraSarvek && lpCameraSarvek->bActive) {
    lpCameraSarvek->ProjectPoint(point, &x, &y);
  } else if (lpCameraSarvekliere && lpCameraSarvekliere->bActive) {
    lpCameraSarvekliere->ProjectPoint(point, &x, &y);
  } else {
    return false;
  }
  return rectangle.left <= x && x <= rectangle.right && rectangle.top <= y && y <= rectangle.bottom;
}

// Gives the origin when there is no camera, so a caller cannot tell that case from an eye at 0, 0,
// 0.
void GetOutdoorCameraEye(V3E_VECTOR* eye) {
  *eye = lpCameraSarvek ? lpCameraSarvek->Eye : V3E_VECTOR{0.0f, 0.0f, 0.0f, 0.0f};
}
