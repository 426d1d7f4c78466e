// The flying icons: the frame chosen by the camera's distance, the anchor pinned to the
// 3D view's border, the box selection's bounds, the hit rules, the fog's two lists and
// the compass on each edge.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/ui/Colours.h"
#include "tests/ui/IhmFixture.h"
#include "ui/IconeVolante.h"

namespace {

// An icon zone, and an icon resource of 8 frames (3 bands, thresholds 500, 1500, 3000).
const char* kIcons = R"([ressources]
nb=2
[0]
type=9
[1]
type=10
graf=icon8.grk
d0=500
d1=1500
d2=3000
[ihm]
controles=zone
[zone]
ressource=0
)";

}  // namespace

class IconeVolanteTest : public IhmTest {
 protected:
  void SetUp() override {
    IhmTest::SetUp();
    // Frame k is 10 + k wide and 8 + k high, its hot spot at its top-left corner.
    std::vector<PackImage> frames;
    for (int k = 0; k < 8; ++k) frames.push_back(Solid(10 + k, 8 + k, RED, k < 7 ? 1 : 0));
    folder.Write("IHMGRK/icon8.grk", PackBytes(frames));
    Build(kIcons);
    zone = dynamic_cast<ZoneIcones*>(ihm->FindChildByType(CONTROLE_ZONE_ICONES));
    ASSERT_NE(zone, nullptr);
  }
  IconeVolante* NewIcon() { return new IconeVolante(zone, CONTROLE_ICONE_VOLANTE, 1, nullptr); }

  ZoneIcones* zone = nullptr;
};

// Without a camera the distance is the world point's from the origin.
TEST_F(IconeVolanteTest, TheFrameFollowsTheBandOfTheCamerasDistance) {
  IconeVolante* icon = NewIcon();
  struct Case {
    float distance;
    int frame;
    bool tooFar;
  } cases[] = {
      {400, 0, false},  {499.9f, 0, false}, {500, 2, false},  // a threshold belongs to the band above it
      {1000, 2, false}, {1500, 4, false},   {2000, 4, false}, {3000, 4, false}, {5000, 4, false}, {5001, 4, true},
  };
  for (const Case& c : cases) {
    icon->fWorldX = c.distance * 0.6f;
    icon->fWorldY = c.distance * 0.8f;
    SelectIconFrame(icon);
    EXPECT_EQ(icon->GetFrame(), c.frame) << c.distance;
    EXPECT_EQ(icon->bTooFar != 0, c.tooFar) << c.distance;
    EXPECT_EQ(icon->iDX, 10 + c.frame) << c.distance;
    EXPECT_EQ(icon->iDepthKey, 10000000 - icon->iDX * 100000 - icon->iDistance);
  }
  // Highlighted in band 1: the band's second frame.
  icon->fWorldX = 1000;
  icon->fWorldY = 0;
  icon->Highlight();
  SelectIconFrame(icon);
  EXPECT_EQ(icon->GetFrame(), 3);
  // Too far: neither hit nor collected.
  icon->fWorldX = 6000;
  SelectIconFrame(icon);
  Controle* out[2] = {};
  EXPECT_EQ(icon->Capture(icon->iX + 1, icon->iY + 1), nullptr);
  EXPECT_EQ(icon->CollectInRect(-100, -100, 100, 100, out, 0, 2), 0);
}

TEST_F(IconeVolanteTest, AnIconOfOneFrameStillHasABand) {
  folder.Write("IHMGRK/one.grk", PackBytes({Solid(6, 6, RED)}));
  ClosePackIHM();
  Build("[ressources]\nnb=2\n[0]\ntype=9\n[1]\ntype=10\ngraf=one.grk\n[ihm]\ncontroles=zone\n[zone]\nressource=0\n");
  auto* resource = dynamic_cast<RessourceIconeVolante*>(ihm->Ressources[1]);
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->iNbThresholds, 1);
  zone = dynamic_cast<ZoneIcones*>(ihm->FindChildByType(CONTROLE_ZONE_ICONES));
  IconeVolante* icon = NewIcon();
  icon->fWorldX = 4000;
  SelectIconFrame(icon);
  EXPECT_EQ(icon->GetFrame(), 0);
}

// The view is 640 x 390 (the screen less 90 rows), its centre (320, 195).
TEST_F(IconeVolanteTest, APointOutsideTheViewIsPinnedToItsBorderTowardsIt) {
  IconeVolante* icon = NewIcon();  // band 0: frame 0, 10 x 8
  struct Case {
    float sx, sy;
    int32_t x, y;
  } cases[] = {
      {100, 100, 100, 100},  // inside: as projected
      {-320, 195, 0, 195},   // left, on the centre's row
      {960, 195, 630, 195},  // right: 640 - 10
      {320, -195, 320, 0},   // above
      {320, 585, 320, 382},  // below: 390 - 8
      {-320, 0, 0, 97},      // along the line through the centre
      {-320, -195, 0, 0},    // up-left, on the diagonal
  };
  for (const Case& c : cases) {
    PlaceProjectedIcon(icon, c.sx, c.sy, 0);
    EXPECT_EQ(icon->iX, c.x) << c.sx << "," << c.sy;
    EXPECT_EQ(icon->iY, c.y) << c.sx << "," << c.sy;
  }
  // Kept off the screen when asked: the projection as it is.
  PlaceProjectedIcon(icon, -50.7f, 100, 1);
  EXPECT_EQ(icon->iX, -50);
  EXPECT_EQ(icon->iY, 100);
  // A projection the camera could not make still lands on the border.
  for (float bad : {NAN, INFINITY, -INFINITY}) {
    PlaceProjectedIcon(icon, bad, 100, 0);
    EXPECT_GE(icon->iX, 0);
    EXPECT_LE(icon->iX, 630);
    EXPECT_GE(icon->iY, 0);
    EXPECT_LE(icon->iY, 382);
    EXPECT_TRUE(icon->iX == 0 || icon->iX == 630 || icon->iY == 0 || icon->iY == 382);
  }
  // The border-only display: an icon inside the screen is only marked.
  bIconsOnBorderOnly = 1;
  icon->iX = icon->iY = 7;
  PlaceProjectedIcon(icon, 100, 100, 0);
  EXPECT_EQ(icon->bOnScreen, 1);
  EXPECT_EQ(icon->iX, 7);
  PlaceProjectedIcon(icon, -100, 100, 0);
  EXPECT_EQ(icon->bOnScreen, 0);
  bIconsOnBorderOnly = 0;
}

TEST_F(IconeVolanteTest, ABoxCollectsAnIconByItsAnchorWithinOneWidth) {
  IconeVolante* icon = NewIcon();
  icon->iDX = 10;
  icon->iX = 100;
  icon->iY = 100;
  struct Case {
    int32_t x0, y0, x1, y1, n;
  } cases[] = {
      {50, 50, 100, 100, 1},    // the anchor on the right and bottom bounds
      {110, 110, 200, 200, 1},  // one width to the left and above
      {111, 100, 200, 200, 0}, {100, 111, 200, 200, 0}, {50, 50, 99, 200, 0}, {50, 50, 200, 99, 0},
  };
  for (const Case& c : cases) {
    Controle* out[1] = {};
    EXPECT_EQ(icon->CollectInRect(c.x0, c.y0, c.x1, c.y1, out, 0, 1), c.n) << c.x0 << "," << c.y0;
  }
  Controle* out[1] = {};
  EXPECT_EQ(icon->CollectInRect(50, 50, 150, 150, out, 2, 1), 0);  // no object: no enemy
  EXPECT_EQ(icon->CollectInRect(50, 50, 150, 150, out, 5, 1), 0);  // no such mode
  icon->ForbidSelection();
  EXPECT_EQ(icon->CollectInRect(50, 50, 150, 150, out, 1, 1), 0);
}

TEST_F(IconeVolanteTest, TheZoneHitsItsVisibleIconsOnlyAndNeverItself) {
  IconeVolante* older = NewIcon();
  IconeVolante* newer = NewIcon();
  older->iX = newer->iX = 50;
  older->iY = newer->iY = 50;
  EXPECT_EQ(ihm->Capture(55, 55), newer);
  EXPECT_EQ(ihm->Capture(200, 200), nullptr);
  newer->bArmyMember = 1;  // the army's icon stands for it
  EXPECT_EQ(ihm->Capture(55, 55), older);
  older->HideInFog();
  EXPECT_EQ(ihm->Capture(55, 55), nullptr);
  EXPECT_TRUE(older->IsHiddenInFog());
  EXPECT_EQ(zone->GetHiddenCount(), 1);
  older->HideInFog();  // already hidden: nothing more
  EXPECT_EQ(zone->GetHiddenCount(), 1);
  older->RevealFromFog();
  EXPECT_EQ(zone->GetHiddenCount(), 0);
  EXPECT_EQ(ihm->Capture(55, 55), older);
  // A hidden icon removed by its zone is deleted and its slot freed.
  older->HideInFog();
  zone->RemoveChild(older);
  EXPECT_EQ(zone->GetHiddenCount(), 0);
  ihm->HideIconZone();
  EXPECT_EQ(ihm->Capture(55, 55), nullptr);
}

TEST_F(IhmTest, TheCompassIsTheZonesOldestIcon) {
  Start("[ressources]\nnb=110\n[0]\ntype=9\n[109]\ntype=10\n[ihm]\ncontroles=zone\n[zone]\nressource=0\n");
  auto* zone = dynamic_cast<ZoneIcones*>(ihm->FindChildByType(CONTROLE_ZONE_ICONES));
  ASSERT_NE(zone, nullptr);
  ASSERT_NE(zone->lpCompass, nullptr);
  EXPECT_EQ(zone->GetChild(zone->LastSlot()), zone->lpCompass);
  EXPECT_EQ(zone->lpCompass->GetManager()->GetRow(), COMPASS_ROW);
  EXPECT_FALSE(zone->lpCompass->CanBeSelected());
  EXPECT_FALSE(zone->lpCompass->CanBeDragged());
}

// A view less the icon of 600 x 300: each quarter of headings has its edge.
TEST(CompassTest, EachHeadingHasItsPlaceOnTheBorder) {
  const float pi = 3.14159265f;
  struct Case {
    float a;
    int32_t x, y;
  } cases[] = {
      {-3 * pi / 4, 600, 0},    {-pi / 2, 300, 0},   // top, right to left
      {-pi / 4, 0, 0},          {0, 0, 150},         // left, top to bottom
      {pi / 4, 0, 300},         {pi / 2, 300, 300},  // bottom, left to right
      {3 * pi / 4, 600, 300},   {pi, 600, 150},      // right, bottom to top
      {-pi + 0.001f, 600, 149},
  };
  for (const Case& c : cases) {
    int32_t x = -1, y = -1;
    CompassPosition(c.a, 600, 300, &x, &y);
    EXPECT_NEAR(x, c.x, 1) << c.a;
    EXPECT_NEAR(y, c.y, 1) << c.a;
  }
}
