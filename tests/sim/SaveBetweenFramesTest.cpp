// A game saved and loaded between two frames of the running sample: the records a
// save holds come back, and the world goes on drawing the numbers it would have drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "core/Random.h"
#include "insects/ElementGroupe.h"
#include "mission/MissionWorld.h"
#include "platform/win/CrtRandom.h"
#include "render/Animation.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/QspSquare.h"
#include "save/RecordsSave.h"
#include "save/SaveLoad.h"
#include "surface/AllResources.h"
#include "surface/ZRList.h"
#include "tests/save/MemorySave.h"
#include "tests/sim/SampleWorld.h"
#include "world/GroupCreation.h"
#include "world/GroupOfPets.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"

namespace {

class SaveBetweenFramesTest : public PlayedSampleWorldFixture {};

std::vector<int32_t> WorldDraws() {
  std::vector<int32_t> out;
  for (int i = 0; i < 4; ++i) out.push_back(GetRandom());
  for (int i = 0; i < 4; ++i) out.push_back(win::rand());
  return out;
}

TEST_F(SaveBetweenFramesTest, TheSavedRecordsComeBackAndTheWorldDrawsAsTheSavedGame) {
  ASSERT_FALSE(Start().bRefused);
  for (int i = 0; i < 20; ++i) Frame();
  ASSERT_NE(lpSaveLoad, nullptr);
  ASSERT_NE(lpCameraSarvek, nullptr);
  ASSERT_TRUE(lpSaveLoad->Save(SavedPartsOfTheWorld(), "between.sav").Done());
  const int32_t steps = Time.MotionStep;
  const V3E_VECTOR target = lpCameraSarvek->Target;
  ASSERT_NE(lpCameraSarvekliere, nullptr);
  const int32_t anthill = lpCameraSarvekliere->iAnthillId;
  const std::vector<int32_t> draws = WorldDraws();

  // The game plays on, the camera moves, then the save comes back.
  for (int i = 0; i < 5; ++i) Frame();
  lpCameraSarvek->Target.x += 500.0f;
  const S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load(SavedPartsOfTheWorld(), "between.sav");
  ASSERT_TRUE(loaded.Done()) << loaded.szReason;
  EXPECT_EQ(Time.MotionStep, steps);
  EXPECT_EQ(Time.MotionTime, steps * cChronos::MOTION_STEP_MS);
  EXPECT_EQ(lpCameraSarvek->Target.x, target.x);
  EXPECT_EQ(lpCameraSarvek->Target.y, target.y);
  ASSERT_NE(lpCameraSarvekliere, nullptr);
  EXPECT_EQ(lpCameraSarvekliere->iAnthillId, anthill);
  EXPECT_EQ(WorldDraws(), draws);
  // And the game goes on from there.
  Frame();
  EXPECT_GT(Time.MotionStep, steps);
}

// A grazing group gets back the item it fed on; the carrier's mark on the items lives
// only while the save runs.
TEST_F(SaveBetweenFramesTest, AGrazingGroupFindsItsItemAgainAfterALoad) {
  ASSERT_FALSE(Start().bRefused);
  Frame();
  S_GROUP_CREATION record;
  record.camp = 0;
  record.x = 100.0f, record.y = 100.0f;
  record.count = 2;
  auto* pets = dynamic_cast<GroupOfPets*>(CreateGroup(GROUP_GREENFLIES, 1, &record));
  ASSERT_NE(pets, nullptr);
  const int32_t id = pets->GetId();
  S_GRAZING_ITEM item;
  bool found = false;
  for (int32_t zone = 0; zone < lpZRList->GetNbSlots() && !found; ++zone) found = GetFirstGrazingItem(zone, &item);
  ASSERT_TRUE(found) << "the sample's food zones hold items";
  pets->lpItemNode = item.node;
  ASSERT_TRUE(lpSaveLoad->Save(SavedPartsOfTheWorld(), "grazing.sav").Done());
  auto marks = [] {
    int32_t marked = 0;
    for (int32_t section = 0; section < 3; ++section)
      for (const cResourceInstance* i = lpAllResources->Section(section).lpHead; i; i = i->lpNext)
        marked += i->iGroupCarrierOMId != -1;
    return marked;
  };
  EXPECT_EQ(marks(), 0);

  pets->lpItemNode = nullptr;
  const S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load(SavedPartsOfTheWorld(), "grazing.sav");
  ASSERT_TRUE(loaded.Done()) << loaded.szReason;
  auto* back = dynamic_cast<GroupOfPets*>(GetGroupFromWorldId(id));
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->lpItemNode, nullptr);
  const auto* eaten = static_cast<const cResourceInstance*>(back->lpItemNode);
  EXPECT_EQ(eaten->vSavedVector[0], item.x);
  EXPECT_EQ(eaten->vSavedVector[1], item.y);
  EXPECT_EQ(marks(), 0);
}

// Several grazing groups may feed on one item, which names one carrier: each of them
// gets the item back from the slot its own record keeps, and eats from it after the
// load as before the save.
TEST_F(SaveBetweenFramesTest, EveryGroupGrazingOnOneItemFindsItAgain) {
  ASSERT_FALSE(Start().bRefused);
  Frame();
  S_GRAZING_ITEM item;
  int32_t zone = 0;
  bool found = false;
  for (; zone < lpZRList->GetNbSlots() && !found; found || ++zone) found = GetFirstGrazingItem(zone, &item);
  ASSERT_TRUE(found) << "the sample's food zones hold items";
  std::vector<int32_t> ids;
  for (int k = 0; k < 3; ++k) {
    S_GROUP_CREATION record;
    record.camp = 0;
    record.x = 100.0f + 10.0f * static_cast<float>(k), record.y = 100.0f;
    record.count = 1;
    auto* pets = dynamic_cast<GroupOfPets*>(CreateGroup(GROUP_GREENFLIES, 1, &record));
    ASSERT_NE(pets, nullptr);
    pets->iFoodZone = zone;
    pets->iItemId = item.id;
    pets->lpItemNode = item.node;
    ids.push_back(pets->GetId());
  }
  ASSERT_TRUE(lpSaveLoad->Save(SavedPartsOfTheWorld(), "several.sav").Done());
  for (int32_t id : ids) dynamic_cast<GroupOfPets*>(GetGroupFromWorldId(id))->lpItemNode = nullptr;
  const S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load(SavedPartsOfTheWorld(), "several.sav");
  ASSERT_TRUE(loaded.Done()) << loaded.szReason;
  const void* first = nullptr;
  for (int32_t id : ids) {
    auto* back = dynamic_cast<GroupOfPets*>(GetGroupFromWorldId(id));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->lpItemNode, nullptr) << id;
    const auto* eaten = static_cast<const cResourceInstance*>(back->lpItemNode);
    EXPECT_EQ(eaten->vSavedVector[0], item.x) << id;
    EXPECT_EQ(eaten->vSavedVector[1], item.y) << id;
    if (!first) first = back->lpItemNode;
    EXPECT_EQ(back->lpItemNode, first) << "one item for all";
  }
}

// A group is refiled in the world's quadtree only when it moves, so the leaf that holds
// it need not cover where it stands (a group that came out of its anthill stays in the
// leaf of where it went in until it walks). A load puts it back in that same leaf, and
// in the same place of the leaf's list, where the searches of the world find it.
TEST_F(SaveBetweenFramesTest, AGroupComesBackInTheLeafThatHeldIt) {
  ASSERT_FALSE(Start().bRefused);
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_NE(monde, nullptr);
  ObjetMonde* held = nullptr;
  for (ObjetMonde* object : ObjetMondeTable)
    if (object && object->lpGroup && object->iSituation == 0 && !object->mort && object->lpQspSquare) held = object;
  ASSERT_NE(held, nullptr) << "the sample has groups on the surface";
  const int32_t id = held->Id;
  // Filed at the far side of the map from where it stands, with a neighbour filed after it.
  const float farX = held->vCurrentPos[0] < 3200.0f ? 6000.0f : 200.0f;
  const float farY = held->vCurrentPos[1] < 3200.0f ? 6000.0f : 200.0f;
  QspSquare::Remove(held);
  QspSquare::InsertAt(&monde->QspRoot, held, farX, farY);
  const QspSquare* leaf = held->lpQspSquare;
  ASSERT_NE(leaf, nullptr);
  ASSERT_FALSE(leaf->Contains(held->vCurrentPos[0], held->vCurrentPos[1]));
  const float centre[2] = {leaf->fCentreX, leaf->fCentreY};
  ObjetMonde* neighbour = nullptr;
  for (ObjetMonde* object : ObjetMondeTable)
    if (object && object != held && object->lpGroup && object->iSituation == 0 && !object->mort && object->lpQspSquare)
      neighbour = object;
  ASSERT_NE(neighbour, nullptr);
  const int32_t other = neighbour->Id;
  QspSquare::Remove(neighbour);
  QspSquare::InsertAt(&monde->QspRoot, neighbour, farX, farY);
  ASSERT_EQ(held->lpQspSquare->PlaceFromNewest(held), 2u);
  ASSERT_TRUE(lpSaveLoad->Save(SavedPartsOfTheWorld(), "leaf.sav").Done());

  const S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load(SavedPartsOfTheWorld(), "leaf.sav");
  ASSERT_TRUE(loaded.Done()) << loaded.szReason;
  const ObjetMonde* back = ObjetMondeTable[id];
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->lpQspSquare, nullptr);
  EXPECT_EQ(back->lpQspSquare->fCentreX, centre[0]);
  EXPECT_EQ(back->lpQspSquare->fCentreY, centre[1]);
  EXPECT_EQ(back->lpQspSquare->PlaceFromNewest(back), 2u);
  ASSERT_NE(ObjetMondeTable[other], nullptr);
  EXPECT_EQ(ObjetMondeTable[other]->lpQspSquare, back->lpQspSquare);
}

// The first member walking out of an anthill takes its group out of its place there;
// the group stands in that anthill until its own move files it outside. Saved then,
// with its position already outside, it comes back in that anthill, out of the
// surface's quadtree and counted inside, as it was.
TEST_F(SaveBetweenFramesTest, AGroupWhoseMembersWalkedOutOfAnAnthillComesBackInIt) {
  ASSERT_FALSE(Start().bRefused);
  Frame();
  C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
  ASSERT_NE(anthill, nullptr);
  GroupeDravonel* group = nullptr;
  for (ObjetMonde* object : ObjetMondeTable)
    if (object && object->lpGroup == object && object->Camp == CampJoueur && object->iSituation == 0 && !object->mort)
      group = object->lpGroup;
  ASSERT_NE(group, nullptr) << "the player has groups on the surface";
  const int32_t id = group->Id;
  const float outside[2] = {group->vCurrentPos[0], group->vCurrentPos[1]};
  group->EnterAnthill(CampJoueur, anthill->InAndOutPlaceID);
  ASSERT_EQ(group->iSituation, CampJoueur + 1);
  for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
    if (ElementGroupe* m = group->Members.Get(slot)) {
      m->x = outside[0];
      m->y = outside[1];
      m->UpdateSituation(m->x, m->y);
      m->UpdateQuadtree();
    }
  group->SetPosition(outside[0], outside[1]);
  ASSERT_EQ(group->iSituation, CampJoueur + 1);
  ASSERT_EQ(group->iSituation_Index, -1) << "its members took it out of its place";
  ASSERT_EQ(group->lpQspSquare, nullptr);
  const int32_t inside = anthill->GetNbPlayerGroupsInside();
  ASSERT_GT(inside, 0);
  ASSERT_TRUE(lpSaveLoad->Save(SavedPartsOfTheWorld(), "out.sav").Done());

  const S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load(SavedPartsOfTheWorld(), "out.sav");
  ASSERT_TRUE(loaded.Done()) << loaded.szReason;
  const GroupeDravonel* back = ObjetMondeTable[id] ? ObjetMondeTable[id]->lpGroup : nullptr;
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->iSituation, CampJoueur + 1);
  EXPECT_EQ(back->iSituation_Index, -1);
  EXPECT_EQ(back->lpQspSquare, nullptr);
  EXPECT_EQ(back->iCountedInAnthill, CampJoueur);
  EXPECT_EQ(lpTheAnthills->GetAnthill(CampJoueur)->GetNbPlayerGroupsInside(), inside);
}

// An animation's place and frame come back from its record, also one that a long frame
// moved past its held frames; one whose frame lies further than any frame can move it,
// or whose period is not positive, is refused and keeps what it had.
TEST_F(SaveBetweenFramesTest, AnAnimationComesBackAtItsFrameAndAForgedOneIsRefused) {
  ASSERT_FALSE(Start().bRefused);
  C_ANIMATION saved(".\\O3D\\Desti", ".\\O3D\\Desti", 3);
  ASSERT_GT(saved.iNbFrames, 2);
  const V3E_VECTOR at{120.0f, 340.0f, 5.0f, 1.0f};
  saved.SetPosition(&at, nullptr);
  saved.Animate(2 * C_ANIMATION::FRAME_PERIOD + 5, true);
  const std::vector<BYTE> stream = memory_save::Save(C_ANIMATION__SaveLoad, &saved);

  // Byte 40 says the animation plays, byte 41 that it owns its object.
  EXPECT_EQ(stream[memory_save::kBody + 40], 1);
  EXPECT_EQ(stream[memory_save::kBody + 41], 1);
  C_ANIMATION loaded(".\\O3D\\Desti", ".\\O3D\\Desti", 3);
  const std::vector<BYTE> notStarted = memory_save::Save(C_ANIMATION__SaveLoad, &loaded);
  EXPECT_EQ(notStarted[memory_save::kBody + 40], 0);
  // An older save's first flag held whether the animation's data was its own.
  std::vector<BYTE> older = notStarted;
  older[memory_save::kBody + 40] = 1;
  EXPECT_TRUE(memory_save::Load(older, C_ANIMATION__SaveLoad, &loaded));
  ASSERT_TRUE(memory_save::Load(stream, C_ANIMATION__SaveLoad, &loaded));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(loaded.Position[i], saved.Position[i]) << i;
  EXPECT_EQ(loaded.iCurrentFrame, saved.iCurrentFrame);
  EXPECT_EQ(loaded.iHoldFrames, saved.iHoldFrames);
  EXPECT_EQ(loaded.iFramePeriod, saved.iFramePeriod);
  EXPECT_EQ(loaded.iTime, saved.iTime);
  EXPECT_EQ(memory_save::Save(C_ANIMATION__SaveLoad, &loaded), stream) << "saved again, the same bytes";

  C_ANIMATION overshot(".\\O3D\\Desti", ".\\O3D\\Desti", 0);
  overshot.Animate(0, false);
  while (overshot.iCurrentFrame < overshot.iNbFrames) overshot.Animate(C_ANIMATION::FRAME_PERIOD, false);
  overshot.Animate(3 * C_ANIMATION::FRAME_PERIOD, false);
  ASSERT_GT(overshot.iCurrentFrame, overshot.iNbFrames + overshot.iHoldFrames) << "moved past its end";
  C_ANIMATION reloaded(".\\O3D\\Desti", ".\\O3D\\Desti", 0);
  EXPECT_TRUE(memory_save::Load(memory_save::Save(C_ANIMATION__SaveLoad, &overshot), C_ANIMATION__SaveLoad, &reloaded));
  EXPECT_EQ(reloaded.iCurrentFrame, overshot.iCurrentFrame);
  EXPECT_TRUE(reloaded.Animate(C_ANIMATION::FRAME_PERIOD, false)) << "and ends at its next step";
  overshot.Release();
  reloaded.Release();

  struct FORGED {
    size_t offset;
    int32_t value;
  };
  for (const FORGED& f : {FORGED{28, saved.iNbFrames + 3 + 1000001}, FORGED{28, -1}, FORGED{32, 0}, FORGED{36, -5},
                          FORGED{20, saved.iNbFrames + 1}}) {
    std::vector<BYTE> forged = stream;
    memory_save::Put32(forged, f.offset, f.value);
    C_ANIMATION kept(".\\O3D\\Desti", ".\\O3D\\Desti", 3);
    const int32_t frame = kept.iCurrentFrame;
    EXPECT_FALSE(memory_save::Load(forged, C_ANIMATION__SaveLoad, &kept)) << f.offset << " " << f.value;
    EXPECT_EQ(kept.iCurrentFrame, frame) << f.offset;
    kept.Release();
  }
  // An animation's owner releases it.
  loaded.Release();
  saved.Release();
}

}  // namespace
