// The sample's skirmish maps started as the skirmish set-up page starts them: each camp
// of every race the page offers starts with its anthill (its queen in it) and its start
// units, and the game goes on until a camp is beaten; a race whose data is missing is
// refused at the start, never played as a game already won.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "app/Mission.h"
#include "app/StateTable.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "frontend/MenuEffects.h"
#include "frontend/MenuPreferences.h"
#include "mission/LoadMission.h"
#include "mission/MissionWorld.h"
#include "platform/win/MessageBox.h"
#include "render/Screen.h"
#include "save/SaveLoad.h"
#include "tests/app/MissionFixture.h"
#include "ui/InterfaceJeu.h"
#include "ui/Minimap.h"
#include "world/CampCivilized.h"
#include "world/GroupOfQueen.h"
#include "world/GroupeDravonel.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

// The computer players' races of the set-up page's choice box, in its order.
constexpr int32_t kMenuRaces[] = {0, 1, 6, 2, 3, 4, 7};

class SkirmishMapsTest : public SavingMissionFixture {
 protected:
  void TearDown() override {
    PopAllStates();
    SavingMissionFixture::TearDown();
    bSkirmish = 0;
    iNbElementInArray = 0;
    bEndOfGame = 0;
    SetLevelsFolderSolo();
    szPlayerName[0] = 0;
    szSavedGamePath[0] = 0;
  }
  // The game is played, on the surface or in the anthill (as the options start it).
  static bool InGame() {
    const int state = GetCurrentState();
    return (state == STATE_SURFACE || state == STATE_ANTHILL) && !bEndOfGame;
  }
  // Frames of 400 ms of game time, up to the menus the end of the game opens.
  void Frames(int n) {
    for (int i = 0; i < n && GetCurrentState() != STATE_MENU && !bEndOfGame; ++i) {
      clock.Advance(400);
      StepState();
    }
  }
  std::vector<std::string> Maps() const {
    std::vector<std::string> maps;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() + "/NIVEAUX/SKIRMISH"))
      if (entry.is_directory() && entry.path().filename() != "COMMON") maps.push_back(entry.path().filename().string());
    return maps;
  }
  static int Camps(const std::string& map) {
    bSkirmish = 1;  // the level folders are read by their own paths
    cIniFile misstp(("NIVEAUX\\SKIRMISH\\" + map + "\\MISSTP.INI").c_str(), nullptr, 64);
    return misstp.GetInt("UNITS", "MAXCAMPS", 0);
  }
  // Each civilized camp's race, whether its queen lives, and its groups with members.
  static std::vector<std::vector<int32_t>> CampsSeen() {
    std::vector<std::vector<int32_t>> camps;
    for (int32_t camp = 0; camp < 16; ++camp) {
      const C_CAMP_CIVILIZED* c = lpTheCamps ? lpTheCamps->GetCivilizedCamp(camp) : nullptr;
      if (!c) continue;
      const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(camp) : nullptr;
      int32_t groups = 0;
      for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
        if (const GroupeDravonel* g = GetGroupFromWorldId(id); g && g->Camp == camp && g->GetMemberCount() > 0)
          ++groups;
      camps.push_back({camp, c->iRace, anthill && anthill->lpQueenGroup ? 1 : 0, groups});
    }
    return camps;
  }
  // The skirmish on that map with those computer players, started as the menus start it.
  static void Start(const std::string& map, const std::vector<int32_t>& opponents) {
    ClearMessageBoxRecords();
    bSkirmish = 1;  // the level folders are read by their own paths
    ASSERT_NE(lpNiveaux, nullptr);
    lpNiveaux->SelectLevelByName(map.c_str());
    iNbElementInArray = static_cast<int32_t>(opponents.size());
    for (size_t i = 0; i < opponents.size(); ++i) iNombreIA[i] = opponents[i];
    PushState(STATE_MISSION);
    StepState();
  }
};

TEST_F(SkirmishMapsTest, EveryOfferedRaceStartsOnEveryMapAndTheGameEndsOnlyWhenTheOthersAreBeaten) {
  std::vector<int32_t> offered;
  for (int32_t race : kMenuRaces)
    if (MissingSkirmishRaceData(race).empty()) offered.push_back(race);
  // The sample holds every race but the termites and the weaver ants.
  EXPECT_EQ(offered, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  const std::vector<std::string> maps = Maps();
  ASSERT_GE(maps.size(), 2u);
  for (const std::string& map : maps) {
    const int camps = Camps(map);
    ASSERT_GE(camps, 2) << map;
    for (size_t k = 0; k < offered.size(); ++k) {
      // The map full; on a map for more than two camps the races after this one follow,
      // so that unlike races meet.
      std::vector<int32_t> opponents;
      for (int i = 0; i < camps - 1; ++i) opponents.push_back(offered[(k + static_cast<size_t>(i)) % offered.size()]);
      SCOPED_TRACE(map + ", first computer race " + std::to_string(opponents[0]));
      Start(map, opponents);
      ASSERT_TRUE(InGame());
      std::vector<int32_t> races;
      for (int32_t camp = 0; camp < 16; ++camp) {
        const C_CAMP_CIVILIZED* c = lpTheCamps ? lpTheCamps->GetCivilizedCamp(camp) : nullptr;
        if (!c) continue;
        if (camp != CampJoueur) races.push_back(c->iRace);
        const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(camp) : nullptr;
        ASSERT_NE(anthill, nullptr) << "camp " << camp;
        ASSERT_NE(anthill->lpQueenGroup, nullptr) << "camp " << camp;
        // The queen is of the camp's own race, and so is each start group.
        EXPECT_EQ(anthill->lpQueenGroup->iRace, c->iRace) << "camp " << camp;
        EXPECT_GT(anthill->TotalFoodStock, 0) << "camp " << camp;
        EXPECT_GT(WorldIdList_count(c->lpFightersList), 0) << "camp " << camp;
        EXPECT_GT(WorldIdList_count(c->lpWorkersList), 0) << "camp " << camp;
        for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
          const GroupeDravonel* g = GetGroupFromWorldId(id);
          if (g && g->Camp == camp) {
            EXPECT_EQ(g->iRace, c->iRace) << "camp " << camp << ", group " << id;
          }
        }
      }
      EXPECT_EQ(races, opponents);
      EXPECT_TRUE(GetMessageBoxRecords().empty()) << GetMessageBoxRecords().front().text;
      // Four seconds on (a game won at once ended within two), nobody is beaten.
      Frames(10);
      EXPECT_EQ(bEndOfGame, 0);
      EXPECT_TRUE(InGame());

      // Every other camp loses its fighters and its queen: the game is won.
      for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
        if (GroupeDravonel* g = GetGroupFromWorldId(id);
            g && g->Camp != CampJoueur && g->Camp < 16 && !g->IsWorkerGroup())
          g->KillAllMembers();
      Frames(25);
      EXPECT_TRUE(bEndOfGame == 1 || GetCurrentState() == STATE_MENU);
      PopAllStates();
      bEndOfGame = 0;
    }
  }
}

// A skirmish of a winged race and an ant race, saved and started again from its save,
// is the skirmish that was saved, and plays on.
TEST_F(SkirmishMapsTest, ASkirmishOfOtherRacesComesBackFromItsSave) {
  Start("TRIO", {0, 4});
  ASSERT_TRUE(InGame());
  Frames(3);
  const std::vector<std::vector<int32_t>> saved = CampsSeen();
  ASSERT_EQ(saved.size(), 3u);
  ASSERT_TRUE(lpSaveLoad->Save(SavedPartsOfTheWorld(), ".\\SAVEGAME\\J\\Trio.SAV").Done());
  PopAllStates();
  iNbElementInArray = 0;  // the save's header brings the opponents back

  LoadMenuPreferences();  // the player's name, whose folder holds the save
  ASSERT_TRUE(LaunchSavedGame("Trio"));
  PushState(STATE_MISSION);
  StepState();
  EXPECT_EQ(CampsSeen(), saved);
  EXPECT_TRUE(GetMessageBoxRecords().empty()) << GetMessageBoxRecords().front().text;
  Frames(10);
  EXPECT_EQ(bEndOfGame, 0);
  EXPECT_TRUE(InGame());
}

// Each file a computer player's race needs, missing: the race is no longer offered, and
// a skirmish that asks for it all the same (a save, another data set) does not start;
// its start ends on the text that names the file. So does a skirmish of more computer
// players than its map has anthill sites.
TEST_F(SkirmishMapsTest, ASkirmishThatCannotStartAComputerPlayerIsRefusedNamingWhy) {
  const struct {
    const char* file;  // in the data folder
    const char* named;
  } cases[] = {
      {"NIVEAUX/SKIRMISH/COMMON/ROUGES.ini", "NIVEAUX\\SKIRMISH\\COMMON\\ROUGES.ini"},
      {"NIVEAUX/SKIRMISH/COMMON/ANTHILL_Rouges.ini", "NIVEAUX\\SKIRMISH\\COMMON\\ANTHILL_Rouges.ini"},
      {"INI/ROUGES_ROOM_TYPES.INI", "INI\\ROUGES_ROOM_TYPES.INI"},
  };
  // The start that ends on a text; the program ends there, and the test closes what the
  // start had opened.
  auto refusal = [](const std::vector<int32_t>& opponents) {
    const std::string text = ThrownText([&] { Start("DUEL", opponents); });
    CloseSarvekJeu();
    ResetStateMachine();
    InitStateTable();
    EXPECT_EQ(bEndOfGame, 0);
    return text;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = folder.Path() + "/" + c.file;
    const std::string kept = path + ".kept";
    std::filesystem::rename(path, kept);
    EXPECT_EQ(MissingSkirmishRaceData(4), c.named);
    EXPECT_EQ(MissingSkirmishRaceData(3), "");
    const std::string text = refusal({4});
    EXPECT_NE(text.find(c.named), std::string::npos) << text;
    std::filesystem::rename(kept, path);
  }
  // The duel's map has three sites: the player's and two computer players' at most.
  const std::string text = refusal({3, 4, 2});
  EXPECT_NE(text.find("'DUEL' has no anthill site left"), std::string::npos) << text;
}

}  // namespace

// The minimap of a skirmish shows the explored ground round the player's anthill, and
// the whole picture lies on the screen, wherever the map puts the player's anthill.
TEST_F(SkirmishMapsTest, TheMinimapShowsTheGroundRoundThePlayersAnthillOnTheScreen) {
  for (const char* map : {"DUEL", "TRIO"}) {
    SCOPED_TRACE(map);
    Start(map, std::vector<int32_t>(static_cast<size_t>(Camps(map) - 1), 4));
    ASSERT_TRUE(InGame());
    Frames(40);  // the first visibility pass follows the minimap's first zoom
    ASSERT_NE(InterfaceJeu, nullptr);
    const Minimap& minimap = InterfaceJeu->MiniMap;
    ASSERT_NE(lpScreen, nullptr);
    EXPECT_GE(minimap.iScreenX, 0);
    EXPECT_LE(minimap.iScreenX + minimap.XSiz, static_cast<int32_t>(lpScreen->GetWidth()));
    EXPECT_LE(minimap.iScreenY + minimap.YSiz, static_cast<int32_t>(lpScreen->GetHeight()));
    const C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(CampJoueur);
    ASSERT_NE(anthill, nullptr);
    int32_t px, py;
    minimap.WorldToMinimap(static_cast<float>(anthill->iMapX) * 100.0f, static_cast<float>(anthill->iMapY) * 100.0f,
                           &px, &py);
    ASSERT_TRUE(px >= 0 && py >= 0 && px < minimap.XSiz && py < minimap.YSiz) << px << ", " << py;
    // The ground round the anthill: pixels drawn beside its mark (a triangle 10 pixels
    // wide and high), where only the explored ground is drawn.
    int32_t ground = 0;
    for (int32_t y = std::max(py - 8, 0); y <= std::min(py + 8, minimap.YSiz - 1); ++y)
      for (int32_t x = std::max(px - 8, 0); x <= std::min(px + 8, minimap.XSiz - 1); ++x)
        if (std::abs(x - px) > 5 || std::abs(y - py) > 5)
          ground += minimap.Picture[static_cast<size_t>(y) * minimap.XSiz + x] != 0;
    EXPECT_GT(ground, 0);
    PopAllStates();
  }
}
