// Group members: their place near the group at creation, leaving the map and
// coming back (boarding and leaving a beetle), and the anthill view.
#include <algorithm>
#include <memory>
#include <set>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/GameState.h"
#include "core/Trace.h"
#include "insects/CombattanteDravonel.h"
#include "render/CameraSarvekliere.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "tests/anthill/AnthillsIni.h"
#include "tests/insects/InsectFixture.h"
#include "world/GroupCreation.h"
#include "world/IconizedObject.h"
#include "world/TheCamps.h"

namespace {

// The fixture, not the group, owns the members it makes. A test that lets something else take over
// a member's deletion must release it from the vector first.
class ElementGroupeTest : public InsectTest {
 protected:
  template <class Kind = ElementGroupe>
  Kind* Member(GroupeDravonel* group, DefObjet3D* def) {
    // The raw pointer is taken before the move, which empties the local one. It stays valid as the
    // vector grows, because only the owning pointers are moved, not the members themselves.
    auto member = std::make_unique<Kind>("unused", group, def);
    Kind* raw = member.get();
    members.push_back(std::move(member));
    return raw;
  }
  void TearDown() override {
    // Members go before the base fixture takes down the world they point into: their group, the
    // engine and its unit tree.
    members.clear();
    InsectTest::TearDown();
  }
  std::vector<std::unique_ptr<ElementGroupe>> members;
};

TEST_F(ElementGroupeTest, MembersOfABigGroupSpreadOverFiveUnits) {
  // 64 members of size 2: g = 64 x 2 / 128 + 4 = 5, offsets -2 to +2.
  GroupeDravonel* group = NewGroup(1000.0f, 2000.0f, 64);
  group->Position[2] = 7.0f;
  DefObjet3D* def = Def({}, 2.0f);
  std::set<int> dx, dy;
  for (int i = 0; i < 64; ++i) {
    ElementGroupe* m = Member(group, def);
    // The sets drop duplicates, so the comparison after the loop checks two things at once: no
    // member stands further than 2 units away, and each of the five offsets turns up on both axes.
    // The casts cut off fractions, so an offset of 1.5 would count as 1.
    dx.insert(int(m->x - 1000.0f));
    dy.insert(int(m->y - 2000.0f));
    EXPECT_FLOAT_EQ(m->z, 7.0f);
    // A new member is already at its destination, so it has nowhere to walk to. Index 0 is x and
    // index 1 is y in these arrays.
    EXPECT_EQ(m->Destination[0], m->x);
    EXPECT_EQ(m->SteerTarget[1], m->y);
    EXPECT_EQ(m->lpGroup, group);
    EXPECT_EQ(m->iSituation, 0);  // on the surface, filed in the unit tree
    EXPECT_NE(m->lpQspSquare, nullptr);
    EXPECT_TRUE(m->dwFlags & UNIT_REGISTERED);
  }
  EXPECT_EQ(dx, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(dy, (std::set<int>{-2, -1, 0, 1, 2}));
}

// The group is made large on purpose: by the spread rule above, 500 members of size 8 would give
// 500 x 8 / 128 + 4, about 35 units. Five members in a row exactly on the group's point therefore
// show that the spread is skipped, not that it happened to be zero.
TEST_F(ElementGroupeTest, AQueenOrAGourdStandsExactlyOnItsGroup) {
  for (int kind : {KIND_QUEEN, KIND_GOURDS}) {
    GroupeDravonel* group = NewGroup(1234.5f, 678.25f, 500);
    group->SetKindFlag(kind);
    for (int i = 0; i < 5; ++i) {
      ElementGroupe* m = Member(group, Def({}, 8.0f));
      EXPECT_EQ(m->x, 1234.5f);
      EXPECT_EQ(m->y, 678.25f);
    }
  }
}

TEST_F(ElementGroupeTest, LeavingTheMapTwiceChangesNothingTheSecondTime) {
  GroupeDravonel* group = NewGroup(1000.0f, 1000.0f);
  ElementGroupe* m = Member(group, PackedDef());
  // The member needs a model on show first, otherwise the check that leaving the map hides it
  // would pass for nothing.
  m->UpdateModel();
  ASSERT_TRUE(m->IsShown());
  m->RemoveFromPlace();
  EXPECT_EQ(m->iSituation, -2);
  EXPECT_EQ(m->iSituation_Index, -1);
  EXPECT_EQ(m->bIsDisappeared, 1);
  EXPECT_EQ(m->lpQspSquare, nullptr);
  EXPECT_FALSE(m->IsShown());
  // This was the only member filed in the unit tree, so the root must be left without children.
  EXPECT_EQ(lpS3DEngine->QspRoot.NbChildren, 0);
  // The flag is cleared by hand as a probe: a second removal that did its work again would set it
  // back to 1. It stays 0 because a member already at situation -2 is left alone.
  m->bIsDisappeared = 0;
  m->RemoveFromPlace();
  EXPECT_EQ(m->bIsDisappeared, 0);
  EXPECT_EQ(m->iSituation, -2);
}

TEST_F(ElementGroupeTest, PutBackOnTheSurfaceTheMemberIsShownWhereItWasPutAndLeadsItsGroup) {
  GroupeDravonel* group = NewGroup(1000.0f, 1000.0f);
  ElementGroupe* m = Member(group, PackedDef());
  m->RemoveFromPlace();
  // A moving state and a running pause are set by hand so that the reset to idle and to 0 by PutAt
  // can be seen.
  m->status = STATE_MOVING;
  m->iPauseTimer = 12;
  m->PutAt(2500.0f, 3100.0f, 7);
  EXPECT_EQ(m->x, 2500.0f);
  EXPECT_EQ(m->y, 3100.0f);
  EXPECT_EQ(m->Destination[0], 2500.0f);
  EXPECT_EQ(m->SavedTarget[1], 3100.0f);
  EXPECT_EQ(m->status, STATE_IDLE);
  EXPECT_EQ(m->iPauseTimer, 0);
  EXPECT_EQ(m->iSituation, 0);
  EXPECT_NE(m->lpQspSquare, nullptr);
  EXPECT_TRUE(m->IsShown());
  EXPECT_EQ(m->bIsDisappeared, 0);
  // The group was made at (1000, 1000) and nothing here moves it directly: putting the member down
  // carries the group's position along.
  EXPECT_EQ(group->Position[0], 2500.0f);
  EXPECT_EQ(group->Position[1], 3100.0f);
}

TEST_F(ElementGroupeTest, AMemberKnowsItsGroupsIndexEnemiesAndPickMark) {
  GroupeDravonel* group = NewGroup(1000.0f, 1000.0f);
  group->Camp = 3;
  ElementGroupe* m = Member(group, Def({}));
  // A member without a group runs through the same calls to show that each copes with a null
  // group: it gets the index 8193, is nobody's enemy, and ignores the pick mark.
  ElementGroupe* lone = Member(nullptr, Def({}));
  EXPECT_EQ(m->GetGroupIndex(), group->Id);
  EXPECT_EQ(lone->GetGroupIndex(), 8193);
  EXPECT_FALSE(m->IsEnemyOfCamp(3));
  EXPECT_TRUE(m->IsEnemyOfCamp(4));
  EXPECT_FALSE(lone->IsEnemyOfCamp(4));
  // The group's pick mark, set and read through a member; a lone member has none.
  m->SetGroupShowFlag(true);
  EXPECT_TRUE(group->IsMarked());
  EXPECT_TRUE(m->GetGroupShowFlag());
  m->SetGroupShowFlag(false);
  EXPECT_FALSE(m->GetGroupShowFlag());
  lone->SetGroupShowFlag(true);
  EXPECT_FALSE(lone->GetGroupShowFlag());
  // Without a flying icon there is nothing to use.
  EXPECT_FALSE(m->IsGroupIconEnabled());
  EXPECT_FALSE(lone->IsGroupIconEnabled());
}

TEST_F(ElementGroupeTest, AFighterDiesOnlyOnceAndOnlyInAGroup) {
  GroupeDravonel* group = NewGroup(1000.0f, 1000.0f);
  std::vector<std::string> log;
  // The log is a local vector, so the global pointer to it must be cleared before the test ends.
  lpTraceLog = &log;
  CombattanteDravonel* fighter = Member<CombattanteDravonel>(group, Def({}));
  fighter->Die();
  // The body lies in the engine's table from now on, which deletes it.
  EXPECT_EQ(fighter->status, STATE_DEAD);
  EXPECT_EQ(fighter->lpGroup, nullptr);
  EXPECT_EQ(fighter->bMustBeFreed, 1);
  // The fixture gives up the dead fighter without deleting it, otherwise the fixture and the
  // engine's table would both delete it. The entry left in the vector is an empty pointer, which
  // clearing handles.
  for (auto& m : members)
    if (m.get() == fighter) m.release();
  // The first death took the fighter out of its group, so this call finds no group and does
  // nothing, just like the call on the lone fighter below.
  fighter->Die();
  CombattanteDravonel* lone = Member<CombattanteDravonel>(nullptr, Def({}));
  lone->Die();
  lpTraceLog = nullptr;
  // Three calls to Die leave a single trace entry, the one for the death that really took place.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Insecte::Die"), 1);
  EXPECT_NE(lone->status, STATE_DEAD);
  EXPECT_EQ(lone->bMustBeFreed, 0);
}

// A member put down inside an anthill stands at the centre of the place it is given.
class AnthillMemberTest : public ElementGroupeTest {
 protected:
  // The anthill stands at (ORIGIN, ORIGIN). The x and y of a place are relative to that point,
  // which is why the tests add ORIGIN to them, while fXWorld and fYWorld are already map
  // coordinates.
  static constexpr float ORIGIN = 3000.0f;
  void SetUp() override {
    ElementGroupeTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // here before its folder and engine are used.
    if (HasFatalFailure()) return;
    folder.Write("INI/THE_ANTHILLS.INI", kWorkingAnthillsIni);
    // The anthills, the anthill and its room come without their models (landslides,
    // shells): no engine while they are made.
    S3DEngine* engine = lpS3DEngine;
    lpS3DEngine = nullptr;
    anthills = std::make_unique<C_AH_THE_ANTHILLS>();
    lpTheAnthills = anthills.get();
    anthills->BuildLattice();
    anthills->CreateAnthill(0, 0, ORIGIN, ORIGIN, 2);
    place = anthills->GetAnthill(2)->CreateBuiltPlace(7, 0, 2, 1, -1.0f);
    // The engine is put back before the assertion, which returns on failure, so that TearDown
    // finds it in place either way.
    lpS3DEngine = engine;
    ASSERT_NE(place, nullptr);
  }
  void TearDown() override {
    // Members are destroyed while the anthill they stand in still exists. The global pointer is
    // cleared before its object goes, so nothing can reach a deleted one. The base TearDown clears
    // the vector again, which is harmless when it is empty.
    members.clear();
    lpTheAnthills = nullptr;
    anthills.reset();
    ElementGroupeTest::TearDown();
  }
  std::unique_ptr<C_AH_THE_ANTHILLS> anthills;
  C_AH_PLACE* place = nullptr;
};

TEST_F(AnthillMemberTest, PutDownInAnAnthillTheMemberStandsAtThePlaceCentre) {
  GroupeDravonel* group = NewGroup(500.0f, 500.0f);
  ElementGroupe* m = Member(group, PackedDef());
  m->RemoveFromPlace();
  // The flag is set by hand so that its return to 0 shows that a member put down inside an anthill
  // no longer flies.
  m->bFlying = 1;
  // The point asked for is 10 and 15 units off the anthill's origin. It serves to find the place,
  // and the member then stands at that place's centre instead of at the point.
  m->PutAt(ORIGIN + 10.0f, ORIGIN - 15.0f, 7);
  EXPECT_EQ(m->x, place->fXWorld);
  EXPECT_EQ(m->y, place->fYWorld);
  EXPECT_EQ(m->SteerTarget[0], place->fXWorld);
  EXPECT_EQ(m->SavedTarget[1], place->fYWorld);
  EXPECT_EQ(m->bFlying, 0);
  EXPECT_EQ(m->iSituation, 3);  // inside the anthill of camp 2
  EXPECT_TRUE(m->IsShown());
  EXPECT_EQ(group->Position[0], place->fXWorld);
  EXPECT_EQ(group->Position[1], place->fYWorld);
  EXPECT_EQ(m->bIsDisappeared, 0);
}

TEST_F(AnthillMemberTest, TheAnthillViewShowsMembersAtTheScaleOfTheirKind) {
  // The fighter's expected scale is this value itself. Against it the gourd stands at twice the
  // size (1.0), the queen at four times (2.0) and class 108 at eight times (4.0).
  IniVariables.Indoor = 0.5f;
  struct Case {
    const char* what;
    int kindFlag;  // -1 none
    int32_t classIndex;
    float scale;
    int animation;
    uint8_t canMove;
  };
  const Case cases[] = {
      {"a fighter", -1, 1, 0.5f, ANIM_STAND, 1},        {"a gourd", KIND_GOURDS, 1, 1.0f, ANIM_NONE, 0},
      {"class 108", -1, 108, 4.0f, ANIM_STAND, 1},      {"a queen", KIND_QUEEN, 1, 2.0f, ANIM_STAND, 1},
      {"class 107 walks", -1, 107, 0.5f, ANIM_WALK, 1},
  };
  DefObjet3D* def = PackedDef();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GroupeDravonel* group = NewGroup(ORIGIN, ORIGIN);
    if (c.kindFlag >= 0) group->SetKindFlag(c.kindFlag);
    ElementGroupe* m = Member(group, def);
    m->iClassIndex = c.classIndex;
    // Every member starts tilted, so that the levelling of a gourd to 0 can be told from the
    // others, which keep their 0.2.
    m->Angle[0] = m->Angle[1] = 0.2f;
    m->ShowInAnthill();
    ASSERT_TRUE(m->IsShown());
    EXPECT_FLOAT_EQ(m->lpModel->fScale, c.scale);
    EXPECT_EQ(m->GetAnimation(), c.animation);
    EXPECT_EQ(m->bCanMove, c.canMove);
    EXPECT_FLOAT_EQ(m->Angle[0], c.kindFlag == KIND_GOURDS ? 0.0f : 0.2f);
    m->HideFromAnthill();
    EXPECT_FALSE(m->IsShown());
    EXPECT_EQ(m->iUnitSlot, -1);
  }
}

// Showing a member again (the anthill view opening on a loaded game, or entered once
// more) leaves the idle animation it already loops at its frame; any other animation
// gives way to the idle one from its start.
TEST_F(AnthillMemberTest, ShowingAMemberAgainLeavesTheIdleAnimationItLoopsAtItsFrame) {
  struct Case {
    const char* what;
    int32_t playing;
    int32_t loop;
    int32_t after;
    float frame;
  };
  // Each of the last three cases changes one field of the first. Only a stand that loops with
  // nothing to follow keeps its frame; playing once, having a next animation or walking each
  // restarts the stand at frame 0.
  const Case cases[] = {
      {"standing in a loop", ANIM_STAND, 1, ANIM_NONE, 7.5f},
      {"standing once", ANIM_STAND, 0, ANIM_NONE, 0.0f},
      {"standing, then walking", ANIM_STAND, 1, ANIM_WALK, 0.0f},
      {"walking", ANIM_WALK, 1, ANIM_NONE, 0.0f},
  };
  DefObjet3D* def = PackedDef();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GroupeDravonel* group = NewGroup(ORIGIN, ORIGIN);
    ElementGroupe* m = Member(group, def);
    m->SetAnimation(c.playing, c.loop, c.after);
    ASSERT_EQ(m->GetAnimation(), c.playing);
    // A frame in mid-animation, set by hand, tells an animation left running (7.5) from one
    // started again (0).
    m->FrameCourante = 7.5f;
    m->ShowInAnthill();
    EXPECT_EQ(m->GetAnimation(), ANIM_STAND);
    // Whatever was playing, the member ends up in a looping stand, even in the case where the
    // stand had been set to play once.
    EXPECT_EQ(m->dwAnimFlags & ANIMATION_ONCE, 0);
    EXPECT_FLOAT_EQ(m->FrameCourante, c.frame);
    m->HideFromAnthill();
  }
}

// A member walking from place to place in the anthill on view takes its model from
// the first light of the place it leaves to the first light of the place it enters.
TEST_F(AnthillMemberTest, AMemberWalkingIntoAnotherPlaceChangesItsPlaceLight) {
  S3DEngine* engine = lpS3DEngine;
  lpS3DEngine = nullptr;
  C_AH_PLACE* next = anthills->GetAnthill(2)->CreateBuiltPlace(0, 0, 2, 1, -1.0f);
  lpS3DEngine = engine;
  ASSERT_NE(next, nullptr);
  // The places were built without an engine: their lights are lit now.
  C_AH_LIGHT* here = place->GetFirstLight();
  C_AH_LIGHT* there = next->GetFirstLight();
  ASSERT_TRUE(here && there);
  const V3E_VECTOR origin{ORIGIN, ORIGIN, 0.0f, 0.0f};
  here->Create(nullptr, &origin, 0);
  there->Create(nullptr, &origin, 0);
  ASSERT_TRUE(here->lpLight && there->lpLight);
  struct Case {
    const char* what;
    int state;
    S_ANTHILL_WATCHING watching;
    bool moves;
  };
  // The model changes lights only if three things hold together: the game is in the anthill state,
  // the watched anthill is the member's own (camp 2), and the second watching field is 1. Each
  // later case breaks exactly one of them.
  const Case cases[] = {
      {"the anthill on view", STATE_ANTHILL, {2, 1}, true},
      {"another anthill on view", STATE_ANTHILL, {0, 1}, false},
      {"the anthill view's camera off", STATE_ANTHILL, {2, 0}, false},
      {"the surface view", STATE_SURFACE, {2, 1}, false},
  };
  DefObjet3D* def = PackedDef();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetStateMachine();
    // Every pass first puts the anthill on view, whatever its case says, so that ShowInAnthill
    // places the model in the first light. The case's own state is set only after that, just
    // before the walk.
    PushState(STATE_ANTHILL);
    AnthillWatching[0] = {2, 1};
    GroupeDravonel* group = NewGroup(ORIGIN + place->x, ORIGIN + place->y);
    ElementGroupe* m = Member(group, def);
    m->ShowInAnthill();
    ASSERT_NE(m->lpModel, nullptr);
    ASSERT_EQ(m->iSituation_Index, place->INT_ID);
    V3E_OBJECT* object = m->lpModel->lpObject;
    ASSERT_TRUE(V3e_Light_Is_Object_Included(here->lpLight, object));
    ASSERT_FALSE(V3e_Light_Is_Object_Included(there->lpLight, object));
    ResetStateMachine();
    PushState(c.state);
    AnthillWatching[0] = c.watching;
    m->x = ORIGIN + next->x;
    m->y = ORIGIN + next->y;
    m->UpdatePlace(m->x, m->y);
    // The member's place changes in all four cases; only the lighting depends on what is on view.
    EXPECT_EQ(m->iSituation_Index, next->INT_ID);
    // The two checks go together: the model has either left the old light and joined the new one,
    // or done neither. It must never be in both or in none.
    EXPECT_EQ(V3e_Light_Is_Object_Included(here->lpLight, object) != 0, !c.moves);
    EXPECT_EQ(V3e_Light_Is_Object_Included(there->lpLight, object) != 0, c.moves);
    m->HideFromAnthill();
    members.clear();
  }
  ResetStateMachine();
  // The view state is global, so it is set back to no anthill watched, or the tests that follow
  // would inherit it.
  AnthillWatching[0] = {-1, 0};
}

// Members made inside an anthill are shown there when the view shows that anthill,
// whichever camp owns it (here not the player's); not while another anthill is shown.
TEST_F(AnthillMemberTest, MembersMadeInTheAnthillOnViewAreShownWhoeverOwnsIt) {
  struct Case {
    const char* what;
    int32_t code;
    int32_t watched;
    bool shown;
  };
  const Case cases[] = {
      {"walking fighters", GROUP_FIGHTERS, 2, true},
      {"flying fighters", GROUP_FLYING_FIGHTERS, 2, true},
      {"walking fighters, another anthill on view", GROUP_FIGHTERS, 0, false},
      {"flying fighters, another anthill on view", GROUP_FLYING_FIGHTERS, 0, false},
  };
  DefObjet3D* def = PackedDef();
  ASSERT_NE(def, nullptr);
  const int32_t player = CampJoueur;
  // The player becomes camp 0, so the anthill of camp 2 is somebody else's in every case.
  CampJoueur = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetStateMachine();
    PushState(STATE_ANTHILL);
    AnthillWatching[0] = {c.watched, 1};
    S_GROUP_CREATION record;
    record.camp = 2;
    record.x = ORIGIN + place->x;
    record.y = ORIGIN + place->y;
    record.count = 2;
    record.place = place->INT_ID;  // made on foot in the room
    record.lpModel = def;
    // The test owns the group that CreateGroup returns, so each pass deletes its own group before
    // the next one starts.
    std::unique_ptr<GroupeDravonel> group(CreateGroup(c.code, def->iClasse, &record));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->iSituation, 3);  // inside the anthill of camp 2
    ASSERT_EQ(group->GetMemberCount(), 2);
    // Slots can be empty between used ones, so the loop runs up to and including the highest slot
    // and skips the null entries.
    for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
      if (ElementGroupe* m = group->Members.Get(slot)) {
        EXPECT_EQ(m->IsShown(), c.shown);
        if (m->IsShown()) m->HideFromAnthill();
      }
  }
  CampJoueur = player;
  ResetStateMachine();
  AnthillWatching[0] = {-1, 0};
}

// Given back its place's lighting, a member's model is in every light of its place;
// asked of a group, each member's is.
TEST_F(AnthillMemberTest, EveryLightOfThePlaceTakesTheMembersModelsIn) {
  const V3E_VECTOR origin{ORIGIN, ORIGIN, 0.0f, 0.0f};
  place->GetFirstLight()->Create(nullptr, &origin, 0);
  // A second light is needed to tell a member included in every light of the place from one
  // included in the first light only.
  place->AddLight(1.0f, nullptr);
  std::vector<C_AH_LIGHT*> lights;
  for (int32_t s = place->Lights->GetFirstSlot(); s != -1; s = place->Lights->GetNextSlot(s))
    lights.push_back(place->Lights->C_SLOTLIST_GetPointeurOnSlot(s));
  ASSERT_EQ(lights.size(), 2u);
  for (C_AH_LIGHT* light : lights) ASSERT_NE(light->lpLight, nullptr);
  // The group starts with no members of its own, and the two below are added by hand, so the
  // group's call reaches exactly these.
  GroupeDravonel* group = NewGroup(ORIGIN + place->x, ORIGIN + place->y, 0);
  DefObjet3D* def = PackedDef();
  std::vector<ElementGroupe*> shown;
  for (int i = 0; i < 2; ++i) {
    ElementGroupe* m = Member(group, def);
    group->Members.Add(m);
    m->UpdateModel();
    ASSERT_NE(m->lpModel, nullptr);
    ASSERT_EQ(m->iSituation_Index, place->INT_ID);
    shown.push_back(m);
  }
  // Counts how many of the place's lights hold the member's model: 2 means all of them, 0 none.
  auto lit = [&](ElementGroupe* m) {
    int n = 0;
    for (C_AH_LIGHT* light : lights) n += V3e_Light_Is_Object_Included(light->lpLight, m->lpModel->lpObject) ? 1 : 0;
    return n;
  };
  shown[0]->IncludeInPlaceLights();
  EXPECT_EQ(lit(shown[0]), 2);
  // Having a model does not put it in the place's lights, and the first member's call leaves the
  // second one out. The group's call therefore has something left to do.
  EXPECT_EQ(lit(shown[1]), 0);
  group->IncludeInPlaceLights();
  EXPECT_EQ(lit(shown[1]), 2);
  for (ElementGroupe* m : shown) {
    // The fixture owns these members, so they leave the group's list before TearDown deletes them,
    // and their models leave the scene while the place and its lights still exist.
    group->Members.Remove(m);
    m->RemoveFromScene();
  }
}

}  // namespace
