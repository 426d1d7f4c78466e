// Which picture a flying icon takes for its object, and the sample game's pictures
// behind those numbers: every one found, its sizes by distance, and the gauges and camp
// backgrounds that go with each size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "anthill/Anthill.h"
#include "anthill/Room.h"
#include "anthill/TheAnthills.h"
#include "render/Sprite.h"
#include "surface/ZoneRessource.h"
#include "tests/render/DisplayFixture.h"
#include "tests/ui/TestInterface.h"
#include "tests/world/GroupsFixture.h"
#include "tests/world/WorldFixture.h"
#include "ui/IconeVolante.h"
#include "ui/IconsAssociations.h"
#include "ui/Ihm.h"
#include "world/ArmeeDravonel.h"

namespace {

// The insect types of one picture, bounds included, and the types next to them that
// take another.
TEST(InsectIconGraphicTest, EachRangeOfTypesHasItsPicture) {
  struct Case {
    int32_t type;
    int32_t resource;
  } cases[] = {
      {2, 28},    {3, 36},    {5, 27},   {6, 22},  {7, 36},   {8, 22},   {11, 22}, {12, 20},  {14, 36},
      {15, 20},   {16, 23},   {18, 36},  {21, 23}, {22, 12},  {23, 15},  {25, 17}, {27, 13},  {29, 126},
      {32, 120},  {34, 11},   {35, 14},  {36, 16}, {37, 129}, {40, 132}, {41, 26}, {43, 36},  {45, 26},
      {46, 21},   {47, 36},   {52, 21},  {53, 29}, {77, 29},  {78, 36},  {79, 29}, {106, 29}, {107, 36},
      {108, 118}, {109, 119}, {110, 36}, {-1, 36}, {0, 36},
  };
  for (const Case& c : cases) EXPECT_EQ(Ihm::GetInsectIconGraphic(c.type), c.resource) << c.type;
}

class IconGraphicTest : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    CampJoueur = 0;
    ui = std::make_unique<TestInterface>();
  }
  void TearDown() override {
    GroupsFixture::TearDown();
    ui.reset();
    CampJoueur = 0;
  }
  int32_t Graphic(int32_t type, C_ICONIZED_OBJECT* object) { return ihm->GetIconGraphic(type, object); }

  std::unique_ptr<TestInterface> ui;
};

TEST_F(IconGraphicTest, AGroupTakesThePictureOfItsInsectTypeAndOtherObjectsThatOfTheirKind) {
  GroupeDravonel* fighters = Group(0);
  fighters->SetKindFlag(KIND_FIGHTERS);
  fighters->iClassIndex = 34;
  GroupeDravonel* plain = Group(0);
  plain->SetKindFlag(KIND_GROUP);
  plain->iClassIndex = 108;
  GroupeDravonel* ownWorkers = Group(0);
  ownWorkers->SetKindFlag(KIND_WORKERS);
  GroupeDravonel* otherWorkers = Group(1);
  otherWorkers->SetKindFlag(KIND_WORKERS);
  S_GROUP_CREATION record;
  std::unique_ptr<ArmeeDravonel> army(new ArmeeDravonel(&record));
  cZRMaterial material(10, 1);
  cZRFood food(10, 1);
  cZRPredator predators(1);
  cZRPrey prey(1);
  cZoneRessource other;

  struct Case {
    int32_t type;
    C_ICONIZED_OBJECT* object;
    int32_t resource;
  } cases[] = {
      {ICON_GROUP, fighters, 11},
      {ICON_GROUP, plain, 118},
      {ICON_GROUP, &other, 36},  // no group
      {ICON_GROUP, nullptr, 36},
      {ICON_RESOURCE_ZONE, &material, 31},
      {ICON_RESOURCE_ZONE, &food, 30},
      {ICON_RESOURCE_ZONE, &predators, 71},
      {ICON_RESOURCE_ZONE, &prey, 71},
      {ICON_RESOURCE_ZONE, &other, 36},
      {ICON_RESOURCE_ZONE, fighters, 36},
      {ICON_ARMY, army.get(), 18},
      {ICON_ARMY, fighters, 36},
      {ICON_BEETLE_GROUP, plain, 118},
      {ICON_WORKER_GROUP, ownWorkers, 122},
      {ICON_WORKER_GROUP, otherWorkers, 36},  // another camp's workers show nothing of theirs
      {ICON_CROSSING, nullptr, 125},
      {ICON_QUEEN_GROUP, plain, 126},
      {9, plain, 36},
      {-1, plain, 36},
  };
  for (const Case& c : cases) EXPECT_EQ(Graphic(c.type, c.object), c.resource) << c.type << " " << c.resource;
}

TEST_F(IconGraphicTest, AnAnthillByItsKindAndARoomByItsType) {
  C_AH_ANTHILL anthill;
  const int32_t byKind[8] = {110, 111, 112, 113, 114, 19, 115, 116};
  for (int32_t kind = 0; kind < 8; ++kind) {
    anthill.iRace = kind;
    EXPECT_EQ(Graphic(ICON_ANTHILL, &anthill), byKind[kind]) << kind;
  }
  anthill.iRace = 8;
  EXPECT_EQ(Graphic(ICON_ANTHILL, &anthill), 36);
  anthill.iRace = -1;
  EXPECT_EQ(Graphic(ICON_ANTHILL, &anthill), 36);

  C_AH_ROOM room;
  const int32_t byType[16] = {78, 78, 80, 73, 73, 81, 82, 82, 77, 71, 79, 76, 75, 74, 74, 36};
  for (int32_t type = 0; type < 16; ++type) {
    room.PlaceType = type;
    EXPECT_EQ(Graphic(ICON_ANTHILL_ROOM, &room), byType[type]) << type;
  }
  EXPECT_EQ(Graphic(ICON_ANTHILL_ROOM, &anthill), 36);
}

// The sample's interface, read from its own IHM.INI and packs.
class SampleIconsTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    OpenScreen(0);
    EnterBuiltData();
    if (HasFatalFailure()) return;
    InitPackIHM();
    ASSERT_NE(ihm, nullptr);
  }
  void TearDown() override {
    ClosePackIHM();
    DisplayTest::TearDown();
  }
  const Unit* Sprite(int32_t number) const {
    return number < ihm->GetRessourceCount() && ihm->Ressources[static_cast<size_t>(number)]
               ? ihm->Ressources[static_cast<size_t>(number)]->lpUnit
               : nullptr;
  }
  static int32_t Width(const Unit* unit, int32_t k) { return unit->TabAtomes[k]->Header.iWidth; }
  static int32_t Height(const Unit* unit, int32_t k) { return unit->TabAtomes[k]->Header.iHeight; }
};

// Every picture a flying icon can take: those of the insect types, of every kind of
// object, and the compass.
std::set<int32_t> IconGraphics() {
  std::set<int32_t> numbers;
  for (int32_t type = -1; type <= 110; ++type) numbers.insert(Ihm::GetInsectIconGraphic(type));
  for (int32_t n : {31, 30, 71, 110, 111, 112, 113, 114, 19, 115, 116, 18,  78,  80,
                    73, 81, 82, 77,  71,  79,  76,  75,  74, 118, 122, 125, 126, COMPASS_RESOURCE})
    numbers.insert(n);
  return numbers;
}

TEST_F(SampleIconsTest, EveryIconPictureHasItsSizesByDistanceAndGaugesOfEachSize) {
  for (int32_t number : IconGraphics()) {
    SCOPED_TRACE(number);
    const Unit* unit = Sprite(number);
    ASSERT_NE(unit, nullptr);
    if (number >= 71 && number <= 82) continue;  // the rooms' pictures do not change size
    ASSERT_GE(unit->iNbAtomes, 2);
    if (number == 122) {
      EXPECT_GE(unit->iNbAtomes, 10);  // one frame per job picture
      continue;
    }
    if (number == COMPASS_RESOURCE) continue;
    const auto* resource = dynamic_cast<const RessourceIconeVolante*>(ihm->Ressources[static_cast<size_t>(number)]);
    ASSERT_NE(resource, nullptr);
    const int32_t bands = resource->iNbThresholds;
    ASSERT_EQ(bands, (unit->iNbAtomes - 2) / 2);
    ASSERT_GE(bands, 2);
    for (int32_t i = 1; i < bands; ++i) EXPECT_LT(resource->Thresholds[i - 1], resource->Thresholds[i]) << i;
    for (int32_t b = 0; b < bands; ++b) {
      // Normal and highlighted frames of a band are of one size, smaller with each band;
      // the life gauge stands as high as the icon, the stress gauge lies as wide.
      EXPECT_EQ(Width(unit, 2 * b), Width(unit, 2 * b + 1)) << b;
      if (b > 0) {
        EXPECT_LT(Width(unit, 2 * b), Width(unit, 2 * b - 2)) << b;
      }
      const Unit* life = ihm->GetSprite(IHM_LIFE1 + (b < 3 ? b : 3));
      const Unit* stress = ihm->GetSprite(IHM_STRS1 + (b < 3 ? b : 3));
      ASSERT_NE(life, nullptr);
      ASSERT_NE(stress, nullptr);
      EXPECT_EQ(Height(life, 0), Height(unit, 2 * b)) << b;
      EXPECT_EQ(Width(stress, 0), Width(unit, 2 * b)) << b;
      EXPECT_GE(life->iNbAtomes, 2);
      EXPECT_GE(stress->iNbAtomes, 2);
    }
    // The camp background of the icons of camps 0 to 4 (the queen's is camp 4's), in
    // every band, of the band's size.
    const Unit* background = ihm->GetSprite(IHM_IFD);
    ASSERT_NE(background, nullptr);
    ASSERT_GE(background->iNbAtomes, (bands + 1) * 5);
    for (int32_t camp = 0; camp < 5; ++camp)
      for (int32_t b = 0; b < bands; ++b)
        EXPECT_EQ(Width(background, (bands + 1) * camp + b), Width(unit, 2 * b)) << camp << " " << b;
  }
}

// The numbers the rest of the interface reads keep their pictures: the rows of the
// panels, their arrows, and the controls of the panel.
TEST_F(SampleIconsTest, ThePanelsRowsArrowsAndControlsKeepTheirPictures) {
  for (int32_t number = 71; number <= 107; ++number) EXPECT_NE(Sprite(number), nullptr) << number;
  for (int32_t number : {127, 128}) EXPECT_NE(Sprite(number), nullptr) << number;
  for (const char* name :
       {"Panneau", "OngletUnites", "OngletFourmiliere", "BoutonPatrouiller", "BoutonInter", "ZoomMoins", "TourneDroite",
        "Minimap", "Commandes", "BoutonCons", "BoutonRegl", "windowmsg"}) {
    const Controle* control = ihm->FindByName(name);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_NE(control->lpRessource, nullptr) << name;
    EXPECT_EQ(control->lpRessource && control->lpRessource->lpUnit, true) << name;
  }
  // No control of the panel takes a picture of the flying icons.
  const std::set<int32_t> icons = IconGraphics();
  for (const char* name : {"BoutonInter", "ZoomMoins", "TourneDroite", "Minimap", "Commandes", "BoutonCons",
                           "BoutonPont", "BoutonRegl", "windowmsg", "ZoneTexte"}) {
    const Controle* control = ihm->FindByName(name);
    ASSERT_NE(control, nullptr) << name;
    ASSERT_NE(control->lpRessource, nullptr) << name;
    EXPECT_EQ(icons.count(control->lpRessource->iNumero), 0u) << name;
  }
}

}  // namespace
