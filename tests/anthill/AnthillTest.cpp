// The anthill of the mission's start (its layout, its initial stocks, its queen) and
// its records: the lay-cycle durations, the workers kept inside, the floor queries.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "anthill/RoomKinds.h"
#include "anthill/RoomTypes.h"
#include "anthill/WorkPreferences.h"
#include "core/Sender.h"
#include "insects/ElementGroupe.h"
#include "net/Reseau.h"
#include "platform/win/MessageBox.h"
#include "tests/anthill/RoomsFixture.h"
#include "world/GroupOfQueen.h"
#include "world/PlayerInterface.h"

namespace {

// Room 0 at (500, 300) of the layout; the lattice's y runs the other way.
const char* kLayout =
    "[MILIEU]\nx=500\ny=300\n"
    "[SALLES_MAX]\nMax=4\n"
    "[SALLE0]\nType=2\nx=500\ny=300\n"                              // room 0, the queen's
    "[SALLE1]\nType=6\nx=713.9\ny=423.5\n"                          // room 3, a stock room
    "[SALLE2]\nType=0\nx=500\ny=176.5\n"                            // on corridor 136: ignored
    "[SALLE3]\nType=99\nx=500\ny=53\n"                              // no room code: reported
    "[SALLE4]\nx=500\ny=53\n"                                       // no Type: skipped
    "[COULOIR0]\nxfin=500\nydebut=300\nyfin=53\n"                   // no xdebut: skipped
    "[COULOIR1]\nxdebut=500\nxfin=713.9\nydebut=300\nyfin=423.5\n"  // corridor 138
    "[COULOIR2]\nxdebut=500\nxfin=500\nydebut=300\nyfin=300\n"      // on room 0: ignored
    "[E/S]\nid=7\n";

class AnthillTest : public RoomsFixture {
 protected:
  void SetUp() override {
    RoomsFixture::SetUp();
    ClearMessageBoxRecords();
  }
  void TearDown() override {
    std::snprintf(szMissionName, sizeof szMissionName, "%s", "");
    RoomsFixture::TearDown();
  }
  // The level "TEST" with its layout of race 5 and its initial stocks.
  void WriteLevel(const std::string& layout, const std::string& stocks) {
    folder.Write("NIVEAUX/TEST/ANTHILL_Rousses.ini", layout);
    folder.Write("NIVEAUX/TEST/InitialStocks.ini", stocks);
    std::snprintf(szMissionName, sizeof szMissionName, "%s", "TEST");
  }
};

TEST_F(AnthillTest, TheLayoutBuildsItsRoomsAndCorridorsAndIgnoresWhatDoesNotFit) {
  WriteLevel(kLayout, "");
  anthill->LoadAnthillLayout(CAMP);
  EXPECT_NE(dynamic_cast<C_AH_ROOM_OF_QUEEN*>(anthill->GetBuiltPlace(0)), nullptr);
  EXPECT_NE(dynamic_cast<C_AH_ROOM_OF_STOCK*>(anthill->GetBuiltPlace(3)), nullptr);
  EXPECT_NE(anthill->GetBuiltPlace(138), nullptr);
  EXPECT_EQ(anthill->GetBuiltPlace(136), nullptr);
  EXPECT_EQ(anthill->GetBuiltPlace(1), nullptr);
  EXPECT_EQ(anthill->m_lpmclPlacesBuilt.m_iNbSlotInserted, 3);
  EXPECT_EQ(anthill->NbBuiltRooms, 2);
  EXPECT_EQ(anthill->InAndOutPlaceID, 0);  // place 7 was not built
  // Built places joined through a corridor see each other.
  EXPECT_EQ(anthill->GetBuiltPlace(138)->GetJunction(0)->StateTemp, C_AH_JUNCTION::STATE_BUILT);
  ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
  EXPECT_NE(GetMessageBoxRecords()[0].text.find("ANTHILL_Rousses.ini"), std::string::npos);
  EXPECT_NE(GetMessageBoxRecords()[0].text.find("Type 99"), std::string::npos);
}

TEST_F(AnthillTest, TheMissionsAnthillGetsItsQueenInHerRoom) {
  WriteLevel(kLayout, "[HUMAIN0]\nFoodType=20\n");
  anthill->CreateInitialAnthill();
  EXPECT_EQ(anthill->GetQueenType(), 33);
  ASSERT_NE(anthill->lpQueenGroup, nullptr);
  EXPECT_EQ(anthill->lpQueenGroup->Camp, CAMP);
  EXPECT_EQ(anthill->RoomOfQueenWhereQueenIs, 0);
  // She stands in the middle of her room, on its floor, and does not walk.
  const C_AH_PLACE* room = anthill->GetBuiltPlace(0);
  ASSERT_EQ(anthill->lpQueenGroup->GetMemberCount(), 1);
  const ElementGroupe* queen = anthill->lpQueenGroup->LeaderInsect();
  ASSERT_NE(queen, nullptr);
  EXPECT_EQ(queen->x, room->fXWorld);
  EXPECT_EQ(queen->y, room->fYWorld);
  EXPECT_EQ(queen->z, anthill->GetGroundHeight(0, room->fXWorld, room->fYWorld));
  EXPECT_EQ(anthill->lpQueenGroup->fWalkingSpeed, 0.0f);
  // One queen only, and only in a built queen room.
  EXPECT_EQ(anthill->CreateQueen(0), -1);
  EXPECT_EQ(anthill->CreateQueen(3), -1);
  // The first stock room receives the stocks: 200 materials in units of 10, food
  // worth 200 in samples of 10.
  const auto* stock = dynamic_cast<const C_AH_ROOM_OF_STOCK*>(anthill->GetBuiltPlace(3));
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->NbSamples[5], 20);
  EXPECT_EQ(stock->NbSamples[20], 20);
  EXPECT_EQ(anthill->TotalFoodStock, 200);
}

std::string BuiltFile(const std::string& relative) {
  std::ifstream in(BuiltDataFolder() + "/" + relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(AnthillTest, TheSampleLevelLaysOutTheAnthillsOfBothRaces) {
  for (const char* file :
       {"INI/ROUSSES_ROOM_TYPES.INI", "INI/NAINES_ROOM_TYPES.INI", "DTA/ANTHILL_ROUSSES.DTA", "DTA/ANTHILL_NAINES.DTA",
        "NIVEAUX/TEST/ANTHILL_Rousses.ini", "NIVEAUX/TEST/ANTHILL_Naines.ini", "NIVEAUX/TEST/InitialStocks.ini"}) {
    const std::string bytes = BuiltFile(file);
    ASSERT_FALSE(bytes.empty()) << file;
    folder.Write(file, bytes);
  }
  std::snprintf(szMissionName, sizeof szMissionName, "%s", "TEST");
  // The race 5 types were read before the sample's were written: read again.
  lpTheAnthills->RoomTypesOfRace[5]->Load(lpTheAnthills->TminAH, lpTheAnthills->TmaxAH, 0.0f, "ROUSSES_ROOM_TYPES.INI",
                                          5);
  ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 3, 0, 0, -1, 0), 8);
  struct Case {
    int32_t camp;
    std::vector<int32_t> places;
    int32_t stock;
  } cases[] = {// Race 5: queen, stock, eggs and hatching rooms, then one level deeper the mushroom,
               // gourds', beetles', greenflies' and gnats' rooms.
               {CAMP, {0, 1, 2, 3, 4, 5, 6, 7, 8, 136, 137, 138, 139, 140, 141, 142, 143}, 1},
               {8, {0, 1, 3, 136, 138}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camp);
    C_AH_ANTHILL* a = lpTheAnthills->GetAnthill(c.camp);
    ASSERT_NE(a, nullptr);
    a->CreateInitialAnthill();
    EXPECT_EQ(a->m_lpmclPlacesBuilt.m_iNbSlotInserted, static_cast<int32_t>(c.places.size()));
    for (int32_t place : c.places) {
      ASSERT_NE(a->GetBuiltPlace(place), nullptr) << place;
      // Every place has a floor at its middle.
      EXPECT_NE(a->GetGroundHeight(place, a->OrigineAH[0] + a->GetBuiltPlace(place)->x,
                                   a->OrigineAH[1] + a->GetBuiltPlace(place)->y),
                AH_NO_FLOOR)
          << place;
    }
    // A corridor's floor runs from one of its rooms to the other.
    for (int32_t corridor : c.places) {
      if (corridor < NB_AH_ROOMS) continue;
      const C_AH_JUNCTION* ends[2] = {a->GetBuiltPlace(corridor)->GetJunction(0),
                                      a->GetBuiltPlace(corridor)->GetJunction(1)};
      const C_AH_PLACE* from = a->GetBuiltPlace(ends[0]->Adjacent);
      const C_AH_PLACE* to = a->GetBuiltPlace(ends[1]->Adjacent);
      for (float t : {0.3f, 0.7f})
        EXPECT_NE(a->GetGroundHeight(corridor, a->OrigineAH[0] + from->x + (to->x - from->x) * t,
                                     a->OrigineAH[1] + from->y + (to->y - from->y) * t),
                  AH_NO_FLOOR)
            << corridor << " at " << t;
    }
    EXPECT_EQ(a->InAndOutPlaceID, c.stock);
    EXPECT_NE(dynamic_cast<C_AH_ROOM_OF_STOCK*>(a->GetBuiltPlace(c.stock)), nullptr);
    EXPECT_EQ(a->RoomOfQueenWhereQueenIs, 0);
    ASSERT_NE(a->lpQueenGroup, nullptr);
    EXPECT_EQ(a->GetBuiltRoom(0)->Efficiency, 100);
  }
  delete lpTheAnthills->GetAnthill(8)->lpQueenGroup;
  lpTheAnthills->GetAnthill(8)->lpQueenGroup = nullptr;
  EXPECT_TRUE(GetMessageBoxRecords().empty()) << GetMessageBoxRecords()[0].text;
}

TEST_F(AnthillTest, InitialStocksAreCountedInUnitsOfTheirTypes) {
  ResourceTypeValues[20].food = 20;
  ResourceTypeValues[30].food = 0;
  struct Case {
    const char* name;
    std::string ini;
    bool accepted;
    int32_t materialType, materialUnits, foodType, foodUnits;
  } cases[] = {
      {"the defaults", "", true, 5, 20, 34, 20},
      {"food worth 20", "[HUMAIN0]\nFoodType=20\nInitialFoodValue=200\nInitialVisibleToPlayerMaterial=205\n", true, 5,
       20, 20, 10},
      {"another camp's section", "[IA0]\nFoodType=20\n", true, 5, 20, 34, 20},
      {"a food for material", "[HUMAIN0]\nMaterialType=40\n", false, 0, 0, 0, 0},
      {"a material for food", "[HUMAIN0]\nFoodType=3\n", false, 0, 0, 0, 0},
      {"a food worth nothing", "[HUMAIN0]\nFoodType=30\n", false, 0, 0, 0, 0},
      {"less than no food", "[HUMAIN0]\nInitialFoodValue=-20\n", false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMessageBoxRecords();
    folder.Write("INI/stocks.ini", c.ini);
    cIniFile ini("stocks.ini", nullptr, 1024);
    S_AH_INITIAL_STOCKS stocks;
    EXPECT_EQ(anthill->ReadInitialStocks(ini, "stocks.ini", &stocks), c.accepted);
    EXPECT_EQ(GetMessageBoxRecords().size(), c.accepted ? 0u : 1u);
    if (!c.accepted) continue;
    EXPECT_EQ(stocks.materialType, c.materialType);
    EXPECT_EQ(stocks.materialUnits, c.materialUnits);
    EXPECT_EQ(stocks.foodType, c.foodType);
    EXPECT_EQ(stocks.foodUnits, c.foodUnits);
  }
  EXPECT_EQ(InitialStocksSection(9, 5, true), "IA1");
  EXPECT_EQ(InitialStocksSection(2, 5, false), "ROUSS");
}

TEST_F(AnthillTest, ALevelFolderThatIsNoPlainNameGivesNoAnthill) {
  WriteLevel(kLayout, "");
  std::snprintf(szMissionName, sizeof szMissionName, "%s", "..\\TEST");
  anthill->CreateInitialAnthill();
  EXPECT_EQ(anthill->m_lpmclPlacesBuilt.m_iNbSlotInserted, 0);
  ASSERT_FALSE(GetMessageBoxRecords().empty());
  EXPECT_NE(GetMessageBoxRecords()[0].text.find("no plain name"), std::string::npos);
}

TEST_F(AnthillTest, TheLayCycleDurationsAreARingOfTheLastTen) {
  anthill->AddLayCycleDuration(3000);
  anthill->AddLayCycleDuration(5000);
  EXPECT_EQ(anthill->AverageOfLayCycleDuration, 4000);
  for (int i = 0; i < 8; ++i) anthill->AddLayCycleDuration(5000);
  EXPECT_EQ(anthill->AverageOfLayCycleDuration, 4800);
  anthill->AddLayCycleDuration(5000);  // the eleventh takes the first one's place
  EXPECT_EQ(anthill->AverageOfLayCycleDuration, 5000);
  EXPECT_EQ(anthill->iIndexOnDurationsOfLayCycles, 1);
}

// The local player's work panel shows the outdoor work turned off and on with the
// anthill; another camp's anthill leaves the panel alone.
struct CARTRIDGES : cQuietPlayerPanels {
  std::vector<std::pair<int32_t, bool>> set;
  void SetWorkPreferenceCartridgeEnabled(int32_t kind, bool enabled) override { set.emplace_back(kind, enabled); }
};

TEST_F(AnthillTest, KeepingTheWorkersInTwiceOrdersThemBackOnce) {
  CARTRIDGES panel;
  const cScopedService<IPlayerPanels> shown(PlayerPanels, &panel);
  const C_AH_WORK_PREFERENCE* preference = anthill->m_cWorkThePreferences->Tab_Pref;
  auto outdoorWorkAllowed = [preference] {
    return std::vector<int>{preference[1].bAllowThisPreference, preference[2].bAllowThisPreference};
  };
  anthill->LetWorkersOut();  // not kept: nothing changes
  EXPECT_EQ(outdoorWorkAllowed(), (std::vector<int>{1, 1}));
  anthill->KeepWorkersInAnthill();
  anthill->KeepWorkersInAnthill();
  EXPECT_TRUE(anthill->AreWorkersKeptInside());
  // Which workers come back is checked with the worker groups.
  // The two kinds of work outside are off, the others untouched.
  EXPECT_EQ(outdoorWorkAllowed(), (std::vector<int>{0, 0}));
  EXPECT_EQ(preference[3].bAllowThisPreference, 1);
  anthill->LetWorkersOut();
  EXPECT_FALSE(anthill->AreWorkersKeptInside());
  EXPECT_EQ(outdoorWorkAllowed(), (std::vector<int>{1, 1}));
  using Set = std::vector<std::pair<int32_t, bool>>;
  EXPECT_EQ(panel.set, (Set{{1, false}, {2, false}, {1, true}, {2, true}})) << "the player's cartridges follow";

  panel.set.clear();
  CampJoueur = CAMP + 1;
  anthill->KeepWorkersInAnthill();
  anthill->LetWorkersOut();
  EXPECT_TRUE(panel.set.empty()) << "another camp's anthill has no cartridges on this screen";
}

TEST_F(AnthillTest, TheAnthillStandsOnTheGroundAtItsEntranceCell) {
  for (int32_t camp : {CAMP + 2, CAMP + 3}) {
    const int32_t mapX = camp * 3, mapY = camp + 7;
    ASSERT_EQ(lpTheAnthills->CreateAnthill(mapX, mapY, 90000.0f, 90000.0f, camp), camp);
    const C_AH_ANTHILL* other = lpTheAnthills->GetAnthill(camp);
    EXPECT_FLOAT_EQ(other->vCurrentPos[0], mapX * 100.0f) << camp;
    EXPECT_FLOAT_EQ(other->vCurrentPos[1], mapY * 100.0f) << camp;
    EXPECT_FLOAT_EQ(other->vCurrentPos[2], sol->GetHauteur(mapX * 100.0f, mapY * 100.0f)) << camp;
  }
}

TEST_F(AnthillTest, FloorQueriesOfNoPlaceFindNoFloor) {
  BuiltRoom(0, 2);
  float lx, ly;
  EXPECT_FLOAT_EQ(anthill->GetGroundHeight(-1, 0.0f, 0.0f), AH_NO_FLOOR);
  EXPECT_FLOAT_EQ(anthill->GetGroundHeight(5, 0.0f, 0.0f), AH_NO_FLOOR);
  EXPECT_FLOAT_EQ(anthill->GetGroundHeightAndLocal(0, anthill->OrigineAH[0] + 3.0f, anthill->OrigineAH[1], &lx, &ly),
                  C_AH_ANTHILL::ORIGIN_Z);
  EXPECT_EQ(anthill->GetBuiltPlaceAt(0.0f, 0.0f), 0);
  EXPECT_EQ(anthill->GetBuiltPlaceAt(0.0f, 247.0f), -1);
}

// The player's first sight of an anthill is announced once, for the player's camp;
// later sights say it was known already.
TEST_F(AnthillTest, ThePlayersFirstSightOfAnAnthillIsAnnouncedOnce) {
  InitSender();
  static std::vector<S_EVENEMENTSENT> found;
  found.clear();
  S_RECEIVER receiver = {[](S_EVENEMENTSENT* e, S_RECEIVER*) { found.push_back(*e); }, nullptr, nullptr, nullptr};
  lpSender->Subscribe(lpSender->AddReceiver(receiver), C_AH_ANTHILL::EVENT_ANTHILL_FOUND);
  EXPECT_FALSE(anthill->SetDiscoveredByPlayer()) << "the player's own anthill is known from the start";
  const int32_t other = lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 0, 0, -1, 0);
  C_AH_ANTHILL* enemy = lpTheAnthills->GetAnthill(other);
  ASSERT_NE(enemy, nullptr);
  EXPECT_TRUE(enemy->SetDiscoveredByPlayer());
  EXPECT_FALSE(enemy->SetDiscoveredByPlayer());
  EXPECT_EQ(enemy->bIsDiscoveredByPlayer, 1);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].a, CampJoueur);
  CloseSender();
}

}  // namespace
