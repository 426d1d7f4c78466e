// What the flying icons do when pressed, released, hovered and drawn: selection with
// the add key, designation of targets, the beetles' carrying, the designation caste,
// the camera, zones allowed and forbidden, the princess sent to an orphaned queen room,
// the cursor shapes, and what each icon draws on the back buffer.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/RoomOfQueen.h"
#include "anthill/RoomOfStock.h"
#include "core/GameState.h"
#include "platform/display/V3a.h"
#include "render/CameraSarvekliere.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "sound/SoundKernel.h"
#include "surface/ZoneRessource.h"
#include "tests/render/DisplayFixture.h"
#include "tests/ui/TestInterface.h"
#include "tests/world/GroupsFixture.h"
#include "tests/world/WorldFixture.h"
#include "ui/ControlManager.h"
#include "ui/IconFunctions.h"
#include "ui/IconeVolante.h"
#include "ui/IconsAssociations.h"
#include "ui/IhmControles.h"
#include "ui/InterfaceJeu.h"
#include "ui/Messages.h"
#include "ui/Selection.h"
#include "ui/WorldClick.h"
#include "world/CorridorBlocking.h"
#include "world/GroupOfBeetles.h"
#include "world/GroupOfDoorkeepers.h"
#include "world/GroupOfWorkers.h"

namespace {

const WORD FILL = 0x0000;
// Every picture of the test packs is one solid colour, told apart by pack and frame.
WORD ColourOf(int pack, int frame) { return static_cast<WORD>(0x0841 * (pack * 16 + frame + 1)); }

enum Pack { ICON = 1, IFD, LIFE, STRS, SGAUGE, CROSS, UPGRADE, BLUST };

const int32_t ORDER_COME_CARRY = 30;

}  // namespace

// Camps 0 (the player) and 1, humans of one team, and camp 8, a computer enemy; the
// interface root with its pictures, a cursor of 15 shapes and a sound kernel.
class IconFunctionsTest : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 1), 0);
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 3, 0, -1, 1), 1);
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_COMPUTER, 5, 6, 0, -1, 0), 8);
    CampJoueur = 0;
    ResetV3aHost();
    InitPackScreen(nullptr);
    lpScreen->iResolution = 0;
    lpScreen->InitModeEcran();
    InitPackSprite();
    Pictures(".\\GRK\\LIFE1.GRK", LIFE, 4, 4, 4);
    Pictures(".\\GRK\\STRS1.GRK", STRS, 4, 4, 4);
    Pictures(".\\IHMGRK\\ICONES\\JAUGES\\SGAUGE.GRK", SGAUGE, 11, 6, 6);
    Pictures(".\\IHMGRK\\LISTE\\ICROSS.GRK", CROSS, 2, 3, 3);
    Pictures(".\\ihmgrk\\icones\\iconefond\\ifd.grk", IFD, 20, 20, 20);
    Pictures(".\\ihmgrk\\icones\\upgrade\\upgrade.grk", UPGRADE, 3, 4, 4);
    Pictures(".\\ihmgrk\\icones\\panique\\icblust.grk", BLUST, 3, 16, 12);
    Pictures(".\\IHMGRK\\icon.grk", ICON, 12, 10, 8);
    Pictures(".\\GRK\\CURSORS.GRK", 0, 15, 2, 2);
    C_CONTROL_MANAGER_InitPack();
    IconsAssociations_InitPack();
    ui = std::make_unique<TestInterface>();
    // Every resource a flying icon may take is the same: one band, twelve frames.
    for (int number = 0; number <= 132; ++number) {
      auto* resource = new RessourceIconeVolante;
      resource->lpUnit = LoadIhmSprite(".\\IHMGRK\\icon.grk");
      resource->iNbThresholds = 1;
      resource->Thresholds = new int32_t[1]{100000};
      ui->root.Ressources.push_back(resource);
    }
    InterfaceJeu = new cInterfaceJeu;
    {
      PakGraf pack(".\\GRK\\CURSORS.GRK");
      InterfaceJeu->Curseur = new cCurseurSouris(&pack);
    }
    lpSoundKernel = &sound;
    ResetStateMachine();
    PushState(STATE_SURFACE);
    bShiftKeyDown = 0;
    iRoomIconSavedShape = -1;
  }
  void TearDown() override {
    bShiftKeyDown = 0;
    lpSoundKernel = nullptr;
    lpCameraSarvekliere = nullptr;
    delete InterfaceJeu;
    InterfaceJeu = nullptr;
    ResetStateMachine();
    GroupsFixture::TearDown();  // the groups go, and their icons, before the root
    ui.reset();
    C_CONTROL_MANAGER_InitPack();
    ClosePackScreen();
    ResetV3aHost();
  }

  // A pack of n solid pictures of w x h in the pack's colours.
  void Pictures(const char* path, int pack, int n, int w, int h) {
    std::vector<PackImage> images;
    for (int k = 0; k < n; ++k) images.push_back(Solid(w, h, ColourOf(pack, k), k + 1 < n ? 1 : 0));
    // One spelling of every folder: the game finds its files whatever their case.
    std::string relative = path + 2;
    for (char& c : relative) c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    folder->Write(relative, PackBytes(images));
  }

  // A group of a camp on the surface with its icon of that type and kind bits.
  template <class T = GroupeDravonel>
  T* Icon(int32_t camp, std::initializer_list<int> kinds = {KIND_GROUP, KIND_FIGHTERS}, int type = ICON_GROUP) {
    T* g = Group<T>(camp);
    for (int k : kinds) g->SetKindFlag(k);
    g->CreateIcon(type);
    return g;
  }
  ArmeeDravonel* Army(int32_t camp) {
    S_GROUP_CREATION record;
    record.camp = camp;
    auto* army = new ArmeeDravonel(&record);
    army->Camp = camp;
    army->CreateIcon(ICON_ARMY);
    return army;
  }

  // The mouse dialogue of the root around an icon.
  void Press(C_ICONIZED_OBJECT* o) {
    ui->root.lpPressed = o->lpIcon;
    ui->root.bLeftDown = 1;
    o->lpIcon->OnLButtonDown();
  }
  void Release(C_ICONIZED_OBJECT* o) {
    o->lpIcon->OnLButtonUp();
    ui->root.lpPressed = nullptr;
    ui->root.bLeftDown = 0;
  }
  static void Select(std::initializer_list<C_ICONIZED_OBJECT*> objects) {
    for (C_ICONIZED_OBJECT* o : objects) SelectIcon(o->lpIcon);
  }
  static std::vector<Controle*> Selected() {
    std::vector<Controle*> out;
    for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) out.push_back(c);
    return out;
  }
  int Shape() const { return InterfaceJeu->Curseur->iForme; }
  static const cCodedAction& Order(GroupeDravonel* g) { return *g->GetCodedAction(LEVEL_PLAYER); }

  static WORD Pixel(int x, int y) { return lpScreen->GetBackBuffer()->GetPixel(x, y); }
  static void ClearBack() {
    LPDIRECTDRAWSURFACE back = lpScreen->GetBackBuffer();
    for (int y = 0; y < back->Height(); ++y)
      for (int x = 0; x < back->Width(); ++x) back->SetPixel(x, y, FILL);
  }
  // Draws the icon at (x, y) on a cleared back buffer (no camera: it stays there).
  static void DrawAt(IconeVolante* icon, int x, int y) {
    ClearBack();
    icon->iX = x;
    icon->iY = y;
    icon->Draw(0, 0);
  }

  std::unique_ptr<TestInterface> ui;
  cSoundKernel sound;
};

// ---------------------------------------------------------------------------------
// Selecting own groups and armies

TEST_F(IconFunctionsTest, PressingOwnIconsSelectsAloneAddsOrRemovesWithTheAddKey) {
  GroupeDravonel* a = Icon(0);
  GroupeDravonel* b = Icon(0);
  ArmeeDravonel* army = Army(0);
  struct Case {
    std::vector<C_ICONIZED_OBJECT*> before;
    bool key;
    C_ICONIZED_OBJECT* pressed;
    std::vector<C_ICONIZED_OBJECT*> after;
  } cases[] =
      {
          {{}, false, a, {a}},          {{b}, false, a, {a}},
          {{a, b}, false, a, {a, b}},  // a selected icon stays without the key
          {{a, b}, true, a, {b}},       {{b}, true, a, {b, a}},
          {{b}, false, army, {army}},   {{b, army}, true, army, {b}},
          {{b}, true, army, {b, army}},
      };
  for (const Case& c : cases) {
    ClearSelection();
    for (C_ICONIZED_OBJECT* o : c.before) SelectIcon(o->lpIcon);
    bShiftKeyDown = c.key;
    Press(c.pressed);
    Release(c.pressed);
    std::vector<Controle*> expected;
    for (C_ICONIZED_OBJECT* o : c.after) expected.push_back(o->lpIcon);
    EXPECT_EQ(Selected(), expected) << "case of " << c.before.size() << " selected, key " << c.key;
  }
  // Another camp's icons and hidden objects are never selected nor dragged.
  GroupeDravonel* enemy = Icon(8);
  EXPECT_EQ(enemy->lpIcon->GetManager()->IsSelectable(), 0);
  EXPECT_EQ(a->lpIcon->GetManager()->CanDrag(), 1);
  a->HideIcon();
  EXPECT_EQ(a->lpIcon->GetManager()->IsSelectable(), 0);
}

TEST_F(IconFunctionsTest, LeavingAPressedOwnIconDragsTheSelection) {
  GroupeDravonel* a = Icon(0);
  Select({a});
  Press(a);
  a->lpIcon->OnMouseLeave();
  EXPECT_TRUE(ui->root.IsDragging());
  EXPECT_TRUE(a->lpIcon->IsDragged());
  EXPECT_EQ(a->lpIcon->bDragMark, 1);
  EXPECT_EQ(Shape(), 0);
}

// ---------------------------------------------------------------------------------
// Designating other camps' icons

TEST_F(IconFunctionsTest, APressDesignatesAnEnemyAndTheReleaseSendsTheSelectionAgainstIt) {
  struct Case {
    const char* name;
    int targetCamp;
    bool army;
    bool highlightedOnPress;
    int32_t order;  // the selected group's order after the release
  } cases[] = {
      {"enemy group", 8, false, true, ORDER_ATTACK},
      {"enemy army", 8, true, true, ORDER_ATTACK},
      {"allied group", 1, false, false, ORDER_NONE},
      {"allied army", 1, true, false, ORDER_NONE},
  };
  for (const Case& c : cases) {
    ClearSelection();
    GroupeDravonel* own = Icon(0);
    C_ICONIZED_OBJECT* target = c.army ? static_cast<C_ICONIZED_OBJECT*>(Army(c.targetCamp)) : Icon(c.targetCamp);
    Select({own});
    Press(target);
    EXPECT_EQ(target->lpIcon->IsHighlighted(), c.highlightedOnPress) << c.name;
    EXPECT_FALSE(target->lpIcon->IsSelected()) << c.name;
    Release(target);
    EXPECT_FALSE(target->lpIcon->IsHighlighted()) << c.name;
    EXPECT_EQ(Order(own).code, c.order) << c.name;
    if (c.order == ORDER_ATTACK) {
      EXPECT_EQ(Order(own).a, static_cast<float>(target->Id)) << c.name;
    }
    EXPECT_EQ(Selected(), std::vector<Controle*>{own->lpIcon}) << c.name;
  }
}

TEST_F(IconFunctionsTest, ABeetleGroupCarryingABurstGroupDropsItOnAnEnemyGroupOnly) {
  GroupOfBeetles* beetles = Icon<GroupOfBeetles>(0, {KIND_GROUP, KIND_BEETLES}, ICON_BEETLE_GROUP);
  GroupeDravonel* burst = Icon(0, {KIND_GROUP, KIND_BURST});
  GroupeDravonel* enemy = Icon(8);
  ArmeeDravonel* enemyArmy = Army(8);
  Select({beetles});
  beetles->iCarriedGroupID = burst->Id;
  Press(enemyArmy);
  Release(enemyArmy);
  EXPECT_EQ(Order(beetles).code, ORDER_NONE);
  EXPECT_FALSE(enemyArmy->lpIcon->IsHighlighted());

  Press(enemy);
  EXPECT_TRUE(enemy->lpIcon->IsHighlighted());
  Release(enemy);
  EXPECT_EQ(Order(beetles).code, ORDER_DROP_BURST);
  EXPECT_EQ(Order(beetles).a, static_cast<float>(enemy->Id));
  EXPECT_FALSE(enemy->lpIcon->IsHighlighted());

  // Carrying anything else, the beetles designate nothing.
  beetles->ClearAllCodedActions();
  burst->dwObjectType &= ~(1u << KIND_BURST);
  Press(enemy);
  Release(enemy);
  EXPECT_FALSE(enemy->lpIcon->IsHighlighted());
  EXPECT_EQ(Order(beetles).code, ORDER_NONE);
}

// Another camp's beetle group carrying a burst group is designated as any foreign
// group: it gets no order.
TEST_F(IconFunctionsTest, AnotherCampsBeetleGroupIsDesignatedNotOrdered) {
  GroupeDravonel* own = Icon(0);
  GroupOfBeetles* foreign = Icon<GroupOfBeetles>(8, {KIND_GROUP, KIND_BEETLES}, ICON_BEETLE_GROUP);
  foreign->iCarriedGroupID = Icon(8, {KIND_GROUP, KIND_BURST})->Id;
  Select({own});
  Press(foreign);
  EXPECT_TRUE(foreign->lpIcon->IsHighlighted());
  EXPECT_EQ(Order(foreign).code, ORDER_NONE);
  Release(foreign);
  EXPECT_FALSE(foreign->lpIcon->IsHighlighted());
  EXPECT_EQ(Order(foreign).code, ORDER_NONE);
  EXPECT_EQ(Order(own).code, ORDER_NONE);  // a group boards only its own camp's beetles
}

TEST_F(IconFunctionsTest, AGroupOfTheDesignationCasteIsActedOnNotSelected) {
  GroupeDravonel* own = Icon(0);
  GroupeDravonel* designated = Icon(0);
  designated->iCaste = 22;
  Select({own});
  Press(designated);
  EXPECT_TRUE(designated->lpIcon->IsHighlighted());
  EXPECT_FALSE(designated->lpIcon->IsSelected());
  designated->lpIcon->OnMouseEnter();
  EXPECT_EQ(Shape(), 8);
  Release(designated);
  EXPECT_FALSE(designated->lpIcon->IsHighlighted());
  EXPECT_EQ(Order(own).code, ORDER_ATTACK);  // the group-onto-group click action
  EXPECT_EQ(Order(own).a, static_cast<float>(designated->Id));
  EXPECT_EQ(Selected(), std::vector<Controle*>{own->lpIcon});
  // With the add key it is selected as any own group.
  bShiftKeyDown = 1;
  Press(designated);
  Release(designated);
  EXPECT_EQ(Selected(), (std::vector<Controle*>{own->lpIcon, designated->lpIcon}));
}

// ---------------------------------------------------------------------------------
// Beetles carrying a group

TEST_F(IconFunctionsTest, AFreeBeetleGroupComesForTheGroupWhoseIconIsClicked) {
  GroupOfBeetles* beetles = Icon<GroupOfBeetles>(0, {KIND_GROUP, KIND_BEETLES}, ICON_BEETLE_GROUP);
  GroupeDravonel* g = Icon(0);
  Select({beetles});
  g->lpIcon->OnMouseEnter();
  EXPECT_EQ(Shape(), 9);
  Press(g);
  EXPECT_TRUE(g->lpIcon->IsHighlighted());
  EXPECT_EQ(Selected(), std::vector<Controle*>{beetles->lpIcon});
  Release(g);
  EXPECT_EQ(Order(beetles).code, ORDER_COME_CARRY);
  EXPECT_EQ(Order(beetles).a, static_cast<float>(g->Id));
  EXPECT_FALSE(g->lpIcon->IsHighlighted());

  // Leaving the pressed icon unhighlights it instead of dragging.
  Press(g);
  g->lpIcon->OnMouseLeave();
  EXPECT_FALSE(g->lpIcon->IsHighlighted());
  EXPECT_FALSE(ui->root.IsDragging());
  Release(g);

  // Busy beetles do not carry: the press selects the group.
  beetles->iCarriedGroupID = Icon(0)->Id;
  beetles->ClearAllCodedActions();
  Press(g);
  Release(g);
  EXPECT_EQ(Selected(), std::vector<Controle*>{g->lpIcon});
  EXPECT_EQ(Order(beetles).code, ORDER_NONE);
}

TEST_F(IconFunctionsTest, AGroupBoardsTheBeetlesWhoseIconIsClicked) {
  GroupOfBeetles* beetles = Icon<GroupOfBeetles>(0, {KIND_GROUP, KIND_BEETLES}, ICON_BEETLE_GROUP);
  GroupeDravonel* g = Icon(0);
  Select({g});
  beetles->lpIcon->OnMouseEnter();
  EXPECT_EQ(Shape(), 12);
  Press(beetles);
  EXPECT_TRUE(beetles->lpIcon->IsHighlighted());
  EXPECT_EQ(Selected(), std::vector<Controle*>{g->lpIcon});
  Release(beetles);
  EXPECT_EQ(Order(beetles).code, ORDER_COME_CARRY);
  EXPECT_EQ(Order(beetles).a, static_cast<float>(g->Id));
  EXPECT_FALSE(beetles->lpIcon->IsHighlighted());
  // Other beetles cannot board.
  ClearSelection();
  Select({Icon(0, {KIND_GROUP, KIND_BEETLES})});
  beetles->lpIcon->OnMouseEnter();
  EXPECT_EQ(Shape(), 2);
}

// ---------------------------------------------------------------------------------
// Cursor shapes, double click, camera

TEST_F(IconFunctionsTest, TheCursorShapeFollowsWhatTheHoveredIconWouldDo) {
  GroupeDravonel* own = Icon(0);
  GroupeDravonel* other = Icon(0);
  GroupeDravonel* enemy = Icon(8);
  GroupeDravonel* ally = Icon(1);
  ArmeeDravonel* ownArmy = Army(0);
  ArmeeDravonel* enemyArmy = Army(8);
  struct Case {
    std::vector<C_ICONIZED_OBJECT*> selection;
    C_ICONIZED_OBJECT* hovered;
    int shape;  // 13: unchanged
  } cases[] = {
      {{}, own, 2},        {{other}, own, 2}, {{other}, enemy, 4},     {{}, enemy, 13},
      {{other}, ally, 13}, {{}, ownArmy, 2},  {{other}, enemyArmy, 4}, {{}, enemyArmy, 0},
  };
  for (const Case& c : cases) {
    ClearSelection();
    for (C_ICONIZED_OBJECT* o : c.selection) SelectIcon(o->lpIcon);
    InterfaceJeu->Curseur->SetShape(13);
    c.hovered->lpIcon->OnMouseEnter();
    EXPECT_EQ(Shape(), c.shape) << c.hovered->Id << " with " << c.selection.size();
    c.hovered->lpIcon->OnMouseLeave();
    EXPECT_EQ(Shape(), 0);
  }
}

TEST_F(IconFunctionsTest, ADoubleClickAddsTheOwnGroupsOfTheCasteAround) {
  auto placed = [&](int32_t camp, float x, int32_t caste) {
    GroupeDravonel* g = Icon(camp);
    g->iCaste = caste;
    g->vCurrentPos[0] = x;
    g->vCurrentPos[1] = 100.0f;
    g->UpdateSituation(x, 100.0f);
    return g;
  };
  GroupeDravonel* clicked = placed(0, 100.0f, 3);
  GroupeDravonel* near = placed(0, 180.0f, 3);
  GroupeDravonel* far = placed(0, 201.0f, 3);
  GroupeDravonel* otherCaste = placed(0, 120.0f, 4);
  GroupeDravonel* enemy = placed(8, 110.0f, 3);
  // The first click of the two selects the group alone.
  Press(clicked);
  Release(clicked);
  clicked->lpIcon->OnDoubleClick();
  EXPECT_TRUE(clicked->lpIcon->IsSelected());
  EXPECT_TRUE(near->lpIcon->IsSelected());
  for (GroupeDravonel* g : {far, otherCaste, enemy}) EXPECT_FALSE(g->lpIcon->IsSelected()) << g->Id;
  EXPECT_EQ(Shape(), 2);
}

// ---------------------------------------------------------------------------------
// Queen, rooms and zones

TEST_F(IconFunctionsTest, TheQueenIconIsNeitherSelectedNorDragged) {
  GroupeDravonel* queen = Icon(0, {KIND_GROUP, KIND_QUEEN}, ICON_QUEEN_GROUP);
  Press(queen);
  queen->lpIcon->OnMouseLeave();
  Release(queen);
  EXPECT_TRUE(lpSelection->IsEmpty());
  EXPECT_FALSE(ui->root.IsDragging());
  EXPECT_EQ(queen->lpIcon->GetManager()->IsSelectable(), 0);
  EXPECT_EQ(queen->lpIcon->GetManager()->CanDrag(), 0);
}

// Whether an icon can be selected is its row's answer as well as its own flag: the
// selection (and so a save of it, which names world objects) holds only the player's
// shown groups and armies, whichever way an icon is offered to it.
TEST_F(IconFunctionsTest, OnlyTheShownOwnGroupsAndArmiesCanBeSelectedOrBanded) {
  struct Case {
    const char* name;
    int32_t camp;
    int type;
    bool hidden;
    bool selectable;
  } cases[] = {
      {"own group", 0, ICON_GROUP, false, true},
      {"own beetle group", 0, ICON_BEETLE_GROUP, false, true},
      {"own army", 0, ICON_ARMY, false, true},
      {"enemy group", 8, ICON_GROUP, false, false},
      {"ally's group", 1, ICON_GROUP, false, false},
      {"hidden own group", 0, ICON_GROUP, true, false},
      {"own worker group", 0, ICON_WORKER_GROUP, false, false},
      {"own queen", 0, ICON_QUEEN_GROUP, false, false},
      {"own anthill", 0, ICON_ANTHILL, false, false},
      {"own anthill room", 0, ICON_ANTHILL_ROOM, false, false},
      {"resource zone", 0, ICON_RESOURCE_ZONE, false, false},
      {"crossing", 0, ICON_CROSSING, false, false},
  };
  for (const Case& c : cases) {
    GroupeDravonel* g = Icon(c.camp, {KIND_GROUP}, c.type);
    if (c.hidden) g->HideIcon();
    ClearSelection();
    SelectIcon(g->lpIcon);
    EXPECT_EQ(g->lpIcon->IsSelected(), c.selectable) << c.name;
    EXPECT_EQ(lpSelection->GetCount(), c.selectable ? 1 : 0) << c.name;
    // The band's choice of icons.
    g->lpIcon->iX = 100;
    g->lpIcon->iY = 100;
    Controle* out[1] = {};
    EXPECT_EQ(g->lpIcon->CollectInRect(50, 50, 150, 150, out, 1, 1), c.selectable ? 1 : 0) << c.name;
  }
}

TEST_F(IconFunctionsTest, OnlyTheFirstSelectedPrincessGoesToAnOrphanedQueenRoom) {
  C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(0);
  if (!anthill) {
    ASSERT_EQ(lpTheAnthills->CreateAnthill(2, 2, 50000.0f, 60000.0f, 0), 0);
    anthill = lpTheAnthills->GetAnthill(0);
  }
  anthill->lpQueenGroup = nullptr;
  anthill->iPrincessMutating = -1;
  auto room = std::make_unique<C_AH_ROOM_OF_QUEEN>();
  room->INT_ID = 7;
  room->iIconCamp = 0;
  room->SetKindFlag(KIND_ANTHILL_ROOM);
  room->CreateIcon(ICON_ANTHILL_ROOM);
  GroupeDravonel* fighter = Icon(0);
  GroupeDravonel* first = Icon(0, {KIND_GROUP, KIND_PRINCESS});
  GroupeDravonel* second = Icon(0, {KIND_GROUP, KIND_PRINCESS});
  Select({fighter, first, second});
  InterfaceJeu->Curseur->SetShape(3);
  room->lpIcon->OnMouseEnter();
  EXPECT_EQ(Shape(), 9);
  room->lpIcon->OnLButtonUp();
  EXPECT_EQ(first->GetCodedAction(LEVEL_COLONY)->code, 33);
  EXPECT_EQ(first->GetCodedAction(LEVEL_COLONY)->a, 7.0f);
  EXPECT_TRUE(second->GetCodedAction(LEVEL_COLONY)->IsEmpty());
  EXPECT_TRUE(fighter->GetCodedAction(LEVEL_COLONY)->IsEmpty());
  room->lpIcon->OnMouseLeave();
  EXPECT_EQ(Shape(), 3);
  EXPECT_EQ(iRoomIconSavedShape, -1);

  // A princess becoming the queen already: nobody is sent.
  first->ClearAllCodedActions();
  anthill->iPrincessMutating = second->Id;
  room->lpIcon->OnLButtonUp();
  EXPECT_TRUE(first->GetCodedAction(LEVEL_COLONY)->IsEmpty());
  anthill->iPrincessMutating = -1;
  room->DeleteIcon();
}

TEST_F(IconFunctionsTest, ReleasesOnAZoneAllowOrForbidItsHarvest) {
  folder->Write("INI/MESSAGES_TRAD.INI", "[50]\r\nSTRING=allowed\r\n[7]\r\nSTRING=forbidden\r\n");
  Time.dwBegin = 1000;
  Time.dwCurrent = 1000;
  cMessages messages;
  lpMessages = &messages;
  Time.dwCurrent = 1000 + 20000;
  auto zone = std::make_unique<cZRFood>(10, 1);
  zone->iPointsLeft = 5;
  zone->CreateIcon(ICON_RESOURCE_ZONE);
  zone->SetForbidden(0, true);
  zone->lpIcon->OnLButtonUp();
  EXPECT_FALSE(zone->IsForbidden(0));
  ASSERT_EQ(messages.Diary().size(), 1u);
  EXPECT_EQ(messages.Diary()[0].text, "allowed");

  // Right release: forbidden only while the camp exploits it.
  zone->lpIcon->OnRButtonUp();
  EXPECT_FALSE(zone->IsForbidden(0));
  zone->Exploited[0] = 1;
  zone->lpIcon->OnRButtonUp();
  EXPECT_TRUE(zone->IsForbidden(0));
  ASSERT_EQ(messages.Diary().size(), 2u);
  EXPECT_EQ(messages.Diary()[1].text, "forbidden");

  // An empty zone stays forbidden.
  zone->iPointsLeft = 0;
  zone->lpIcon->OnLButtonUp();
  EXPECT_TRUE(zone->IsForbidden(0));
  EXPECT_EQ(messages.Diary().size(), 2u);
  lpMessages = nullptr;
  zone->DeleteIcon();
}

// ---------------------------------------------------------------------------------
// Draws

TEST_F(IconFunctionsTest, AGroupIconDrawsItsCampBackgroundBadgeOverlayAndCross) {
  // The background frame is (bands + 1) x camp + band: one band, so 2 x camp.
  GroupeDravonel* ally = Icon(1);
  DrawAt(ally->lpIcon, 100, 100);
  EXPECT_EQ(Pixel(115, 115), ColourOf(IFD, 2));
  EXPECT_EQ(Pixel(101, 101), ColourOf(ICON, 0));  // the sprite over it
  // A computer camp's icon has no background.
  GroupeDravonel* enemy = Icon(8);
  DrawAt(enemy->lpIcon, 100, 100);
  EXPECT_EQ(Pixel(115, 115), FILL);

  // Upgrade kind 2: badge frame 1 at (x + icon width / 2 - badge width, y).
  GroupeDravonel* own = Icon(0);
  own->iUpgradeKind = 2;
  DrawAt(own->lpIcon, 100, 100);
  EXPECT_EQ(Pixel(101, 101), ColourOf(UPGRADE, 1));
  EXPECT_EQ(Pixel(105, 101), ColourOf(ICON, 0));

  // Blood lust step 2: the 16 x 12 overlay centred on the 10 x 8 icon, at (-3, -2).
  own->iUpgradeKind = 0;
  own->SetBloodLustStep(2);
  DrawAt(own->lpIcon, 100, 100);
  EXPECT_EQ(Pixel(97, 98), ColourOf(BLUST, 2));
  EXPECT_EQ(Pixel(96, 97), FILL);
  // A step beyond the overlay's pictures draws none.
  own->SetBloodLustStep(7);
  DrawAt(own->lpIcon, 100, 100);
  EXPECT_EQ(Pixel(97, 98), FILL);
  own->SetBloodLustStep(-1);

  // Not shown: the cross over it.
  own->HideIcon();
  DrawAt(own->lpIcon, 100, 100);
  EXPECT_EQ(Pixel(100, 100), ColourOf(CROSS, 0));
}

// A group's health (its class's from a file) beyond 0..100 shows the first or the last
// life picture, whatever its size.
TEST_F(IconFunctionsTest, AWildHealthShowsTheFirstOrTheLastLifePicture) {
  GroupeDravonel* g = Icon(0);
  const struct {
    int32_t health;
    int frame;
  } cases[] = {{100, 0}, {INT32_MAX, 0}, {0, 3}, {-5, 3}, {INT32_MIN, 3}};
  for (const auto& c : cases) {
    g->iHealth = c.health;
    DrawAt(g->lpIcon, 100, 100);
    EXPECT_EQ(Pixel(110, 101), ColourOf(LIFE, c.frame)) << c.health;
  }
}

TEST_F(IconFunctionsTest, TheQueenIconUsesTheBackgroundOfCampFour) {
  GroupeDravonel* queen = Icon(8, {KIND_GROUP, KIND_QUEEN}, ICON_QUEEN_GROUP);
  DrawAt(queen->lpIcon, 50, 60);
  EXPECT_EQ(Pixel(65, 75), ColourOf(IFD, 2 * 4));
  EXPECT_EQ(Pixel(51, 61), ColourOf(ICON, 0));
}

TEST_F(IconFunctionsTest, ARoomIconIsTooFarOnTheSurfaceAndShowsItsFillInTheAnthill) {
  C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(0);
  if (!anthill) {
    ASSERT_EQ(lpTheAnthills->CreateAnthill(2, 2, 50000.0f, 60000.0f, 0), 0);
    anthill = lpTheAnthills->GetAnthill(0);
  }
  C_AH_ROOM_FEATURES features;
  features.Heapnumber = 20;
  auto room = std::make_unique<C_AH_ROOM_OF_STOCK>();
  room->Features = &features;
  room->iIconCamp = 0;
  room->Efficiency = 100;
  room->SetKindFlag(KIND_ANTHILL_ROOM);
  room->CreateIcon(ICON_ANTHILL_ROOM);
  IconeVolante* icon = room->lpIcon;
  DrawAt(icon, 100, 100);
  EXPECT_EQ(icon->bTooFar, 1);
  EXPECT_EQ(icon->Capture(101, 101), nullptr);
  EXPECT_EQ(Pixel(101, 101), FILL);

  CameraSarvekliere camera;
  camera.iAnthillId = 0;
  lpCameraSarvekliere = &camera;
  ResetStateMachine();
  PushState(STATE_ANTHILL);
  struct Case {
    int32_t samples;
    int frame;
  } cases[] = {{11, 5}, {0, 0}, {19, 9}, {40, 10}};  // 200 %: the last picture
  for (const Case& c : cases) {
    room->TotalNbSamples = c.samples;
    DrawAt(icon, 100, 100);
    EXPECT_EQ(icon->bTooFar, 0);
    // The fill gauge stands left of the icon, 6 wide.
    EXPECT_EQ(Pixel(95, 101), ColourOf(SGAUGE, c.frame)) << c.samples;
  }
  // Efficiency 100: the first life picture, at (x + width - 1, y).
  EXPECT_EQ(Pixel(110, 101), ColourOf(LIFE, 0));
  room->DeleteIcon();
}

TEST_F(IconFunctionsTest, AWorkerIconShowsItsJobPictureAndNothingWithoutAJob) {
  GroupOfWorkers* workers = Icon<GroupOfWorkers>(0, {KIND_GROUP, KIND_WORKERS}, ICON_WORKER_GROUP);
  EXPECT_EQ(workers->lpIcon->iDX, 0);  // never hit
  auto* leader = new ElementGroupe("", workers, nullptr);
  ASSERT_NE(workers->AddMember(leader), GroupMemberList::NO_SLOT);
  workers->Job.eIndiceInIconGraph = 4;
  DrawAt(workers->lpIcon, 100, 100);
  EXPECT_EQ(Pixel(101, 101), ColourOf(ICON, 4));
  workers->Job.eIndiceInIconGraph = 10;
  DrawAt(workers->lpIcon, 100, 100);
  EXPECT_EQ(Pixel(101, 101), FILL);
}

// ---------------------------------------------------------------------------------
// The world click's beetle pick and door pick

TEST_F(IconFunctionsTest, ThePickedPointIsWhereLoadedBeetlesSetTheirLoadsDown) {
  GroupOfBeetles* loaded = Icon<GroupOfBeetles>(0, {KIND_GROUP, KIND_BEETLES}, ICON_BEETLE_GROUP);
  GroupOfBeetles* empty = Icon<GroupOfBeetles>(0, {KIND_GROUP, KIND_BEETLES}, ICON_BEETLE_GROUP);
  loaded->iCarriedGroupID = Icon(0)->Id;
  Select({loaded, empty});
  ui->root.SetBeetlePick();
  WorldClickAt(300.0f, 400.0f, true, nullptr);
  EXPECT_EQ(Order(loaded).code, ORDER_UNLOAD);
  EXPECT_EQ(Order(loaded).a, 300.0f);
  EXPECT_EQ(Order(loaded).b, 400.0f);
  EXPECT_EQ(Order(empty).code, ORDER_NONE);
  ui->root.ClearBeetlePick();
}

TEST_F(IconFunctionsTest, ADoorkeeperGroupIsSentOnlyToAPickedDoor) {
  GroupOfDoorkeepers* keepers = Icon<GroupOfDoorkeepers>(0, {KIND_GROUP, KIND_FIGHTERS, KIND_DOORKEEPERS});
  Select({keepers});
  ui->root.SetBlockingPending();
  // No scene, so no door under the point: the click ends there, no move is given.
  WorldClickAt(300.0f, 400.0f, true, nullptr);
  EXPECT_EQ(Order(keepers).code, ORDER_NONE);
  EXPECT_EQ(keepers->lpBlocking->GetDoorIndex(), -1);
  ui->root.ClearBlockingPending();
}
