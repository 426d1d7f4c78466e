// Whether a unit is shown changes it: a unit that comes into view is set on the ground
// and turned to its heading when its model is made. A loaded game shows the units the
// saved one showed, with the poses they were saved in, and no other, so that the next
// pass shows and hides them as the saved game's did.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "insects/InsectSave.h"
#include "render/S3DEngine.h"
#include "save/SaveLoad.h"
#include "tests/insects/CombatFixture.h"
#include "tests/save/MemorySave.h"
#include "world/WorldSave.h"

namespace {

using memory_save::LoadWorldObjects;
using memory_save::SaveWorldObjects;

class ShownUnitsSaveTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    if (HasFatalFailure()) return;
    InitPackSAVELOAD();
    // The fighters' model is read from a model pack when they are shown.
    DefObjet3D* red = PackedDef();
    ASSERT_NE(red, nullptr);
    std::memcpy(model->Path, red->Path, sizeof model->Path);
    model->dwModelOffset = red->dwModelOffset;
  }
  void TearDown() override {
    ClosePackSAVELOAD();
    CombatTest::TearDown();
  }
};

TEST_F(ShownUnitsSaveTest, AUnitComesBackShownAsSavedWithItsPose) {
  GroupeDravonel* group = Fighters(0, 100.0f, 100.0f, 3);
  const int32_t id = group->GetId();
  std::vector<ElementGroupe*> members = MembersOf(group);
  ASSERT_EQ(members.size(), 3u);
  // The first shown and in view, the second shown and out of it, the third not shown.
  for (ElementGroupe* m : {members[0], members[1]}) m->UpdateModel();
  ASSERT_TRUE(members[0]->IsShown() && members[1]->IsShown() && !members[2]->IsShown());
  members[0]->bUnitViewable = 1;
  members[1]->bUnitViewable = 0;
  // Above the ground, turned from its heading: a pose the model's making would change.
  members[0]->z = 7.5f;
  members[0]->AngleCourant[2] = 1.25f;
  members[0]->Angle[2] = 2.5f;
  const std::vector<BYTE> saved = SaveWorldObjects();

  ASSERT_TRUE(LoadWorldObjects(saved));
  members = MembersOf(GetGroupFromWorldId(id));
  ASSERT_EQ(members.size(), 3u);
  // The loaded fighters take the fixture's model, as the game's take their class's.
  for (ElementGroupe* m : members) m->lpDef = model;
  const int8_t said[] = {1, 1, 0};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(members[i]->iSavedShown, said[i]) << i;
  EXPECT_EQ(members[0]->bUnitViewable, 1);
  EXPECT_EQ(members[1]->bUnitViewable, 0);

  // The view that opens showed the third (it stands in view now) and not the second.
  members[2]->UpdateModel();
  for (ElementGroupe* m : members) m->RestoreSavedShown();
  EXPECT_TRUE(members[0]->IsShown());
  EXPECT_TRUE(members[1]->IsShown());
  EXPECT_FALSE(members[2]->IsShown());
  EXPECT_EQ(members[0]->z, 7.5f) << "a unit shown again keeps the height of its save";
  EXPECT_EQ(members[0]->AngleCourant[2], 1.25f) << "and its drawn heading";
  for (ElementGroupe* m : members) EXPECT_EQ(m->iSavedShown, -1) << "what the save said is used once";
}

// Older saves hold only whether the unit was in view (0 or 1): such a unit loads as in
// view or not, and its showing is left to the view that opens.
TEST_F(ShownUnitsSaveTest, AnOlderSaveSaysNothingOfTheShowing) {
  GroupeDravonel* group = Fighters(0, 100.0f, 100.0f, 1);
  const int32_t id = group->GetId();
  ElementGroupe* member = First(group);
  const std::vector<BYTE> hidden = SaveWorldObjects();
  member->UpdateModel();
  const std::vector<BYTE> shown = SaveWorldObjects();
  ASSERT_EQ(hidden.size(), shown.size());
  std::vector<size_t> differing;
  for (size_t i = 0; i < shown.size(); ++i)
    if (hidden[i] != shown[i]) differing.push_back(i);
  ASSERT_EQ(differing.size(), 1u) << "only the byte that says whether the unit is shown";
  for (BYTE older : {BYTE{0}, BYTE{1}}) {
    std::vector<BYTE> stream = shown;
    stream[differing[0]] = older;
    ASSERT_TRUE(LoadWorldObjects(stream)) << int(older);
    ElementGroupe* loaded = First(GetGroupFromWorldId(id));
    loaded->lpDef = model;
    EXPECT_EQ(loaded->iSavedShown, -1) << int(older);
    EXPECT_EQ(loaded->bUnitViewable, older);
    loaded->UpdateModel();
    loaded->RestoreSavedShown();
    EXPECT_TRUE(loaded->IsShown()) << "left as the view showed it";
  }
}

}  // namespace
