// The check of the world's kept state on the running sample: the world as it plays
// agrees with what it keeps; each kept count, list or back-reference made wrong on
// purpose is named by the check; and the faults the check found in played games stay
// mended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/ArmyManager.h"
#include "ai/GeneraleIA.h"
#include "ai/Initiative.h"
#include "ai/Observator.h"
#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "insects/ElementGroupe.h"
#include "mission/MissionWorld.h"
#include "mission/StateCheck.h"
#include "render/QspSquare.h"
#include "save/SaveLoad.h"
#include "surface/AllResources.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "tests/sim/SampleWorld.h"
#include "world/CampCivilized.h"
#include "world/GroupCreation.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

enum { OUR_CAMP = 0, THEIR_CAMP = 8 };

std::string Describe(const std::vector<S_STATE_DIFFERENCE>& differences) {
  std::string text;
  for (size_t i = 0; i < differences.size() && i < 5; ++i) text += differences[i].Line(0);
  return text;
}

bool Names(const std::vector<S_STATE_DIFFERENCE>& differences, const std::string& field) {
  return std::any_of(differences.begin(), differences.end(),
                     [&](const S_STATE_DIFFERENCE& d) { return d.szField == field; });
}

class StateCheckTest : public PlayedSampleWorldFixture {
 protected:
  void Start() {
    ASSERT_FALSE(PlayedSampleWorldFixture::Start().bRefused);
    for (int i = 0; i < 4; ++i) Play(400);
    computer = lpTheCamps->GetCivilizedCamp(THEIR_CAMP);
    ASSERT_NE(computer, nullptr);
    theirs = computer->GetAnthill();
    ASSERT_NE(theirs, nullptr);
  }
  static GroupeDravonel* Make(int32_t code, int32_t camp, float x, float y) { return MakeGroupOfOne(code, camp, x, y); }
  GroupeDravonel* MakeOutside(int32_t code) const {
    const C_AH_ANTHILL* home = lpTheCamps->GetCivilizedCamp(OUR_CAMP)->GetAnthill();
    return Make(code, OUR_CAMP, static_cast<float>(home->iMapX * 100 + 150),
                static_cast<float>(home->iMapY * 100 + 150));
  }
  GroupeDravonel* MakeInside(int32_t code) const {
    const C_AH_PLACE* entrance = theirs->GetBuiltPlace(theirs->InAndOutPlaceID);
    return entrance ? Make(code, OUR_CAMP, entrance->fXWorld, entrance->fYWorld) : nullptr;
  }
  // The first live group that satisfies `f`.
  template <class F>
  static GroupeDravonel* FirstGroup(F f) {
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
      if (GroupeDravonel* g = GetLiveGroup(id); g && f(g)) return g;
    return nullptr;
  }
  // The first food or material zone holding items.
  static cZRFoodMaterial* ZoneWithItems() {
    for (int32_t i = 0; lpZRList && i < lpZRList->GetNbSlots(); ++i)
      if (auto* z = dynamic_cast<cZRFoodMaterial*>(lpZRList->GetZone(i)); z && z->GetItemCount() > 0) return z;
    return nullptr;
  }
  // The first built place of an anthill that satisfies `f`.
  template <class F>
  static C_AH_PLACE* FirstPlace(C_AH_ANTHILL* anthill, F f) {
    for (int32_t i = 0; i < C_AH_ANTHILL::NB_PLACES; ++i)
      if (C_AH_PLACE* p = anthill->GetBuiltPlace(i); p && f(p)) return p;
    return nullptr;
  }

  C_CAMP_CIVILIZED* computer = nullptr;
  C_AH_ANTHILL* theirs = nullptr;
};

TEST_F(StateCheckTest, ThePlayingSampleAgreesWithWhatItKeeps) {
  Start();
  for (int i = 0; i < 20; ++i) {
    Play(400);
    const std::vector<S_STATE_DIFFERENCE> differences = CheckWorldState();
    ASSERT_TRUE(differences.empty()) << "frame " << i << ":\n" << Describe(differences);
  }
}

// Each case makes one kept value wrong, expects the check to name it, and puts it back.
TEST_F(StateCheckTest, AWrongKeptValueIsNamed) {
  Start();
  ASSERT_TRUE(CheckWorldState().empty()) << Describe(CheckWorldState());
  C_AH_ANTHILL* ours = lpTheCamps->GetCivilizedCamp(OUR_CAMP)->GetAnthill();
  ASSERT_NE(ours, nullptr);
  struct S_CASE {
    const char* field;
    // Makes the value wrong and returns what puts it back; null when the sample has no
    // such object.
    std::function<std::function<void()>()> spoil;
  };
  const S_CASE cases[] = {
      {"group of the member",
       [&]() -> std::function<void()> {
         GroupeDravonel* g = FirstGroup([](GroupeDravonel* x) { return x->LeaderInsect() != nullptr; });
         GroupeDravonel* other = FirstGroup([g](GroupeDravonel* o) { return o != g; });
         if (!g || !other) return nullptr;
         ElementGroupe* m = g->LeaderInsect();
         m->lpGroup = other;
         return [m, g] { m->lpGroup = g; };
       }},
      {"filed object in the leaf that covers it",
       [&]() -> std::function<void()> {
         GroupeDravonel* g = FirstGroup([](GroupeDravonel* x) { return x->iSituation == 0 && x->lpQspSquare; });
         if (!g) return nullptr;
         const float x = g->vCurrentPos[0];
         // Moved a quarter of the map without being filed anew.
         g->vCurrentPos[0] = x < fQspHalfSize ? x + fQspHalfSize : x - fQspHalfSize;
         return [g, x] { g->vCurrentPos[0] = x; };
       }},
      {"number of items",
       [&]() -> std::function<void()> {
         cZRFoodMaterial* z = ZoneWithItems();
         if (!z) return nullptr;
         ++z->lpItems->NbInsertedSlots;
         return [z] { --z->lpItems->NbInsertedSlots; };
       }},
      {"zone of the item",
       [&]() -> std::function<void()> {
         cZRFoodMaterial* z = ZoneWithItems();
         if (!z) return nullptr;
         cResourceInstance* item = z->GetItem(z->ItemSlots().front());
         ++item->dwResourceZoneListID;
         return [item] { --item->dwResourceZoneListID; };
       }},
      {"listed zone covers the cell",
       [&]() -> std::function<void()> {
         cZRFoodMaterial* z = ZoneWithItems();
         if (!z || lpZRList->CellZones.empty()) return nullptr;
         // A cell the zone does not cover.
         for (size_t cell = 0; cell < lpZRList->CellZones.size(); ++cell) {
           if (std::count(z->Cells.begin(), z->Cells.end(), static_cast<int32_t>(cell))) continue;
           lpZRList->CellZones[cell].push_back(z->iIndex);
           return [cell] { lpZRList->CellZones[cell].pop_back(); };
         }
         return nullptr;
       }},
      {"number of exploited food zones",
       [&]() -> std::function<void()> {
         C_AH_IA_OBSERVATOR* o = computer->IA_Observator;
         if (!o) return nullptr;
         ++o->iNbFoodZones;
         return [o] { --o->iNbFoodZones; };
       }},
      {"number of items",
       [&]() -> std::function<void()> {
         if (!lpAllResources || lpAllResources->Section(cAllResources::STATIC).iCount == 0) return nullptr;
         auto& section = const_cast<cAllResources::S_SECTION&>(lpAllResources->Section(cAllResources::STATIC));
         ++section.iCount;
         return [&section] { --section.iCount; };
       }},
      {"number of lights",
       [&]() -> std::function<void()> {
         C_AH_PLACE* p = FirstPlace(ours, [](C_AH_PLACE* x) { return x->Lights != nullptr; });
         if (!p) return nullptr;
         ++p->Lights->iNb_Slot_Inserted;
         return [p] { --p->Lights->iNb_Slot_Inserted; };
       }},
      {"insect in its place's register",
       [&]() -> std::function<void()> {
         C_AH_PLACE* p = FirstPlace(
             ours, [](C_AH_PLACE* x) { return x->lpObjectRegister && x->lpObjectRegister->GetFirstSlot() != -1; });
         if (!p) return nullptr;
         C_LOCATED_OBJECT* insect =
             *p->lpObjectRegister->C_SLOTLIST_GetPointeurOnSlot(p->lpObjectRegister->GetFirstSlot());
         // Another slot of the register, one it does not stand in.
         const int32_t slot = insect->iSlotInPlaceList;
         insect->iSlotInPlaceList = (slot + 1) % C_AH_PLACE::REGISTER_SLOTS;
         return [insect, slot] { insect->iSlotInPlaceList = slot; };
       }},
      {"registered insect is a member of a live group",
       [&]() -> std::function<void()> {
         C_AH_PLACE* p = FirstPlace(ours, [](C_AH_PLACE* x) { return x->lpObjectRegister != nullptr; });
         if (!p) return nullptr;
         // An entry naming what no group holds: what a deleted insect would leave.
         auto stray = std::make_shared<C_LOCATED_OBJECT>();
         p->AddLocatedObject(stray.get());
         return [p, stray] { p->RemoveLocatedObject(stray.get()); };
       }},
      {"number of defence groups",
       [&]() -> std::function<void()> {
         C_AH_IA_GENERALE* d = computer->IA_General_AH;
         if (!d) return nullptr;
         ++d->iNbDefenceGroups;
         return [d] { --d->iNbDefenceGroups; };
       }},
      {"number of groups in the defence reserve",
       [&]() -> std::function<void()> {
         auto* list = computer->lpFreeFightersListForAH;
         if (!list) return nullptr;
         ++list->iNb_Slot_Inserted;
         return [list] { --list->iNb_Slot_Inserted; };
       }},
      {"number of objectives",
       [&]() -> std::function<void()> {
         C_ARMY_MANAGER_INITIATIVE* i =
             computer->IA_Manager ? computer->IA_Manager->lp_manager_initiative.get() : nullptr;
         if (!i || !i->Lists[0]) return nullptr;
         ++i->Lists[0]->iNb_Slot_Inserted;
         return [i] { --i->Lists[0]->iNb_Slot_Inserted; };
       }},
  };
  for (const S_CASE& c : cases) {
    SCOPED_TRACE(c.field);
    const std::function<void()> restore = c.spoil();
    ASSERT_TRUE(restore) << "the sample has nothing to spoil";
    const std::vector<S_STATE_DIFFERENCE> differences = CheckWorldState();
    restore();
    EXPECT_TRUE(Names(differences, c.field)) << Describe(differences);
    ASSERT_TRUE(CheckWorldState().empty()) << Describe(CheckWorldState());
  }
}

// A group leaving an anthill, or put at a point, stands in the quadtree's leaf that
// covers where it stands, so that the searches around that point find it.
TEST_F(StateCheckTest, AGroupPutAtAPointIsFiledInTheLeafThatCoversIt) {
  Start();
  GroupeDravonel* leaving = MakeInside(GROUP_WORKERS);
  ASSERT_NE(leaving, nullptr);
  ASSERT_EQ(leaving->iSituation, THEIR_CAMP + 1);
  leaving->LeaveAnthill(THEIR_CAMP);
  ASSERT_EQ(leaving->iSituation, 0);
  ASSERT_NE(leaving->lpQspSquare, nullptr);
  EXPECT_TRUE(leaving->lpQspSquare->Contains(leaving->vCurrentPos[0], leaving->vCurrentPos[1]))
      << "filed at (" << leaving->lpQspSquare->fCentreX << ", " << leaving->lpQspSquare->fCentreY << ") for ("
      << leaving->vCurrentPos[0] << ", " << leaving->vCurrentPos[1] << ")";

  // A group set down by its carrier far from where it boarded.
  GroupeDravonel* carried = MakeOutside(GROUP_FIGHTERS);
  ASSERT_NE(carried, nullptr);
  carried->RemoveFromLocation();
  ASSERT_EQ(carried->iSituation, -2);
  const float x = carried->vCurrentPos[0] < fQspHalfSize ? carried->vCurrentPos[0] + fQspHalfSize
                                                         : carried->vCurrentPos[0] - fQspHalfSize;
  carried->PlaceAt(x, carried->vCurrentPos[1], -1);
  ASSERT_EQ(carried->iSituation, 0);
  ASSERT_NE(carried->lpQspSquare, nullptr);
  EXPECT_TRUE(carried->lpQspSquare->Contains(carried->vCurrentPos[0], carried->vCurrentPos[1]));
  const std::vector<S_STATE_DIFFERENCE> differences = CheckWorldState();
  EXPECT_TRUE(differences.empty()) << Describe(differences);
}

// The observer's counts of the zones its camp exploits are not in a saved game: the
// loaded game counts them again from the zones.
TEST_F(StateCheckTest, ALoadedGameCountsTheZonesItsCampsExploit) {
  Start();
  cZRFoodMaterial* zone = ZoneWithItems();
  ASSERT_NE(zone, nullptr);
  const int32_t index = zone->iIndex;
  C_AH_IA_OBSERVATOR* ours = lpTheCamps->GetCivilizedCamp(OUR_CAMP)->IA_Observator;
  ASSERT_NE(ours, nullptr);
  const int32_t before = zone->iType == ZONE_FOOD ? ours->iNbFoodZones : ours->iNbMaterialZones;
  // The player's camp found the zone and was ordered to harvest it.
  zone->SetDiscovered(OUR_CAMP, true);
  zone->SetForbidden(OUR_CAMP, false);
  ASSERT_TRUE(zone->IsExploited(OUR_CAMP));
  ASSERT_EQ(zone->iType == ZONE_FOOD ? ours->iNbFoodZones : ours->iNbMaterialZones, before + 1);
  ASSERT_TRUE(CheckWorldState().empty()) << Describe(CheckWorldState());
  ASSERT_TRUE(lpSaveLoad->Save(SavedPartsOfTheWorld(), "zones.sav").Done());

  // Loaded into the running world, and the world started afresh on the saved game as
  // the menus' load page starts it.
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "started on the saved game" : "loaded into the world");
    if (restart) {
      Close();
      ASSERT_FALSE(SampleWorldFixture::Start("zones.sav").bRefused);
    } else {
      const S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load(SavedPartsOfTheWorld(), "zones.sav");
      ASSERT_TRUE(loaded.Done()) << loaded.szReason;
    }
    zone = dynamic_cast<cZRFoodMaterial*>(lpZRList->GetZone(index));
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->IsExploited(OUR_CAMP));
    ours = lpTheCamps->GetCivilizedCamp(OUR_CAMP)->IA_Observator;
    EXPECT_EQ(zone->iType == ZONE_FOOD ? ours->iNbFoodZones : ours->iNbMaterialZones, before + 1);
    const std::vector<S_STATE_DIFFERENCE> differences = CheckWorldState();
    EXPECT_TRUE(differences.empty()) << Describe(differences);
  }
}

// A group carried inside an anthill, saved and loaded, stands in no place's register:
// its members, filed again at the load, file it in their place before it is carried
// off again.
TEST_F(StateCheckTest, ALoadedCarriedGroupIsInNoPlace) {
  Start();
  GroupeDravonel* carrier = MakeInside(GROUP_BEETLES);
  GroupeDravonel* carried = MakeInside(GROUP_WORKERS);
  ASSERT_NE(carrier, nullptr);
  ASSERT_NE(carried, nullptr);
  ASSERT_EQ(carried->iSituation, THEIR_CAMP + 1);
  // Aboard, as the boarding order leaves it.
  ForEachMember(carried, [&](ElementGroupe* m) {
    m->RemoveFromPlace();
    m->iBeetleID = carrier->Id;
  });
  carried->RemoveFromLocation();
  carried->iCarrierID = carrier->Id;
  const int32_t id = carried->Id;
  ASSERT_TRUE(CheckWorldState().empty()) << Describe(CheckWorldState());
  ASSERT_TRUE(lpSaveLoad->Save(SavedPartsOfTheWorld(), "carried.sav").Done());
  const S_SAVELOAD_OUTCOME loaded = lpSaveLoad->Load(SavedPartsOfTheWorld(), "carried.sav");
  ASSERT_TRUE(loaded.Done()) << loaded.szReason;
  carried = GetLiveGroup(id);
  ASSERT_NE(carried, nullptr);
  EXPECT_EQ(carried->iSituation, -2);
  EXPECT_EQ(carried->iSlotInPlaceGroupList, -1);
  const std::vector<S_STATE_DIFFERENCE> differences = CheckWorldState();
  EXPECT_TRUE(differences.empty()) << Describe(differences);
}

}  // namespace
