// What goes in and out of sight with an anthill place: the insects standing in it,
// which also join and leave the engine's unit lists, and the heaps or mushrooms on
// its floor.
#include <gtest/gtest.h>

#include <memory>

#include "anthill/Room.h"
#include "app/CameraWorld.h"
#include "core/SlotList.h"
#include "insects/Unit3D.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "tests/anthill/PlaceFixture.h"

namespace {

class AnthillVisibilityTest : public PlaceFixture {
 protected:
  void SetUp() override {
    PlaceFixture::SetUp();
    if (HasFatalFailure()) return;
    folder.Write("box.o3d", render3d_test::ModelFile("material m 1 2 3\nbox crate - m 0 0 0 40 40 40\n"));
    lpS3DEngine->lpUnitList = SlotList_init(int32_t(sizeof(S_UNIT_SLOT)), 64, 0);
    lpS3DEngine->lpFlyerList = SlotList_init(int32_t(sizeof(S_UNIT_SLOT)), 64, 0);
  }
  void TearDown() override {
    for (auto& unit : units) {
      delete unit->lpModel;
      unit->lpModel = nullptr;
    }
    units.clear();
    PlaceFixture::TearDown();
  }
  // A unit standing in the place, its model shown or hidden.
  Unit3D* UnitIn(C_AH_PLACE* place, bool hidden) {
    units.push_back(std::make_unique<Unit3D>(&definition));
    Unit3D* unit = units.back().get();
    unit->lpModel = new ObjetSarvek3D("box.o3d");
    if (hidden) unit->lpModel->Hide(1);
    place->AddLocatedObject(unit);
    return unit;
  }
  // A mushroom of the place, its object made as the view makes it.
  C_AH_HEAP* Mushroom(C_AH_PLACE* place) {
    if (!place->lpManageObjectMush) place->lpManageObjectMush = new C_MANAGE_OBJECT_SETTING(4, nullptr);
    C_SLOTLIST<C_AH_HEAP>& elements = place->lpManageObjectMush->lpSlotlist;
    C_AH_HEAP* heap = elements.C_SLOTLIST_GetPointeurOnSlot(elements.InsertElement());
    heap->dwFlags = C_AH_HEAP::FLAG_USED | C_AH_HEAP::FLAG_SHOWN;
    heap->lpObject = new ObjetSarvek3D("box.o3d");
    return heap;
  }
  static bool Listed(const Unit3D* unit) { return unit->iUnitSlot >= 0; }

  DefObjet3D definition{};
  std::vector<std::unique_ptr<Unit3D>> units;
};

TEST_F(AnthillVisibilityTest, APlaceShowsAndHidesWhatStandsInIt) {
  const int32_t seen = 10, unseen = 11;
  C_AH_PLACE* shown = Plain(seen, 0);
  C_AH_PLACE* hidden = Plain(unseen, 0);
  ASSERT_TRUE(shown && hidden);
  for (C_AH_PLACE* place : {shown, hidden}) place->Model = new ObjetSarvek3D("box.o3d");
  shown->Model->Hide(1);
  hidden->Model->Unhide(1);
  Unit3D* arriving = UnitIn(shown, true);
  Unit3D* leaving = UnitIn(hidden, false);
  leaving->AddToRenderLists();
  C_AH_HEAP* mushroom = Mushroom(shown);
  mushroom->lpObject->Hide(1);
  C_AH_HEAP* gone = Mushroom(shown);  // eaten: its object stays out of sight
  gone->dwFlags = C_AH_HEAP::FLAG_USED;
  gone->lpObject->Hide(1);
  C_AH_HEAP* other = Mushroom(hidden);
  for (uint8_t& visible : lpTheAnthills->VisiblePlaces) visible = 0;
  lpTheAnthills->VisiblePlaces[seen] = 1;

  cCameraWorld world;
  world.ApplyPlaceVisibility(CAMP);
  EXPECT_FALSE(arriving->lpModel->bHidden);
  EXPECT_TRUE(Listed(arriving));
  EXPECT_FALSE(mushroom->lpObject->bHidden);
  EXPECT_TRUE(gone->lpObject->bHidden);
  EXPECT_TRUE(leaving->lpModel->bHidden);
  EXPECT_FALSE(Listed(leaving));
  EXPECT_TRUE(other->lpObject->bHidden);

  // An insect that walks into a shown place is shown there at the next pass, even
  // though the place itself is shown already.
  Unit3D* late = UnitIn(shown, true);
  world.ApplyPlaceVisibility(CAMP);
  EXPECT_FALSE(late->lpModel->bHidden);
  EXPECT_TRUE(Listed(late));
  EXPECT_FALSE(arriving->lpModel->bHidden);

  // The place goes out of sight with everything in it.
  lpTheAnthills->VisiblePlaces[seen] = 0;
  world.ApplyPlaceVisibility(CAMP);
  EXPECT_TRUE(shown->Model->bHidden);
  EXPECT_TRUE(arriving->lpModel->bHidden);
  EXPECT_FALSE(Listed(arriving));
  EXPECT_TRUE(mushroom->lpObject->bHidden);
}

}  // namespace
