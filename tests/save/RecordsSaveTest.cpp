// The save routines of the game-wide records, each alone in memory: the global record
// with the world's random streams, the clock, an object's random cursor, both cameras
// and the anthill camera's views, and the player's selection.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/Chronos.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "core/Service.h"
#include "platform/win/CrtRandom.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/CameraServices.h"
#include "save/RecordsSave.h"
#include "tests/save/MemorySave.h"
#include "tests/support/FlatCameraWorld.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "world/ObjetMonde.h"

namespace {

using namespace memory_save;
using RecordsSave = Fixture;

// A NaN fails every ordered comparison, so a load that only asked whether a value is too small or
// too large would let it through; the forged streams use it to prove that floats are tested for
// being numbers.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The next draws of both world streams.
std::vector<int32_t> Draws() {
  std::vector<int32_t> out;
  // Reading the streams also moves them on: five table draws, then five from win::rand. Two calls
  // agree only if both streams were put back to the same place in between.
  for (int i = 0; i < 5; ++i) out.push_back(GetRandom());
  for (int i = 0; i < 5; ++i) out.push_back(win::rand());
  return out;
}

// The global record is saved after a known number of draws, the streams are moved on, and the load
// must make the next ten draws come out the same. The second half forges single words and checks
// that a refused load leaves the object as it was.
TEST_F(RecordsSave, TheGlobalRecordCarriesTheWorldsRandomStreamsSoALoadDrawsAsTheSavedGame) {
  cGlobals saved;
  saved.bWaitForKey = 1;
  saved.iDayPeriod = 3;
  saved.bDayPeriodChanged = 0;
  CreateRandomTableFromSeed(11);
  // Each draw moves the table's cursor by one, so 123 draws leave it at 123, the value looked for
  // at offset 0 of the image.
  for (int i = 0; i < 123; ++i) GetRandom();
  win::srand(77);
  win::rand();
  const std::vector<BYTE> stream = Save(cGlobals__SaveLoad, &saved);
  ASSERT_EQ(Body(stream).size(), size_t(GLOBALS_IMAGE_SIZE));
  EXPECT_EQ(Get32(stream, 0), 123);
  EXPECT_EQ(Get32(stream, 4), 1);
  EXPECT_EQ(Get32(stream, 16), 3);
  // Taken only after the save, because these draws move the streams on. The table's cursor goes
  // from 123 to 128 here, and the load has to bring it back to 123 for the comparison below to
  // hold.
  const std::vector<int32_t> expected = Draws();

  // The world drew on since; the load puts both streams back.
  win::srand(5);
  cGlobals loaded;
  ASSERT_TRUE(Load(stream, cGlobals__SaveLoad, &loaded));
  EXPECT_EQ(Draws(), expected);
  EXPECT_EQ(loaded.bWaitForKey, 1);
  EXPECT_EQ(loaded.iDayPeriod, 3);
  EXPECT_EQ(loaded.bDayPeriodChanged, 0);

  // A cursor outside the table starts it again at 0.
  std::vector<BYTE> outside = stream;
  // The table's size is the first index that is not valid. Unlike the forged values further down,
  // this one does not fail the load; the cursor just falls back to 0.
  Put32(outside, 0, RANDOM_TABLE_SIZE);
  ASSERT_TRUE(Load(outside, cGlobals__SaveLoad, &loaded));
  EXPECT_EQ(RandomTable->Cursor, 0);
  EXPECT_EQ(loaded.iReserved0, 0);

  // Each pair is a body offset and a value that fails the whole load. The day period at offset 16
  // was accepted as 3 above, while 5 and -1 are outside its range, and the wait flag at offset 4
  // does not take a 2.
  for (auto [offset, value] : {std::pair{4, 2}, std::pair{16, 5}, std::pair{16, -1}, std::pair{8, 7}}) {
    std::vector<BYTE> forged = stream;
    Put32(forged, size_t(offset), value);
    cGlobals kept;
    // Set to something other than the 3 in the stream, so that a load which wrote the field before
    // refusing would show.
    kept.iDayPeriod = 2;
    EXPECT_FALSE(Load(forged, cGlobals__SaveLoad, &kept)) << offset << " " << value;
    EXPECT_EQ(kept.iDayPeriod, 2);
  }
  // The table was made by this test and the fixture does not free it, so it is released here.
  FreeRandomTable();
}

// The three saved words have to agree with each other: a motion step lasts 50, so 1300 steps make
// a motion time of 65000, and the next step after the load gives 65050.
TEST_F(RecordsSave, TheClockGoesOnFromItsSavedMotionSteps) {
  cChronos saved;
  saved.SetSavedElapsed(65000);
  saved.SetMotionStep(1300);
  const std::vector<BYTE> stream = Save(cChronos__SaveLoad, &saved);
  ASSERT_EQ(Body(stream).size(), 12u);
  EXPECT_EQ(Get32(stream, 0), 65000);
  cChronos loaded;
  ASSERT_TRUE(Load(stream, cChronos__SaveLoad, &loaded));
  EXPECT_EQ(loaded.MotionStep, 1300);
  EXPECT_EQ(loaded.MotionTime, 65000);
  EXPECT_EQ(loaded.dwDifferenceBetweenCurrentAndBeginTimeOnSaveLoad, 65000);
  loaded.NextMotionStep();
  EXPECT_EQ(loaded.MotionTime, 65050);
  // Negative values are refused, and so is 64950 in the last word: it is a plausible time, but it
  // is one step of 50 short of what 1300 steps give.
  for (auto [offset, value] : {std::pair{0, -1}, std::pair{4, -3}, std::pair{8, 64950}}) {
    std::vector<BYTE> forged = stream;
    Put32(forged, size_t(offset), value);
    cChronos kept;
    EXPECT_FALSE(Load(forged, cChronos__SaveLoad, &kept)) << offset;
    EXPECT_EQ(kept.MotionStep, 0);
  }
}

// Every object has its own cursor, but the start handed to new objects is a single static value.
// Each object's stream carries both, so loading an object also overwrites the shared start, and
// the order of the loads decides which value stays.
TEST_F(RecordsSave, EachObjectsCursorComesBackAndTheLastObjectReadSetsTheSharedStart) {
  C_SELFRANDOM first, second;
  first.Self_RndIndex = 40;
  second.Self_RndIndex = 1999;
  C_SELFRANDOM::iOuOnEnEst = 5;
  const std::vector<BYTE> a = Save(C_SELFRANDOM__SaveLoad, &first);
  // Changed between the two saves so that the streams disagree on the shared start: 5 in the
  // first, 102 in the second.
  C_SELFRANDOM::iOuOnEnEst = 102;
  const std::vector<BYTE> b = Save(C_SELFRANDOM__SaveLoad, &second);
  C_SELFRANDOM loadedFirst, loadedSecond;
  ASSERT_TRUE(Load(a, C_SELFRANDOM__SaveLoad, &loadedFirst));
  // Has to be checked before the second load, which replaces the 5 with 102.
  EXPECT_EQ(C_SELFRANDOM::iOuOnEnEst, 5);
  ASSERT_TRUE(Load(b, C_SELFRANDOM__SaveLoad, &loadedSecond));
  EXPECT_EQ(loadedFirst.Self_RndIndex, 40);
  EXPECT_EQ(loadedSecond.Self_RndIndex, 1999);
  EXPECT_EQ(C_SELFRANDOM::iOuOnEnEst, 102);
  // The shared start steps past the table's end before it wraps: every value it takes
  // loads.
  C_SELFRANDOM::iOuOnEnEst = 1998;
  // Making an object takes the shared start as its cursor and then moves the start on. This one
  // gets 1998 and pushes the start to MOST_COUNTER, the highest value a load accepts.
  C_SELFRANDOM third;
  ASSERT_EQ(C_SELFRANDOM::iOuOnEnEst, C_SELFRANDOM::MOST_COUNTER);
  const std::vector<BYTE> c = Save(C_SELFRANDOM__SaveLoad, &third);
  C_SELFRANDOM loadedThird;
  ASSERT_TRUE(Load(c, C_SELFRANDOM__SaveLoad, &loadedThird));
  EXPECT_EQ(C_SELFRANDOM::iOuOnEnEst, C_SELFRANDOM::MOST_COUNTER);
  EXPECT_EQ(loadedThird.Self_RndIndex, 1998);
  // Offset 0 is the object's cursor, valid from 0 to 1999, and offset 4 the shared start. Each
  // value here lies just outside its range.
  for (auto [offset, value] : {std::pair{0, 2000}, std::pair{0, -1}, std::pair{4, C_SELFRANDOM::MOST_COUNTER + 1}}) {
    std::vector<BYTE> forged = a;
    Put32(forged, size_t(offset), value);
    C_SELFRANDOM kept;
    kept.Self_RndIndex = 7;
    // Read after the object above is made, since its construction moves the shared start; read
    // earlier, it would differ even when the refused load changed nothing.
    const int32_t next = C_SELFRANDOM::iOuOnEnEst;
    EXPECT_FALSE(Load(forged, C_SELFRANDOM__SaveLoad, &kept)) << offset << " " << value;
    EXPECT_EQ(kept.Self_RndIndex, 7);
    EXPECT_EQ(C_SELFRANDOM::iOuOnEnEst, next);
  }
}

// Takes the four bytes as they stand, without converting the integer's value. The offset counts
// from the start of the routine's own bytes, as in Get32.
float FloatAt(const std::vector<BYTE>& stream, size_t offset) { return std::bit_cast<float>(Get32(stream, offset)); }

// Gives the fields distinct values, checks that they land at fixed offsets, and then compares a
// second save byte for byte, which also covers fields that are not checked one by one.
TEST_F(RecordsSave, TheOutdoorCameraKeepsItsStateAtItsPlacesInTheImage) {
  CameraSarvek saved{CameraSarvek::S_RECORD_ONLY{}};
  saved.Eye = {100.0f, 200.0f, 700.0f, 1.0f};
  saved.Target = {110.0f, 210.0f, 5.0f, 0.0f};
  saved.fFov = 60.0f;
  saved.fPhi = 0.75f;
  saved.OUTCAM_ZOOM_SPEED = 0.001f;
  saved.OUTCAM_HEIGHT = 700.0f;
  saved.fHeading = -1.5f;
  saved.fZoom = -0.4f;
  saved.iShakeTime = 300;
  saved.bShaking = 1;
  saved.bIsLocked = 1;
  // Gives each element its own value so that a swapped row and column would show: element 0 is 0.5
  // at offset 240, and element 15 is 15.5 at 240 + 15 * 4 = 300.
  for (int i = 0; i < 16; ++i) saved.Matrix.m[i / 4][i % 4] = float(i) + 0.5f;
  const std::vector<BYTE> stream = Save(CameraSarvek__SaveLoad, &saved);
  // The extra byte is the lock, which is written after the fixed image and not inside it.
  ASSERT_EQ(Body(stream).size(), size_t(CAMERA_OUTDOOR_IMAGE_SIZE) + 1);
  EXPECT_EQ(FloatAt(stream, 164), 100.0f);
  EXPECT_EQ(FloatAt(stream, 176), 1.0f);
  EXPECT_EQ(FloatAt(stream, 240), 0.5f);
  EXPECT_EQ(FloatAt(stream, 300), 15.5f);
  EXPECT_EQ(FloatAt(stream, 304), 60.0f);
  EXPECT_EQ(FloatAt(stream, 308), 110.0f);
  EXPECT_EQ(FloatAt(stream, 328), 0.001f);
  EXPECT_EQ(FloatAt(stream, 352), 0.75f);
  EXPECT_EQ(FloatAt(stream, 364), 700.0f);
  EXPECT_EQ(stream[kBody + CAMERA_OUTDOOR_IMAGE_SIZE], 1);

  CameraSarvek loaded{CameraSarvek::S_RECORD_ONLY{}};
  ASSERT_TRUE(Load(stream, CameraSarvek__SaveLoad, &loaded));
  EXPECT_EQ(loaded.Target.y, 210.0f);
  EXPECT_EQ(loaded.fHeading, -1.5f);
  EXPECT_EQ(loaded.iShakeTime, 300);
  EXPECT_EQ(loaded.bIsLocked, 1);
  EXPECT_EQ(Save(CameraSarvek__SaveLoad, &loaded), stream);
  // Outside a mission there is no camera: the state is read and checked all the same.
  ASSERT_EQ(lpCameraSarvek, nullptr);
  // A null object does not skip the reading: the bytes are still consumed and checked, as the
  // forged streams below show by failing with null too.
  EXPECT_TRUE(Load(stream, CameraSarvek__SaveLoad, nullptr));

  // The value is kept as raw bits so that one table can forge both floats and integers.
  struct Case {
    const char* name;
    size_t offset;
    uint32_t bits;
  } cases[] = {
      {"a position that is no number", 164, std::bit_cast<uint32_t>(kNaN)},
      {"an infinite field of view", 304, std::bit_cast<uint32_t>(std::numeric_limits<float>::infinity())},
      {"a shake flag of 2", 68, 2},
      {"a negative shake time", 64, 0xFFFFFFFFu},
      {"a lock of 2", CAMERA_OUTDOOR_IMAGE_SIZE, 2},
      // The followed group is its world index + 1: the lowest int and one past the
      // table name no group.
      {"a followed group of the lowest int", 96, 0x80000000u},
      {"a followed group past the world's table", 96, 8194},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> forged = stream;
    // The lock is the one byte after the image.
    if (c.offset == CAMERA_OUTDOOR_IMAGE_SIZE)
      forged[kBody + c.offset] = static_cast<BYTE>(c.bits);
    else
      Put32(forged, c.offset, static_cast<int32_t>(c.bits));
    // Made anew for each case, so its eye at 0 and its open lock differ from the 100 and 1 in the
    // stream, and any partial write would be seen.
    CameraSarvek kept{CameraSarvek::S_RECORD_ONLY{}};
    EXPECT_FALSE(Load(forged, CameraSarvek__SaveLoad, &kept)) << c.name;
    EXPECT_FALSE(Load(forged, CameraSarvek__SaveLoad, nullptr)) << c.name;
    EXPECT_EQ(kept.Eye.x, 0.0f) << c.name;
    EXPECT_EQ(kept.bIsLocked, 0) << c.name;
  }
}

// Saves the anthill camera as two runs of fields, the camp and the watching table, and reads it
// back. The flat world is installed as the camera service for the length of the test, so no real
// world is needed.
TEST_F(RecordsSave, TheAnthillCameraKeepsItsRunsAndLooksAtItsAnthillAgain) {
  FlatCameraWorld world;
  cScopedService<ICameraWorld> service{CameraWorld, &world};
  CameraSarvekliere saved;
  saved.fPhi = 0.9f;
  saved.DCAM_CONE_MIN = 300.0f;
  saved.AH_THETAACC = 0.001f;
  saved.Origin[0] = 4000.0f;
  saved.AH_ZSPEED = 0.3f;
  saved.AH_ROT_LIN_SPEED = 0.2f;
  saved.AH_ZOOMSPEED = 0.5f;
  saved.fTheta = 1.25f;
  saved.iMode = CameraSarvekliere::MODE_WHOLE_ANTHILL;
  saved.iAnthillId = 3;
  const std::vector<BYTE> stream = Save(CameraSarvekliere__SaveLoad, &saved);
  // After the two runs come 4 bytes for the camp and eight watching entries of 8 bytes each, an
  // anthill and an active flag.
  ASSERT_EQ(Body(stream).size(), size_t(CAMERA_ANTHILL_FIRST_RUN + CAMERA_ANTHILL_SECOND_RUN + 4 + 8 * 8));
  EXPECT_EQ(FloatAt(stream, 4), 0.9f);
  EXPECT_EQ(FloatAt(stream, 8), 300.0f);
  EXPECT_EQ(FloatAt(stream, 20), 0.001f);
  EXPECT_EQ(FloatAt(stream, 24), 4000.0f);
  // Offsets in the second run count from the end of the first.
  EXPECT_EQ(FloatAt(stream, CAMERA_ANTHILL_FIRST_RUN + 32), 0.3f);
  EXPECT_EQ(FloatAt(stream, CAMERA_ANTHILL_FIRST_RUN + 40), 0.5f);
  EXPECT_EQ(Get32(stream, CAMERA_ANTHILL_FIRST_RUN + CAMERA_ANTHILL_SECOND_RUN), 3);

  CameraSarvekliere loaded;
  ASSERT_TRUE(Load(stream, CameraSarvekliere__SaveLoad, &loaded));
  EXPECT_EQ(loaded.iAnthillId, 3);
  EXPECT_EQ(loaded.fTheta, 1.25f);
  EXPECT_EQ(loaded.AH_ROT_LIN_SPEED, 0.2f);
  EXPECT_EQ(loaded.iMode, CameraSarvekliere::MODE_WHOLE_ANTHILL);
  EXPECT_EQ(Save(CameraSarvekliere__SaveLoad, &loaded), stream);

  // The camp may be -1, for none, up to 255, so 256 and -2 are the nearest values outside. The
  // other cases forge the mode, a flag and a float inside the first run.
  struct Case {
    const char* name;
    size_t offset;
    int32_t value;
  } cases[] = {
      {"a camp past 255", CAMERA_ANTHILL_FIRST_RUN + CAMERA_ANTHILL_SECOND_RUN, 256},
      {"a camp below -1", CAMERA_ANTHILL_FIRST_RUN + CAMERA_ANTHILL_SECOND_RUN, -2},
      {"a mode of 2", 212, 2},
      {"an elevation that is no number", 4, std::bit_cast<int32_t>(kNaN)},
      {"a frozen flag of 3", 208, 3},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> forged = stream;
    Put32(forged, c.offset, c.value);
    CameraSarvekliere kept;
    EXPECT_FALSE(Load(forged, CameraSarvekliere__SaveLoad, &kept)) << c.name;
    // A camera just made has no anthill and an elevation of 0, while the stream holds 3 and 0.9;
    // both still being at their start shows that nothing was copied before the refusal.
    EXPECT_EQ(kept.iAnthillId, -1) << c.name;
    EXPECT_EQ(kept.fPhi, 0.0f) << c.name;
  }
}

// Which anthill each player watches, and whether that camera is the active one, comes
// back as it stood: the camera notes its player's entry again only when it moves, never
// over the whole anthill, and the watched anthill's landslides go on by it. An older
// save, which ends before the table, keeps it as the camera's making left it; a value
// the table cannot hold is refused.
TEST_F(RecordsSave, TheWatchingTableComesBackAsItStood) {
  FlatCameraWorld world;
  cScopedService<ICameraWorld> service{CameraWorld, &world};
  // The watching table follows the camp directly. The same number is the body size of the older
  // layout, which stops there.
  const size_t table = CAMERA_ANTHILL_FIRST_RUN + CAMERA_ANTHILL_SECOND_RUN + 4;
  // The table is global and shared by the camera that saves and the one that loads. Without
  // emptying it before a load, values left by the save would pass for loaded ones.
  auto Reset = [] {
    for (S_ANTHILL_WATCHING& entry : AnthillWatching) entry = {-1, 0};
  };
  CameraSarvekliere saved;
  // Over the whole anthill the camera does not note its own entry, so what the test puts into the
  // table is what gets saved and compared.
  saved.iMode = CameraSarvekliere::MODE_WHOLE_ANTHILL;
  saved.iAnthillId = 0;
  Reset();
  AnthillWatching[0] = {0, 1};
  AnthillWatching[3] = {5, 0};
  const std::vector<BYTE> stream = Save(CameraSarvekliere__SaveLoad, &saved);
  EXPECT_EQ(Get32(stream, table), 0);
  EXPECT_EQ(Get32(stream, table + 4), 1);
  // Entry 3 starts at 3 * 8 = 24 bytes into the table.
  EXPECT_EQ(Get32(stream, table + 3 * 8), 5);

  Reset();
  CameraSarvekliere loaded;
  ASSERT_TRUE(Load(stream, CameraSarvekliere__SaveLoad, &loaded));
  EXPECT_EQ(AnthillWatching[0].iAnthill, 0);
  EXPECT_EQ(AnthillWatching[0].bActive, 1);
  EXPECT_EQ(AnthillWatching[3].iAnthill, 5);
  EXPECT_EQ(AnthillWatching[3].bActive, 0);
  EXPECT_TRUE(IsAnthillWatched(0));
  EXPECT_EQ(Save(CameraSarvekliere__SaveLoad, &loaded), stream);

  // The older layout: the chunk ends after the camp.
  std::vector<BYTE> older(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(kBody + table));
  // The cut took the end marker away with the table, so the last 4 bytes of the full stream are
  // put back.
  older.insert(older.end(), stream.end() - 4, stream.end());
  const uint32_t size = static_cast<uint32_t>(table);
  // The chunk's header holds its size after the first 4 bytes. It has to shrink by the 64 bytes of
  // the table, or the chunk would still claim to reach past the end marker.
  std::memcpy(older.data() + CHUNK_SIGNATURE_SIZE + 4, &size, 4);
  Reset();
  CameraSarvekliere old;
  ASSERT_TRUE(Load(older, CameraSarvekliere__SaveLoad, &old));
  EXPECT_EQ(old.iMode, CameraSarvekliere::MODE_WHOLE_ANTHILL);
  // The loaded camera is the same, but the missing table leaves the emptied entries alone instead
  // of failing the load.
  EXPECT_EQ(AnthillWatching[0].iAnthill, -1);
  EXPECT_FALSE(IsAnthillWatched(0));

  struct Case {
    const char* name;
    size_t offset;
    int32_t value;
  } cases[] = {
      {"an anthill past 255", table + 2 * 8, 256},
      {"an anthill below -1", table + 7 * 8, -2},
      {"an active flag of 2", table + 4, 2},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> forged = stream;
    Put32(forged, c.offset, c.value);
    Reset();
    CameraSarvekliere kept;
    EXPECT_FALSE(Load(forged, CameraSarvekliere__SaveLoad, &kept)) << c.name;
    // The stream's entry 0 names anthill 0, and in two cases the bad value comes later, in entry 2
    // or 7. Still finding -1 here means the whole table is checked before any of it is stored.
    EXPECT_EQ(AnthillWatching[0].iAnthill, -1) << c.name;
    EXPECT_EQ(kept.iMode, CameraSarvekliere::MODE_NORMAL) << c.name;
  }
  // Leaves the global table empty for the tests that run after this one.
  Reset();
}

// The anthill camera of the game loads where the saved game left it and saves the same
// bytes again: a camera sent to another anthill outside the anthill view keeps the
// position it last took there, and a turning camera has not turned on by the load.
TEST_F(RecordsSave, TheGamesAnthillCameraComesBackWhereItStoodWithoutAStep) {
  // Each case holds a state that would change if the load worked the camera out again. A position
  // recomputed from the origin would go from 60000 back to 50000, and one step at an angular speed
  // of 0.0004 would move the angle off 1.5.
  FlatCameraWorld world;
  cScopedService<ICameraWorld> service{CameraWorld, &world};
  struct Case {
    const char* name;
    float positionX;  // the origin's x plus the offset's is 50000
    float angularSpeed;
  } cases[] = {{"sent to another anthill", 60000.0f, 0.0f}, {"turning", 50000.0f, 0.0004f}};
  for (const Case& c : cases) {
    CameraSarvekliere saved;
    saved.fPhi = 0.96f;
    saved.fCosPhi = std::cos(saved.fPhi);
    saved.DCAM_CONE_MIN = 300.0f;
    saved.DCAM_CONE_MAX = 1200.0f;
    saved.AH_THETAACC = 0.00002f;
    saved.Origin[0] = saved.Origin[1] = 50000.0f;
    saved.fDistance = 750.0f;
    saved.fSlantDistance = 861.0f;
    saved.fTheta = 1.5f;
    saved.fHeight = 392.0f;
    saved.fAngularSpeed = saved.fTargetAngularSpeed = c.angularSpeed;
    saved.Position = V3E_VECTOR{c.positionX, 50861.0f, 430.0f, 0.0f};
    saved.iAnthillId = 0;
    const std::vector<BYTE> stream = Save(CameraSarvekliere__SaveLoad, &saved);
    CameraSarvekliere loaded;
    // Makes the loaded object the game's own camera while the routine runs; the test above loads
    // into one that is not.
    lpCameraSarvekliere = &loaded;
    const bool read = Load(stream, CameraSarvekliere__SaveLoad, &loaded);
    // Cleared before the assertion, because a failed ASSERT leaves the function and the global
    // would then point at a destroyed local.
    lpCameraSarvekliere = nullptr;
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(loaded.Position.x, c.positionX) << c.name;
    EXPECT_EQ(loaded.fTheta, 1.5f) << c.name;
    EXPECT_EQ(Save(CameraSarvekliere__SaveLoad, &loaded), stream) << c.name;
  }
}

TEST_F(RecordsSave, TheAnthillCamerasViewsOfEachCampComeBackWhole) {
  // Camp 7 alone gets a view, 1 to 4; the others hold -1 throughout, so a record read into the
  // wrong camp would show.
  for (int camp = 0; camp < NB_AHPOS_CAMPS; ++camp)
    for (int i = 0; i < 4; ++i) AHPosFromCamp[camp][i] = camp == 7 ? float(i + 1) : -1.0f;
  const std::vector<BYTE> stream = Save(AHPosFromCamp__SaveLoad, nullptr);
  // 256 camps of four floats, 16 bytes each.
  ASSERT_EQ(Body(stream).size(), 4096u);
  EXPECT_EQ(FloatAt(stream, 7 * 16 + 12), 4.0f);
  // Spoils the first float of each record, so the 1 and the -1 checked below can only come from
  // the load.
  for (float(&record)[4] : AHPosFromCamp) record[0] = 0.0f;
  ASSERT_TRUE(Load(stream, AHPosFromCamp__SaveLoad, nullptr));
  EXPECT_EQ(AHPosFromCamp[7][0], 1.0f);
  EXPECT_EQ(AHPosFromCamp[8][0], -1.0f);
  std::vector<BYTE> forged = stream;
  // The third float of the last camp, at 255 * 16 + 8 = 4088. With the fault this near the end,
  // camp 7 keeping its 9 proves that the table is checked whole before it is copied.
  Put32(forged, 255 * 16 + 8, std::bit_cast<int32_t>(kNaN));
  AHPosFromCamp[7][0] = 9.0f;
  EXPECT_FALSE(Load(forged, AHPosFromCamp__SaveLoad, nullptr));
  EXPECT_EQ(AHPosFromCamp[7][0], 9.0f);
}

// A minimal world object with an icon, enough to be selected and to be found again by its index.
struct SelectedGroup : ObjetMonde {
  explicit SelectedGroup(int32_t id) : ObjetMonde(Record(id)) { CreateIcon(0); }
  void UpdatePosition() override {}
  // One static record is refilled for each object, so the pointer describes only the latest id.
  // That is enough here, as the base constructor gets it straight away.
  static const S_GROUP_CREATION* Record(int32_t id) {
    static S_GROUP_CREATION record;
    record.id = id;
    return &record;
  }
};

// Adds to the fixture an object world and four groups, with world indices 20 to 23 at groups[0] to
// groups[3]. The save routine takes no object: it works on the selection of the installed player
// icons.
class SelectionSave : public RecordsSave {
 protected:
  void SetUp() override {
    RecordsSave::SetUp();
    InitPackObjetMonde();
    Objet_Monde__InitPack();
    for (int32_t id : {20, 21, 22, 23}) groups.push_back(new SelectedGroup(id));
  }
  void TearDown() override {
    // The groups are owned here and go before the base fixture is taken down.
    for (SelectedGroup* group : groups) delete group;
    RecordsSave::TearDown();
  }
  cInstalled<cRecordingPlayerIcons> screen;
  std::vector<SelectedGroup*> groups;
};

TEST_F(SelectionSave, TheSelectedIconsComeBackInOrderAndGoneObjectsArePassedOver) {
  // Selected out of index order, so the stream must hold 22, 20, 23; sorted output would fail.
  for (int i : {2, 0, 3}) screen.AddIconToSelection(groups[size_t(i)]->lpIcon);
  const std::vector<BYTE> stream = Save(C_Selection__SaveLoad, nullptr);
  ASSERT_EQ(Body(stream).size(), 16u);
  EXPECT_EQ(Get32(stream, 0), 3);
  EXPECT_EQ(Get32(stream, 4), 22);
  EXPECT_EQ(Get32(stream, 8), 20);
  EXPECT_EQ(Get32(stream, 12), 23);

  screen.ClearSelection();
  // Group 21 is not in the stream. Its absence after the load shows that the saved selection
  // replaces the present one and is not added to it.
  screen.AddIconToSelection(groups[1]->lpIcon);
  ASSERT_TRUE(Load(stream, C_Selection__SaveLoad, nullptr));
  EXPECT_EQ(screen.SelectedObjectIds(), (std::vector<int32_t>{22, 20, 23}));
  EXPECT_EQ(Save(C_Selection__SaveLoad, nullptr), stream);

  // Indices of nothing: past the world, negative, an empty entry.
  for (int32_t id : {8193, -1, 500}) {
    std::vector<BYTE> dead = stream;
    // Overwrites the second entry, which held 20. The load still succeeds, and the entries around
    // it keep their order: 22, 23.
    Put32(dead, 8, id);
    screen.ClearSelection();
    ASSERT_TRUE(Load(dead, C_Selection__SaveLoad, nullptr)) << id;
    EXPECT_EQ(screen.SelectedObjectIds(), (std::vector<int32_t>{22, 23})) << id;
  }
}

TEST_F(SelectionSave, ASelectionOfMoreThanFiftyIsRefused) {
  screen.AddIconToSelection(groups[0]->lpIcon);
  const std::vector<BYTE> stream = Save(C_Selection__SaveLoad, nullptr);
  // A dead index is passed over, but a count outside 0 to MAX_SELECTED fails the load, since the
  // count decides how many entries are read.
  for (int32_t count : {MAX_SELECTED + 1, -1}) {
    std::vector<BYTE> forged = stream;
    Put32(forged, 0, count);
    screen.ClearSelection();
    // Selects 23 while the stream holds 20, so the check below tells a kept selection from a
    // loaded or an emptied one.
    screen.AddIconToSelection(groups[3]->lpIcon);
    EXPECT_FALSE(Load(forged, C_Selection__SaveLoad, nullptr)) << count;
    EXPECT_EQ(screen.SelectedObjectIds(), (std::vector<int32_t>{23})) << count;
  }
}

}  // namespace
