// The values of the resource types as the anthill reads them from the zone list, and
// the sample game's table: its types must be numbered as the stock rooms class them
// (materials 0 to 11, food 12 to 78, honeydew 79, mushrooms 81), or a stock room
// values the sample's materials at 0.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "anthill/ResourceTypeValues.h"
#include "surface/ResourceFiles.h"
#include "surface/ZRList.h"

namespace {

enum { HONEYDEW = 79, MUSHROOM = 81 };

S_RESOURCE_RECORD Values(int8_t material, int8_t food) {
  S_RESOURCE_RECORD r;
  r.MaterialValue = material;
  r.FoodValue = food;
  return r;
}

class ResourceValuesTest : public testing::Test {
 protected:
  void TearDown() override {
    delete lpZRList;
    lpZRList = nullptr;
    ResetResourceTypeValues();
  }
};

TEST_F(ResourceValuesTest, TheAnthillReadsTheZoneListsTable) {
  std::vector<S_RESOURCE_RECORD> records(NB_RESOURCE_TYPES);
  records[2] = Values(3, 0);
  records[5] = Values(7, 0);
  records[9] = Values(7, 0);  // as large as 5: the first stays the largest
  records[40] = Values(0, 4);
  records[HONEYDEW] = Values(0, 2);
  records[60] = Values(-2, -5);
  // What a test of the anthill alone would set is not read once a list exists.
  ResourceTypeValues[5] = {100, 100};
  ResourceTypeValues[7] = {120, 0};
  lpZRList = new cZRList(records);

  struct Case {
    int32_t type, material, food;
  } cases[] = {{2, 3, 0},    {5, 7, 0}, {9, 7, 0},  {40, 0, 4}, {HONEYDEW, 0, 2},
               {60, -2, -5}, {7, 0, 0}, {-1, 0, 0}, {88, 0, 0}, {1 << 30, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(GetMaterialValueOfType(c.type), c.material);
    EXPECT_EQ(GetFoodValueOfType(c.type), c.food);
  }
  EXPECT_EQ(GetTypeOfLargestMaterialValue(), 5);

  // A table without any material value keeps type 0.
  delete lpZRList;
  lpZRList = new cZRList(std::vector<S_RESOURCE_RECORD>(NB_RESOURCE_TYPES, Values(0, 3)));
  EXPECT_EQ(GetTypeOfLargestMaterialValue(), 0);
  EXPECT_EQ(GetMaterialValueOfType(4), 0);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every "<key>=<n>" of an INI text.
std::vector<int32_t> KeyValues(const std::string& text, const std::string& key) {
  std::vector<int32_t> values;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(key + "=", 0) == 0) values.push_back(std::stoi(line.substr(key.size() + 1)));
  return values;
}

TEST(SampleResourceTable, EveryTypeIsValuedAsTheRoomsClassIt) {
  const std::string bin = ReadText(std::string(SARVEK_DATA_DIR) + "/INI/RESOURCES.BIN");
  std::string problem;
  const std::vector<S_RESOURCE_RECORD> records =
      ReadResourceRecords({reinterpret_cast<const uint8_t*>(bin.data()), bin.size()}, &problem);
  ASSERT_EQ(records.size(), static_cast<size_t>(NB_RESOURCE_TYPES)) << problem;
  lpZRList = new cZRList(records);

  for (int32_t t = 0; t < NB_RESOURCE_TYPES; ++t) {
    SCOPED_TRACE(t);
    const bool material = t >= FIRST_MATERIAL_TYPE && t <= LAST_MATERIAL_TYPE;
    const bool food = (t >= FIRST_FOOD_TYPE && t <= LAST_FOOD_TYPE) || t == HONEYDEW || t == MUSHROOM;
    if (!material) {
      EXPECT_EQ(GetMaterialValueOfType(t), 0);
    }
    if (!food) {
      EXPECT_EQ(GetFoodValueOfType(t), 0);
    }
    EXPECT_GE(GetMaterialValueOfType(t), 0);
    EXPECT_GE(GetFoodValueOfType(t), 0);
  }
  // Rooms are built and repaired with the largest material; gourds and stocks count
  // honeydew and mushrooms as food.
  const int32_t largest = GetTypeOfLargestMaterialValue();
  EXPECT_LE(largest, LAST_MATERIAL_TYPE);
  EXPECT_GT(GetMaterialValueOfType(largest), 0);
  EXPECT_GT(GetFoodValueOfType(HONEYDEW), 0);
  EXPECT_GT(GetFoodValueOfType(MUSHROOM), 0);

  // The level's first stocks and its zones hold types of value.
  const std::string level = std::string(SARVEK_SOURCE_DIR) + "/data/NIVEAUX/TEST/";
  const std::string stocks = ReadText(level + "InitialStocks.ini");
  ASSERT_FALSE(KeyValues(stocks, "MaterialType").empty());
  for (int32_t type : KeyValues(stocks, "MaterialType")) EXPECT_GT(GetMaterialValueOfType(type), 0) << type;
  for (int32_t type : KeyValues(stocks, "FoodType")) EXPECT_GT(GetFoodValueOfType(type), 0) << type;
  std::istringstream zones(ReadText(std::string(SARVEK_SOURCE_DIR) + "/data/src/resources/zones.txt"));
  int32_t allowed = 0;
  for (std::string line; std::getline(zones, line);) {
    std::istringstream words(line);
    std::string kind, word;
    words >> kind;
    if (kind != "food" && kind != "material") continue;
    while (words >> word && word != "allow") {
    }
    for (int32_t type; words >> type; ++allowed) {
      SCOPED_TRACE(line);
      EXPECT_GT(kind == "food" ? GetFoodValueOfType(type) : GetMaterialValueOfType(type), 0) << type;
    }
  }
  EXPECT_GT(allowed, 0);
  delete lpZRList;
  lpZRList = nullptr;
}

}  // namespace
