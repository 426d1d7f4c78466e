/*
 * Drives the zone list through the life of its zones: records are packed into a zones file in
 * memory, loaded, and the resulting zones are then queried, harvested, owned, emptied and renewed.
 * The base fixture gives each test fresh globals, and the tests often set fields such as the
 * points left directly to reach a state without playing up to it. A test that changes the
 * catalogue calls Make afterwards, which deletes the list and items, so zone pointers taken
 * earlier are dead and must be fetched again. The sample level test reads the built data files
 * instead of made-up records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/Chronos.h"
#include "core/IniFile.h"
#include "surface/ZRBlinkingMode.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "tests/support/TestSupport.h"
#include "tests/surface/ResourceWorld.h"
#include "world/Niveaux.h"

using namespace resource_test;

namespace {

// Adds an event recorder to the surface. Recording starts with Listen, so a test calls it before
// the action whose events it wants to see.
class ResourceZones : public ResourceWorld {
 protected:
  // Every event the bus carries, as {id, camp}.
  void Listen() {
    // The lambda captures nothing, so that it can serve as a plain callback; it finds its way back
    // to the fixture through Owner.
    S_RECEIVER r = {[](S_EVENEMENTSENT* e, S_RECEIVER* self) {
                      static_cast<ResourceZones*>(self->Owner)->events.push_back({e->Id, e->a});
                    },
                    this, nullptr, nullptr};
    S_RECEIVER* handle = lpSender->AddReceiver(r);
    lpSender->Subscribe(handle, SENDER_EVENT_ID(4, 0));
  }
  std::vector<std::pair<int32_t, int32_t>> events;
};

}  // namespace

TEST_F(ResourceZones, LoadingSortsCornersRegistersCellsAndScalesWildQuantities) {
  // The first zone gives its corners in reverse order. The cells expected below fit coordinates
  // rounded to the nearest hundred, not cut down: 40 gives column 0, 60 gives row 1, and 690 gives
  // column 7, the last one on the map.
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 11, 240, 160, 40, 60, 10), Zone(ZONE_PREDATOR, 12, 0, 0, 10, 10, 7),
                  Zone(ZONE_PREY, 13, 690, 690, 900, 900, 4)}),
            0);
  EXPECT_EQ(List().GetNbSlots(), 3 + 64) << "64 free slots follow the file's zones";
  const cZoneRessource* food = List().GetZone(0);
  EXPECT_FLOAT_EQ(food->fXMin, 40.0f);
  EXPECT_FLOAT_EQ(food->fXMax, 240.0f);
  EXPECT_FLOAT_EQ(food->fYMin, 60.0f);
  // Halfway between the sorted edges: (40 + 240) / 2 = 140, and (60 + 160) / 2 = 110 for y.
  EXPECT_FLOAT_EQ(food->fCentreX, 140.0f);
  EXPECT_FLOAT_EQ(food->fCentreY, 110.0f);
  EXPECT_EQ(food->iIndex, 0);
  EXPECT_EQ(food->iId, 11);
  // x 40..240 covers columns 0..2, y 60..160 rows 1..2.
  EXPECT_EQ(food->Cells, (std::vector<int32_t>{8, 9, 10, 16, 17, 18}));
  // Cells are numbered row by row, column + 8 x row, so 17 is column 1 of row 2. The link runs
  // both ways: the zone lists its cells and the cell lists its zones by slot.
  EXPECT_EQ(List().GetCellZones(17), (std::vector<int32_t>{0}));
  EXPECT_EQ(List().GetZone(1)->iBaseQuantity, 70) << "wild zones get 10 x their quantity";
  // A rectangle reaching past the map keeps only the cells on it.
  EXPECT_EQ(List().GetZone(2)->Cells, (std::vector<int32_t>{63}));
  // The 8 x 8 cells are 0 to 63; a number on either side of that range gives an empty list.
  EXPECT_TRUE(List().GetCellZones(64).empty());
  EXPECT_TRUE(List().GetCellZones(-1).empty());
}

// After the winter's renewal the food and material zones that lost their icon get it
// back; the wild animals' zones get none.
TEST_F(ResourceZones, AfterWinterOnlyFoodAndMaterialZonesGetBackTheirIcon) {
  cInstalled<cRecordingPlayerIcons> screen;
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 1, 0, 0, 100, 100, 10), Zone(ZONE_MATERIAL, 2, 200, 200, 300, 300, 10),
                  Zone(ZONE_PREY, 3, 400, 400, 500, 500, 4), Zone(ZONE_PREDATOR, 4, 600, 600, 700, 700, 4)}),
            0);
  // All icons are removed first, so one found afterwards can only come from the renewal.
  for (int32_t i = 0; i < 4; ++i) List().GetZone(i)->DeleteIcon();
  RefreshZonesAfterWinter();
  const struct {
    int32_t zone;
    bool icon;
  } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    EXPECT_EQ(List().GetZone(c.zone)->lpIcon != nullptr, c.icon);
    // The icons must go while the recording interface is still installed: it ends with this test
    // body, before TearDown closes the zone list.
    List().GetZone(c.zone)->DeleteIcon();
  }
}

TEST_F(ResourceZones, ARefusedZonesFileLeavesNoZoneAndEmptyCells) {
  EXPECT_EQ(List().LoadZonesBytes(ZonesFile({Zone(ZONE_FOOD, 1, 0, 0, 100, 100, 10)}, -64), "Z"), -1);
  // A refused file does not even leave the free slots that a successful load adds.
  EXPECT_EQ(List().GetNbSlots(), 0);
  EXPECT_TRUE(List().GetCellZones(0).empty());
  EXPECT_EQ(List().GetNearestZone(0, 0, 0xF), -1);
  // Values other than zero, so that the zeros below prove the call writes its outputs even for an
  // id it does not find.
  float x = 5, y = 5;
  List().GetZoneCentre(1, &x, &y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
}

TEST_F(ResourceZones, AZoneWithoutAllowedTypeIsRefusedAtLoad) {
  // The empty list at the end of the first record allows no type. The load as a whole still
  // succeeds, and the refused zone leaves its slot null, so the second zone keeps slot 1 and does
  // not move up.
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 1, 0, 0, 100, 100, 10, {}), Zone(ZONE_FOOD, 2, 0, 0, 100, 100, 10)}), 0);
  EXPECT_EQ(List().GetZone(0), nullptr);
  EXPECT_EQ(List().GetCellZones(0), (std::vector<int32_t>{1}));
  EXPECT_EQ(List().GetIndexFromId(1), -1);
}

TEST_F(ResourceZones, PlacementPutsHalfThePointsInTheCentreAndStopsAt511Items) {
  // Type 0 is worth 2 points: 400 points make 200 items, 100 in each pass.
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 1, 0, 0, 400, 200, 400)}), 0);
  cZRFoodMaterial* zone = FoodZone(0);
  EXPECT_EQ(zone->GetItemCount(), 200);
  EXPECT_EQ(zone->iBaseQuantity, 400);
  EXPECT_EQ(zone->iPointsLeft, 400);
  EXPECT_EQ(zone->iRichness, 400) << "food value 1, material 0";
  // The central rectangle is 30 percent of each side: 120 of 400 units, from 140 to 260, and 60 of
  // 200, from 70 to 130. At least 100 items must lie in it, and there may be more, because the
  // pass over the whole zone can also land there.
  int central = 0;
  for (int32_t slot : zone->ItemSlots()) {
    const cResourceInstance* item = zone->GetItem(slot);
    EXPECT_GE(item->vSavedVector[0], 0.0f);
    EXPECT_LT(item->vSavedVector[0], 400.0f);
    if (item->vSavedVector[0] >= 140.0f && item->vSavedVector[0] < 260.0f && item->vSavedVector[1] >= 70.0f &&
        item->vSavedVector[1] < 130.0f)
      ++central;
    EXPECT_EQ(item->iPoints, 2);
  }
  EXPECT_GE(central, 100);

  // A quantity of 10000 one-point items is cut at 511.
  catalogue[0] = Type(1);
  Make();
  // The points left follow the items really placed, 511 of one point each, and not the 10000 asked
  // for.
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 1, 0, 0, 400, 200, 10000)}), 0);
  EXPECT_EQ(FoodZone(0)->GetItemCount(), 511);
  EXPECT_EQ(FoodZone(0)->iPointsLeft, 511);
}

TEST_F(ResourceZones, ANarrowZonePlacesItsItemsOnItsCentreLine) {
  // Both x edges are 55, so the zone has no width to scatter over and each item gets exactly that
  // x. The richness is 20 points x 4 = 80.
  ASSERT_EQ(Load({Zone(ZONE_MATERIAL, 1, 55, 10, 55, 90, 20, {20})}), 0);
  cZRFoodMaterial* zone = FoodZone(0);
  ASSERT_GT(zone->GetItemCount(), 0);
  for (int32_t slot : zone->ItemSlots()) EXPECT_FLOAT_EQ(zone->GetItem(slot)->vSavedVector[0], 55.0f);
  EXPECT_EQ(zone->iRichness, 80) << "material value 4";
}

TEST_F(ResourceZones, HarvestRightsDependOnTheCampsKind) {
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 1, 0, 0, 100, 100, 10)}), 0);
  cZRFoodMaterial* zone = FoodZone(0);
  // Works out the right of each of the 16 camps once; the checks then use camp 3 as a player's and
  // camp 9 as a computer's.
  for (int32_t c = 0; c < 16; ++c) zone->UpdateExploitation(c);
  EXPECT_FALSE(zone->IsExploited(3)) << "a player camp has not found it";
  EXPECT_TRUE(zone->IsExploited(9)) << "a computer camp may from the start";
  // Discovery alone is not enough for a player's camp: the ban must be lifted as well. Both
  // setters take effect without another call to UpdateExploitation.
  zone->SetDiscovered(3, true);
  EXPECT_FALSE(zone->IsExploited(3)) << "still forbidden";
  zone->SetForbidden(3, false);
  EXPECT_TRUE(zone->IsExploited(3));
  // With one point left, a single removal empties the zone, and that withdraws the right from both
  // kinds of camp.
  zone->iPointsLeft = 1;
  zone->RemoveItem(0);
  EXPECT_FALSE(zone->IsExploited(3)) << "an empty zone is exploited by none";
  EXPECT_FALSE(zone->IsExploited(9));
}

TEST_F(ResourceZones, EmptyingAZoneTellsTheCampsThatWorkedThere) {
  Listen();
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 1, 0, 0, 100, 100, 10), Zone(ZONE_MATERIAL, 2, 0, 0, 100, 100, 10)}), 0);
  for (int32_t index : {0, 1}) {
    cZRFoodMaterial* zone = FoodZone(index);
    // Being present is what puts a camp on the list of those to be told; the other camps get no
    // event.
    zone->AddPresence(2);
    zone->AddPresence(12);
    // Each removal takes one point off the total, from 2 to 1 to 0, and the events come with the
    // step that reaches 0.
    zone->iPointsLeft = 2;
    const size_t before = events.size();
    zone->RemoveItem(0);
    EXPECT_EQ(events.size(), before) << "not empty yet";
    zone->RemoveItem(0);
  }
  // One event for each camp that worked there, in camp order, with an id that depends on the kind
  // of zone.
  const std::vector<std::pair<int32_t, int32_t>> expected = {{EVENT_FOOD_ZONE_EMPTIED, 2},
                                                             {EVENT_FOOD_ZONE_EMPTIED, 12},
                                                             {EVENT_MATERIAL_ZONE_EMPTIED, 2},
                                                             {EVENT_MATERIAL_ZONE_EMPTIED, 12}};
  EXPECT_EQ(events, expected);
}

TEST_F(ResourceZones, OwnershipGoesToTheFirstAboveTheThresholdAndToStrictlyHigherCounters) {
  // A camp takes a free zone when its counter passes 3, so the fourth presence does it. Afterwards
  // another camp needs more than the owner's counter: camp 7 has to reach 5 against the 4 of camp
  // 5.
  IniVariables.NbPointsToDomineAZone = 3;
  IniVariables.PercentOfZoneCollectedToFixZone = 50;
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 1, 0, 0, 100, 100, 10)}), 0);
  cZRFoodMaterial* zone = FoodZone(0);
  for (int i = 0; i < 3; ++i) zone->AddPresence(5);
  EXPECT_EQ(zone->iOwner, -1) << "3 is not above 3";
  zone->AddPresence(5);
  EXPECT_EQ(zone->iOwner, 5);
  for (int i = 0; i < 4; ++i) zone->AddPresence(7);
  EXPECT_EQ(zone->iOwner, 5) << "an equal counter does not take it";
  zone->AddPresence(7);
  EXPECT_EQ(zone->iOwner, 7);
  EXPECT_EQ(zone->bOwnerFixed, 0) << "below 100 percent the owner is never fixed";
  // Even a zone collected to the last point does not fix its owner while the percentage is 50.
  zone->iPointsLeft = 0;
  zone->AddPresence(7);
  EXPECT_EQ(zone->bOwnerFixed, 0);

  // The counter settles at 80 or 81.
  for (int i = 0; i < 200; ++i) zone->AddPresence(1);
  // 200 presences leave the counter near 80, so it does not grow with the number of calls without
  // limit.
  EXPECT_GE(zone->Presence[1], 80);
  EXPECT_LE(zone->Presence[1], 81);

  // At 100 percent another rule applies: once a point has been taken, a single presence gives
  // ownership, although the threshold of 3 is still set, and the owner is fixed at the same time.
  IniVariables.PercentOfZoneCollectedToFixZone = 100;
  Make();
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 1, 0, 0, 100, 100, 10)}), 0);
  // Make deleted the zone this pointer referred to.
  zone = FoodZone(0);
  zone->iPointsLeft -= 1;
  zone->AddPresence(9);
  EXPECT_EQ(zone->iOwner, 9) << "once a point is taken the first worker's camp owns it";
  EXPECT_EQ(zone->bOwnerFixed, 1);
  // Ten presences against one would take the zone if its owner were not fixed.
  for (int i = 0; i < 10; ++i) zone->AddPresence(4);
  EXPECT_EQ(zone->iOwner, 9);
}

TEST_F(ResourceZones, ShowAndHideCallsBalanceEvenOnAnEmptyZone) {
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 1, 0, 0, 100, 100, 10)}), 0);
  cZRFoodMaterial* zone = FoodZone(0);
  const int32_t points = zone->iPointsLeft;
  // The zone counts as empty during the two shows and has its points back for the two hides. Calls
  // in both states must be counted, or the pairs would not cancel out.
  zone->iPointsLeft = 0;
  List().ShowCellItems(0);
  List().ShowCellItems(0);
  zone->iPointsLeft = points;
  List().HideCellItems(0);
  List().HideCellItems(0);
  EXPECT_EQ(zone->iShowCount, 0) << "every call is counted";
}

TEST_F(ResourceZones, QueriesById) {
  // Two zones share id 4, as ids need not be unique, while slots are.
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 4, 0, 0, 100, 100, 10), Zone(ZONE_FOOD, 4, 200, 200, 300, 300, 10),
                  Zone(ZONE_MATERIAL, 5, 400, 0, 500, 100, 10)}),
            0);
  EXPECT_EQ(List().GetIndexFromId(4), 0) << "the lower slot wins";
  EXPECT_EQ(List().GetIndexFromId(5), 2);
  EXPECT_EQ(List().GetIndexFromId(6), -1);
  float x = 0, y = 0;
  List().GetZoneCentre(5, &x, &y);
  EXPECT_FLOAT_EQ(x, 450.0f);
  EXPECT_FLOAT_EQ(y, 50.0f);
}

TEST_F(ResourceZones, TheNearestZoneMeasuresToEdgesOutsideAndToTheCentreInside) {
  // A large food zone containing the point and a small one 30 units away.
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 1, 0, 0, 400, 400, 10), Zone(ZONE_FOOD, 2, 330, 330, 340, 340, 10),
                  Zone(ZONE_MATERIAL, 3, 300, 300, 310, 310, 10), Zone(ZONE_PREY, 4, 300, 300, 301, 301, 1)}),
            0);
  // The centre of the large zone, (200, 200), is about 141 units away; the nearest corner of the
  // small one, (330, 330), about 42.
  EXPECT_EQ(List().GetNearestZone(300, 300, ZONE_FOOD), 1) << "inside the large zone it counts from its centre";
  // The point also touches the last two zones, so their centres count: about 0.7 units to the prey
  // zone and 7 to the material zone, which wins once prey is left out of the mask.
  EXPECT_EQ(List().GetNearestZone(300, 300, ZONE_FOOD | ZONE_MATERIAL | ZONE_PREY), 3);
  EXPECT_EQ(List().GetNearestZone(300, 300, ZONE_FOOD | ZONE_MATERIAL), 2);
  EXPECT_EQ(List().GetNearestZone(200, 200, ZONE_FOOD), 0);
  // A food zone without items is passed over.
  FoodZone(1)->ClearItemList();
  // The large zone, at 141 units, wins now because the nearer one has no items left.
  EXPECT_EQ(List().GetNearestZone(300, 300, ZONE_FOOD), 0);
}

TEST_F(ResourceZones, PickingAndFindingItems) {
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 1, 0, 0, 100, 100, 10)}), 0);
  float x, y;
  int32_t type, points;
  cResourceInstance* item = nullptr;
  // All five outputs describe the same item, so the type, points and position can be checked
  // against it.
  ASSERT_TRUE(List().PickItemOfZone(0, &x, &y, &type, &points, &item));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(points, 2);
  EXPECT_FLOAT_EQ(x, item->vSavedVector[0]);
  EXPECT_EQ(List().FindItemInZone(0, item), item->iSlot);
  EXPECT_EQ(List().FindItemInZone(1, item), -1);
  // Slot 7 is one of the free ones. A failed pick overwrites the outputs with -1 and null, so the
  // values of the earlier pick do not linger.
  EXPECT_FALSE(List().PickItemOfZone(7, &x, &y, &type, &points, &item));
  EXPECT_EQ(x, -1.0f);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(item, nullptr);
}

TEST_F(ResourceZones, YearsCycleThroughTheLevelsYearSections) {
  TempDataFolder folder;
  folder.Write("INI/SEASONS.INI", "");
  // The level is reached in two steps: MISSTP.INI names the file, and that file holds the year
  // sections.
  folder.Write("NIVEAUX/TEST/MISSTP.INI", Crlf("[LEVEL]\nFILENAME=YEARS.INI\n"));
  folder.Write("NIVEAUX/TEST/YEARS.INI", Crlf("[GLOBAL]\nNbYear=3\n"
                                              "[YEAR_0]\nFOOD_COEFF_POINTS=0.5\n"
                                              "[YEAR_1]\nFOOD_COEFF_POINTS=2\nZONE_PREY_DECREASE=30\n"
                                              "[YEAR_2]\nFOOD_COEFF_POINTS=3\nPREDATOR_COEFF_POINTS=1.5\n"));
  // The mission name is a global buffer, so it is copied whole and put back at the end.
  char saved[sizeof szMissionName];
  std::memcpy(saved, szMissionName, sizeof saved);
  std::strcpy(szMissionName, "TEST");
  // The section is the year modulo NbYear: with 3 sections, year 3 reads section 0 again and year
  // 4 reads section 1.
  const float expected[] = {0.5f, 2.0f, 3.0f, 0.5f, 2.0f};
  for (int32_t year = 0; year < 5; ++year) {
    lpSeasons->iYearCount = year;
    List().LoadYearCoefficients();
    EXPECT_FLOAT_EQ(List().FOOD_COEFF_POINTS, expected[year]) << "year " << year;
  }
  // The last year read was 4, that is section 1, which gives 30 for the prey. The material
  // coefficient is absent from it and falls back to 1.
  EXPECT_EQ(List().ZONE_PREY_DECREASE, 30);
  EXPECT_FLOAT_EQ(List().MATERIAL_COEFF_POINTS, 1.0f);
  lpSeasons->iYearCount = 0;
  // A value found in no section, so that it can only survive if the call leaves the field alone.
  List().ZONE_PREY_DECREASE = 77;
  List().LoadYearCoefficients();
  EXPECT_FLOAT_EQ(List().PREDATOR_COEFF_POINTS, -1.0f) << "missing: no predator";
  EXPECT_EQ(List().ZONE_PREY_DECREASE, 77) << "the percentages are not read in the first year";

  // A FILENAME that is not a bare name falls back to LEVEL.INI of the level.
  folder.Write("NIVEAUX/TEST/MISSTP.INI", Crlf("[LEVEL]\nFILENAME=..\\..\\INI\\SEASONS.INI\n"));
  folder.Write("NIVEAUX/TEST/LEVEL.INI", Crlf("[YEAR_0]\nFOOD_COEFF_POINTS=4\n[YEAR_4]\nFOOD_COEFF_POINTS=5\n"));
  // A YEAR_4 section exists and would give 5; the expected 4 shows that the year count decides and
  // not the presence of a section.
  lpSeasons->iYearCount = 4;
  List().LoadYearCoefficients();
  EXPECT_FLOAT_EQ(List().FOOD_COEFF_POINTS, 4.0f) << "without NbYear every year reads the section of year 0";
  std::memcpy(szMissionName, saved, sizeof saved);
}

TEST_F(ResourceZones, RenewalRefillsEmptiedFileZonesWithTheYearsCoefficient) {
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 1, 0, 0, 200, 200, 40), Zone(ZONE_MATERIAL, 2, 300, 0, 400, 100, 20, {20})}), 0);
  cZRFoodMaterial* food = FoodZone(0);
  // Both zones get a fixed owner, so that the renewal can be seen to treat food and material
  // differently.
  food->iOwner = 3;
  food->bOwnerFixed = 1;
  FoodZone(1)->iOwner = 3;
  FoodZone(1)->bOwnerFixed = 1;
  // Takes every item down to nothing, one point at a time, until the call answers 0; the items of
  // this zone hold 2 points each.
  for (int32_t slot : food->ItemSlots())
    while (Items().ExtractPoint(food->GetItem(slot)) > 0) {
    }
  EXPECT_TRUE(food->IsEmpty());
  List().Update(16);
  ASSERT_EQ(List().GetZone(0), food) << "a zone of the file is never deleted";

  lpSeasons->iYearCount = 1;
  List().RenewAllZones();  // no level file: coefficients 1
  // The quantity of 40 from the file x coefficient 1 is 40 points again, laid out as 20 items of 2
  // points.
  EXPECT_EQ(food->iPointsLeft, 40);
  EXPECT_EQ(food->iCurrentQuantity, 40);
  EXPECT_EQ(food->GetItemCount(), 20);
  EXPECT_EQ(food->bOwnerFixed, 0) << "a food zone's owner is free again";
  EXPECT_EQ(FoodZone(1)->bOwnerFixed, 1) << "a material zone's owner stays while it has one";
  // The count covers the items of both zones, so leftovers from before the renewal would make it
  // too high.
  EXPECT_EQ(Items().dwMaxInGameObjectsList, 20 + FoodZone(1)->GetItemCount()) << "last year's items are gone";
}

TEST_F(ResourceZones, FreeSlotFoodZonesGoWhenEmptyAndTheirCellsForgetThem) {
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 1, 0, 0, 100, 100, 10)}), 0);
  // With -1 the list picks the slot itself, here 1, the first after the file's single zone. Both
  // 150 and 160 fall in column 2 and row 2, which is cell 18.
  const int32_t slot = List().CreateFoodZone(150, 150, 160, 160, -1);
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(List().GetCellZones(2 + 2 * 8), (std::vector<int32_t>{1}));
  EXPECT_EQ(List().CreateFoodZone(0, 0, 1, 1, 1), -1) << "the slot is taken";
  // The new zone has no items, so with this flag set the next update deletes it, and its cell must
  // drop the slot number too.
  static_cast<cZRFood*>(List().GetZone(1))->bDestroyZoneWhenEmpty = 1;
  List().Update(16);
  EXPECT_EQ(List().GetZone(1), nullptr);
  EXPECT_TRUE(List().GetCellZones(2 + 2 * 8).empty());
}

TEST_F(ResourceZones, BlinkingHidesShownItemsForTheLast200MsOfEach1200) {
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 1, 0, 0, 100, 100, 10)}), 0);
  C_ZR_BLINKING_MODE blinking;
  // The first call names a zone that exists, the ten others an unknown id. Those still take up
  // entries, so the limit of ten is reached.
  for (int i = 0; i < 11; ++i) blinking.AddZone(i == 0 ? 1 : 99, 5000);
  ASSERT_EQ(blinking.Entries.size(), 10u) << "an eleventh zone is ignored";
  EXPECT_EQ(blinking.Entries[0].iZoneIndex, 0);
  EXPECT_EQ(blinking.Entries[1].iZoneIndex, -1) << "an unknown id names no zone";
  for (auto& e : blinking.Entries) e.dwStart = Time.GetNow();
  const struct {
    uint32_t at;
    bool hidden;
  } steps[] = {{0, false},    {999, false}, {1000, true}, {1199, true},
               {1200, false}, {2200, true}, {4700, true}, {4999, false}};
  // The time within a 1200 ms cycle decides: 2200 is 1000 into the second one and 4700 is 1100
  // into the fourth, both hidden, while 4999 is 199 into the fifth and shown.
  for (const auto& s : steps) {
    // Moving the start back gives the entry its age without any waiting.
    for (auto& e : blinking.Entries) e.dwStart = Time.GetNow() - s.at;
    blinking.Update();
    EXPECT_EQ(blinking.Entries[0].bHidden, s.hidden) << s.at;
  }
  for (auto& e : blinking.Entries) e.dwStart = Time.GetNow() - 5000;
  blinking.Update();
  EXPECT_TRUE(blinking.Entries.empty()) << "entries end with their duration";
}

namespace {

// A file that cannot be opened gives an empty vector and no error, so callers find out through
// their checks on size or on the load's answer.
std::vector<uint8_t> ReadBuilt(const std::string& relative) {
  std::ifstream in(BuiltDataFolder() + "/" + relative, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(ResourceZones, TheSampleLevelsZonesLoadWithItemsOfItsCatalogue) {
  const std::vector<uint8_t> types = ReadBuilt("INI/RESOURCES.BIN");
  catalogue = ReadResourceRecords(types);
  ASSERT_EQ(catalogue.size(), 88u);
  EXPECT_EQ(catalogue[32].ExtraStages, 3);
  // Set before Make, so that the new list and the load both work with the sample level's side;
  // TearDown puts the old one back.
  iTailleNiveau = 64;
  Make();
  ASSERT_EQ(List().LoadZonesBytes(ReadBuilt("NIVEAUX/TEST/ZONES.FRS"), "ZONES.FRS"), 0);
  int food = 0, wild = 0;
  for (int32_t i = 0; i < List().GetNbSlots(); ++i) {
    const cZoneRessource* zone = List().GetZone(i);
    // The free slots behind the file's zones are null.
    if (!zone) continue;
    // The cast tells the kinds apart: food and material zones hold items, and whatever fails it is
    // counted as wild.
    if (const auto* fm = dynamic_cast<const cZRFoodMaterial*>(zone)) {
      ++food;
      EXPECT_GT(fm->GetItemCount(), 0) << "zone " << zone->iId;
      for (int32_t slot : fm->ItemSlots()) EXPECT_GT(fm->GetItem(slot)->iPoints, 0) << "zone " << zone->iId;
    } else {
      ++wild;
    }
  }
  EXPECT_EQ(food, 8);
  EXPECT_EQ(wild, 2);
  for (int n = 1; n <= 5; ++n) {
    const std::vector<uint8_t> path = ReadBuilt("HLX/HELIX" + std::to_string(n) + ".HLX");
    // Vertical falls begin at index 50, so a path needs at least 51 points for that index to
    // exist.
    EXPECT_GT(ReadHelixPoints(path).size(), 50u) << "HELIX" << n << " reaches past the vertical falls' start";
  }
}

TEST_F(ResourceZones, TheZonesFileComesFromTheFolderOfTheGameKind) {
  char saved[sizeof szMissionName];
  std::memcpy(saved, szMissionName, sizeof saved);
  // The name carries a folder prefix on purpose; the paths below must contain its last component
  // alone.
  std::strcpy(szMissionName, "..\\TEST");
  EXPECT_EQ(GetZonesFilePath(), ".\\NIVEAUX\\TEST\\ZONES.FRS") << "the level's name is one bare component";
  bSkirmish = 1;
  EXPECT_EQ(GetZonesFilePath(), "NIVEAUX\\SKIRMISH\\TEST\\ZONES.FRS");
  EXPECT_EQ(GetLevelIniName(), "NIVEAUX\\SKIRMISH\\TEST\\LEVEL.INI");
  bSkirmish = 0;
  EXPECT_EQ(GetLevelIniName(), "..\\NIVEAUX\\TEST\\LEVEL.INI") << "as the INI reader names it from .\\INI";
  // The folder setting and the mission name are globals, so both are dealt with before the next
  // test runs.
  SetLevelsFolderSolo();
  std::memcpy(szMissionName, saved, sizeof saved);
}

TEST_F(ResourceZones, StartDelaysAreShortForTheFirstFiveItemsAndNoneWithoutASeason) {
  // One point per item turns the quantity of 60 into 60 items, enough to have many beyond the
  // first five.
  catalogue[0] = Type(1);
  Make();
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 1, 0, 0, 400, 400, 60)}), 0);
  int32_t longest = 0;
  for (int32_t slot : FoodZone(0)->ItemSlots()) {
    const int32_t delay = FoodZone(0)->GetItem(slot)->lTimeBeforeUnhide;
    // 45 percent of the 60000 ms season is 27000. The first five items stay below 100 ms whatever
    // the season.
    EXPECT_LT(delay, slot < 5 ? 100 : 27000) << slot;
    EXPECT_GE(delay, 0) << slot;
    longest = std::max(longest, delay);
  }
  EXPECT_GE(longest, 100) << "past the first five, up to 45 % of a season";

  // The longest season the calendar runs: 45 % of it, computed without overflow.
  lpSeasons->iSeasonDuration = INT32_MAX / 3;
  Make();
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 1, 0, 0, 400, 400, 60)}), 0);
  for (int32_t slot : FoodZone(0)->ItemSlots()) {
    EXPECT_GE(FoodZone(0)->GetItem(slot)->lTimeBeforeUnhide, 0) << slot;
    // INT32_MAX / 3 is 715827882, and half of it times 90 is about 32 billion, too much for 32
    // bits, hence the 64-bit bound. It comes to 322122546, and the added 1 lets the delay reach
    // it.
    EXPECT_LT(FoodZone(0)->GetItem(slot)->lTimeBeforeUnhide, int64_t{INT32_MAX / 3 / 2} * 90 / 100 + 1) << slot;
  }

  // Without a season's length the range is empty: no delay, and no division by it.
  lpSeasons->iSeasonDuration = 0;
  Make();
  ASSERT_EQ(Load({Zone(ZONE_FOOD, 1, 0, 0, 400, 400, 60)}), 0);
  for (int32_t slot : FoodZone(0)->ItemSlots()) {
    // The first five are left out because their short delay does not come from the season.
    if (slot >= 5) {
      EXPECT_EQ(FoodZone(0)->GetItem(slot)->lTimeBeforeUnhide, 0) << slot;
    }
  }
}
