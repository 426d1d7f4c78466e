// A group on its way out of an anthill or into one: its walking members hide their
// models as they reach the entrance, each judged where it stands itself.
#include <gtest/gtest.h>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "insects/ElementGroupe.h"
#include "render/ObjetSarvek3D.h"
#include "tests/anthill/PlaceFixture.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"

namespace {

class EntranceHidingTest : public PlaceFixture {
 protected:
  static constexpr int32_t ENTRANCE = 3, OTHER = 4;

  void SetUp() override {
    PlaceFixture::SetUp();
    if (HasFatalFailure()) return;
    Objet_Monde__InitPack();
    InitPackObjetMonde();
    InitPackMonde();
    for (int32_t index : {ENTRANCE, OTHER}) ASSERT_NE(Plain(index, 1), nullptr);
    anthill->InAndOutPlaceID = ENTRANCE;
    folder.Write("o3d/ant.o3d", render3d_test::ModelFile("material shell 90 60 30\nbox body - shell 0 0 0 2 1 1\n"));
    model = std::make_unique<ObjetSarvek3D>("o3d\\ant.o3d");
    S_GROUP_CREATION record;
    record.camp = CAMP;
    group = new GroupeDravonel(&record);
    group->iSituation = CAMP + 1;
    group->bPathEndsInTransition = 1;
    group->fSpreadRadius = 20.0f;  // within 10 units of the entry point, each axis
    member = new ElementGroupe("", group, nullptr);
    ASSERT_NE(group->AddMember(member), GroupMemberList::NO_SLOT);
    member->lpModel = model.get();
    const C_AH_PLACE* entrance = anthill->GetPlace(ENTRANCE);
    entryX = entrance->x + anthill->OrigineAH[0];
    entryY = entrance->y + anthill->OrigineAH[1];
  }
  void TearDown() override {
    if (member) member->lpModel = nullptr;
    model.reset();
    if (monde) {
      monde->DeleteScheduledObjects();
      monde->DeleteObjetsMonde();
      ClosePackMonde();
    }
    PlaceFixture::TearDown();
  }

  std::unique_ptr<ObjetSarvek3D> model;
  GroupeDravonel* group = nullptr;
  ElementGroupe* member = nullptr;
  float entryX = 0.0f, entryY = 0.0f;
};

TEST_F(EntranceHidingTest, AMemberHidesNearTheEntryOfTheEntrancePlaceItStandsIn) {
  struct Case {
    float dx;
    int32_t memberPlace, groupPlace;
    bool onTheWay, hides;
  } cases[] = {
      {5.0f, ENTRANCE, ENTRANCE, true, true},
      {5.0f, ENTRANCE, OTHER, true, true},   // the group is filed where its last mover went
      {5.0f, OTHER, ENTRANCE, true, false},  // this member is not in the entrance place
      {12.0f, ENTRANCE, ENTRANCE, true, false},
      {5.0f, ENTRANCE, ENTRANCE, false, false},  // not on its way out
  };
  for (const Case& c : cases) {
    model->bHidden = 0;
    group->bPathEndsInTransition = c.onTheWay ? 1 : 0;
    group->iSituation_Index = c.groupPlace;
    member->iSituation = CAMP + 1;
    member->iSituation_Index = c.memberPlace;
    member->x = entryX + c.dx;
    member->y = entryY - 3.0f;
    group->HideNearTunnel(member);
    EXPECT_EQ(model->bHidden != 0, c.hides) << c.dx << " " << c.memberPlace << " " << c.groupPlace << " " << c.onTheWay;
  }
}

}  // namespace
