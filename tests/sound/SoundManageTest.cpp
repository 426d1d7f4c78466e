// The ambient manager over fixture weather, seasons, day phases, a level grid with
// water and groups of the world: the weather and ambience loops, the river's sound,
// the insects near the listener, the anthill's music, a change of view, and slots
// that other callers took.
#include <gtest/gtest.h>

#include <set>

#include "anthill/Anthill.h"
#include "anthill/DiscoMode.h"
#include "anthill/RoomOfQueen.h"
#include "anthill/TheAnthills.h"
#include "core/CosmeticRandom.h"
#include "core/GameState.h"
#include "core/Random.h"
#include "platform/win/CrtRandom.h"
#include "render/S3DEngine.h"
#include "sound/SoundBankElement.h"
#include "sound/SoundManage.h"
#include "surface/Meteo.h"
#include "surface/Niveau.h"
#include "surface/Riviere.h"
#include "surface/Seasons.h"
#include "tests/anthill/AnthillsIni.h"
#include "tests/insects/CombatFixture.h"
#include "tests/sound/SoundFixture.h"
#include "tests/surface/TerrainFixture.h"

namespace {

using namespace soundtest;

// Each ambient file has its own length, by which the sound in a slot is told.
struct AmbientFile {
  const char* path;
  int ms;
};
const AmbientFile kFiles[] = {
    {"WAVES/Orage1.wav", 310},    {"WAVES/Orage2.wav", 320},      {"WAVES/Pluvieux1.wav", 330},
    {"WAVES/Pluvieux2.wav", 340}, {"WAVES/Ensoleille1.wav", 350}, {"WAVES/Ensoleille2.wav", 360},
    {"WAVES/Cigales1.wav", 370},  {"WAVES/Cigales2.wav", 380},    {"WAVES/Cigales3.wav", 390},
    {"WAVES/Oiseaux1.wav", 400},  {"WAVES/Oiseaux2.wav", 410},    {"WAVES/Oiseaux3.wav", 420},
    {"WAVES/Anthill.wav", 430},   {"WAVES/Disco.wav", 440},
};

class SoundManageTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    if (HasFatalFailure()) return;
    std::vector<bank::Entry> entries(126);
    for (size_t i = 0; i < entries.size(); ++i) {
      entries[i].Image = Tone(60);
      entries[i].Loop = i == 53 || i == 124 || i == 125;
    }
    folder.Write("DTA/SOUNDS.DTA", Text(bank::Write(entries, -1)));
    for (const AmbientFile& f : kFiles) folder.Write(f.path, Text(Tone(f.ms, 22050, 1, 8)));
    folder.Write("O3D/5_5.O3D", terrain_test::WaterTileModel());
    sound = std::make_unique<cSoundKernel>(nullptr, *Config(".\\DTA\\SOUNDS.DTA"));
    ASSERT_TRUE(sound->bDirectSoundReady);
    lpSoundKernel = sound.get();
    Pass(1000);
    lpMeteo3D = new cMeteo3D;
    lpSeasons = new cSeasons;
    codage_riviere = new Riviere;
    codage_riviere->fTarget = 0.0f;
    grid.SetSize(8);
    lpCodageNiveau = &grid;
    listener = std::make_unique<CameraSarvek>(CameraSarvek::S_RECORD_ONLY{});
    listener->bActive = 1;
    listener->BaseEye = {250.0f, 150.0f, 100.0f, 1.0f};
    listener->Target = {250.0f, 250.0f, 0.0f, 1.0f};
    lpCameraSarvek = listener.get();
    lpGlobals->iDayPeriod = 0;
    lpGlobals->bDayPeriodChanged = 0;
    iDiscoMode = 0;
    ResetStateMachine();
    PushState(STATE_SURFACE);
    InitPackSoundManage();
  }
  void TearDown() override {
    ClosePackSoundManage();
    sound.reset();
    lpSoundKernel = nullptr;
    lpCameraSarvek = nullptr;
    lpCodageNiveau = nullptr;
    delete codage_riviere, codage_riviere = nullptr;
    delete lpSeasons, lpSeasons = nullptr;
    delete lpMeteo3D, lpMeteo3D = nullptr;
    iDiscoMode = 0;
    ResetStateMachine();
    CombatTest::TearDown();
  }
  // The kernel's time passes (repeat guards, sounds' positions).
  void Pass(int ms) { sound->Update(ms); }
  void Frame(int ms = 20) {
    Pass(ms);
    UpdateSoundManage(ms);
  }
  // The ambient file playing in a slot ("" for none or another sound).
  std::string FileIn(const S_MANAGED_SOUND& managed) const {
    if (!managed.InUse(sound.get())) return "";
    const int length = sound->GetSoundLength(managed.iSlot);
    // Lengths are whole milliseconds of whole samples: a little short of the asked.
    for (const AmbientFile& f : kFiles)
      if (length <= f.ms && length > f.ms - 5) return std::string(f.path).substr(6);
    return "?";
  }
  static std::string Stem(const std::string& file) { return file.empty() ? "" : file.substr(0, file.size() - 5); }
  int BankIndexIn(int slot) const {
    const cSound* s = sound->GetSound(slot);
    for (int i = 0; s && i < sound->iBankCount; ++i)
      if (sound->GetBankElement(i) == s->lpElement) return i;
    return -1;
  }
  LONG PanIn(const S_MANAGED_SOUND& managed) const {
    LONG pan = 12345;
    if (managed.InUse(sound.get())) sound->GetSound(managed.iSlot)->lpBuffer->GetPan(&pan);
    return pan;
  }
  LONG VolumeIn(const S_MANAGED_SOUND& managed) const {
    LONG volume = 12345;
    if (managed.InUse(sound.get())) sound->GetSound(managed.iSlot)->lpBuffer->GetVolume(&volume);
    return volume;
  }
  std::unique_ptr<cSoundKernel> sound;
  std::unique_ptr<CameraSarvek> listener;
  Niveau grid;
};

struct WeatherStep {
  bool rain;
  bool storm;
  int kind;
  const char* weather;  // the stem of the weather file
  bool ambience;        // birds are heard
};

// The weather's kind follows the storm and the rain, one frame a step (a storm without
// rain ends a rain with fine weather first); a rain or a storm silences the birds,
// which come back once neither runs.
TEST_F(SoundManageTest, WeatherKindsAndTheirSounds) {
  const WeatherStep steps[] = {
      {false, false, -1, "Ensoleille", true}, {true, false, 1, "Pluvieux", false},
      {true, true, 2, "Orage", false},        {true, false, 1, "Pluvieux", false},
      {true, true, 2, "Orage", false},        {false, true, 2, "Orage", false},
      {false, false, 0, "Ensoleille", true},  {true, false, 1, "Pluvieux", false},
      {false, true, 0, "Ensoleille", false},
  };
  for (const WeatherStep& s : steps) {
    SCOPED_TRACE(testing::Message() << "rain " << s.rain << " storm " << s.storm);
    lpMeteo3D->iRainState = s.rain ? 0 : -1;
    lpMeteo3D->iStormState = s.storm ? 0 : -1;
    Frame();
    EXPECT_EQ(lpSoundManage->iWeatherKind, s.kind);
    EXPECT_EQ(Stem(FileIn(lpSoundManage->WeatherSound)), s.weather);
    EXPECT_EQ(Stem(FileIn(lpSoundManage->AmbientSound)) == "Oiseaux", s.ambience);
  }
  // The rain loops; fine weather and storms follow one another as each ends.
  lpMeteo3D->iStormState = -1;
  const S_MANAGED_SOUND fine = lpSoundManage->WeatherSound;
  ASSERT_TRUE(WaitForMixedMs(400, 5000));
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_TRUE(lpSoundManage->WeatherSound.InUse(sound.get()));
  EXPECT_NE(lpSoundManage->WeatherSound.dwNumber, fine.dwNumber);
  EXPECT_EQ(Stem(FileIn(lpSoundManage->WeatherSound)), "Ensoleille");
}

struct AmbientCase {
  int season;
  int phase;
  const char* loop;
};

// Cicadas in summer, birds in spring and autumn, by day; nothing in the last two
// phases, where only the rare bank sounds 119 and 120 are heard.
TEST_F(SoundManageTest, SeasonAndDayPhase) {
  const AmbientCase cases[] = {{0, 0, "Oiseaux"}, {1, 1, "Cigales"}, {2, 2, "Oiseaux"}, {1, 3, ""}, {0, 4, ""}};
  for (const AmbientCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "season " << c.season << " phase " << c.phase);
    lpSeasons->iSeason = c.season;
    lpGlobals->iDayPeriod = c.phase;
    lpGlobals->bDayPeriodChanged = 1;
    Frame();
    lpGlobals->bDayPeriodChanged = 0;
    Frame();
    EXPECT_EQ(Stem(FileIn(lpSoundManage->AmbientSound)), c.loop);
  }
  // Phase 4: 11 chances in 1000 a frame.
  std::set<uint32_t> rare;
  for (int i = 0; i < 2000; ++i) {
    Frame(100);
    for (int slot = 0; slot < sound->iSlotCount; ++slot) {
      const int index = BankIndexIn(slot);
      if (index == 119 || index == 120) rare.insert(sound->GetSoundNumber(slot));
    }
  }
  EXPECT_GE(rare.size(), 5u);
  EXPECT_LE(rare.size(), 60u);
  EXPECT_EQ(FileIn(lpSoundManage->AmbientSound), "");
}

// What the manager draws (weather variants, birds, the rare sounds) is the view's own:
// the world's shared table and the C run-time's sequence never move, or two machines of
// a network game, or a game and its saved copy, would part.
TEST_F(SoundManageTest, EveryDrawIsCosmetic) {
  ASSERT_NE(RandomTable, nullptr);
  const int32_t cursor = RandomTable->Cursor;
  const unsigned crt = win::GetRandState();
  const uint32_t cosmetic = CosmeticRandom.State;
  for (int i = 0; i < 400; ++i) {
    lpMeteo3D->iRainState = i % 3 == 0 ? 0 : -1;
    lpMeteo3D->iStormState = i % 7 == 0 ? 0 : -1;
    lpGlobals->iDayPeriod = (i / 50) % 5;
    lpGlobals->bDayPeriodChanged = i % 50 == 0 ? 1 : 0;
    Frame(100);
  }
  EXPECT_EQ(RandomTable->Cursor, cursor);
  EXPECT_EQ(win::GetRandState(), crt);
  EXPECT_NE(CosmeticRandom.State, cosmetic);
}

// A weather sound that ended leaves its slot to another caller: the manager neither
// releases that caller's sound nor takes it for the weather.
TEST_F(SoundManageTest, ASlotTakenByAnotherCallerIsNotTheManagers) {
  Frame();
  const int slot = lpSoundManage->WeatherSound.iSlot;
  ASSERT_GE(slot, 0);
  sound->ReleaseSound(slot);  // the sound ended
  sound->StopAllSounds();
  Pass(200);
  const int other = sound->PlaySound(7, 0);
  ASSERT_EQ(other, slot);
  const uint32_t number = sound->GetSoundNumber(other);
  lpMeteo3D->iRainState = 0;  // a change of kind releases the weather sound
  Frame();
  EXPECT_EQ(sound->GetSoundNumber(other), number);
  EXPECT_NE(lpSoundManage->WeatherSound.iSlot, other);
  EXPECT_EQ(Stem(FileIn(lpSoundManage->WeatherSound)), "Pluvieux");
}

struct WaterCase {
  const char* name;
  std::vector<std::pair<int, int>> water;  // cells
  float eyeX, eyeY, targetX, targetY;
  bool heard;
  LONG pan;
  LONG volume;
};

// The target's cell chooses the water: its first neighbour in the order whatever the
// distance, another only when strictly nearer; the sound comes from the shared edge.
TEST_F(SoundManageTest, TheRiverNearTheCamera) {
  codage_riviere->fTarget = 5.0f;
  const WaterCase cases[] = {
      {"left first", {{2, 3}, {4, 3}}, 250, 150, 250, 250, true, 0, -1250},
      {"equal: the earlier", {{4, 3}, {3, 4}}, 350, 350, 250, 250, true, -7071, -250},
      {"nearer replaces", {{2, 3}, {4, 4}}, 420, 420, 250, 250, true, 0, -40},
      {"no water", {}, 250, 150, 250, 250, false, 0, 0},
      {"beyond the grid's edge", {{8, 3}}, 750, 250, 750, 250, false, 0, 0},
  };
  for (const WaterCase& c : cases) {
    SCOPED_TRACE(c.name);
    lpSoundManage->WaterSound.Release(sound.get());
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 8; ++y) grid.SetCellKind(x, y, 0);
    for (auto [x, y] : c.water) grid.SetCellKind(x, y, 28);
    listener->BaseEye = {c.eyeX, c.eyeY, 100.0f, 1.0f};
    listener->Target = {c.targetX, c.targetY, 0.0f, 1.0f};
    Pass(200);
    lpSoundManage->UpdateWater(20);
    const S_MANAGED_SOUND& water = lpSoundManage->WaterSound;
    ASSERT_EQ(water.InUse(sound.get()), c.heard);
    if (!c.heard) continue;
    const int index = BankIndexIn(water.iSlot);
    EXPECT_TRUE(index == 124 || index == 125) << index;
    EXPECT_EQ(PanIn(water), c.pan);
    EXPECT_EQ(VolumeIn(water), c.volume);
  }
  // A target off the map, or beyond the grid, leaves a running loop alone; a river
  // without water stops it.
  grid.SetCellKind(2, 3, 115);
  listener->BaseEye = {250, 150, 100, 1};
  listener->Target = {250, 250, 0, 1};
  lpSoundManage->UpdateWater(20);
  const uint32_t number = lpSoundManage->WaterSound.dwNumber;
  ASSERT_NE(number, 0u);
  for (float x : {-1.0f, 5000.0f, 3e38f}) {
    listener->Target.x = x;
    lpSoundManage->UpdateWater(20);
    EXPECT_EQ(lpSoundManage->WaterSound.dwNumber, number) << x;
    EXPECT_TRUE(lpSoundManage->WaterSound.InUse(sound.get())) << x;
  }
  listener->Target.x = 250;
  codage_riviere->fTarget = 0.0f;
  lpSoundManage->UpdateWater(20);
  EXPECT_FALSE(lpSoundManage->WaterSound.InUse(sound.get()));
}

struct InsectCase {
  int type;
  bool flying;
  int category;  // -1 none
};

// Leaders within 400 units sort into seven categories, five each at most; flying ones
// count in the surface view only; a queen group without anthill counts no queen.
TEST_F(SoundManageTest, InsectsNearTheListener) {
  const InsectCase cases[] = {{63, true, 0},  {79, true, 1},  {10, true, 2},  {70, true, -1}, {99, false, 3},
                              {10, false, 4}, {60, false, 5}, {80, false, 6}, {84, false, 6}};
  std::vector<GroupeDravonel*> groups;
  for (const InsectCase& c : cases) {
    GroupeDravonel* g = Fighters(0, 260.0f, 160.0f);
    ElementGroupe* leader = g->LeaderInsect();
    ASSERT_NE(leader, nullptr);
    leader->iClassIndex = c.type;
    leader->bFlying = c.flying;
    groups.push_back(g);
  }
  for (int i = 0; i < 7; ++i) Fighters(0, 200.0f, 100.0f)->LeaderInsect()->iClassIndex = 20;  // category 4
  GroupeDravonel* far = Fighters(0, 700.0f, 150.0f);
  far->LeaderInsect()->iClassIndex = 60;
  GroupeDravonel* queen = Fighters(0, 250.0f, 150.0f);
  queen->LeaderInsect()->iClassIndex = 60;
  queen->SetKindFlag(6);
  lpSoundManage->UpdateInsects(100);
  const int expected[7] = {1, 1, 1, 1, 5, 2, 2};
  for (int category = 0; category < 7; ++category)
    EXPECT_EQ(lpSoundManage->iCategoryCounts[category], expected[category]) << category;
  EXPECT_FALSE(lpSoundManage->QueenSound.InUse(sound.get()));
  // One start per category sound a scan (the repeat guard), into the first record.
  for (int category = 0; category < 7; ++category) {
    EXPECT_TRUE(lpSoundManage->InsectSounds[category][0].InUse(sound.get())) << category;
    EXPECT_EQ(BankIndexIn(lpSoundManage->InsectSounds[category][0].iSlot), lpSoundManage->iCategorySounds[category]);
    EXPECT_EQ(lpSoundManage->InsectSounds[category][1].iSlot, -1) << category;
  }
  // Below 100 ms nothing is scanned; then the next record starts.
  Pass(200);
  lpSoundManage->UpdateInsects(99);
  EXPECT_EQ(lpSoundManage->InsectSounds[4][1].iSlot, -1);
  lpSoundManage->UpdateInsects(1);
  EXPECT_TRUE(lpSoundManage->InsectSounds[4][1].InUse(sound.get()));
  EXPECT_EQ(lpSoundManage->InsectSounds[4][5].iSlot, -1);
  // In the anthill view the flying leaders are not counted.
  ResetStateMachine();
  PushState(STATE_ANTHILL);
  lpSoundManage->UpdateInsects(100);
  EXPECT_EQ(lpSoundManage->iCategoryCounts[0] + lpSoundManage->iCategoryCounts[1] + lpSoundManage->iCategoryCounts[2],
            0);
  EXPECT_EQ(lpSoundManage->iCategoryCounts[4], 5);
}

// Switching from the surface to the anthill view stops every sound and starts the
// anthill's music; the console's light show turns it into the disco.
TEST_F(SoundManageTest, TheAnthillViewHasItsMusic) {
  Frame();
  Frame();
  ASSERT_NE(FileIn(lpSoundManage->WeatherSound), "");
  const int other = sound->PlaySound(9, 0);
  ASSERT_GE(other, 0);
  ResetStateMachine();
  PushState(STATE_ANTHILL);
  Frame();
  EXPECT_FALSE(sound->IsSlotUsed(other));
  EXPECT_EQ(FileIn(lpSoundManage->WeatherSound), "Anthill.wav");
  EXPECT_EQ(FileIn(lpSoundManage->AmbientSound), "");
  const uint32_t music = lpSoundManage->WeatherSound.dwNumber;
  Frame();
  EXPECT_EQ(lpSoundManage->WeatherSound.dwNumber, music);
  iDiscoMode = 2;
  PlayAnthillMusic(".\\WAVES\\Disco.wav");
  EXPECT_EQ(FileIn(lpSoundManage->WeatherSound), "Disco.wav");
  const uint32_t disco = lpSoundManage->WeatherSound.dwNumber;
  Frame();
  EXPECT_EQ(lpSoundManage->WeatherSound.dwNumber, disco);
  iDiscoMode = 1;
  Frame();
  EXPECT_EQ(FileIn(lpSoundManage->WeatherSound), "Anthill.wav");
  // The winter's stop: everything, and the manager forgets its slots.
  StopAmbientSounds();
  EXPECT_EQ(lpSoundManage->WeatherSound.iSlot, -1);
  for (int slot = 0; slot < sound->iSlotCount; ++slot) EXPECT_FALSE(sound->IsSlotUsed(slot));
}

// The player's queen ready to lay in her room loops bank sound 53 at her place, one
// start for as long as she is ready; once her room no longer lets her lay, the loop
// goes at the next scan.
TEST_F(SoundManageTest, TheQueenReadyToLayLoopsUntilHerRoomStopsHer) {
  folder.Write("INI/THE_ANTHILLS.INI", kWorkingAnthillsIni);
  // Made as a program without a scene makes them: no landslide models to read.
  S3DEngine* const engine = lpS3DEngine;
  lpS3DEngine = nullptr;
  lpTheAnthills = new C_AH_THE_ANTHILLS;
  lpS3DEngine = engine;
  struct Anthills {
    ~Anthills() {
      delete lpTheAnthills;
      lpTheAnthills = nullptr;
    }
  } anthills;
  lpTheAnthills->BuildLattice();
  if (!lpTheAnthills->GetAnthill(0)) {
    ASSERT_EQ(lpTheAnthills->CreateAnthill(2, 2, 0.0f, 0.0f, 0), 0);
  }
  C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(0);
  enum { QUEEN_ROOM = 0, CODE_QUEEN = 2 };
  auto* room = dynamic_cast<C_AH_ROOM_OF_QUEEN*>(anthill->CreateBuiltPlace(QUEEN_ROOM, CODE_QUEEN, 0, 1, -1.0f));
  ASSERT_NE(room, nullptr);
  ASSERT_NE(room->lpManageObjectEggs, nullptr);
  anthill->RoomOfQueenWhereQueenIs = QUEEN_ROOM;
  room->bIsQueenPresent = 1;
  room->bLayingAsked = 1;
  room->iCurrentLayCycleForQueen = 0;
  ASSERT_TRUE(room->IsReadyToLay());

  GroupeDravonel* queen = Fighters(0, 250.0f, 150.0f);
  queen->LeaderInsect()->iClassIndex = 60;
  queen->SetKindFlag(6);
  lpSoundManage->UpdateInsects(100);
  ASSERT_TRUE(lpSoundManage->QueenSound.InUse(sound.get()));
  EXPECT_EQ(BankIndexIn(lpSoundManage->QueenSound.iSlot), 53);
  const uint32_t number = lpSoundManage->QueenSound.dwNumber;
  Pass(1000);
  lpSoundManage->UpdateInsects(100);
  EXPECT_EQ(lpSoundManage->QueenSound.dwNumber, number) << "the same loop plays on";
  EXPECT_TRUE(lpSoundManage->QueenSound.InUse(sound.get()));

  room->bRoomMissingToLay = 1;
  lpSoundManage->UpdateInsects(100);
  EXPECT_FALSE(lpSoundManage->QueenSound.InUse(sound.get()));
  EXPECT_EQ(lpSoundManage->QueenSound.iSlot, -1);
}

}  // namespace
