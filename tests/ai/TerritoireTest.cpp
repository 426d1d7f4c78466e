// The territory of a camp: the disc around its anthill, the corridors to its zones,
// and the strength its cells gain and lose.
#include "tests/ai/AIFixture.h"

namespace {

using TerritoireTest = AIFixture;

TEST_F(TerritoireTest, TheDiscAroundTheAnthillFollowsTheSecurityRay) {
  folder.Write("INI/TERRITOIRE.INI", "[GENERAL]\nSecurityRay=5\nUpdateDt=1000\n");
  MakeCamps();
  cTerritoire* t = camp->lpTerritoire;
  EXPECT_EQ(t->GetBlock(10, 10)->strength, 2) << "marked at construction";
  EXPECT_EQ(t->GetBlock(15, 10)->strength, 1);
  EXPECT_FALSE(t->IsInside(15, 10));
  EXPECT_FALSE(t->Update(1000));
  EXPECT_TRUE(t->Update(1)) << "the period must be exceeded";
  EXPECT_EQ(t->dt_courant, 1);
  struct Case {
    int32_t x, y, strength;
  };
  const Case cases[] = {{10, 10, 100}, {14, 10, 36}, {10, 6, 36}, {13, 13, 28}, {15, 10, 0}, {14, 13, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(t->GetBlock(c.x, c.y)->strength, c.strength) << c.x << " " << c.y;
    EXPECT_EQ(t->IsInside(c.x, c.y), c.strength > 0) << c.x << " " << c.y;
  }
  EXPECT_EQ(NbBlocs, 69) << "the cells of the disc";
  EXPECT_EQ(t->iMaxBlockDistance, 10);
}

TEST_F(TerritoireTest, ARayBelowOneTakesFive) {
  folder.Write("INI/TERRITOIRE.INI", "[GENERAL]\nSecurityRay=0\n");
  MakeCamps();
  EXPECT_EQ(iRayon, 5);
  camp->lpTerritoire->Recompute();
  EXPECT_EQ(camp->lpTerritoire->GetBlock(10, 10)->strength, 100);
}

// The values the file gives are held to those the disc can square and a save gives
// back: outside them, the defaults.
TEST_F(TerritoireTest, TheFilesValuesAreHeldToWhatTheTerritoryAndItsSaveTake) {
  const struct {
    const char* file;
    int32_t ray, zone, period;
  } cases[] = {
      {"SecurityRay=46340\nSecurityZone=1024\nUpdateDt=2147483647", 46340, 1024, 2147483647},
      {"SecurityRay=46341\nSecurityZone=1025\nUpdateDt=0", 5, 2, 3000},
      {"SecurityRay=50000\nSecurityZone=-1\nUpdateDt=-1", 5, 2, 3000},
      {"SecurityRay=2147483647\nSecurityZone=2147483647", 5, 2, 3000},
      {"SecurityRay=-2147483648\nSecurityZone=-2147483648\nUpdateDt=-2147483648", 5, 2, 3000},
      {"SecurityRay=x\nSecurityZone=0", 5, 0, 3000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    folder.Write("INI/TERRITOIRE.INI", std::string("[GENERAL]\n") + c.file + "\n");
    ResetTerritoireIni();
    cTerritoire territory(0);
    EXPECT_EQ(iRayon, c.ray);
    EXPECT_EQ(iSecurityZone, c.zone);
    EXPECT_EQ(dt_update_territoire, c.period);
  }
  ResetTerritoireIni();
}

TEST_F(TerritoireTest, AnOwnedZoneJoinsTheAnthillByACorridorThatFadesOnceTheZoneIsLost) {
  folder.Write("INI/TERRITOIRE.INI", "[GENERAL]\nSecurityRay=2\nSecurityZone=0\n");
  // A zone 2 cells wide centred on cell (20, 10), owned by the computer camp.
  zones.Add(2000.0f, 1000.0f, 200.0f, 0, 1, COMPUTER);
  MakeCamps();
  cTerritoire* t = camp->lpTerritoire;
  for (int i = 0; i < 100; ++i) t->Recompute();
  // The zone's square, the band towards the anthill, nothing behind the zone or aside.
  for (int32_t x : {12, 15, 19, 21}) EXPECT_EQ(t->GetBlock(x, 10)->strength, 100) << x;
  EXPECT_EQ(t->GetBlock(16, 11)->strength, 100);
  EXPECT_FALSE(t->IsInside(23, 10));
  EXPECT_FALSE(t->IsInside(16, 13));
  EXPECT_FLOAT_EQ(t->fMaxDistance, 10.0f);
  EXPECT_EQ(t->iMaxBlockDistance, 12);

  // The zone is lost: the corridor fades a point per recomputation and takes 100 of
  // them to leave the territory.
  zones.Zones[0].owner = HUMAN;
  for (int i = 0; i < 99; ++i) t->Recompute();
  EXPECT_EQ(t->GetBlock(16, 10)->strength, 1);
  EXPECT_TRUE(t->IsInside(16, 10));
  t->Recompute();
  EXPECT_FALSE(t->IsInside(16, 10));
  EXPECT_EQ(t->GetBlock(16, 10)->strength, 0);
  EXPECT_TRUE(t->IsInside(10, 10)) << "the disc stays";
}

TEST_F(TerritoireTest, AZoneOnTheAnthillsCellMarksItsSquareOnly) {
  folder.Write("INI/TERRITOIRE.INI", "[GENERAL]\nSecurityRay=1\nSecurityZone=0\n");
  zones.Add(1000.0f, 1000.0f, 400.0f, 0, 1, COMPUTER);
  MakeCamps();
  cTerritoire* t = camp->lpTerritoire;
  t->Recompute();
  EXPECT_TRUE(t->IsInside(12, 12));
  EXPECT_TRUE(t->IsInside(8, 8));
  EXPECT_FALSE(t->IsInside(13, 10));
  EXPECT_EQ(NbBlocs, 25);
}

}  // namespace
