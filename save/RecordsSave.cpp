#include "save/RecordsSave.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/Chronos.h"
#include "core/Globals.h"
#include "core/Maths.h"
#include "core/Random.h"
#include "platform/win/CrtRandom.h"
#include "render/Animation.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/CameraServices.h"
#include "save/SaveLoad.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/PlayerSelection.h"

namespace {

// One field of a byte image: where it lies in the image and how it is checked.
struct S_IMAGE_FIELD {
  enum { FLOAT, INT, FLAG };
  int32_t offset;
  void* field;
  int32_t kind;
};

void Put32(uint8_t* image, int32_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const uint8_t* image, int32_t offset) {
  return static_cast<uint32_t>(image[offset]) | static_cast<uint32_t>(image[offset + 1]) << 8 |
         static_cast<uint32_t>(image[offset + 2]) << 16 | static_cast<uint32_t>(image[offset + 3]) << 24;
}

// The fields into an image of zeros, little-endian.
// Three bytes of a record's padding hold a small count (0 to 2^24 - 1).
void PutPadding(uint8_t* image, int32_t offset, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(std::clamp(value, 0, (1 << 24) - 1));
  for (int32_t i = 0; i < 3; ++i) image[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}
int32_t GetPadding(const uint8_t* image, int32_t offset) {
  return static_cast<int32_t>(image[offset] | (image[offset + 1] << 8) | (image[offset + 2] << 16));
}

void ToImage(uint8_t* image, const std::vector<S_IMAGE_FIELD>& fields) {
  for (const S_IMAGE_FIELD& f : fields) {
    if (f.kind == S_IMAGE_FIELD::FLAG) {
      image[f.offset] = *static_cast<const uint8_t*>(f.field);
      continue;
    }
    uint32_t value;
    std::memcpy(&value, f.field, 4);
    Put32(image, f.offset, value);
  }
}

// Whether every field of the image is a value its field can hold: a finite float, a
// flag of 0 or 1 (the padding after it 0).
bool ImageFits(const uint8_t* image, const std::vector<S_IMAGE_FIELD>& fields) {
  for (const S_IMAGE_FIELD& f : fields) {
    if (f.kind == S_IMAGE_FIELD::FLAG) {
      if (image[f.offset] > 1) return false;
    } else if (f.kind == S_IMAGE_FIELD::FLOAT && !std::isfinite(std::bit_cast<float>(Get32(image, f.offset)))) {
      return false;
    }
  }
  return true;
}

// The image into the fields, each remembered first so that a failed load puts it back.
void FromImage(C_SAVELOAD& s, const uint8_t* image, const std::vector<S_IMAGE_FIELD>& fields) {
  for (const S_IMAGE_FIELD& f : fields) {
    if (f.kind == S_IMAGE_FIELD::FLAG) {
      s.Remember(f.field, 1);
      *static_cast<uint8_t*>(f.field) = image[f.offset];
      continue;
    }
    s.Remember(f.field, 4);
    const uint32_t value = Get32(image, f.offset);
    std::memcpy(f.field, &value, 4);
  }
}

void AddVector(std::vector<S_IMAGE_FIELD>& fields, int32_t offset, float* values, int32_t n) {
  for (int32_t i = 0; i < n; ++i) fields.push_back({offset + 4 * i, &values[i], S_IMAGE_FIELD::FLOAT});
}

void AddVector(std::vector<S_IMAGE_FIELD>& fields, int32_t offset, V3E_VECTOR& v) {
  for (float* c : {&v.x, &v.y, &v.z, &v.w}) {
    fields.push_back({offset, c, S_IMAGE_FIELD::FLOAT});
    offset += 4;
  }
}

void AddMatrix(std::vector<S_IMAGE_FIELD>& fields, int32_t offset, V3E_MATRIX& m) {
  AddVector(fields, offset, &m.m[0][0], 16);
}

// Moves an image: written from the fields, or read, checked, then put into them.
// False when the stream failed or the image holds a value out of its bounds (the load
// then fails with `what`).
bool MoveImage(C_SAVELOAD& s, C_FILE_CHUNKED* stream, uint8_t* image, int32_t size,
               const std::vector<S_IMAGE_FIELD>& fields, const char* what, int& bytes) {
  if (s.IsSaving()) {
    ToImage(image, fields);
    bytes += s.Scratch(image, size);
    return true;
  }
  s.Scratch(image, size);
  if (stream->Failed()) return false;
  if (!ImageFits(image, fields)) {
    s.Refuse(std::string("Probleme: ") + what + " invalide\n");
    return false;
  }
  return true;
}

// The outdoor camera's state: the named words at their places, the motion state in
// the words before the position, in its declared order.
std::vector<S_IMAGE_FIELD> OutdoorCameraFields(CameraSarvek& c) {
  std::vector<S_IMAGE_FIELD> f;
  AddVector(f, 0, c.BaseEye);
  AddVector(f, 16, c.ZoomOffset, 3);
  int32_t at = 28;
  for (float* v : {&c.fZoom, &c.fZoomSpeed, &c.fTargetScrollSpeedX, &c.fTargetScrollSpeedY, &c.fScrollSpeedX,
                   &c.fScrollSpeedY, &c.fHeading, &c.fTargetRotationSpeed, &c.fRotationSpeed})
    f.push_back({(at += 4) - 4, v, S_IMAGE_FIELD::FLOAT});
  f.push_back({64, &c.iShakeTime, S_IMAGE_FIELD::INT});
  f.push_back({68, &c.bShaking, S_IMAGE_FIELD::FLAG});
  f.push_back({72, &c.fShakeAmplitude, S_IMAGE_FIELD::FLOAT});
  f.push_back({76, &c.bBounds, S_IMAGE_FIELD::FLAG});
  at = 80;
  for (float* v : {&c.fBoundXMax, &c.fBoundYMin, &c.fBoundXMin, &c.fBoundYMax})
    f.push_back({(at += 4) - 4, v, S_IMAGE_FIELD::FLOAT});
  AddVector(f, 164, c.Eye);
  AddMatrix(f, 240, c.Matrix);
  f.push_back({304, &c.fFov, S_IMAGE_FIELD::FLOAT});
  AddVector(f, 308, c.Target);
  // The tuning run; its seventh value is the elevation in radians, and the game keeps
  // no acceleration of the height scroll (its word stays 0).
  f.push_back({328, &c.OUTCAM_ZOOM_SPEED, S_IMAGE_FIELD::FLOAT});
  f.push_back({332, &c.OUTCAM_SCROLL_SPEED, S_IMAGE_FIELD::FLOAT});
  f.push_back({336, &c.OUTCAM_SCROLL_ACC, S_IMAGE_FIELD::FLOAT});
  f.push_back({344, &c.OUTCAM_ROT_SPEED, S_IMAGE_FIELD::FLOAT});
  f.push_back({348, &c.OUTCAM_ROT_ACC, S_IMAGE_FIELD::FLOAT});
  f.push_back({352, &c.fPhi, S_IMAGE_FIELD::FLOAT});
  f.push_back({356, &c.OUTCAM_MAX_ZOOM, S_IMAGE_FIELD::FLOAT});
  f.push_back({360, &c.OUTCAM_MIN_ZOOM, S_IMAGE_FIELD::FLOAT});
  f.push_back({364, &c.OUTCAM_HEIGHT, S_IMAGE_FIELD::FLOAT});
  return f;
}

// The anthill camera's first run: after a word, the elevation, the cone, the
// accelerations, the anthill's origin, then the derived angles and the motion state.
std::vector<S_IMAGE_FIELD> AnthillCameraFirstRun(CameraSarvekliere& c) {
  std::vector<S_IMAGE_FIELD> f;
  int32_t at = 4;
  for (float* v : {&c.fPhi, &c.DCAM_CONE_MIN, &c.DCAM_CONE_MAX, &c.AH_ZACC, &c.AH_THETAACC})
    f.push_back({(at += 4) - 4, v, S_IMAGE_FIELD::FLOAT});
  AddVector(f, 24, c.Origin, 4);
  at = 40;
  for (float* v :
       {&c.fCosPhi, &c.fTanPhi, &c.fConeFactor, &c.fSlant, &c.fBand, &c.fBandTop, &c.fBandBottom, &c.fSlantDistance})
    f.push_back({(at += 4) - 4, v, S_IMAGE_FIELD::FLOAT});
  AddMatrix(f, 72, c.Matrix);
  f.push_back({136, &c.bAtLimit, S_IMAGE_FIELD::FLAG});
  AddVector(f, 140, c.Position);
  AddVector(f, 156, c.Offset, 2);
  at = 164;
  for (float* v : {&c.fHeight, &c.fTheta, &c.fRadius, &c.fDistance, &c.fTargetAngularSpeed, &c.fTargetVerticalSpeed,
                   &c.fAngularSpeed, &c.fVerticalSpeed, &c.fZoomSpeed, &c.fRotationValue, &c.fYaw})
    f.push_back({(at += 4) - 4, v, S_IMAGE_FIELD::FLOAT});
  f.push_back({208, &c.bFrozen, S_IMAGE_FIELD::FLAG});
  f.push_back({212, &c.iMode, S_IMAGE_FIELD::INT});
  at = 216;
  for (float* v : {&c.fLookAtHeight, &c.fPitch, &c.fTilt}) f.push_back({(at += 4) - 4, v, S_IMAGE_FIELD::FLOAT});
  return f;
}

// The second run: the field of view, then the three speeds at 32.
std::vector<S_IMAGE_FIELD> AnthillCameraSecondRun(CameraSarvekliere& c) {
  return {{0, &c.fFov, S_IMAGE_FIELD::FLOAT},
          {32, &c.AH_ZSPEED, S_IMAGE_FIELD::FLOAT},
          {36, &c.AH_ROT_LIN_SPEED, S_IMAGE_FIELD::FLOAT},
          {40, &c.AH_ZOOMSPEED, S_IMAGE_FIELD::FLOAT}};
}

}  // namespace

int cGlobals__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  cGlobals* g = object ? static_cast<cGlobals*>(object) : lpGlobals;
  std::unique_ptr<cGlobals> scratch;
  if (!g) g = (scratch = std::make_unique<cGlobals>()).get();
  uint8_t image[GLOBALS_IMAGE_SIZE] = {};
  // The shared random cursor and the C run-time sequence go in the record's unused
  // words, so that a loaded game draws the numbers the saved one would have drawn.
  if (s.IsSaving()) {
    g->iReserved0 = RandomTable ? RandomTable->Cursor : 0;
    g->iReserved2 = static_cast<int32_t>(win::GetRandState());
  }
  const std::vector<S_IMAGE_FIELD> fields = {
      {0, &g->iReserved0, S_IMAGE_FIELD::INT},         {4, &g->bWaitForKey, S_IMAGE_FIELD::INT},
      {8, &g->bReadingSavHeader, S_IMAGE_FIELD::FLAG}, {12, &g->iReserved2, S_IMAGE_FIELD::INT},
      {16, &g->iDayPeriod, S_IMAGE_FIELD::INT},        {20, &g->bDayPeriodChanged, S_IMAGE_FIELD::FLAG}};
  int bytes = 0;
  if (s.IsSaving()) {
    // The world's perception clock goes in the padding after the two flags: which
    // objects perceive at a step follows from it, and nothing rebuilds it.
    ToImage(image, fields);
    PutPadding(image, 9, monde ? monde->iPerceptionCursor : 0);
    PutPadding(image, 21, monde ? monde->iPerceptionAccumulator : 0);
    return s.Scratch(image, GLOBALS_IMAGE_SIZE);
  }
  if (!MoveImage(s, stream, image, GLOBALS_IMAGE_SIZE, fields, "enregistrement global", bytes)) return bytes;
  const int32_t waitForKey = static_cast<int32_t>(Get32(image, 4)), period = static_cast<int32_t>(Get32(image, 16));
  if (!Within(waitForKey, 0, 1) || !Within(period, 0, 4)) {
    s.Refuse("Probleme: enregistrement global invalide\n");
    return 0;
  }
  // A record read where the game holds none (outside a mission) is checked and kept
  // nowhere: nothing remembers the scratch record.
  if (scratch) return 0;
  FromImage(s, image, fields);
  if (!Within(g->iReserved0, 0, RANDOM_TABLE_SIZE - 1)) g->iReserved0 = 0;
  if (RandomTable) {
    s.Remember(&RandomTable->Cursor, 4);
    RandomTable->Cursor = g->iReserved0;
  }
  win::SetRandState(static_cast<unsigned int>(g->iReserved2));
  if (monde) {
    // A save without the clock (zeros) starts it afresh; a cursor past the world's ids
    // or an accumulator of a second or more is no clock a world can have run.
    const int32_t cursor = GetPadding(image, 9), accumulator = GetPadding(image, 21);
    s.Remember(&monde->iPerceptionCursor, 4);
    s.Remember(&monde->iPerceptionAccumulator, 4);
    monde->iPerceptionCursor = cursor < NB_WORLD_IDS ? cursor : 0;
    monde->iPerceptionAccumulator = accumulator < 1000 ? accumulator : 0;
  }
  return 0;
}

int cChronos__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  cChronos* clock = object ? static_cast<cChronos*>(object) : &Time;
  if (s.IsSaving()) {
    // The time this machine has run the game is its own (each machine of a network
    // game loaded the level in its own time): the digest the machines compare writes
    // zero there, and leaves the clock as it is.
    if (s.bDigest) {
      int32_t unshared = 0;
      return s.Scratch(&unshared, 4) + s.Raw(&clock->MotionStep, 4) + s.Raw(&clock->MotionTime, 4);
    }
    clock->dwDifferenceBetweenCurrentAndBeginTimeOnSaveLoad = clock->GetSavedElapsed();
    return s.Raw(&clock->dwDifferenceBetweenCurrentAndBeginTimeOnSaveLoad, 4) + s.Raw(&clock->MotionStep, 4) +
           s.Raw(&clock->MotionTime, 4);
  }
  int32_t elapsed = 0, step = 0, time = 0;
  s.Scratch(&elapsed, 4);
  s.Scratch(&step, 4);
  s.Scratch(&time, 4);
  if (stream->Failed()) return 0;
  if (elapsed < 0 || !Within(step, 0, std::numeric_limits<int32_t>::max() / cChronos::MOTION_STEP_MS) ||
      time != step * cChronos::MOTION_STEP_MS) {
    s.Refuse("Probleme: horloge invalide: " + std::to_string(step) + " pas, " + std::to_string(time) + " ms\n");
    return 0;
  }
  for (int32_t* field : {&clock->dwDifferenceBetweenCurrentAndBeginTimeOnSaveLoad, &clock->MotionStep,
                         &clock->MotionTime, &clock->dwSavedElapsed})
    s.Remember(field, 4);
  // The game time the save kept is the loaded game's until its clock runs again.
  clock->dwDifferenceBetweenCurrentAndBeginTimeOnSaveLoad = clock->dwSavedElapsed = elapsed;
  clock->MotionStep = step;
  clock->MotionTime = time;
  return 0;
}

int C_SELFRANDOM__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* self = static_cast<C_SELFRANDOM*>(object);
  if (s.IsSaving()) return s.Raw(&self->Self_RndIndex, 4) + s.Raw(&C_SELFRANDOM::iOuOnEnEst, 4);
  int32_t index = 0, next = 0;
  s.Scratch(&index, 4);
  s.Scratch(&next, 4);
  if (stream->Failed()) return 0;
  if (!Within(index, 0, RANDOM_TABLE_SIZE - 1) || !Within(next, 0, C_SELFRANDOM::MOST_COUNTER)) {
    s.Refuse("Probleme: index aleatoire invalide: " + std::to_string(index) + ", " + std::to_string(next) + "\n");
    return 0;
  }
  s.Remember(&self->Self_RndIndex, 4);
  s.Remember(&C_SELFRANDOM::iOuOnEnEst, 4);
  self->Self_RndIndex = index;
  C_SELFRANDOM::iOuOnEnEst = next;
  return 0;
}

int CameraSarvek__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* camera = object ? static_cast<CameraSarvek*>(object) : lpCameraSarvek;
  std::unique_ptr<CameraSarvek> scratch;
  if (!camera) camera = (scratch = std::make_unique<CameraSarvek>(CameraSarvek::S_RECORD_ONLY{})).get();
  uint8_t image[CAMERA_OUTDOOR_IMAGE_SIZE] = {};
  const std::vector<S_IMAGE_FIELD> fields = OutdoorCameraFields(*camera);
  // The first motion word after the bounds holds the group the camera follows (its
  // world index + 1, 0 for none), which the mission script or the player set and which
  // nothing else keeps.
  constexpr int32_t kTrackedWord = 96;
  if (s.IsSaving() && CameraWorld.IsInstalled())
    Put32(image, kTrackedWord, static_cast<uint32_t>(CameraWorld->GetTrackedObject() + 1));
  int bytes = 0;
  if (!MoveImage(s, stream, image, CAMERA_OUTDOOR_IMAGE_SIZE, fields, "camera exterieure", bytes)) return bytes;
  uint8_t locked = camera->bIsLocked;
  if (s.IsSaving()) return bytes + s.Scratch(&locked, 1);
  s.Scratch(&locked, 1);
  if (stream->Failed()) return 0;
  // Widened before the one is taken off: a damaged word may hold the lowest int.
  const int64_t tracked = int64_t{static_cast<int32_t>(Get32(image, kTrackedWord))} - 1;
  if (locked > 1 || !Within(static_cast<int32_t>(Get32(image, 64)), 0, 1000000) ||
      !Within(tracked, -1, NB_WORLD_IDS - 1)) {
    s.Refuse("Probleme: camera exterieure invalide\n");
    return 0;
  }
  if (scratch) return 0;
  FromImage(s, image, fields);
  if (tracked != -1 && CameraWorld.IsInstalled()) CameraWorld->ResumeTracking(static_cast<int32_t>(tracked));
  s.Remember(&camera->bIsLocked, 1);
  camera->bIsLocked = locked;
  if (camera->lpCamera) {
    V3e_Camera_Set_Position(camera->lpCamera, &camera->Eye);
    V3e_Camera_Set_Target(camera->lpCamera, &camera->Target);
    V3e_Camera_Make_Matrix(camera->lpCamera);
    V3e_Camera_Get_Matrix(camera->lpCamera, &camera->Matrix);
  }
  return 0;
}

int CameraSarvekliere__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* camera = object ? static_cast<CameraSarvekliere*>(object) : lpCameraSarvekliere;
  std::unique_ptr<CameraSarvekliere> scratch;
  if (!camera) camera = (scratch = std::make_unique<CameraSarvekliere>()).get();
  uint8_t first[CAMERA_ANTHILL_FIRST_RUN] = {}, second[CAMERA_ANTHILL_SECOND_RUN] = {};
  const std::vector<S_IMAGE_FIELD> firstFields = AnthillCameraFirstRun(*camera);
  const std::vector<S_IMAGE_FIELD> secondFields = AnthillCameraSecondRun(*camera);
  int bytes = 0;
  if (!MoveImage(s, stream, first, CAMERA_ANTHILL_FIRST_RUN, firstFields, "camera de fourmiliere", bytes) ||
      !MoveImage(s, stream, second, CAMERA_ANTHILL_SECOND_RUN, secondFields, "camera de fourmiliere", bytes))
    return bytes;
  int32_t iAnthillId = camera->iAnthillId;
  // After the camp, the watching table: which anthill each player watches and whether
  // that player's anthill camera is the active one. The anthills' landslides go on
  // where a player watches, and the entry is noted again only by a camera that moves
  // (not over the whole anthill), so the table goes as it stood.
  S_ANTHILL_WATCHING watching[NB_WATCHING_ENTRIES];
  std::copy(std::begin(AnthillWatching), std::end(AnthillWatching), watching);
  if (s.IsSaving()) {
    bytes += s.Scratch(&iAnthillId, 4);
    for (S_ANTHILL_WATCHING& entry : watching) bytes += s.Scratch(&entry.iAnthill, 4) + s.Scratch(&entry.bActive, 4);
    return bytes;
  }
  s.Scratch(&iAnthillId, 4);
  if (stream->Failed()) return 0;
  const int32_t mode = static_cast<int32_t>(Get32(first, 212));
  if (!Within(iAnthillId, -1, NB_AHPOS_CAMPS - 1) ||
      !Within(mode, CameraSarvekliere::MODE_NORMAL, CameraSarvekliere::MODE_WHOLE_ANTHILL)) {
    s.Refuse("Probleme: camera de fourmiliere invalide: le camp " + std::to_string(iAnthillId) + "\n");
    return 0;
  }
  // Older saves end before the table and keep it as the camera's making left it.
  const bool watchingSaved = stream->BytesLeftInChunk() > 0;
  if (watchingSaved) {
    for (S_ANTHILL_WATCHING& entry : watching) s.Scratch(&entry.iAnthill, 4), s.Scratch(&entry.bActive, 4);
    if (stream->Failed()) return 0;
    for (int32_t i = 0; i < NB_WATCHING_ENTRIES; ++i)
      if (!Within(watching[i].iAnthill, -1, NB_AHPOS_CAMPS - 1) || !Within(watching[i].bActive, 0, 1)) {
        s.Refuse("Probleme: camera de fourmiliere invalide: le joueur " + std::to_string(i) + " regarde " +
                 std::to_string(watching[i].iAnthill) + " (" + std::to_string(watching[i].bActive) + ")\n");
        return 0;
      }
  }
  if (scratch) return 0;
  FromImage(s, first, firstFields);
  FromImage(s, second, secondFields);
  s.Remember(&camera->iAnthillId, 4);
  camera->iAnthillId = iAnthillId;
  if (watchingSaved) {
    s.Remember(AnthillWatching, sizeof AnthillWatching);
    std::copy(std::begin(watching), std::end(watching), AnthillWatching);
  }
  // The camera looks at the anthill of that camp again, as it stands now, from where
  // the saved game left it: its position is not worked out again from the anthill's
  // origin (a camera sent to another anthill outside the anthill view keeps the last
  // position it took), and it takes no step the saved game did not take.
  if (iAnthillId >= 0) camera->SetAnthill(iAnthillId);
  if (camera->lpCamera) {
    V3e_Camera_Set_Polar(camera->lpCamera, camera->fYaw, camera->fPhi);
    V3e_Camera_Set_Position(camera->lpCamera, &camera->Position);
    V3e_Camera_Make_Matrix(camera->lpCamera);
  }
  return 0;
}

int AHPosFromCamp__SaveLoad(C_FILE_CHUNKED* stream, void*) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  // 256 records of four floats, x, y, z, w, moved as one run of 4096 bytes.
  std::vector<uint8_t> image(sizeof AHPosFromCamp);
  float* values = &AHPosFromCamp[0][0];
  const int32_t n = NB_AHPOS_CAMPS * 4;
  if (s.IsSaving()) {
    for (int32_t i = 0; i < n; ++i) Put32(image.data(), 4 * i, std::bit_cast<uint32_t>(values[i]));
    return s.Scratch(image.data(), static_cast<int>(image.size()));
  }
  s.Scratch(image.data(), static_cast<int>(image.size()));
  if (stream->Failed()) return 0;
  for (int32_t i = 0; i < n; ++i)
    if (!std::isfinite(std::bit_cast<float>(Get32(image.data(), 4 * i)))) {
      s.Refuse("Probleme: vues de la camera de fourmiliere invalides\n");
      return 0;
    }
  s.Remember(AHPosFromCamp, sizeof AHPosFromCamp);
  for (int32_t i = 0; i < n; ++i) values[i] = std::bit_cast<float>(Get32(image.data(), 4 * i));
  return 0;
}

int C_Selection__SaveLoad(C_FILE_CHUNKED* stream, void*) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  if (s.IsSaving()) {
    std::vector<int32_t> ids = PlayerSelection->SelectedObjectIds();
    if (ids.size() > MAX_SELECTED) ids.resize(MAX_SELECTED);
    int32_t iNumber = static_cast<int32_t>(ids.size());
    int bytes = s.Scratch(&iNumber, 4);
    for (int32_t& id : ids) bytes += s.Scratch(&id, 4);
    return bytes;
  }
  int32_t iNumber = 0;
  s.Scratch(&iNumber, 4);
  if (stream->Failed()) return 0;
  if (!Within(iNumber, 0, MAX_SELECTED)) {
    s.Refuse("Probleme: selection invalide: " + std::to_string(iNumber) + " icones\n");
    return 0;
  }
  std::vector<int32_t> ids(static_cast<size_t>(iNumber));
  for (int32_t& iObjetMondeID : ids) s.Scratch(&iObjetMondeID, 4);
  if (stream->Failed()) return 0;
  if (PlayerSelection->SelectionCount() > 0) PlayerSelection->ClearSelection();
  for (int32_t iObjetMondeID : ids) {
    // An object gone since (or an index of no object) is passed over.
    ObjetMonde* objet = Within(iObjetMondeID, 0, NB_WORLD_IDS - 1) ? GetObjetMonde(iObjetMondeID) : nullptr;
    if (objet && objet->lpIcon) PlayerSelection->AddIconToSelection(objet->lpIcon);
  }
  return 0;
}

bool IsPlayedAnimationState(int32_t nbFrames, int32_t frames, int32_t hold, int32_t current, int32_t period,
                            int32_t time) {
  // A long frame moves the animation on by several frames at once, past its held
  // frames: the next step then ends it or starts it again.
  constexpr int64_t kFramesOfOneStep = 1000000;
  return frames == nbFrames && Within(hold, 0, 1000000) &&
         Within(current, 0, int64_t(frames) + hold + kFramesOfOneStep) && period > 0 && time >= 0;
}

int C_ANIMATION__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* a = static_cast<C_ANIMATION*>(object);
  uint8_t image[ANIMATION_IMAGE_SIZE] = {};
  std::vector<S_IMAGE_FIELD> fields;
  AddVector(fields, 4, a->Position, 4);
  int32_t at = 20;
  for (int32_t* v : {&a->iNbFrames, &a->iHoldFrames, &a->iCurrentFrame, &a->iFramePeriod, &a->iTime})
    fields.push_back({(at += 4) - 4, v, S_IMAGE_FIELD::INT});
  // The active byte says whether the animation is playing (started, not yet back at
  // its start), the other whether it owns its 3D object. Both are written for the
  // image's sake: a load takes the first from the frame and the animation keeps its
  // own ownership (it says what it deletes). Older saves hold the ownership of the
  // animation's data in the first byte and load the same.
  uint8_t flags[2] = {static_cast<uint8_t>(a->iCurrentFrame != 0), a->bOwnsModel};
  fields.push_back({40, &flags[0], S_IMAGE_FIELD::FLAG});
  fields.push_back({41, &flags[1], S_IMAGE_FIELD::FLAG});
  int bytes = 0;
  if (!MoveImage(s, stream, image, ANIMATION_IMAGE_SIZE, fields, "animation", bytes) || s.IsSaving()) return bytes;
  const int32_t frames = static_cast<int32_t>(Get32(image, 20)), hold = static_cast<int32_t>(Get32(image, 24));
  const int32_t current = static_cast<int32_t>(Get32(image, 28)), period = static_cast<int32_t>(Get32(image, 32));
  const int32_t time = static_cast<int32_t>(Get32(image, 36));
  if (!IsPlayedAnimationState(a->iNbFrames, frames, hold, current, period, time)) {
    s.Refuse("Probleme: animation invalide: image " + std::to_string(current) + " de " + std::to_string(frames) + "\n");
    return 0;
  }
  fields.pop_back();
  fields.pop_back();
  FromImage(s, image, fields);
  return 0;
}
