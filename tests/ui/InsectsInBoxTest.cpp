// The anthill view's box selection: the groups of the living insects of the anthill
// shown whose point falls in the box, each once, by the band's filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "insects/Insecte.h"
#include "render/CameraSarvekliere.h"
#include "tests/anthill/PlaceFixture.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

class InsectsInBoxTest : public PlaceFixture {
 protected:
  enum { ROOM = 10 };
  void SetUp() override {
    PlaceFixture::SetUp();
    if (HasFatalFailure()) return;
    InitPackObjetMonde();
    Objet_Monde__InitPack();
    CampJoueur = CAMP;
    place = Plain(ROOM, 0);
    ASSERT_NE(place, nullptr);
    camera.iAnthillId = CAMP;
    lpCameraSarvekliere = &camera;
    // Every insect stands at the room's middle: where that projects is the box's aim.
    const V3E_VECTOR middle{place->fXWorld, place->fYWorld, place->fZWorld, 1.0f};
    camera.ProjectPoint(&middle, &sx, &sy);
  }
  void TearDown() override {
    lpCameraSarvekliere = nullptr;
    for (const auto& insect : insects) place->RemoveLocatedObject(insect.get());
    insects.clear();
    groups.clear();
    CampJoueur = 0;
    PlaceFixture::TearDown();
  }
  // A group of the camp with one insect in the room.
  GroupeDravonel* Group(int32_t camp) {
    S_GROUP_CREATION record;
    record.camp = camp;
    groups.push_back(std::make_unique<GroupeDravonel>(&record));
    GroupeDravonel* group = groups.back().get();
    AddInsect(group);
    return group;
  }
  Insecte* AddInsect(GroupeDravonel* group) {
    insects.push_back(std::make_unique<Insecte>(nullptr));
    Insecte* insect = insects.back().get();
    insect->lpGroup = group;
    insect->x = place->fXWorld;
    insect->y = place->fYWorld;
    insect->z = place->fZWorld;
    place->AddLocatedObject(insect);
    return insect;
  }
  S_AH_SCREEN_BOX Around() const {
    const int32_t x = static_cast<int32_t>(sx), y = static_cast<int32_t>(sy);
    return S_AH_SCREEN_BOX{x - 5, y - 5, x + 5, y + 5};
  }
  std::vector<int32_t> Select(const S_AH_SCREEN_BOX& box, int32_t filter, int32_t capacity = 700) {
    std::vector<int32_t> ids(700, -1);
    const int32_t n = lpTheAnthills->SelectInsectsInBox(box, filter, ids.data(), 0, capacity);
    ids.resize(static_cast<size_t>(n));
    for (const auto& group : groups) group->SetMarked(false);
    return ids;
  }

  CameraSarvekliere camera;
  C_AH_PLACE* place = nullptr;
  float sx = 0.0f, sy = 0.0f;
  std::vector<std::unique_ptr<GroupeDravonel>> groups;
  std::vector<std::unique_ptr<Insecte>> insects;
};

TEST_F(InsectsInBoxTest, EachGroupOfTheBoxComesOnceByTheFilter) {
  GroupeDravonel* own = Group(CAMP);
  AddInsect(own);  // a second insect of the same group
  GroupeDravonel* hidden = Group(CAMP);
  hidden->bIsUnderControl = 0;  // its icon not shown
  GroupeDravonel* enemy = Group(CAMP + 1);
  Group(CAMP);
  insects.back()->status = STATE_DEAD;
  const struct {
    int32_t filter;
    std::vector<int32_t> ids;
  } cases[] = {
      {0, {own->GetId(), hidden->GetId(), enemy->GetId()}},
      {1, {own->GetId(), enemy->GetId()}},
      {2, {enemy->GetId()}},
  };
  for (const auto& c : cases) {
    std::vector<int32_t> ids = Select(Around(), c.filter);
    std::sort(ids.begin(), ids.end());
    std::vector<int32_t> expected = c.ids;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected) << c.filter;
  }
  // A box beside the insects takes none; the capacity stops the list.
  const S_AH_SCREEN_BOX box = Around();
  EXPECT_TRUE(Select(S_AH_SCREEN_BOX{box.right + 1, box.top, box.right + 50, box.bottom}, 0).empty());
  EXPECT_EQ(Select(box, 0, 2).size(), 2u);
  // Another anthill shown: nothing of this one.
  camera.iAnthillId = CAMP + 1;
  EXPECT_TRUE(Select(box, 0).empty());
}

}  // namespace
