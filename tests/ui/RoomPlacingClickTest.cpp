// A left click in the anthill view while a room is placed: on a valid spot of the
// player's anthill the room is ordered and the placing ends; anywhere else nothing is
// ordered and the placing goes on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "anthill/BuildMarker.h"
#include "anthill/RoomFeatures.h"
#include "anthill/RoomTypes.h"
#include "core/GameState.h"
#include "platform/display/V3a.h"
#include "render/Lumiere.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "tests/anthill/AnthillSceneFixture.h"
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

// A click on a row of the open rooms panel makes the marker that places that row's
// room (or its second room, when the row's cost selector says so); a release anywhere
// else drops any marker. The marker's models come from the room's own files.
namespace {

// The rows of the rooms panel, in the order it lists them after the upper arrow.
enum { BEETLE_ROW = 1, CORRIDOR_ROW = 2, GUARD_ROW = 4 };
enum { ROW_BEETLES = 9, ROW_GUARD = 13, ROW_GUARD2 = 14, ROW_CORRIDOR = 15 };
// The models' nodes, which tell them apart.
const char* const BEETLES_MODEL = "beetles";
const char* const CORRIDOR_SHAPE_MODEL = "corridorShape";
const char* const ROOM_SHAPE_MODEL = "roomShape";
const char* const GUARD2_MODEL = "guard2";

class RoomsRowMarkerTest : public AnthillSceneFixture {
 protected:
  void SetUp() override {
    ResetV3aHost();
    InitPackScreen(nullptr);
    lpScreen->iResolution = 0;
    lpScreen->InitModeEcran();
    InitPackSprite();
    C_CONTROL_MANAGER_InitPack();
    C_SELECTION_InitPack();
    AnthillSceneFixture::SetUp();
    if (HasFatalFailure()) return;
    WriteBox("O3D/AH/R/ROUSS/ELC1.O3D", BEETLES_MODEL);
    WriteBox("O3D/AH/R/ROUSS/GAR2.O3D", GUARD2_MODEL);
    WriteBox("O3D/AH/R/ROUSS/Cou1.O3D", CORRIDOR_SHAPE_MODEL);
    WriteBox("O3D/AH/R/ROUSS/Gar1.O3D", ROOM_SHAPE_MODEL);
    WriteBox("O3D/Branche.O3D", "branch");  // the interface's reinforcement branch
    ihm = new Ihm;
    ResetStateMachine();
    PushState(STATE_ANTHILL);
    panel = std::make_unique<C_PANEL_CONTROL>(nullptr, nullptr);
    panel->iPanelType = PANEL_ROOMS;
    panel->Fill();
  }
  void TearDown() override {
    panel.reset();
    ClosePackIHM();
    C_SELECTION_ClosePack();
    C_CONTROL_MANAGER_InitPack();
    ResetStateMachine();
    AnthillSceneFixture::TearDown();
    ClosePackScreen();
    ResetV3aHost();
  }
  C_CARTRIDGE_CONTROL* Row(int32_t row) const { return panel->GetCartridge(row); }
  static void Raise(Controle* c, int32_t event) { c->GetManager()->RaiseEvent(event); }

  std::unique_ptr<C_PANEL_CONTROL> panel;
};

TEST_F(RoomsRowMarkerTest, ReleasingARowOfTheOpenPanelMakesTheMarkerOfItsRoom) {
  const struct {
    const char* name;
    int32_t row, selector;
    int32_t code;
    const char* mainModel;
    const char* secondModel;
  } cases[] = {
      {"a room", BEETLE_ROW, 0, ROW_BEETLES, BEETLES_MODEL, CORRIDOR_SHAPE_MODEL},
      {"a corridor", CORRIDOR_ROW, 0, ROW_CORRIDOR, CORRIDOR_SHAPE_MODEL, ROOM_SHAPE_MODEL},
      {"the second room of a row", GUARD_ROW, 1, ROW_GUARD2, GUARD2_MODEL, CORRIDOR_SHAPE_MODEL},
  };
  ASSERT_NE(Row(GUARD_ROW)->Costs[1], -1) << "the guard row has a second room";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A marker of another room is being placed: the new one replaces it.
    ihm->ReleaseBuildMarker();
    ihm->lpBuildMarker = new C_AH_BUILD_MARKER;
    ihm->lpBuildMarker->CreateForPlacing(ROW_CORRIDOR, 0.0f, 0.0f, 0.0f, 0.0f);
    const C_AH_BUILD_MARKER* before = ihm->lpBuildMarker;
    C_CARTRIDGE_CONTROL* row = Row(c.row);
    row->iCostSelector = c.selector;
    ihm->lpOpenPanel = panel.get();
    ihm->SetPressedControl(row);
    Raise(row, CONTROL_EVENT_LBUTTON_DOWN);
    EXPECT_TRUE(row->IsOn());
    Raise(row, CONTROL_EVENT_LBUTTON_UP);
    const C_AH_BUILD_MARKER* marker = ihm->lpBuildMarker;
    ASSERT_NE(marker, nullptr);
    EXPECT_NE(marker, before);
    EXPECT_EQ(marker->RoomCode, c.code);
    EXPECT_EQ(marker->Following, 1);
    EXPECT_EQ(marker->GetPlaceIndex(), C_AH_BUILD_MARKER::NO_SPOT);
    EXPECT_FALSE(marker->IsConfirmed());
    EXPECT_TRUE(IsBox(marker->MainModel, c.mainModel));
    EXPECT_TRUE(IsBox(marker->SecondModel, c.secondModel));
    ASSERT_NE(marker->Light, nullptr);
    EXPECT_EQ(marker->Light->bEnabled, 1);
    EXPECT_FALSE(row->IsOn());
    EXPECT_EQ(panel->iScrollStep, 0);
    row->iCostSelector = 0;
  }
}

TEST_F(RoomsRowMarkerTest, AReleaseOutsideThePressedRowOfTheOpenPanelDropsTheMarker) {
  const struct {
    const char* name;
    bool panelOpen, rowPressed;
  } cases[] = {
      {"the panel closed", false, true},
      {"another control pressed", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ihm->ReleaseBuildMarker();
    ihm->lpBuildMarker = new C_AH_BUILD_MARKER;
    ihm->lpBuildMarker->CreateForPlacing(ROW_CORRIDOR, 0.0f, 0.0f, 0.0f, 0.0f);
    C_CARTRIDGE_CONTROL* row = Row(BEETLE_ROW);
    ihm->lpOpenPanel = c.panelOpen ? panel.get() : nullptr;
    ihm->SetPressedControl(c.rowPressed ? static_cast<Controle*>(row) : Row(CORRIDOR_ROW));
    Raise(row, CONTROL_EVENT_LBUTTON_DOWN);
    Raise(row, CONTROL_EVENT_LBUTTON_UP);
    EXPECT_EQ(ihm->lpBuildMarker, nullptr);
    EXPECT_EQ(ihm->bSwallowNextClick, 0);
    EXPECT_FALSE(row->IsOn());
  }
}

}  // namespace
