// The units and preferences panels of the local player against the anthill: the
// laying list follows the units panel's rows, the counts asked on a row are what the
// queen lays, her laying shows on the rows, and the preferences panel decides which
// kinds of work the workers are given.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "anthill/LayCycle.h"
#include "anthill/RoomOfQueen.h"
#include "core/GameState.h"
#include "insects/CombatServices.h"
#include "platform/display/V3a.h"
#include "render/Screen.h"
#include "tests/anthill/BroodFixture.h"
#include "ui/Bouton.h"
#include "ui/CartridgeControl.h"
#include "ui/ControlManager.h"
#include "ui/Ihm.h"
#include "ui/Selection.h"
#include "ui/ZoneTexte.h"
#include "world/Niveaux.h"
#include "world/PlayerPanels.h"

namespace {

const char* kPanels = R"([ressources]
nb=129
[0]
type=21
graf=list.grk
[1]
type=20
graf=border.grk
[127]
graf=arrow.grk
[128]
graf=arrow.grk
[ihm]
controles="units prefs"
[units]
ressource=0
x=g100
y=h440
Panel=unitsPanel
[unitsPanel]
ressource=1
type=1
[prefs]
ressource=0
x=g600
y=h440
Panel=prefsPanel
[prefsPanel]
ressource=1
type=2
)";

// A pack of solid pictures of the sizes given (the panels want pictures, not looks).
std::string SolidPack(const std::vector<std::pair<int, int>>& sizes) {
  std::string data;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const auto [w, h] = sizes[i];
    for (uint32_t v : {static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0u, 0u, 0u}) Put32(data, v);
    // The second byte tells that another picture follows.
    data += std::string{16, i + 1 < sizes.size() ? char{1} : char{0}, 0, 0};
    data.append(static_cast<size_t>(w) * h * 2, '\x1f');
    while (data.size() % 8) data.push_back(0);
  }
  std::string file = "GRK ";
  Put32(file, 0);
  Put32(file, static_cast<uint32_t>(data.size()));
  Put32(file, 0);
  return file + data;
}

// The level offers neither the gunner (22) nor the honey work (6).
const char* kList = "[unite]\nnbr=1\ngunner=0\n[preference]\nnbr=1\nhoney=0\n";

// The race-5 brood anthill of the local player, made while the interface's panels
// exist, as in a mission.
class LayingPanelTest : public BroodFixture {
 protected:
  void SetUp() override {
    ResetV3aHost();
    InitPackScreen(nullptr);
    lpScreen->iResolution = 0;
    lpScreen->InitModeEcran();
    InitPackSprite();
    C_CONTROL_MANAGER_InitPack();
    C_SELECTION_InitPack();
    std::strcpy(szLevelsFolder, ".\\NIVEAUX\\");
    std::strcpy(szMissionName, "TEST");
    folder.Write("NIVEAUX/TEST/LIST.INI", Crlf(kList));
    folder.Write("IHMGRK/list.grk", SolidPack({{30, 30}}));
    folder.Write("IHMGRK/border.grk", SolidPack({{10, 24}, {10, 10}, {10, 24}, {10, 17}, {10, 24}, {10, 24}}));
    folder.Write("IHMGRK/LISTE/ICARTN.GRK", SolidPack({{6, 17}, {4, 17}, {6, 17}, {6, 17}, {4, 17}, {6, 17}}));
    folder.Write("IHMGRK/arrow.grk", SolidPack({{8, 8}, {8, 8}, {8, 8}}));
    // The laying strip's cells are 20 pixels square.
    folder.Write("IHMGRK/ICONES/LISTPONTE/PROGRESS.GRK", SolidPack({{20, 20}, {20, 20}}));
    folder.Write("IHMGRK/ICONES/LISTPONTE/SYMB.GRK", SolidPack({{20, 20}, {20, 20}}));
    folder.Write("INI/IHM.INI", Crlf(kPanels));
    ResetStateMachine();
    PushState(STATE_ANTHILL);
    ihm = new Ihm;
    cIniFile file("IHM.INI", nullptr, 0);
    ihm->LoadRessources(file);
    ihm->SetFromFile(file, "ihm");
    ASSERT_NE(ihm->lpUnitsPanel, nullptr);
    BroodFixture::SetUp();
    // The requests are the panel's, not the fixture's table.
    lpGetCartridgeLayCount = GetCartridgeLayCount;
    units = ihm->lpUnitsPanel;
    laying = anthill->CThePreferencesOfLaying;
  }
  void TearDown() override {
    BroodFixture::TearDown();
    ClosePackIHM();
    C_SELECTION_ClosePack();
    C_CONTROL_MANAGER_InitPack();
    ResetStateMachine();
    szMissionName[0] = 0;
    ClosePackScreen();
    ResetV3aHost();
  }

  static void Raise(Controle* c, int32_t event) { c->GetManager()->RaiseEvent(event); }
  static void Click(C_CARTRIDGE_CONTROL* row) {
    ihm->SetPressedControl(row);
    Raise(row, CONTROL_EVENT_LBUTTON_DOWN);
    Raise(row, CONTROL_EVENT_LBUTTON_UP);
  }
  // The row dragged onto the target row.
  static void Drag(C_CARTRIDGE_CONTROL* dragged, C_CARTRIDGE_CONTROL* target) {
    ihm->SetPressedControl(dragged);
    Raise(dragged, CONTROL_EVENT_LBUTTON_DOWN);
    Raise(target, CONTROL_EVENT_MOUSE_ENTER);
    Raise(target, CONTROL_EVENT_LBUTTON_UP);
  }
  C_CARTRIDGE_CONTROL* RowOf(int32_t type) const { return units->GetCartridge(units->FindCartridgeByKey(type)); }
  std::vector<int32_t> PanelKinds() const {
    std::vector<int32_t> kinds;
    for (int32_t row = 1; row < units->GetCartridgeCount() - 1; ++row) kinds.push_back(units->GetCartridge(row)->iKind);
    return kinds;
  }
  std::vector<int32_t> LayingTypes() const {
    std::vector<int32_t> types;
    for (int32_t i = 0; i < laying->GetNbTypes(); ++i) types.push_back(laying->GetTypeAt(i));
    return types;
  }

  C_PANEL_CONTROL* units = nullptr;
  C_AH_THE_PREFERENCES_OF_LAYING* laying = nullptr;
};

TEST_F(LayingPanelTest, TheLayingListTakesThePanelsRowsInOrder) {
  const std::vector<int32_t> panel{31, 30, 24, 26, 34, 25, 27, 35, 36, 28, 23, 32, 37, 38, 39, 40};
  EXPECT_EQ(PanelKinds(), panel);
  EXPECT_EQ(LayingTypes(), panel);
  // A row dragged to another place moves its laying entry with it.
  Drag(units->GetCartridge(5), units->GetCartridge(2));
  EXPECT_EQ(PanelKinds(), LayingTypes());
  EXPECT_EQ(LayingTypes()[1], 34);
}

TEST_F(LayingPanelTest, TheCountsAskedOnTheRowsAreWhatTheQueenLays) {
  C_AH_ROOM_OF_QUEEN* queen = QueenRoom();
  ASSERT_NE(queen, nullptr);
  ASSERT_NE(EggsRoom(), nullptr);
  ASSERT_NE(HatchingRoom(), nullptr);
  lpInsecteTypes->lpFeatures[TYPE_B]->MaxUnit = 1;
  lpInsecteTypes->lpFeatures[26]->MaxUnit = 1;
  // The type of the batch one laying step starts, -1 for none.
  auto lay = [&] {
    const int32_t before = anthill->LayCycles->GetNbLayCycles();
    queen->ActionTimer = 1;
    queen->ManageLaying(anthill, 10000);
    return anthill->LayCycles->GetNbLayCycles() > before ? queen->InsecTypeToLay : -1;
  };
  // Nothing asked: nothing laid.
  EXPECT_EQ(lay(), -1);
  // Two of the doorkeeper (23), one of the farmer (26), asked in that order; then the
  // farmer's row is dragged first.
  Click(RowOf(TYPE_B));
  Click(RowOf(TYPE_B));
  Click(RowOf(26));
  EXPECT_EQ(RowOf(TYPE_B)->iValueC, 2);
  Drag(RowOf(26), units->GetCartridge(1));
  // The row being laid is marked and shows the eggs laid in this pass.
  EXPECT_EQ(lay(), 26);
  EXPECT_TRUE(RowOf(26)->lpIcon->bLayingMarkShown);
  EXPECT_FALSE(RowOf(TYPE_B)->lpIcon->bLayingMarkShown);
  EXPECT_EQ(RowOf(26)->iValueB, 1);
  EXPECT_EQ(lay(), TYPE_B);
  EXPECT_TRUE(RowOf(TYPE_B)->lpIcon->bLayingMarkShown);
  EXPECT_FALSE(RowOf(26)->lpIcon->bLayingMarkShown);
  // The second doorkeeper ends the pass: the counts start again.
  EXPECT_EQ(lay(), TYPE_B);
  EXPECT_EQ(RowOf(TYPE_B)->iValueB, 0);
  EXPECT_FALSE(RowOf(TYPE_B)->lpIcon->bLayingMarkShown);
  // Right clicks take the doorkeepers back: the next pass lays only the farmer.
  Raise(RowOf(TYPE_B), CONTROL_EVENT_RBUTTON_UP);
  Raise(RowOf(TYPE_B), CONTROL_EVENT_RBUTTON_UP);
  EXPECT_EQ(RowOf(TYPE_B)->iValueC, 0);
  EXPECT_EQ(lay(), 26);
  EXPECT_EQ(laying->GetTypeToLay(), 26);
}

// A row's request is kept in its laying entry as the player sets it, and a loaded
// game's list puts each type's row back at its entry's place with that request: the
// queen then lays what the saved game's rows asked for.
TEST_F(LayingPanelTest, TheRowsRequestsLiveInTheirEntriesAndComeBackToTheirRows) {
  lpInsecteTypes->lpFeatures[TYPE_B]->MaxUnit = 1;
  lpInsecteTypes->lpFeatures[26]->MaxUnit = 1;
  Click(RowOf(TYPE_B));
  Click(RowOf(TYPE_B));
  Click(RowOf(26));
  Raise(RowOf(26), CONTROL_EVENT_RBUTTON_UP);
  Click(RowOf(26));
  Drag(RowOf(26), units->GetCartridge(1));
  std::vector<int32_t> asked;
  for (const C_AH_PREFERENCE_OF_LAYING& entry : laying->Types) asked.push_back(entry.iAskedCount);
  std::vector<int32_t> shown;
  for (int32_t row = 1; row < units->GetCartridgeCount() - 1; ++row) shown.push_back(units->GetCartridge(row)->iValueC);
  EXPECT_EQ(asked, shown);
  EXPECT_EQ(laying->Types[0].iAskedCount, 1);
  EXPECT_EQ(laying->Types[size_t(laying->GetIndexOfType(TYPE_B))].iAskedCount, 2);
  const std::vector<int32_t> order = LayingTypes();
  const int32_t first = laying->GetTypeToLay();
  ASSERT_EQ(first, 26);

  // A program started afresh: the panel in its own order, asking for nothing.
  Drag(RowOf(26), units->GetCartridge(units->GetCartridgeCount() - 2));
  for (int32_t row = 1; row < units->GetCartridgeCount() - 1; ++row) units->GetCartridge(row)->iValueC = 0;
  ASSERT_NE(PanelKinds(), order);
  ASSERT_EQ(laying->GetTypeToLay(), -1);
  for (int32_t i = 0; i < static_cast<int32_t>(order.size()); ++i)
    EXPECT_TRUE(PlayerPanels->PlaceLayingRow(i, order[size_t(i)], asked[size_t(i)])) << i;
  EXPECT_EQ(PanelKinds(), order);
  EXPECT_EQ(RowOf(TYPE_B)->iValueC, 2);
  EXPECT_EQ(RowOf(26)->iValueC, 1);
  // The list as loaded against the rows as placed.
  laying->Types.clear();
  for (int32_t i = 0; i < static_cast<int32_t>(order.size()); ++i) laying->AddLayPreference(order[size_t(i)]);
  EXPECT_EQ(laying->GetTypeToLay(), first);
  // Nothing moves for a type the panel has no row of, nor onto an arrow.
  EXPECT_FALSE(PlayerPanels->PlaceLayingRow(0, 22, 1));
  EXPECT_FALSE(PlayerPanels->PlaceLayingRow(-1, 26, 1));
  EXPECT_FALSE(PlayerPanels->PlaceLayingRow(units->GetCartridgeCount() - 2, 26, 1));
  EXPECT_EQ(PanelKinds(), order);
}

TEST_F(LayingPanelTest, AQueenThatCannotLayCrossesTheRowBeingLaid) {
  C_AH_ROOM_OF_QUEEN* queen = QueenRoom();
  ASSERT_NE(queen, nullptr);
  ASSERT_NE(EggsRoom(), nullptr);
  ASSERT_NE(HatchingRoom(), nullptr);
  Click(RowOf(TYPE_B));
  queen->ActionTimer = 1;
  queen->ManageLaying(anthill, 10000);
  ASSERT_EQ(laying->CurrentLayingPosition, laying->GetIndexOfType(TYPE_B));
  queen->QueenLeaves();
  EXPECT_TRUE(RowOf(TYPE_B)->lpIcon->bHighlighted);
  queen->QueenArrives(nullptr);
  EXPECT_FALSE(RowOf(TYPE_B)->lpIcon->bHighlighted);
}

TEST_F(LayingPanelTest, TheRowsCountTheLivingInsectsOfTheirCaste) {
  laying->AddPopulation(TYPE_B, 7);
  RefreshUnitCount(TYPE_B);
  EXPECT_EQ(RowOf(TYPE_B)->iValueA, 7);
  laying->SubPopulation(TYPE_B, 3);
  RefreshUnitCount(TYPE_B);
  EXPECT_EQ(RowOf(TYPE_B)->iValueA, 4);
}

TEST_F(LayingPanelTest, OnlyTheKindsOfThePreferencesPanelGiveWork) {
  C_AH_THE_WORK_PREFERENCES* work = anthill->m_cWorkThePreferences;
  ASSERT_NE(work, nullptr);
  for (int32_t kind = 0; kind < NB_WORK_PREFERENCES; ++kind) {
    const bool offered = kind != WORK_NONE && kind != WORK_NONE_9 && kind != 6;
    EXPECT_EQ(work->Tab_Pref[kind].bAllowThisPreference != 0, offered) << kind;
  }
  // The panel's right click switches a kind off, a click on again.
  C_PANEL_CONTROL* prefs = ihm->lpPreferencesPanel;
  C_CARTRIDGE_CONTROL* food = prefs->GetCartridge(prefs->FindCartridgeByKey(WORK_HARVEST_FOOD));
  Raise(food, CONTROL_EVENT_RBUTTON_UP);
  EXPECT_EQ(work->Tab_Pref[WORK_HARVEST_FOOD].bAllowThisPreference, 0);
  EXPECT_TRUE(food->lpIcon->bHighlighted);
  Click(food);
  EXPECT_NE(work->Tab_Pref[WORK_HARVEST_FOOD].bAllowThisPreference, 0);
}

// Each row of the preferences panel shows the worker groups busy with its own kind of
// work, and dragging a row reorders the kinds the workers are given in the same way,
// also past the honey work this level leaves out of the panel.
TEST_F(LayingPanelTest, PreferenceRowsShowTheirOwnKindAndADragReordersTheWorkAlike) {
  C_AH_THE_WORK_PREFERENCES* work = anthill->m_cWorkThePreferences;
  C_PANEL_CONTROL* prefs = ihm->lpPreferencesPanel;
  ASSERT_NE(work, nullptr);
  ASSERT_NE(prefs, nullptr);
  auto rowKinds = [&] {
    std::vector<int32_t> kinds;
    for (int32_t row = 1; row < prefs->GetCartridgeCount() - 1; ++row) kinds.push_back(prefs->GetCartridge(row)->iKind);
    return kinds;
  };
  // The order of the work, less the kinds the panel does not show.
  auto workKinds = [&] {
    std::vector<int32_t> kinds;
    for (int32_t e = 0; e < NB_WORK_PREFERENCES; ++e)
      if (prefs->FindCartridgeByKey(work->GetPreferenceAtEmplacement(e)) > 0)
        kinds.push_back(work->GetPreferenceAtEmplacement(e));
    return kinds;
  };
  ASSERT_EQ(rowKinds(), (std::vector<int32_t>{1, 2, 3, 4, 5, 7, 8}));
  ASSERT_EQ(workKinds(), rowKinds());

  for (int32_t kind = 0; kind < NB_WORK_PREFERENCES; ++kind) {
    work->NbOfAppropriateWorkersAffectedToPreference[kind] = 10 + kind;
    work->NbOfOtherWorkersAffectedToPreference[kind] = 20 + kind;
  }
  prefs->UpdateCartridgeValues();
  for (int32_t row = 1; row < prefs->GetCartridgeCount() - 1; ++row) {
    const C_CARTRIDGE_CONTROL* c = prefs->GetCartridge(row);
    EXPECT_EQ(c->iValueB, 10 + c->iKind) << "row " << row;
    EXPECT_EQ(c->iValueA, 20 + c->iKind) << "row " << row;
  }

  const struct {
    int32_t dragged, target;
    std::vector<int32_t> rows;
  } drags[] = {
      {7, 1, {7, 1, 2, 3, 4, 5, 8}},  // mycelium, past the missing honey, to the top
      {2, 8, {7, 1, 3, 4, 5, 8, 2}},  // material to the bottom
      {5, 3, {7, 1, 5, 3, 4, 8, 2}},
  };
  for (const auto& d : drags) {
    Drag(prefs->GetCartridge(prefs->FindCartridgeByKey(d.dragged)),
         prefs->GetCartridge(prefs->FindCartridgeByKey(d.target)));
    EXPECT_EQ(rowKinds(), d.rows) << "kind " << d.dragged << " onto kind " << d.target;
    EXPECT_EQ(workKinds(), d.rows) << "kind " << d.dragged << " onto kind " << d.target;
  }
}

// An open units panel shows the laying strip in the message line's place: a right
// click on one of its cells cancels that lay cycle of the player's anthill; the same
// click with no units panel open, or beside the strip, cancels nothing.
TEST_F(LayingPanelTest, ARightClickOnTheLayingStripCancelsThatLayCycle) {
  // The root's child list is full: the text zone is the test's to delete.
  auto* zoneControl = new C_TEXTZONE_CONTROL(ihm, nullptr);
  const std::unique_ptr<C_TEXTZONE_CONTROL> unowned(zoneControl->GetIndex() == -1 ? zoneControl : nullptr);
  InitPackZoneTexte();
  ASSERT_NE(lpZoneTexte, nullptr);
  C_AH_THE_LAY_CYCLES* cycles = anthill->LayCycles.get();
  ASSERT_NE(cycles, nullptr);
  while (cycles->GetNbLayCycles() > 0) cycles->RemoveLayCycle(cycles->GetLayCycleAt(0));
  const int32_t ids[3] = {cycles->AddLayCycle(TYPE_A, -1, -1, -1, -1, -1),
                          cycles->AddLayCycle(TYPE_B, -1, -1, -1, -1, -1),
                          cycles->AddLayCycle(TYPE_A, -1, -1, -1, -1, -1)};
  ihm->RefreshLayingList();
  ASSERT_EQ(ihm->lpLayingList->GetCount(), 3);
  // The strip's cells stand on the message line's bottom edge from its left edge.
  const RECT line = lpZoneTexte->MessageRect;
  auto rightClick = [](int32_t x, int32_t y) {
    SetMousePosition(x, y);
    ihm->OnRButtonDown();
    ihm->OnRButtonUp();
  };
  ihm->SetMode(0);
  rightClick(line.left + 25, line.bottom - 5);
  EXPECT_EQ(cycles->GetNbLayCycles(), 3) << "no units panel open";
  ihm->SetMode(1);
  rightClick(line.left + 25, line.bottom - 25);
  rightClick(line.left + 65, line.bottom - 5);
  EXPECT_EQ(cycles->GetNbLayCycles(), 3) << "above the strip and past its last cell";
  rightClick(line.left + 25, line.bottom - 5);
  ASSERT_EQ(cycles->GetNbLayCycles(), 2);
  EXPECT_EQ(cycles->GetLayCycleAt(0), ids[0]);
  EXPECT_EQ(cycles->GetLayCycleAt(1), ids[2]);
  EXPECT_EQ(ihm->lpLayingList->GetCount(), 2) << "the strip follows";
  ClosePackZoneTexte();
}

}  // namespace
