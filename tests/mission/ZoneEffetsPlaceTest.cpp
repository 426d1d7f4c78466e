// Zone effects inside an anthill: only the insects of the place the effect stands in
// are reached, up to three times the radius, and WhoIsAffected chooses among them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Junction.h"
#include "anthill/Place.h"
#include "anthill/RoomFeatures.h"
#include "anthill/TheAnthills.h"
#include "core/IniVariables.h"
#include "insects/ElementGroupe.h"
#include "mission/ZoneEffets.h"
#include "tests/world/GroupsFixture.h"

namespace zone_effects_place_test {

// Kinds 0 and 1 hit, within 10, everyone and the enemies of the effect's camp.
const char* const kCatalogue =
    "[All]\nDef_ZoneAction=3\nRayon=10\nWhoIsAffected=4\n"
    "[Enemies]\nDef_ZoneAction=3\nRayon=10\nWhoIsAffected=2\n";

// Camp 0's anthill far off the map: its entrance room and the room at the far end of
// the corridor leaving it, each 40 units wide.
class ZoneEffectsInAPlace : public GroupsFixture {
 protected:
  void SetUp() override {
    GroupsFixture::SetUp();
    folder->Write("INI/RefTypeZoneEffetsBase.ini", kCatalogue);
    model.iClasse = CLASS;
    lpInsecteTypes->lpFeatures[CLASS]->MaxUnit = 20;
    indoor = IniVariables.Indoor;
    IniVariables.Indoor = 1.0f;
    ASSERT_EQ(lpTheAnthills->CreateAnthill(5, 5, ORIGIN, ORIGIN, 0), 0);
    anthill = lpTheAnthills->GetAnthill(0);
    anthill->OrigineAH[0] = anthill->OrigineAH[1] = ORIGIN;
    const C_AH_JUNCTION* link = nullptr;
    for (int32_t i = 0; i < NB_JUNCTIONS && !link; ++i) link = lpTheAnthills->GetLatticePlace(0)->GetJunction(i);
    ASSERT_NE(link, nullptr);
    features.Radius = 40.0f;
    room = Build(0, 0);
    far = Build(link->OtherSide, 0);
    ASSERT_TRUE(Build(link->Adjacent, ROOM_CODE_CORRIDOR));
    ASSERT_TRUE(room && far);
    effects = std::make_unique<C_The_ZoneEffets>();
    ASSERT_EQ(effects->Types.size(), 2u);
  }
  void TearDown() override {
    effects.reset();
    IniVariables.Indoor = indoor;
    GroupsFixture::TearDown();
  }
  C_AH_PLACE* Build(int32_t index, int32_t code) {
    C_AH_PLACE* place = anthill->CreateBuiltPlace(index, code, 0, 1, -1.0f);
    if (place && place->IsRoom()) place->Features = &features;
    return place;
  }
  // One fighter of the camp standing at (dx, dy) from a place's centre.
  GroupeDravonel* FighterIn(const C_AH_PLACE* place, int32_t camp, float dx = 0.0f, float dy = 0.0f) {
    S_GROUP_CREATION record;
    record.camp = camp;
    record.x = ORIGIN + place->x;
    record.y = ORIGIN + place->y;
    record.count = 1;
    record.lpModel = &model;
    GroupeDravonel* g = CreateGroup(GROUP_FIGHTERS, CLASS, &record);
    ElementGroupe* m = MembersOf(g).front();
    m->x = ORIGIN + place->x + dx;
    m->y = ORIGIN + place->y + dy;
    m->UpdatePlace(m->x, m->y);
    return g;
  }

  static constexpr float ORIGIN = 60000.0f;
  DefObjet3D model{};
  C_AH_ROOM_FEATURES features;
  float indoor = 1.0f;
  C_AH_ANTHILL* anthill = nullptr;
  C_AH_PLACE* room = nullptr;
  C_AH_PLACE* far = nullptr;
  std::unique_ptr<C_The_ZoneEffets> effects;
};

struct PlaceCase {
  int32_t type;
  bool friendAtCentre, friendAt25, enemyAtCentre;
};

TEST_F(ZoneEffectsInAPlace, OnlyThePlacesInsectsAreReachedWithinThreeTimesTheRadius) {
  GroupeDravonel* friendAtCentre = FighterIn(room, 0);
  GroupeDravonel* friendAt25 = FighterIn(room, 0, 25.0f);
  GroupeDravonel* friendAt35 = FighterIn(room, 0, 0.0f, 35.0f);
  GroupeDravonel* enemyAtCentre = FighterIn(room, 1);
  GroupeDravonel* elsewhere = FighterIn(far, 1);
  ASSERT_EQ(MembersOf(friendAt25).front()->iSituation_Index, room->INT_ID);
  ASSERT_EQ(MembersOf(elsewhere).front()->iSituation_Index, far->INT_ID);
  // The same insects, one effect after the other: the hits add up.
  const PlaceCase cases[] = {{0, true, true, true}, {1, false, false, true}};
  int32_t hits[3] = {0, 0, 0};
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.type);
    hits[0] += c.friendAtCentre, hits[1] += c.friendAt25, hits[2] += c.enemyAtCentre;
    effects->CreateZoneEffect(c.type, 0.0f, ORIGIN + room->x, ORIGIN + room->y, 0, nullptr);
    effects->Update(50);
    EXPECT_EQ(friendAtCentre->iHitCount, hits[0]);
    EXPECT_EQ(friendAt25->iHitCount, hits[1]) << "within 3 x 10";
    EXPECT_EQ(friendAt35->iHitCount, 0) << "beyond 3 x 10";
    EXPECT_EQ(enemyAtCentre->iHitCount, hits[2]);
    EXPECT_EQ(elsewhere->iHitCount, 0) << "another place";
  }
  // Near the anthill but in none of its places, nobody is reached.
  effects->CreateZoneEffect(0, 0.0f, ORIGIN + 2000.0f, ORIGIN + 2000.0f, 0, nullptr);
  effects->Update(50);
  EXPECT_EQ(enemyAtCentre->iHitCount, hits[2]);
  EXPECT_EQ(effects->GetNbActive(), 0);
}

}  // namespace zone_effects_place_test
