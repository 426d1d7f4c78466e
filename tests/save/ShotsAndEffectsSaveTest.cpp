// The shots in flight and the live zone effects of a saved game: their order, the
// fields they keep, and the bodies a load refuses.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "core/Random.h"
#include "insects/Projectile.h"
#include "mission/ZoneEffets.h"
#include "tests/save/MemorySave.h"

using memory_save::Body;
using memory_save::Get32;
using memory_save::Put32;

namespace {

// Shared ground for the shot tests. Fire gives a pool three shots whose values differ, so a
// swapped record or field shows up in the comparisons, and Starts reduces a pool to its starting x
// values, which serve as the shots' identities.
class ShotsSave : public memory_save::Fixture {
 protected:
  // Shots A, B, C at the head in that order: C, B, A head first.
  void Fire(Projectile& p) {
    for (int i = 0; i < 3; ++i) {
      S_TIR* shot = p.NewShot();
      shot->xdep = 10.0f * float(i), shot->ydep = 1.0f, shot->zdep = 2.0f;
      shot->xdst = 100.0f, shot->l = 50.0f + float(i), shot->px = 3.0f * float(i);
      shot->Camp = i, shot->impacte = 999, shot->force = 20 + i;
      // Only B holds a positive pre-charge and only C the big-shot flag, so the byte checks can
      // tell which record of the stream belongs to which shot.
      shot->prechargetime = i == 1 ? 150 : -10;
      shot->bBigAcidFire = i == 2 ? 1 : 0;
      shot->iGroupIndex = 40 + i;
    }
  }
  // Follows lpNext from the head, so the result shows the list's order as well as its contents. An
  // empty pool gives an empty vector.
  static std::vector<float> Starts(const Projectile& p) {
    std::vector<float> x;
    for (const S_TIR* s = p.GetFirstShot(); s; s = s->lpNext) x.push_back(s->xdep);
    return x;
  }
};

TEST_F(ShotsSave, ShotsGoLastFirstAndComeBackInTheirOrderWithoutShooter) {
  Projectile none;
  EXPECT_EQ(Body(memory_save::Save(Projectile::Projectile__SaveLoad, &none)).size(), 4u) << "only the count 0";

  Projectile saved, loaded;
  Fire(saved);
  ASSERT_EQ(Starts(saved), (std::vector<float>{20.0f, 10.0f, 0.0f}));
  const std::vector<BYTE> stream = memory_save::Save(Projectile::Projectile__SaveLoad, &saved);
  // A record is 73 bytes: 18 words of 4 bytes, then the one-byte big-shot flag. Three of them
  // after the count make 223 bytes.
  ASSERT_EQ(Body(stream).size(), 4u + 3 * 73);
  EXPECT_EQ(Get32(stream, 0), 3);
  EXPECT_EQ(std::bit_cast<float>(Get32(stream, 4)), 0.0f) << "the last shot, A, first";
  // B's record starts at 4 + 73 = 77 and its pre-charge is the last word, at 68 within the record,
  // so it is read at 145. C's flag, checked next, is at 4 + 146 + 72 = 222, the body's last byte.
  EXPECT_EQ(Get32(stream, 4 + 73 + 68), 150) << "B's pre-charge";
  EXPECT_EQ(Body(stream)[4 + 2 * 73 + 72], 1) << "C is a big shot";

  ASSERT_TRUE(memory_save::Load(stream, Projectile::Projectile__SaveLoad, &loaded));
  EXPECT_EQ(Starts(loaded), Starts(saved));
  EXPECT_EQ(loaded.iParticulesNumber, 3);
  // The loop stops at the end of the shorter list, so it would not notice a missing shot; the
  // comparison of Starts and the count above cover that.
  for (const S_TIR *a = saved.GetFirstShot(), *b = loaded.GetFirstShot(); a && b; a = a->lpNext, b = b->lpNext) {
    EXPECT_EQ(a->l, b->l);
    EXPECT_EQ(a->px, b->px);
    EXPECT_EQ(a->force, b->force);
    EXPECT_EQ(a->prechargetime, b->prechargetime);
    EXPECT_EQ(a->bBigAcidFire, b->bBigAcidFire);
    EXPECT_EQ(b->iGroupIndex, -1) << "a loaded shot names no shooter";
  }
  // The loaded shots hold -1 as group index where the saved ones held 40 to 42, so equal streams
  // also show that the index does not affect what is written.
  EXPECT_EQ(memory_save::Save(Projectile::Projectile__SaveLoad, &loaded), stream);
}

TEST_F(ShotsSave, ACountPastTheCapAPointNotFiniteOrATruncatedBodyLoadsNoShot) {
  Projectile saved;
  Fire(saved);
  const std::vector<BYTE> stream = memory_save::Save(Projectile::Projectile__SaveLoad, &saved);
  // Offsets count from the start of the body. The two float cases put an infinity in word 11 of B
  // and a NaN in word 1 of C, so shots that read well before the bad one must not stay behind
  // either.
  const struct {
    size_t at;
    int32_t value;
  } cases[] = {{0, Projectile::MAX_SAVED_SHOTS + 1},
               {0, -1},
               {0, 4},  // one shot more than the body holds
               {4 + 73 + 4 * 11, static_cast<int32_t>(0x7F800000)},
               {4 + 73 * 2 + 4, static_cast<int32_t>(0xFFC00000)},
               // a camp the hit insect's own load would refuse as its last attacker
               {4 + 56, 256},
               {4 + 73 + 56, -2}};
  for (const auto& c : cases) {
    Projectile loaded;
    std::vector<BYTE> forged = stream;
    Put32(forged, c.at, c.value);
    EXPECT_FALSE(memory_save::Load(forged, Projectile::Projectile__SaveLoad, &loaded)) << c.at;
    EXPECT_EQ(loaded.GetFirstShot(), nullptr) << c.at;
  }
  // The flag is a single byte: Put32 here would also overwrite the first three bytes of B's
  // record. Indexing the raw stream needs kBody added, which Put32 and Get32 do not ask of their
  // caller.
  std::vector<BYTE> flag = stream;
  flag[memory_save::kBody + 4 + 72] = 2;
  Projectile loaded;
  EXPECT_FALSE(memory_save::Load(flag, Projectile::Projectile__SaveLoad, &loaded));
  EXPECT_EQ(loaded.iParticulesNumber, 0);
}

// One pool goes through both loads. The shot at 77 must outlive the refused load and be gone after
// the accepted one, which leaves three shots and not four.
TEST_F(ShotsSave, TheLoadedShotsReplaceThoseInFlightAndARefusedLoadKeepsThem) {
  Projectile saved, running;
  Fire(saved);
  running.NewShot()->xdep = 77.0f;
  const std::vector<BYTE> stream = memory_save::Save(Projectile::Projectile__SaveLoad, &saved);
  std::vector<BYTE> forged = stream;
  Put32(forged, 0, -5);
  EXPECT_FALSE(memory_save::Load(forged, Projectile::Projectile__SaveLoad, &running));
  EXPECT_EQ(Starts(running), (std::vector<float>{77.0f}));
  ASSERT_TRUE(memory_save::Load(stream, Projectile::Projectile__SaveLoad, &running));
  EXPECT_EQ(Starts(running), Starts(saved));
  EXPECT_EQ(running.iParticulesNumber, 3);
}

// ---------------------------------------------------------------------------------

class EffectsSave : public memory_save::Fixture {
 protected:
  // The catalogue must be on disk before a test constructs its first C_The_ZoneEffets, which has
  // its Types as soon as it is made. Kinds are numbered in section order: 0 is Hit, 1 Follow, 2
  // Broken.
  void SetUp() override {
    memory_save::Fixture::SetUp();
    folder.Write("INI/RefTypeZoneEffetsBase.ini",
                 "[Hit]\nNameO3d=.\\O3D\\none.o3d\nDef_ZoneAction=3\nRayon=50\nTimeDuration=1000\nTimeToRepeat=100\n"
                 "[Follow]\nDef_ZoneAction=3\nTimeDuration=10000\nTimeToRepeat=10\nFlagMouvement=1\n"
                 "[Broken]\nTimeDuration=40\nTimeToRepeat=0\n");
    CreateRandomTableFromSeed(5);
  }
  void TearDown() override {
    FreeRandomTable();
    memory_save::Fixture::TearDown();
  }
  // Gives the n-th live effect in slot order, counting from 0, or null when there are fewer. Empty
  // slots do not count, because n is lowered only once a slot is found filled: for n = 1 the first
  // live effect lowers it to 0 and the second is returned.
  static const C_ZoneEffets* Nth(const C_The_ZoneEffets& list, int n) {
    for (int32_t slot = 0; slot < C_The_ZoneEffets::MAX_ACTIVE; ++slot)
      if (const C_ZoneEffets* e = list.GetActive(slot); e && n-- == 0) return e;
    return nullptr;
  }
};

TEST_F(EffectsSave, EffectsComeBackWithTheirKindTimersAndSourceAndSaveAgainByteForByte) {
  C_The_ZoneEffets saved;
  ASSERT_EQ(saved.Types.size(), 3u);
  saved.CreateZoneEffect(0, 2.5f, 100.0f, 200.0f, 3, nullptr);
  saved.CreateZoneEffect(1, 1.0f, 50.0f, 60.0f, 1, nullptr);
  // The second one came from an insect of group 12.
  auto* follow = const_cast<C_ZoneEffets*>(Nth(saved, 1));
  // The insect flag is what adds the group word to this record. The fields are set by hand because
  // the effect was created with no insect.
  follow->AmIFromAInsecte = 1, follow->IdWhoAmI = 4321, follow->iWhoAmIGroup = 12;
  follow->Activated = 1, follow->LastDt = 70, follow->NbRepeat = 4;
  const std::vector<BYTE> stream = memory_save::Save(C_The_ZoneEffets::C_The_ZoneEffets__SaveLoad, &saved);
  // The count, then the kind and nine words, and the group for the insect's effect.
  ASSERT_EQ(Body(stream).size(), 4u + (4 + 36) + (4 + 40));
  EXPECT_EQ(Get32(stream, 0), 2);
  EXPECT_EQ(Get32(stream, 4), 0);
  // The first record has no group and takes 40 bytes, so the second starts at 4 + 40 = 44. Its
  // group is at 28 within it, where a record without a group holds Activated.
  EXPECT_EQ(Get32(stream, 44), 1);
  EXPECT_EQ(Get32(stream, 44 + 28), 12) << "the source's group follows its id";

  C_The_ZoneEffets loaded;
  // The cursor is noted just before the load, since creating the saved effects may have moved it
  // already.
  const int32_t draws = RandomTable->Cursor;
  ASSERT_TRUE(memory_save::Load(stream, C_The_ZoneEffets::C_The_ZoneEffets__SaveLoad, &loaded));
  EXPECT_EQ(RandomTable->Cursor, draws) << "making the effects spent none of the game's draws";
  // Must stop the test on a wrong count, because Nth would return null and the lines below
  // dereference it.
  ASSERT_EQ(loaded.GetNbActive(), 2);
  const C_ZoneEffets* a = Nth(loaded, 0);
  const C_ZoneEffets* b = Nth(loaded, 1);
  EXPECT_EQ(a->LpParamZone.IdTypeBase, 0);
  EXPECT_EQ(a->ParamAction, 2.5f);
  EXPECT_EQ(a->PosY, 200.0f);
  EXPECT_EQ(a->Camp, 3);
  EXPECT_EQ(b->LpParamZone.FlagMouvement, 1);
  EXPECT_EQ(b->IdWhoAmI, 4321);
  EXPECT_EQ(b->iWhoAmIGroup, 12) << "the effect finds its source again by group and id";
  EXPECT_EQ(b->LastDt, 70u);
  EXPECT_EQ(b->NbRepeat, 4);
  EXPECT_EQ(memory_save::Save(C_The_ZoneEffets::C_The_ZoneEffets__SaveLoad, &loaded), stream);
}

TEST_F(EffectsSave, AKindOutsideTheCatalogueOrRefusedMoreThanTheFreeSlotsOrABadValueLoadsNoEffect) {
  C_The_ZoneEffets saved;
  saved.CreateZoneEffect(0, 1.0f, 1.0f, 2.0f, 0, nullptr);
  saved.CreateZoneEffect(0, 1.0f, 3.0f, 4.0f, 0, nullptr);
  const std::vector<BYTE> stream = memory_save::Save(C_The_ZoneEffets::C_The_ZoneEffets__SaveLoad, &saved);
  // The offsets patch the first effect, whose record starts at 4 and has no group word. Kind 2
  // lies within the catalogue of three and is still refused, so a range check on the kind alone is
  // not enough. With a count of 3, two whole effects are read before the body runs out, and
  // neither may stay live.
  const struct {
    size_t at;
    int32_t value;
  } cases[] = {{4, 3},  // no such kind
               {4, 2},  // the refused kind
               {4, -1},
               {0, C_The_ZoneEffets::MAX_ACTIVE + 1},
               {0, 3},  // more effects than the body holds
               {4 + 8, static_cast<int32_t>(0x7FC00000)},
               {4 + 20, 2},    // an insect's flag of 2
               {4 + 28, 5},    // Activated of 5
               {4 + 36, 101},  // more repeats than the kind's 100
               {4 + 36, -1}};
  for (const auto& c : cases) {
    C_The_ZoneEffets loaded;
    std::vector<BYTE> forged = stream;
    Put32(forged, c.at, c.value);
    EXPECT_FALSE(memory_save::Load(forged, C_The_ZoneEffets::C_The_ZoneEffets__SaveLoad, &loaded)) << c.at;
    EXPECT_EQ(loaded.GetNbActive(), 0) << c.at;
  }
}

// An effect saved after its last repeat, while its closing animation played, ends
// after the load: it repeats no more, whether or not the loading game shows the
// animation.
TEST_F(EffectsSave, AnEffectSavedAfterItsLastRepeatEndsAfterTheLoad) {
  C_The_ZoneEffets saved;
  saved.CreateZoneEffect(0, 1.0f, 1.0f, 2.0f, 0, nullptr);
  auto* closing = const_cast<C_ZoneEffets*>(Nth(saved, 0));
  // 100 is the highest repeat count a load accepts for this kind, as 101 is refused in the test
  // above.
  closing->Activated = 1, closing->NbRepeat = 100, closing->bFinishing = 1;
  const std::vector<BYTE> stream = memory_save::Save(C_The_ZoneEffets::C_The_ZoneEffets__SaveLoad, &saved);

  C_The_ZoneEffets loaded;
  ASSERT_TRUE(memory_save::Load(stream, C_The_ZoneEffets::C_The_ZoneEffets__SaveLoad, &loaded));
  auto* effect = const_cast<C_ZoneEffets*>(Nth(loaded, 0));
  ASSERT_NE(effect, nullptr);
  ASSERT_EQ(effect->lpAnimation, nullptr) << "no scene here: the loaded effect has no animation";
  bool ended = false;
  // Update returns true once the effect has ended. The loop then stops, so an ended effect is not
  // updated again, and five steps bound the wait if it never ends.
  for (int step = 0; step < 5 && !ended; ++step) ended = effect->Update(50);
  EXPECT_TRUE(ended);
  EXPECT_EQ(effect->NbRepeat, 100) << "no repeat past the kind's last";
}

TEST_F(EffectsSave, TheLoadedEffectsReplaceTheLiveOnesAndARefusedLoadKeepsThem) {
  C_The_ZoneEffets saved, running;
  saved.CreateZoneEffect(0, 1.0f, 1.0f, 2.0f, 0, nullptr);
  const std::vector<BYTE> stream = memory_save::Save(C_The_ZoneEffets::C_The_ZoneEffets__SaveLoad, &saved);
  // Every slot is taken, so the accepted load below can succeed only if the live effects do not
  // count against the room for the loaded ones.
  for (int i = 0; i < C_The_ZoneEffets::MAX_ACTIVE; ++i) running.CreateZoneEffect(0, 9.0f, 0.0f, 0.0f, 0, nullptr);
  std::vector<BYTE> forged = stream;
  // Kind 7 is outside the three-kind catalogue, so this load is refused for its contents, not for
  // lack of room.
  Put32(forged, 4, 7);
  EXPECT_FALSE(memory_save::Load(forged, C_The_ZoneEffets::C_The_ZoneEffets__SaveLoad, &running));
  EXPECT_EQ(running.GetNbActive(), C_The_ZoneEffets::MAX_ACTIVE);
  ASSERT_TRUE(memory_save::Load(stream, C_The_ZoneEffets::C_The_ZoneEffets__SaveLoad, &running));
  ASSERT_EQ(running.GetNbActive(), 1);
  // The live effects stood at y 0 and the saved one at 2, so this tells a replacement from a
  // survivor.
  EXPECT_EQ(Nth(running, 0)->PosY, 2.0f);
}

}  // namespace
