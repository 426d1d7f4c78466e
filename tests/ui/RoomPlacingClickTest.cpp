// A left click in the anthill view while a room is placed: on a valid spot of the
// player's anthill the room is ordered and the placing ends; anywhere else nothing is
// ordered and the placing goes on.
#include <gtest/gtest.h>

#include <string>

#include "anthill/BuildMarker.h"
#include "anthill/RoomFeatures.h"
#include "anthill/RoomTypes.h"
#include "core/GameState.h"
#include "platform/display/V3a.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "tests/anthill/ColonyRoomsFixture.h"
#include "ui/CartridgeControl.h"
#include "ui/ControlManager.h"
#include "ui/Ihm.h"
#include "ui/Selection.h"

namespace {

// Room 0 (level 0) and corridor 136 under it.
enum { TOP = 0, TOP_TO_BELOW = 136 };

class RoomPlacingClickTest : public ColonyRoomsFixture {
 protected:
  void SetUp() override {
    ResetV3aHost();
    InitPackScreen(nullptr);
    lpScreen->iResolution = 0;
    lpScreen->InitModeEcran();
    InitPackSprite();
    C_CONTROL_MANAGER_InitPack();
    C_SELECTION_InitPack();
    ColonyRoomsFixture::SetUp();
    ihm = new Ihm;
    ResetStateMachine();
    PushState(STATE_ANTHILL);
    Built(TOP, EGGS);
  }
  void TearDown() override {
    ClosePackIHM();
    C_SELECTION_ClosePack();
    C_CONTROL_MANAGER_InitPack();
    ResetStateMachine();
    ColonyRoomsFixture::TearDown();
    ClosePackScreen();
    ResetV3aHost();
  }
  // A corridor being placed whose cursor stands on the spot.
  static void PlaceCorridorAt(int32_t spot) {
    ihm->lpBuildMarker = new C_AH_BUILD_MARKER;
    ihm->lpBuildMarker->RoomCode = CORRIDOR;
    ihm->lpBuildMarker->Following = 1;
    ihm->lpBuildMarker->ChosenPlace = spot;
  }
  static void Click() {
    ihm->OnLButtonDown();
    ihm->OnLButtonUp();
  }
};

TEST_F(RoomPlacingClickTest, AClickOnAValidSpotOrdersTheRoomOnce) {
  PlaceCorridorAt(TOP_TO_BELOW);
  Click();
  const C_AH_PLACE* ordered = anthill->GetBuildingPlace(TOP_TO_BELOW);
  ASSERT_NE(ordered, nullptr);
  EXPECT_EQ(ordered->PlaceType, CORRIDOR);
  EXPECT_EQ(ihm->lpBuildMarker, nullptr);
  // The next click places nothing more: the ordered room stays as it was.
  Click();
  EXPECT_EQ(anthill->GetBuildingPlace(TOP_TO_BELOW), ordered);
  EXPECT_EQ(ordered->PlaceType, CORRIDOR);
  EXPECT_EQ(ihm->lpBuildMarker, nullptr);
}

TEST_F(RoomPlacingClickTest, NothingIsOrderedWhereTheRoomCannotGo) {
  const struct {
    const char* name;
    int32_t spot;
    int state;
    bool taken;  // the spot ordered by another click meanwhile
  } cases[] = {
      {"no spot under the cursor", C_AH_BUILD_MARKER::NO_SPOT, STATE_ANTHILL, false},
      {"a room spot", TOP + 1, STATE_ANTHILL, false},
      {"a spot taken since", TOP_TO_BELOW, STATE_ANTHILL, true},
      {"the surface view", TOP_TO_BELOW, STATE_SURFACE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    anthill->m_lpmclPlacesBuilding.Delete(TOP_TO_BELOW);
    if (c.taken) anthill->CreateBuildingPlace(TOP_TO_BELOW, CORRIDOR, CAMP, 1);
    ResetStateMachine();
    PushState(c.state);
    ihm->ReleaseBuildMarker();
    PlaceCorridorAt(c.spot);
    Click();
    EXPECT_NE(ihm->lpBuildMarker, nullptr);
    EXPECT_EQ(anthill->GetBuildingPlace(TOP_TO_BELOW) != nullptr, c.taken);
  }
}

TEST_F(RoomPlacingClickTest, TheRoomsPanelShowsCostsBeforeThePlayersAnthillExists) {
  // The interface starts before the anthills are laid out: a camp without anthill yet.
  CampJoueur = CAMP + 1;
  C_PANEL_CONTROL panel(nullptr, nullptr);
  panel.iPanelType = PANEL_ROOMS;
  panel.Fill();
  CampJoueur = CAMP;
  const C_CARTRIDGE_CONTROL* hatchery = panel.GetCartridge(panel.FindCartridgeByKey(HATCHING));
  ASSERT_NE(hatchery, nullptr);
  EXPECT_EQ(hatchery->Costs[0], 10 * lpTheAnthills->GetRoomTypes(5)->GetFeatures(HATCHING)->ConstructionSamples);
  EXPECT_GT(hatchery->Costs[0], 0);
}

}  // namespace
