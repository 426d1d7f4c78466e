/*
 * Builds catalogue, fall path and zones files in memory and checks what each reader returns and
 * whether it reports a problem. The three readers treat damage differently. The catalogue reader
 * keeps the whole records it can find and reports a wrong count, the fall path reader returns no
 * point at all, and the zones reader returns false with its output emptied. Most cases take a
 * well-formed file from the writers and then forge its count or cut its end, so that one fault is
 * tested at a time.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "surface/ResourceFiles.h"
#include "tests/surface/ResourceBytes.h"

using namespace resource_test;

namespace {

// Points run from 1 to n, so no two records are alike.
std::vector<S_RESOURCE_RECORD> Types(int n) {
  std::vector<S_RESOURCE_RECORD> out;
  for (int i = 0; i < n; ++i) out.push_back(Type(i + 1));
  return out;
}

}  // namespace

TEST(ResourceFiles, CatalogueFieldsComeFromTheirOffsets) {
  // Each field gets a value of its own, so two swapped offsets would show. The food value is
  // negative to check that its byte is read with its sign.
  S_RESOURCE_RECORD r = Type(8, 3, -2, 5, 4000, 9000);
  std::strcpy(r.Models[0], "BAIE");
  std::strcpy(r.Models[3], "BAIE3");
  const std::vector<S_RESOURCE_RECORD> read = ReadResourceRecords(ResourcesFile({r}));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].MaterialValue, 5);
  EXPECT_EQ(read[0].FoodValue, -2);
  EXPECT_EQ(read[0].Points, 8);
  EXPECT_EQ(read[0].GrowthPeriod, 4000);
  EXPECT_EQ(read[0].RotPeriod, 9000);
  EXPECT_EQ(read[0].ExtraStages, 3);
  EXPECT_STREQ(read[0].Models[0], "BAIE");
  EXPECT_STREQ(read[0].Models[1], "NULL");
  EXPECT_STREQ(read[0].Models[3], "BAIE3");
}

// The count is a claim, held to three bounds: zero, 88 and the records the file has room for.
// Three records claimed as 1000 give three, and 90 real ones give 88. Each correction is reported,
// while a header with a true count of 0 is not.
TEST(ResourceFiles, CatalogueRecordsAreBoundedByEightyEightAndTheFile) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t expected;
    bool reported;
  } cases[] = {
      {"count as written", ResourcesFile(Types(3)), 3, false},
      {"count beyond the records", ResourcesFile(Types(3), 1000), 3, true},
      {"count beyond 88", ResourcesFile(Types(90), 90), 88, true},
      {"negative count", ResourcesFile(Types(2), -5), 0, true},
      {"header only", ResourcesFile({}, 0), 0, false},
      {"short header", {'R', 'E', 'S'}, 0, true},
      {"empty file", {}, 0, true},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_EQ(ReadResourceRecords(c.bytes, &problem).size(), c.expected) << c.what;
    EXPECT_EQ(!problem.empty(), c.reported) << c.what;
  }
  // A record cut short is not read.
  std::vector<uint8_t> cut = ResourcesFile(Types(2));
  // One missing byte costs the whole second record; the first is still returned.
  cut.resize(cut.size() - 1);
  EXPECT_EQ(ReadResourceRecords(cut).size(), 1u);
}

TEST(ResourceFiles, AModelNameEndsWithinItsField) {
  S_RESOURCE_RECORD r = Type(1);
  // With all 32 bytes filled, the name has no end of its own. The reader has to give up the last
  // letter for the zero, hence 31.
  std::memset(r.Models[0], 'A', sizeof r.Models[0]);  // 32 letters, no zero
  const auto read = ReadResourceRecords(ResourcesFile({r}));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(std::strlen(read[0].Models[0]), 31u);
  EXPECT_STREQ(read[0].Models[1], "NULL") << "the next name is not run into";
}

// Unlike the catalogue, a fall path is not cut down to what fits: one point under a count of 2
// gives none. An empty path is a problem too. The huge count, at 48 bytes a point, passes what 32
// bits can hold, so the size check must not wrap.
TEST(ResourceFiles, FallPathsReadEveryPointAndRefuseEmptyOrForgedCounts) {
  // The rows count from 1 to 9, so Rows[1][2] is 6 only if they are read row by row.
  S_HELIX_POINT a{1.0f, 2.0f, 3.0f, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
  S_HELIX_POINT b{-1.0f, -2.0f, 0.5f, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}};
  const auto points = ReadHelixPoints(HelixFile({a, b}));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_FLOAT_EQ(points[1].x, -1.0f);
  EXPECT_FLOAT_EQ(points[1].z, 0.5f);
  EXPECT_FLOAT_EQ(points[0].Rows[1][2], 6.0f);
  EXPECT_FLOAT_EQ(points[1].Rows[2][0], 1.0f);

  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } refused[] = {
      {"no point", HelixFile({})},
      {"more points than the file", HelixFile({a}, 2)},
      {"a huge count", HelixFile({a}, 0x7fffffff)},
      {"a negative count", HelixFile({a}, -1)},
      {"short header", {1, 2, 3}},
  };
  for (const auto& c : refused) {
    std::string problem;
    EXPECT_TRUE(ReadHelixPoints(c.bytes, &problem).empty()) << c.what;
    EXPECT_FALSE(problem.empty()) << c.what;
  }
}

// The kinds differ in length, so a payload read at the wrong size would shift every record after
// it. The material zone comes last to catch such a shift after the prey record, the one with both
// flags and resource zones.
TEST(ResourceFiles, ZonesFileReadsEachKindsPayload) {
  S_ZONE_RECORD food = Zone(ZONE_FOOD, 7, 10, 20, 30, 40, 50, {3, 87});
  food.Value = 99;
  S_ZONE_RECORD predator = Zone(ZONE_PREDATOR, 8, 0, 0, 1, 1, 5, {});
  predator.Flags[80] = 2;
  predator.Flags[109] = 1;
  S_ZONE_RECORD prey = Zone(ZONE_PREY, 9, 0, 0, 1, 1, 6, {});
  prey.Flags[60] = 3;
  // The first and last of the sixteen entries differ, which shows that the list is read to its
  // end.
  for (int i = 0; i < 16; ++i) prey.ResourceZones[i] = i == 0 ? 4 : -1;
  S_ZONE_RECORD material = Zone(ZONE_MATERIAL, 10, 0, 0, 1, 1, 7, {0});

  std::vector<S_ZONE_RECORD> read;
  std::string problem;
  ASSERT_TRUE(ReadZoneRecords(ZonesFile({food, predator, prey, material}), read, problem)) << problem;
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[0].Id, 7);
  EXPECT_FLOAT_EQ(read[0].Y2, 40.0f);
  EXPECT_EQ(read[0].Quantity, 50);
  EXPECT_EQ(read[0].Value, 99);
  EXPECT_EQ(read[0].Allowed[3], 1);
  EXPECT_EQ(read[0].Allowed[87], 1);
  EXPECT_EQ(read[0].Allowed[4], 0);
  EXPECT_EQ(read[1].Flags[80], 2);
  EXPECT_EQ(read[1].Flags[109], 1);
  EXPECT_EQ(read[2].Flags[60], 3);
  EXPECT_EQ(read[2].ResourceZones[0], 4);
  EXPECT_EQ(read[2].ResourceZones[15], -1);
  EXPECT_EQ(read[3].Type, ZONE_MATERIAL);
  EXPECT_EQ(read[3].Quantity, 7) << "records follow one another at their kind's size";
}

TEST(ResourceFiles, ABrokenZonesFileIsRefusedWhole) {
  const S_ZONE_RECORD food = Zone(ZONE_FOOD, 1, 0, 0, 100, 100, 10);
  std::vector<uint8_t> badMagic = ZonesFile({food});
  badMagic[3] = 'X';
  std::vector<uint8_t> cut = ZonesFile({food, food});
  // Five bytes short, the second record is incomplete. The intact first one must not be returned
  // either.
  cut.resize(cut.size() - 5);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"magic", badMagic},
      {"count -64", ZonesFile({food}, -64)},
      {"count beyond the file", ZonesFile({food}, 0x10000000)},
      {"record cut short", cut},
      {"unknown type", ZonesFile({food, Zone(3, 2, 0, 0, 1, 1, 1)})},
      {"empty", {}},
  };
  for (const auto& c : cases) {
    // The list starts with a record in it, so finding it empty proves that the reader cleared it
    // and did not just leave it alone.
    std::vector<S_ZONE_RECORD> read = {food};
    std::string problem;
    EXPECT_FALSE(ReadZoneRecords(c.bytes, read, problem)) << c.what;
    EXPECT_FALSE(problem.empty()) << c.what;
    EXPECT_TRUE(read.empty()) << c.what;
  }
  std::vector<S_ZONE_RECORD> read;
  std::string problem;
  // No zones is a valid file here, where a fall path without points is refused.
  EXPECT_TRUE(ReadZoneRecords(ZonesFile({}), read, problem)) << "a level without zones";
}
