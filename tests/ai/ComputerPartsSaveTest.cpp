// A computer camp's anthill planner, work priorities, laying planner and defence
// general in a saved game: each comes back field by field into what the set-up made,
// saves again to the same bytes, and a value beyond its table is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ai/GeneraleIA.h"
#include "ai/GeneraleIASave.h"
#include "core/Globals.h"
#include "tests/ai/AIFixture.h"
#include "tests/ai/SaveChunk.h"

namespace {

using namespace save_chunk;

struct ForgedWord {
  size_t offset;
  int32_t value;
  const char* what;
};

class ComputerPartsSaveTest : public AIFixture {
 protected:
  void SetUp() override {
    AIFixture::SetUp();
    MakeCamps();
  }
  // Each forged value in its own copy of the stream, read into a part made afresh:
  // the load names what it refused.
  template <class Make>
  void ExpectRefused(const std::vector<BYTE>& stream, CHUNK_ROUTINE routine, Make make,
                     std::initializer_list<ForgedWord> cases) {
    for (const ForgedWord& c : cases) {
      std::vector<BYTE> bad = stream;
      SetBody32(bad, c.offset, c.value);
      auto part = make();
      const std::string reason = Load(bad, routine, part.get());
      EXPECT_NE(reason.find(c.what), std::string::npos) << c.what << ": " << reason;
    }
  }
  Scope scope;
};

TEST_F(ComputerPartsSaveTest, ThePlannerKeepsItsTiersAndFindsItsAnthillAgain) {
  C_AH_IA* ia = camp->IA_Anthill;
  ASSERT_NE(ia, nullptr);
  ia->tbPalierRoomToBuild[0] = 4, ia->tbPalierRoomToBuild[255] = 13;
  ia->PalierEnCours = 2, ia->NbPaliers = 5;
  ia->TimeToBuild = 1500, ia->CoefToBuild = 7, ia->FirstTimeToBuild = 9, ia->iNbSampleOfMaterialForIA = 6;
  ia->ENDIA = 1;
  int counted = 0;
  const std::vector<BYTE> stream = Save(C_AH_IA::C_AH_IA__SaveLoad, ia, &counted);
  EXPECT_EQ(counted, HEADER + 1024 + 7 * 4);
  EXPECT_EQ(Body32(stream, 1020), 13);
  EXPECT_EQ(Body32(stream, 1024 + 4), 5);

  C_AH_IA fresh(anthill);
  fresh.lpAnthill = nullptr;
  fresh.iTimeSinceLastStep = 333;
  ASSERT_EQ(Load(stream, C_AH_IA::C_AH_IA__SaveLoad, &fresh), "");
  EXPECT_EQ(fresh.tbPalierRoomToBuild[0], 4);
  EXPECT_EQ(fresh.tbPalierRoomToBuild[255], 13);
  EXPECT_EQ(fresh.PalierEnCours, 2);
  EXPECT_EQ(fresh.NbPaliers, 5);
  EXPECT_EQ(fresh.TimeToBuild, 1500);
  EXPECT_EQ(fresh.CoefToBuild, 7);
  EXPECT_EQ(fresh.FirstTimeToBuild, 9);
  EXPECT_EQ(fresh.iNbSampleOfMaterialForIA, 6);
  EXPECT_EQ(fresh.ENDIA, 1);
  EXPECT_EQ(fresh.lpAnthill, anthill) << "the camp's anthill, set again";
  EXPECT_EQ(fresh.iTimeSinceLastStep, 333) << "not saved";
  EXPECT_EQ(Save(C_AH_IA::C_AH_IA__SaveLoad, &fresh), stream);

  ExpectRefused(stream, C_AH_IA::C_AH_IA__SaveLoad, [this] { return std::make_unique<C_AH_IA>(anthill); },
                {{1024 + 4, 257, "le palier 2 sur 257"}, {1024, 6, "le palier 6 sur 5"}, {1024, -1, "le palier -1"}});
}

// The six weights, then the camp word, whose high half carries the six flags (bit
// 16 + i) that nothing else keeps; a word of another camp, or with bits beyond the
// flags, is refused.
TEST_F(ComputerPartsSaveTest, ThePrioritiesAndTheirFlagsComeBack) {
  C_AH_IA_Preferences_Manager* m = camp->IA_Preference;
  ASSERT_NE(m, nullptr);
  for (int32_t i = 0; i < 6; ++i) m->TabPreference[i] = 10 + i;
  for (int32_t i = 0; i < 6; ++i) m->TabPreference[6 + i] = i == 1 || i == 4 ? 1 : 0;
  int counted = 0;
  const std::vector<BYTE> stream =
      Save(C_AH_IA_Preferences_Manager::C_AH_IA_Preferences_Manager__SaveLoad, m, &counted);
  EXPECT_EQ(counted, HEADER + 28);
  EXPECT_EQ(Body32(stream, 20), 15);
  EXPECT_EQ(Body32(stream, 24), COMPUTER | 1 << 17 | 1 << 20);

  C_AH_IA_Preferences_Manager fresh(COMPUTER);
  for (int32_t i = 0; i < 12; ++i) fresh.TabPreference[i] = -1;
  ASSERT_EQ(Load(stream, C_AH_IA_Preferences_Manager::C_AH_IA_Preferences_Manager__SaveLoad, &fresh), "");
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(fresh.TabPreference[i], m->TabPreference[i]) << i;
  EXPECT_EQ(fresh.Camp, COMPUTER);
  EXPECT_EQ(Save(C_AH_IA_Preferences_Manager::C_AH_IA_Preferences_Manager__SaveLoad, &fresh), stream);

  ExpectRefused(stream, C_AH_IA_Preferences_Manager::C_AH_IA_Preferences_Manager__SaveLoad,
                [] { return std::make_unique<C_AH_IA_Preferences_Manager>(COMPUTER); },
                {{24, 9, "le camp 9"}, {24, COMPUTER | 1 << 22, "le camp"}});
}

TEST_F(ComputerPartsSaveTest, TheLayingPlannerKeepsItsSharesAndItsEggsOnTheWay) {
  C_AH_IA_EggsManager* m = camp->IA_Eggs;
  ASSERT_NE(m, nullptr);
  m->InitRaceTypes();
  m->NbWorkerForOneFighter[1] = 2.5f;
  m->Fighter[10] = 12.5f;
  m->LastTypeFightersPondus = 3;
  m->NbWorkerPondus = 4;
  m->NbFighterPondus[10] = 2;
  m->iPhase = 2;
  int counted = 0;
  const std::vector<BYTE> stream = Save(C_AH_IA_EggsManager::C_AH_IA_EggsManager__SaveLoad, m, &counted);
  EXPECT_EQ(counted, HEADER + 216);
  EXPECT_EQ(Body32(stream, 4), 5) << "the race";
  EXPECT_EQ(Body32(stream, 84), 27) << "the race's first fighter class";
  EXPECT_EQ(Body32(stream, 148), 11);

  C_AH_IA_EggsManager fresh(COMPUTER);
  ASSERT_EQ(Load(stream, C_AH_IA_EggsManager::C_AH_IA_EggsManager__SaveLoad, &fresh), "");
  EXPECT_EQ(fresh.CurrentRace, 5);
  EXPECT_EQ(fresh.NbWorkerForOneFighter[1], 2.5f);
  EXPECT_EQ(fresh.Fighter[10], 12.5f);
  EXPECT_EQ(fresh.TypeOfFighters[10], 40);
  EXPECT_EQ(fresh.NbTypeOfFighters, 11);
  EXPECT_EQ(fresh.LastTypeFightersPondus, 3);
  EXPECT_EQ(fresh.NbWorkerPondus, 4);
  EXPECT_EQ(fresh.NbFighterPondus[10], 2);
  EXPECT_EQ(fresh.iPhase, 0) << "not saved";
  EXPECT_EQ(Save(C_AH_IA_EggsManager::C_AH_IA_EggsManager__SaveLoad, &fresh), stream);

  int32_t nan = 0;
  const float quiet = std::numeric_limits<float>::quiet_NaN();
  std::memcpy(&nan, &quiet, 4);
  ExpectRefused(stream, C_AH_IA_EggsManager::C_AH_IA_EggsManager__SaveLoad,
                [] { return std::make_unique<C_AH_IA_EggsManager>(COMPUTER); },
                {{0, 9, "le camp 9"},
                 {4, 8, "la race 8"},
                 {148, 16, "16 types de combattantes"},
                 {144, 15, "le dernier type 15"},
                 {84 + 8, NB_INSECT_CLASSES, "le type de combattante 2"},
                 {24 + 4, nan, "le type de combattante 1"},
                 {12, nan, "un rapport"}});
}

// The general's list of places alone, as its routine writes it: its length tells where
// the list of intruders starts.
int GeneralPlacesList(C_FILE_CHUNKED* stream, void* list) {
  return C_SLOTLIST__SaveLoad(stream, static_cast<C_SLOTLIST<S_place_and_level_of_danger_in_AH>*>(list));
}

TEST_F(ComputerPartsSaveTest, TheGeneralKeepsItsGuardsReserveAndIntruders) {
  C_AH_IA_GENERALE* g = camp->IA_General_AH;
  ASSERT_NE(g, nullptr);
  g->QueenGuards[0] = 4, g->QueenGuards[1] = 9;
  g->iIntrudersPower = 30, g->bEngage = 1, g->bOverwhelmed = 1;
  g->iQueenRoom = 12, g->iNbDefenceGroups = 3, g->iDefencePower = 45, g->iNbIntruders = 2;
  auto* places = g->lp_slotlist_of_places_and_their_level;
  auto* intruders = g->lp_slotlist_of_id_of_opponant_group;
  for (int32_t i = 0; i < 3; ++i) places->InsertElement();
  places->DeleteElement(1);
  *places->C_SLOTLIST_GetPointeurOnSlot(0) = {12, 30};
  *places->C_SLOTLIST_GetPointeurOnSlot(2) = {40, 0};
  for (int32_t i = 0; i < 6; ++i) intruders->InsertElement();
  for (int32_t i = 0; i < 5; ++i) intruders->DeleteElement(i);
  *intruders->C_SLOTLIST_GetPointeurOnSlot(5) = {700, 12, -1};

  iEntranceJunctionCounter = 0;
  int counted = 0;
  const std::vector<BYTE> stream = Save(C_AH_IA_GENERALE::C_AH_IA_GENERALE__SaveLoad, g, &counted);
  struct Word {
    size_t at;
    int32_t value;
  } words[] = {{0, 0},  {4, COMPUTER}, {8, -1},  {16, -1}, {20, 4}, {24, 9}, {28, -1}, {36, 30},
               {48, 1}, {52, 12},      {56, -1}, {60, -1}, {64, 1}, {68, 3}, {72, 45}, {76, 2}};
  for (const Word& w : words) EXPECT_EQ(Body32(stream, w.at), w.value) << "byte " << w.at;
  EXPECT_EQ(stream[SIGNATURE + HEADER + 40], 1);
  int placesBytes = 0;
  Save(GeneralPlacesList, places, &placesBytes);
  placesBytes -= HEADER;
  const size_t placeRecord = 80 + static_cast<size_t>(placesBytes) - 2 * 12 + 4;
  EXPECT_EQ(Body32(stream, placeRecord - 4), places->GetFirstSlot()) << "the records in chain order";
  EXPECT_EQ(Body32(stream, placeRecord), places->C_SLOTLIST_GetPointeurOnSlot(places->GetFirstSlot())->place);

  C_AH_IA_GENERALE fresh(COMPUTER);
  ASSERT_EQ(Load(stream, C_AH_IA_GENERALE::C_AH_IA_GENERALE__SaveLoad, &fresh), "");
  EXPECT_EQ(fresh.QueenGuards[0], 4);
  EXPECT_EQ(fresh.QueenGuards[1], 9);
  EXPECT_EQ(fresh.iIntrudersPower, 30);
  EXPECT_EQ(fresh.bEngage, 1);
  EXPECT_EQ(fresh.bOverwhelmed, 1);
  EXPECT_EQ(fresh.iQueenRoom, 12);
  EXPECT_EQ(fresh.iNbDefenceGroups, 3);
  EXPECT_EQ(fresh.iDefencePower, 45);
  EXPECT_EQ(fresh.iNbIntruders, 2);
  auto* loadedPlaces = fresh.lp_slotlist_of_places_and_their_level;
  ASSERT_EQ(loadedPlaces->iNb_Slot_Inserted, 2);
  EXPECT_EQ(loadedPlaces->C_SLOTLIST_GetPointeurOnSlot(1), nullptr);
  EXPECT_EQ(loadedPlaces->C_SLOTLIST_GetPointeurOnSlot(2)->place, 40);
  EXPECT_EQ(loadedPlaces->C_SLOTLIST_GetPointeurOnSlot(0)->danger, 30);
  const S_id_opponent_and_his_situation_index* intruder =
      fresh.lp_slotlist_of_id_of_opponant_group->C_SLOTLIST_GetPointeurOnSlot(5);
  ASSERT_NE(intruder, nullptr);
  EXPECT_EQ(intruder->opponent, 700);
  EXPECT_EQ(intruder->place, 12);
  EXPECT_EQ(intruder->sender, -1);
  EXPECT_EQ(Save(C_AH_IA_GENERALE::C_AH_IA_GENERALE__SaveLoad, &fresh), stream);

  ExpectRefused(stream, C_AH_IA_GENERALE::C_AH_IA_GENERALE__SaveLoad,
                [] { return std::make_unique<C_AH_IA_GENERALE>(COMPUTER); },
                {{4, 9, "le camp 9"},
                 {24, 512, "les gardes 4, 512"},
                 {52, 319, "la salle de la reine 319"},
                 {68, 513, "513 groupes de reserve"},
                 {76, 1025, "1025 intrus"},
                 {64, 4, "le compteur des jonctions 4"},
                 {placeRecord, 319, "la salle 319"}});
}

// The counter that pairs the reserve groups outside the anthill with its entrance's
// junctions in turn is shared by every computer camp and kept by nothing else: it comes
// back, so that the next group of a loaded game guards the place the saved game's would
// have; a save that does not hold it (0) leaves it.
TEST_F(ComputerPartsSaveTest, TheEntranceJunctionCounterComesBack) {
  C_AH_IA_GENERALE* g = camp->IA_General_AH;
  ASSERT_NE(g, nullptr);
  iEntranceJunctionCounter = 2;
  const std::vector<BYTE> stream = Save(C_AH_IA_GENERALE::C_AH_IA_GENERALE__SaveLoad, g);
  EXPECT_EQ(Body32(stream, 64), 3);
  iEntranceJunctionCounter = 0;
  C_AH_IA_GENERALE fresh(COMPUTER), old(COMPUTER);
  ASSERT_EQ(Load(stream, C_AH_IA_GENERALE::C_AH_IA_GENERALE__SaveLoad, &fresh), "");
  EXPECT_EQ(iEntranceJunctionCounter, 2);

  std::vector<BYTE> older = stream;
  SetBody32(older, 64, 0);
  iEntranceJunctionCounter = 1;
  ASSERT_EQ(Load(older, C_AH_IA_GENERALE::C_AH_IA_GENERALE__SaveLoad, &old), "");
  EXPECT_EQ(iEntranceJunctionCounter, 1);
  iEntranceJunctionCounter = 0;
}

}  // namespace
