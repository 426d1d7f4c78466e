#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Erreur.h"
#include "core/FilePacked.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/IniFile.h"
#include "net/Reseau.h"
#include "platform/ByteStream.h"
#include "platform/SafeFile.h"
#include "platform/win/File.h"
#include "platform/win/MessageBox.h"
#include "render/CameraSarvekliere.h"
#include "save/SaveLoad.h"
#include "save/SaveLoadGame.h"
#include "tests/support/FlatCameraWorld.h"
#include "tests/support/TestSupport.h"
#include "world/Niveaux.h"
#include "world/TheCamps.h"

namespace {

// Every value the game header carries.
struct Header {
  std::string name;
  int skirmish, aiCount, ai0, ai1, difficulty, save105, view, focusedAH, camp, alone, campaign, mission, tutorial;

  static Header Now() {
    return Header{szMissionName, bSkirmish, iNbElementInArray,      iNombreIA[0],        iNombreIA[1],
                  Difficulty,    Save105,   i_LocalOptionLancement, iCurrentFocusedAH,   CampJoueur,
                  bAloneMission, bCampaign, iCurrentMission,        lpNiveaux->iTutorial};
  }
  void Apply() const {
    std::snprintf(szMissionName, sizeof szMissionName, "%s", name.c_str());
    bSkirmish = static_cast<BYTE>(skirmish);
    iNbElementInArray = aiCount;
    iNombreIA[0] = ai0;
    iNombreIA[1] = ai1;
    Difficulty = difficulty;
    Save105 = static_cast<BYTE>(save105);
    i_LocalOptionLancement = view;
    iCurrentFocusedAH = focusedAH;
    CampJoueur = camp;
    bAloneMission = static_cast<BYTE>(alone);
    bCampaign = static_cast<BYTE>(campaign);
    iCurrentMission = mission;
    lpNiveaux->iTutorial = tutorial;
  }
  bool operator==(const Header&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Header& h) {
  return out << h.name << " skirmish " << h.skirmish << " ai " << h.aiCount << "," << h.ai0 << "," << h.ai1
             << " difficulty " << h.difficulty << " save105 " << h.save105 << " view " << h.view << " ah "
             << h.focusedAH << " camp " << h.camp << " alone " << h.alone << " campaign " << h.campaign << " mission "
             << h.mission << " tutorial " << h.tutorial;
}

// What a game saved in the anthill view of camp 3, in level B (index 1), holds.
const Header kSaved{"B", 0, 2, 4, 6, 3, 1, 0, 3, 1, 1, 1, 1, 0};
// What the running game holds before a load.
const Header kRunning{"A", 0, 0, 0, 0, 2, 0, 1, -1, 0, 0, 0, 0, 0};

std::vector<BYTE> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A data folder with three levels (A, B and the outdoor tutorial C), their folders,
// and the level list and save/load object started as the program starts them.
class SaveLoadFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("INI/MNAMES.INI", Crlf("[Levels]\nnb=3\ntutorialOutdoor=2\ntutorialIndoor=7\n[0]\nNAME=A\n[1]\n"
                                        "NAME=B\n[2]\nNAME=C\n"));
    for (const char* level : {"A", "B", "C"}) folder.Write(std::string("NIVEAUX/") + level + "/MISSTP.INI", "");
    folder.Write("NIVEAUX/SKIRMISH/S1/MISSTP.INI", "");
    InitPackNiveaux();
    InitPackSAVELOAD();
    ResetStateMachine();
    SetDiskFreeSpaceForTests(1LL << 30);
    ClearMessageBoxRecords();
  }
  void TearDown() override {
    kRunning.Apply();
    ClosePackSAVELOAD();
    ClosePackNiveaux();
    ResetStateMachine();
    delete lpCameraSarvekliere;
    lpCameraSarvekliere = nullptr;
    i_LocalOptionLancement = 2;
    bLastGamePending = 0;
    SetDiskFreeSpaceForTests(-1);
    ClearMessageBoxRecords();
  }

  // Saves kSaved as a game played in the anthill view of camp 3.
  std::vector<BYTE> SaveTheSavedGame(const char* path = "game.sav") {
    kSaved.Apply();
    lpCameraSarvekliere = new CameraSarvekliere;
    lpCameraSarvekliere->iAnthillId = 3;
    PushState(STATE_MISSION);
    PushState(STATE_ANTHILL);
    EXPECT_TRUE(lpSaveLoad->Save({}, path).Done());
    ResetStateMachine();
    kRunning.Apply();
    return ReadBytes(folder.Path() + "/" + path);
  }

  TempDataFolder folder;
  // The saved anthill camera is pointed at its anthill again when it loads.
  FlatCameraWorld cameraWorld;
  cScopedService<ICameraWorld> cameraService{CameraWorld, &cameraWorld};
};

// A routine that writes a 4-byte raw value and a chunk of 4 bytes of data.
int Leaf(C_FILE_CHUNKED* stream, void*) {
  if (!stream) return 0;
  static int32_t value = 5, data = 6;
  return lpSaveLoad->Raw(&value, 4) + lpSaveLoad->ChunkData(0x10, &data, 4);
}
int TwoLeavesDirect(C_FILE_CHUNKED* stream, void*) {
  if (!stream) return 0;
  return Leaf(stream, nullptr) + Leaf(stream, nullptr);
}
int TwoLeavesInChunks(C_FILE_CHUNKED* stream, void*) {
  if (!stream) return 0;
  return lpSaveLoad->ChunkCall(0x11, Leaf, nullptr) + lpSaveLoad->ChunkCall(0x12, Leaf, nullptr);
}

TEST_F(SaveLoadFixture, RoutinesReturnTheBytesTheyWrite) {
  C_FILE_CHUNKED* count = lpSaveLoad->Open(SAVELOAD_COUNT, nullptr);
  EXPECT_TRUE(lpSaveLoad->IsSaving());
  EXPECT_EQ(Leaf(count, nullptr), 16);
  EXPECT_EQ(TwoLeavesDirect(count, nullptr), 32);
  EXPECT_EQ(TwoLeavesInChunks(count, nullptr), 48);
  EXPECT_FALSE(count->Failed());
  lpSaveLoad->Reset();
  for (CHUNK_ROUTINE routine :
       {Leaf, TwoLeavesDirect, TwoLeavesInChunks, C_SAVELOAD__SaveLoad_Game, C_SAVELOAD__SaveLoad_OthersGlobals})
    EXPECT_EQ(routine(nullptr, lpSaveLoad), 0);
}

TEST_F(SaveLoadFixture, ASavedGameLoadsBack) {
  std::vector<BYTE> file = SaveTheSavedGame();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(std::string(file.begin(), file.begin() + 7), "CHUNKED");
  EXPECT_EQ(ByteReader::Load32(file.data() + 16), 0x00004B43u) << "one outer chunk of id 0";
  EXPECT_EQ(ByteReader::Load32(file.data() + file.size() - 4), 0xFFFF4B43u);
  EXPECT_EQ(ByteReader::Load32(file.data() + 20) + 16 + 8 + 4, file.size());

  S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load({}, "game.sav");
  EXPECT_TRUE(loaded.Done()) << loaded.szReason;
  EXPECT_EQ(Header::Now(), kSaved);
  EXPECT_EQ(lpSaveLoad->GetMode(), SAVELOAD_IDLE);
  EXPECT_TRUE(GetMessageBoxRecords().empty());
}

// The view the game opens in after a load is the one it was saved in.
TEST_F(SaveLoadFixture, TheSavedViewIsTheOneOnTopOrBelowTheMenu) {
  struct Case {
    std::vector<int> stack;
    BYTE pending;
    int view, focusedAH;
    int left = 0;  // states popped before the save
  } cases[] = {
      {{STATE_MISSION, STATE_SURFACE}, 0, 1, -1},
      {{STATE_MISSION, STATE_ANTHILL}, 0, 0, 5},
      {{STATE_MISSION, STATE_SURFACE, STATE_MENU}, 0, 1, -1},
      {{STATE_MISSION, STATE_ANTHILL, STATE_MENU}, 0, 0, 5},
      {{STATE_MISSION}, 0, 0, 5},
      // The last game is saved as the mission closes, its view gone: the view the
      // player last watched.
      {{STATE_MISSION, STATE_SURFACE}, 0, 1, -1, 1},
      {{STATE_MISSION, STATE_ANTHILL}, 0, 0, 5, 1},
      // Saved right after the start that follows a won mission: the surface view,
      // with the focused anthill as it was.
      {{STATE_MISSION, STATE_ANTHILL}, 1, 1, 9},
  };
  for (const Case& c : cases) {
    // A camera record on camp 5 (the loaded one has taken a step of its own).
    delete lpCameraSarvekliere;
    lpCameraSarvekliere = new CameraSarvekliere;
    lpCameraSarvekliere->iAnthillId = 5;
    kSaved.Apply();
    iCurrentFocusedAH = 9;
    bLastGamePending = c.pending;
    ResetStateMachine();
    for (int s : c.stack) PushState(s);
    for (int i = 0; i < c.left; ++i) PopState();
    ASSERT_TRUE(lpSaveLoad->Save({}, "view.sav").Done());
    kRunning.Apply();
    const S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load({}, "view.sav");
    ASSERT_TRUE(loaded.Done()) << loaded.szReason;
    EXPECT_EQ(i_LocalOptionLancement, c.view) << c.stack.size() << " " << int(c.pending);
    EXPECT_EQ(iCurrentFocusedAH, c.focusedAH) << c.stack.size() << " " << int(c.pending);
  }
}

TEST_F(SaveLoadFixture, SavesAreRefusedInTutorialsNetworkGamesAndOnAFullDisk) {
  struct Case {
    const char* name;
    int mission;
    BYTE skirmish, network;
    long long freeBytes;
    bool written;
  } cases[] = {
      {"campaign level", 1, 0, 0, 1LL << 30, true},   {"outdoor tutorial", 2, 0, 0, 1LL << 30, false},
      {"indoor tutorial", 7, 0, 0, 1LL << 30, false}, {"tutorial's number in a skirmish", 2, 1, 0, 1LL << 30, true},
      {"network session", 1, 0, 1, 1LL << 30, false}, {"1023 KB free", 1, 0, 0, 1023 * 1024, false},
      {"1024 KB free", 1, 0, 0, 1024 * 1024, true},   {"free space unknown", 1, 0, 0, -2, true},
  };
  InitPackReseau();
  for (const Case& c : cases) {
    std::remove((folder.Path() + "/refused.sav").c_str());
    kSaved.Apply();
    iCurrentMission = c.mission;
    bSkirmish = c.skirmish;
    lpReseau->bNetworkSession = c.network;
    SetDiskFreeSpaceForTests(c.freeBytes);
    S_SAVELOAD_OUTCOME outcome = lpSaveLoad->Save({}, "refused.sav");
    EXPECT_EQ(outcome.Done(), c.written) << c.name;
    EXPECT_EQ(outcome.iResult == S_SAVELOAD_OUTCOME::REFUSED, !c.written) << c.name;
    EXPECT_EQ(std::ifstream(folder.Path() + "/refused.sav").good(), c.written) << c.name;
  }
  lpReseau->bNetworkSession = 0;
  ClosePackReseau();
  EXPECT_TRUE(GetMessageBoxRecords().empty()) << "a refusal says nothing";
}

TEST_F(SaveLoadFixture, APackedSaveLoadsAsThePlainOne) {
  std::vector<BYTE> plain = SaveTheSavedGame();
  uLongf packedSize = compressBound(static_cast<uLong>(plain.size()));
  std::vector<BYTE> packed(C_FILE_PACKED::HEADER_SIZE + packedSize, 0);
  ASSERT_EQ(compress2(packed.data() + C_FILE_PACKED::HEADER_SIZE, &packedSize, plain.data(), plain.size(), 9), Z_OK);
  packed.resize(C_FILE_PACKED::HEADER_SIZE + packedSize);
  std::memcpy(packed.data(), "PACKED", 6);
  std::memcpy(packed.data() + 16, "V1.0", 4);
  for (int i = 0; i < 4; ++i) {
    packed[32 + i] = static_cast<BYTE>(packedSize >> (8 * i));
    packed[36 + i] = static_cast<BYTE>(plain.size() >> (8 * i));
  }
  WriteBytes(folder.Path() + "/packed.sav", packed);

  S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load({}, "packed.sav");
  EXPECT_TRUE(loaded.Done()) << loaded.szReason;
  EXPECT_EQ(Header::Now(), kSaved);

  // A packed stream whose contents are broken names the packed file.
  std::vector<BYTE> broken = plain;
  broken[0] = 'X';
  packedSize = compressBound(static_cast<uLong>(broken.size()));
  std::vector<BYTE> brokenPacked = packed;
  brokenPacked.resize(C_FILE_PACKED::HEADER_SIZE + packedSize);
  ASSERT_EQ(compress2(brokenPacked.data() + C_FILE_PACKED::HEADER_SIZE, &packedSize, broken.data(), broken.size(), 9),
            Z_OK);
  brokenPacked.resize(C_FILE_PACKED::HEADER_SIZE + packedSize);
  for (int i = 0; i < 4; ++i) brokenPacked[32 + i] = static_cast<BYTE>(packedSize >> (8 * i));
  WriteBytes(folder.Path() + "/broken.sav", brokenPacked);
  kRunning.Apply();
  const S_SAVELOAD_OUTCOME brokenLoad = lpSaveLoad->Load({}, "broken.sav");
  EXPECT_FALSE(brokenLoad.Done());
  EXPECT_EQ(brokenLoad.szCause, SAVE_DAMAGED);
  EXPECT_TRUE(GetMessageBoxRecords().empty()) << "the caller tells the player";
  EXPECT_EQ(Header::Now(), kRunning);

  // A packed header that promises more than its stream gives is refused by the
  // packed reader, and the load leaves everything as it was.
  kRunning.Apply();
  packed[36] ^= 0x40;
  WriteBytes(folder.Path() + "/packed.sav", packed);
  EXPECT_FALSE(lpSaveLoad->Load({}, "packed.sav").Done());
  EXPECT_EQ(Header::Now(), kRunning);
}

TEST_F(SaveLoadFixture, ThePreviewReadsSixValuesAndStaysLoadingUntilTheLoad) {
  SaveTheSavedGame();
  S_SAVELOAD_OUTCOME preview = lpSaveLoad->LoadParts("game.sav");
  EXPECT_TRUE(preview.Done()) << preview.szReason;
  Header expected = kRunning;
  expected.name = kSaved.name;
  expected.skirmish = kSaved.skirmish;
  expected.aiCount = kSaved.aiCount;
  expected.ai0 = kSaved.ai0;
  expected.ai1 = kSaved.ai1;
  expected.difficulty = kSaved.difficulty;
  expected.save105 = 1;
  EXPECT_EQ(Header::Now(), expected);
  EXPECT_TRUE(lpSaveLoad->IsLoading());
  EXPECT_FALSE(lpSaveLoad->IsSaving());
  EXPECT_EQ(lpSaveLoad->lpCurrentFile, nullptr) << "no stream outlives the preview";

  EXPECT_TRUE(lpSaveLoad->Load({}, "game.sav").Done());
  EXPECT_FALSE(lpSaveLoad->IsLoading());
  EXPECT_EQ(Header::Now(), kSaved);
}

std::string traced;

// Every broken save fails the load, shows no box of its own (the reader's words, with
// the file, go to the trace; the caller tells the player that it is damaged) and
// leaves every value as the running game had it.
TEST_F(SaveLoadFixture, ABrokenSaveChangesNothing) {
  TRACE_HOOK previous = SetTraceHook([](const char* text) { traced += text; });
  const std::vector<BYTE> good = SaveTheSavedGame();
  auto put32 = [](std::vector<BYTE> bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
    return bytes;
  };
  // The mission name's chunk follows the outer header; the last chunk (the second
  // skirmish flag) ends 4 bytes before the end marker.
  const size_t lastChunk = good.size() - 4 - 9;
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
  } cases[] = {
      {"bad signature", put32(good, 0, 0x41414141)},
      {"wrong outer id", put32(good, 16, 0x00014B43)},
      {"wrong header chunk id", put32(good, 24, 0x02014B43)},
      {"outer size past the end", put32(good, 20, 0x7FFFFFF0)},
      {"chunk size past its container", put32(good, 28, 5000)},
      {"early end marker", put32(good, 24 + 72 + 9 + 12 + 40 + 12, 0xFFFF4B43)},
      {"end marker for the last chunk", put32(good, lastChunk, 0xFFFF4B43)},
      {"no end marker", put32(good, good.size() - 4, 0)},
      {"difficulty out of bounds", put32(good, 24 + 8 + 64 + 9 + 12 + 40 + 8, 7)},
  };
  for (const Case& c : cases) {
    WriteBytes(folder.Path() + "/broken.sav", c.bytes);
    for (bool preview : {false, true}) {
      // The preview stops before these.
      if (preview && (std::string(c.name) == "no end marker" || std::string(c.name) == "end marker for the last chunk"))
        continue;
      ClearMessageBoxRecords();
      traced.clear();
      S_SAVELOAD_OUTCOME outcome = preview ? lpSaveLoad->LoadParts("broken.sav") : lpSaveLoad->Load({}, "broken.sav");
      EXPECT_EQ(outcome.iResult, S_SAVELOAD_OUTCOME::FAILED) << c.name << (preview ? " (preview)" : "");
      EXPECT_FALSE(outcome.szReason.empty()) << c.name;
      EXPECT_EQ(outcome.szCause, SAVE_DAMAGED) << c.name;
      EXPECT_TRUE(GetMessageBoxRecords().empty()) << c.name << (preview ? " (preview)" : "");
      EXPECT_NE(traced.find("CHUNK FILE ERROR: broken.sav : " + outcome.szReason), std::string::npos)
          << c.name << ": " << traced;
      EXPECT_EQ(Header::Now(), kRunning) << c.name << (preview ? " (preview)" : "");
      EXPECT_EQ(lpSaveLoad->GetMode(), SAVELOAD_IDLE) << c.name;
    }
  }
  SetTraceHook(previous);
}

TEST_F(SaveLoadFixture, ASaveCutAnywhereChangesNothing) {
  const std::vector<BYTE> good = SaveTheSavedGame();
  for (size_t length = 0; length < good.size(); ++length) {
    WriteBytes(folder.Path() + "/cut.sav", std::vector<BYTE>(good.begin(), good.begin() + length));
    ClearMessageBoxRecords();
    EXPECT_FALSE(lpSaveLoad->Load({}, "cut.sav").Done()) << length;
    EXPECT_TRUE(GetMessageBoxRecords().empty()) << length;
    ASSERT_EQ(Header::Now(), kRunning) << length;
  }
}

// A level name from a save becomes a folder path: it must be one folder of the
// levels folder of the save's kind.
TEST_F(SaveLoadFixture, TheSavedLevelNameMustBeALevelFolder) {
  struct Case {
    const char* name;
    BYTE skirmish;
    bool loads;
  } cases[] = {
      {"B", 0, true}, {"S1", 1, true},      {"S1", 0, false},  {"D", 0, false},          {"..", 0, false},
      {"", 0, false}, {"A/../B", 0, false}, {"INI", 0, false}, {"MISSTP.INI", 0, false},
  };
  for (const Case& c : cases) {
    kSaved.Apply();
    std::snprintf(szMissionName, sizeof szMissionName, "%s", c.name);
    bSkirmish = c.skirmish;
    ASSERT_TRUE(lpSaveLoad->Save({}, "named.sav").Done()) << c.name;
    kRunning.Apply();
    EXPECT_EQ(lpSaveLoad->Load({}, "named.sav").Done(), c.loads) << c.name;
    if (!c.loads) {
      EXPECT_EQ(Header::Now(), kRunning) << c.name;
    }
  }
  // A name of 64 bytes without its terminator.
  kSaved.Apply();
  ASSERT_TRUE(lpSaveLoad->Save({}, "long.sav").Done());
  std::vector<BYTE> bytes = ReadBytes(folder.Path() + "/long.sav");
  std::memset(bytes.data() + 32, 'B', 64);
  WriteBytes(folder.Path() + "/long.sav", bytes);
  kRunning.Apply();
  EXPECT_FALSE(lpSaveLoad->Load({}, "long.sav").Done());
  EXPECT_EQ(Header::Now(), kRunning);
}

TEST_F(SaveLoadFixture, FileFailuresAreOutcomesNotExceptions) {
  S_SAVELOAD_OUTCOME missing = lpSaveLoad->Load({}, "absent.sav");
  EXPECT_EQ(missing.iResult, S_SAVELOAD_OUTCOME::FAILED);
  EXPECT_FALSE(missing.szReason.empty());
  EXPECT_EQ(lpSaveLoad->GetMode(), SAVELOAD_IDLE);
  EXPECT_EQ(lpSaveLoad->lpCurrentFile, nullptr);
  EXPECT_EQ(lpSaveLoad->LoadParts("absent.sav").iResult, S_SAVELOAD_OUTCOME::FAILED);

  kSaved.Apply();
  // A file where the save's folder should be.
  folder.Write("blocked", "");
  S_SAVELOAD_OUTCOME unwritable = lpSaveLoad->Save({}, "blocked/folder/x.sav");
  EXPECT_EQ(unwritable.iResult, S_SAVELOAD_OUTCOME::FAILED);
  EXPECT_FALSE(unwritable.szReason.empty());
  EXPECT_EQ(lpSaveLoad->lpCurrentFile, nullptr);
  EXPECT_EQ(lpSaveLoad->GetMode(), SAVELOAD_IDLE);
}

TEST_F(SaveLoadFixture, AFailedSaveLeavesThePreviousOneWhole) {
  const std::vector<BYTE> previous = SaveTheSavedGame("kept.sav");
  // Something in the way of the file the save is written into first, under every
  // name it tries.
  const std::string inTheWay = FixedTemporaryName::Of("kept.sav");
  folder.Write(inTheWay + "/x", "");
  kRunning.Apply();
  {
    FixedTemporaryName fixed;
    EXPECT_EQ(lpSaveLoad->Save({}, "kept.sav").iResult, S_SAVELOAD_OUTCOME::FAILED);
  }
  EXPECT_EQ(ReadBytes(folder.Path() + "/kept.sav"), previous);

  // A save that succeeds replaces the file and leaves nothing beside it.
  std::filesystem::remove_all(folder.Path() + "/" + inTheWay);
  ASSERT_TRUE(lpSaveLoad->Save({}, "kept.sav").Done());
  EXPECT_NE(ReadBytes(folder.Path() + "/kept.sav"), previous);
  EXPECT_TRUE(TemporaryFilesIn(folder.Path()).empty());
  ASSERT_TRUE(lpSaveLoad->Load({}, "kept.sav").Done());
  EXPECT_EQ(Header::Now().name, kRunning.name);
}

// A disk that fills up while the game is written, in its first bytes (the file's
// signature) or half-way: the previous save stays whole, nothing is left beside it,
// and the reason says the file could not be written and names it.
TEST_F(SaveLoadFixture, ASaveCutPartWayKeepsThePreviousOneAndNamesIt) {
  const std::vector<BYTE> previous = SaveTheSavedGame("kept.sav");
  for (const uint64_t limit : {uint64_t{8}, uint64_t{previous.size() / 2}}) {
    SCOPED_TRACE(limit);
    kRunning.Apply();
    S_SAVELOAD_OUTCOME cut;
    {
      FileSizeLimit full(limit);
      cut = lpSaveLoad->Save({}, "kept.sav");
    }
    EXPECT_EQ(cut.iResult, S_SAVELOAD_OUTCOME::FAILED);
    EXPECT_EQ(ReadBytes(folder.Path() + "/kept.sav"), previous);
    EXPECT_TRUE(TemporaryFilesIn(folder.Path()).empty());
    EXPECT_EQ(cut.szReason.rfind("Probleme a l'ecriture du fichier!\n", 0), 0u) << cut.szReason;
    EXPECT_NE(cut.szReason.find("kept.sav not written"), std::string::npos) << cut.szReason;
    EXPECT_EQ(lpSaveLoad->lpCurrentFile, nullptr);
    EXPECT_EQ(lpSaveLoad->GetMode(), SAVELOAD_IDLE);
  }
}

// A file larger than any save (a save padded with gigabytes, or past 4 GB) is refused
// by name before a byte of it is read into memory; one just under the bound is read.
TEST_F(SaveLoadFixture, ASaveLargerThanAnySaveIsRefusedBeforeItIsRead) {
  const std::vector<BYTE> game = SaveTheSavedGame("big.sav");
  struct Case {
    uint64_t size;
    bool refused;
  } cases[] = {
      {C_SAVELOAD::MAX_SAVE_BYTES + 1, true}, {(uint64_t{5} << 30) + 100, true}, {C_SAVELOAD::MAX_SAVE_BYTES, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // Sparse: the padding after the end marker takes no disk.
    std::filesystem::resize_file(folder.Path() + "/big.sav", c.size);
    for (const bool preview : {false, true}) {
      const S_SAVELOAD_OUTCOME outcome = preview ? lpSaveLoad->LoadParts("big.sav") : lpSaveLoad->Load({}, "big.sav");
      lpSaveLoad->Reset();
      if (!c.refused) continue;
      EXPECT_EQ(outcome.iResult, S_SAVELOAD_OUTCOME::FAILED);
      EXPECT_NE(outcome.szReason.find("trop grosse"), std::string::npos) << outcome.szReason;
      EXPECT_NE(outcome.szReason.find("big.sav"), std::string::npos) << outcome.szReason;
    }
    std::filesystem::resize_file(folder.Path() + "/big.sav", game.size());
  }
}

TEST_F(SaveLoadFixture, AutomaticSavePeriodComesFromZediIni) {
  ClosePackSAVELOAD();
  InitPackSAVELOAD();
  EXPECT_EQ(lpSaveLoad->iAutomaticSavePeriod, 60000);
  ClosePackSAVELOAD();
  folder.Write("INI/ZEDI.INI", Crlf("[SAVELOAD]\nAutomaticTime=5\n"));
  InitPackSAVELOAD();
  EXPECT_EQ(lpSaveLoad->iAutomaticSavePeriod, 5000);
  EXPECT_EQ(lpSaveLoad->GetMode(), SAVELOAD_IDLE);
}

TEST_F(SaveLoadFixture, TheLastGameGoesToThePlayersFolder) {
  kSaved.Apply();
  szPlayerName[0] = 0;
  EXPECT_EQ(SaveLastGame({}).iResult, S_SAVELOAD_OUTCOME::REFUSED) << "no player, no save";

  // The player's name enters the path as one component.
  std::snprintf(szPlayerName, sizeof szPlayerName, "%s", "../Jo");
  EXPECT_EQ(PlayerSavePath("LastSave.SAV"), ".\\SAVEGAME\\_Jo\\LastSave.SAV");
  std::snprintf(szPlayerName, sizeof szPlayerName, "%s", "a\\b");
  EXPECT_EQ(PlayerSavePath("LastSave.SAV"), ".\\SAVEGAME\\a_b\\LastSave.SAV");

  // A player whose folder is missing (and the saves' folder with it) gets both made.
  std::snprintf(szPlayerName, sizeof szPlayerName, "%s", "Jo");
  ASSERT_FALSE(std::filesystem::exists(folder.Path() + "/SAVEGAME"));
  EXPECT_TRUE(SaveLastGame({}).Done());
  EXPECT_TRUE(std::ifstream(folder.Path() + "/SAVEGAME/Jo/LastSave.SAV").good());
  EXPECT_FALSE(bKeptSaveFailed);

  // One whose folder cannot be made: the failure is reported once, naming the file,
  // and the program will end saying so.
  std::snprintf(szPlayerName, sizeof szPlayerName, "%s", "Al");
  folder.Write("SAVEGAME/Al", "a file in the way");
  ClearMessageBoxRecords();
  S_SAVELOAD_OUTCOME failed = SaveLastGame({});
  EXPECT_EQ(failed.iResult, S_SAVELOAD_OUTCOME::FAILED);
  ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
  EXPECT_NE(GetMessageBoxRecords()[0].caption.find("LastSave.SAV"), std::string::npos);
  EXPECT_TRUE(bKeptSaveFailed);
  bKeptSaveFailed = false;
  szPlayerName[0] = 0;
}

// A save that fails on the disk is one box in the menus' language that names the file
// and the system's reason; the writer's own words go to the trace.
TEST_F(SaveLoadFixture, AFailedSaveIsOneBoxNamingTheFileAndTheCause) {
  kSaved.Apply();
  IgnoreFileSizeSignal();
  const struct {
    const char* what;
    const char* player;
    std::function<void(TempDataFolder&)> make;
    uint64_t sizeLimit;  // 0: none
    const char* cause;
  } cases[] = {
      {"a file where the player's folder goes", "Al", [](TempDataFolder& f) { f.Write("SAVEGAME/Al", "x"); }, 0,
       "(Not a directory)"},
      {"a folder where the save goes", "Bo",
       [](TempDataFolder& f) { std::filesystem::create_directories(f.Path() + "/SAVEGAME/Bo/LastSave.SAV/in"); }, 0,
       "(Is a directory)"},
      {"a disk that fills", "Cy", [](TempDataFolder&) {}, 64, "(File too large)"},
  };
  TRACE_HOOK previous = SetTraceHook([](const char* text) { traced += text; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::snprintf(szPlayerName, sizeof szPlayerName, "%s", c.player);
    c.make(folder);
    const std::string path = ".\\SAVEGAME\\" + std::string(c.player) + "\\LastSave.SAV";
    ClearMessageBoxRecords();
    traced.clear();
    S_SAVELOAD_OUTCOME failed;
    {
      std::unique_ptr<FileSizeLimit> limit(c.sizeLimit ? new FileSizeLimit(c.sizeLimit) : nullptr);
      failed = SaveLastGame({});
    }
    EXPECT_EQ(failed.iResult, S_SAVELOAD_OUTCOME::FAILED);
    ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
    const MessageBoxRecord& box = GetMessageBoxRecords()[0];
    EXPECT_EQ(box.caption, "GAME NOT SAVED: " + path);
    EXPECT_EQ(box.text.rfind("The game cannot be saved in \"" + path + "\": ", 0), 0u) << box.text;
    EXPECT_NE(box.text.find(c.cause), std::string::npos) << box.text;
    for (const char* french : {"Probleme", "ERREUR", "FICHIER", "Fichier"})
      EXPECT_EQ(box.text.find(french), std::string::npos) << box.text;
    EXPECT_NE(traced.find("SaveLastGame : " + path + " : " + failed.szReason), std::string::npos) << traced;
    EXPECT_FALSE(std::filesystem::is_regular_file(folder.Path() + "/SAVEGAME/" + c.player + "/LastSave.SAV"));
  }
  SetTraceHook(previous);
  bKeptSaveFailed = false;
  szPlayerName[0] = 0;
}

}  // namespace
