// The surface world's data packs: terrain entries with grids and placements, plant
// entries, objects created from memory, and forged packs.
#include <functional>

#include "render/FichierTerrain.h"
#include "tests/render/Render3DFixture.h"
#include "tests/support/TestSupport.h"

namespace render3d_test {
namespace {

const char* kBlock = "material grass 90 140 60\nbox block - grass 0 0 -1 100 100 2\n";
const char* kPlant = "material stalk 60 120 40\nprism plant - stalk 0 0 0 0.5 12 6\n";

// The length of items must be a multiple of five. TerrainPack floors the count but writes every
// value, so seven values would announce one placement, write 28 bytes and shift everything after
// them.
struct TerrainEntry {
  uint8_t grid;
  std::vector<int32_t> items;  // five per placement
};

// A "BDTA" pack; `placementSize` overrides the header's placement size when set.
std::string TerrainPack(const std::vector<TerrainEntry>& entries, int64_t placementSize = -1) {
  // One model block serves all entries, so only the grid byte, the record number and the
  // placements tell entries apart.
  const std::string model = Block(ModelFile(kBlock));
  std::string placements;
  for (const TerrainEntry& e : entries) {
    uint32_t k = uint32_t(e.items.size() / 5);
    Put32(placements, 0);
    Put32(placements, k);
    for (int32_t v : e.items) Put32(placements, uint32_t(v));
    // Pads each list to a multiple of 8 bytes. One placement takes 20 bytes and gets 4 of padding,
    // which with the 8-byte list header makes 32.
    placements.append((20 * k + 7) / 8 * 8 - 20 * k, '\0');
  }
  const uint32_t n = uint32_t(entries.size());
  std::string out = "BDTA";
  Put32(out, n);
  // Only a negative argument means the real size, so a test can also forge a size of 0.
  Put32(out, uint32_t(placementSize >= 0 ? placementSize : int64_t(placements.size())));
  Put32(out, 0);
  const size_t offsets = out.size();
  // Reserves the offset table, rounded up to an even number of words: three entries take 16 bytes,
  // two take 8. The values are patched in below, once each position is known.
  out.append(4 * ((n + 1) & ~1u), '\0');
  for (uint32_t i = 0; i < n; ++i) {
    Put32(out, 100 + i);
    Put32(out, 0);
  }
  out += placements;
  for (uint32_t i = 0; i < n; ++i) {
    std::string at;
    // The offset is the absolute file position of the grid, taken before the grid is appended.
    // With three entries and 112 bytes of placements the first is 16 + 16 + 24 + 112 = 168.
    Put32(at, uint32_t(out.size()));
    out.replace(offsets + 4 * i, 4, at);
    out.append(128 * 128, char(entries[i].grid));
    out += model;
  }
  return out;
}

// Plant packs are plainer than terrain packs: the offset table is not padded to an even count, and
// each offset leads straight to a model block, with no grid, records or placements.
std::string PlantPack(int count) {
  const std::string model = Block(ModelFile(kPlant));
  std::string out = "BKP ";
  Put32(out, uint32_t(count));
  Put32(out, 0);
  Put32(out, 0);
  const size_t offsets = out.size();
  out.append(4 * size_t(count), '\0');
  for (int i = 0; i < count; ++i) {
    std::string at;
    Put32(at, uint32_t(out.size()));
    out.replace(offsets + 4 * size_t(i), 4, at);
    out += model;
  }
  return out;
}

// Builds the value from single bytes, low byte first, so the item needs no alignment. Field 4 is
// read from bytes 16 to 19.
int32_t Item(const BYTE* item, int field) {
  return int32_t(uint32_t(item[4 * field]) | uint32_t(item[4 * field + 1]) << 8 | uint32_t(item[4 * field + 2]) << 16 |
                 uint32_t(item[4 * field + 3]) << 24);
}

class DataPackTest : public Engine3DTest {};

TEST_F(DataPackTest, TerrainEntriesGiveTheirGridPlacementsAndModel) {
  // Three entries (an odd count: one padding word) with 0, 1 and 3 placements,
  // which take 8, 32 and 72 bytes of the placement area.
  folder.Write(
      "DTA/OBJECTS.DTA",
      TerrainPack({{7, {}}, {8, {1, 2, 3, 4, 5}}, {9, {10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 30, 31, 32, 33, 34}}}));
  FichierTerrain pack(".\\DTA\\OBJECTS.DTA");
  ASSERT_EQ(pack.iNbEntries, 3u);
  EXPECT_EQ(pack.PlacementArea.size(), 8u + 32u + 72u);
  EXPECT_EQ(pack.Placements[1] - pack.Placements[0], 8);
  EXPECT_EQ(pack.Placements[2] - pack.Placements[1], 32);
  EXPECT_EQ(pack.Offsets[0], 0u);  // rebased on the model area
  // Records are 8 bytes each, so byte 8 is the low byte of the second entry's number, 100 + 1.
  EXPECT_EQ(pack.EntryRecords[8], 101);
  // The data of an entry starts with its grid, so the first byte is the fill value given above,
  // not part of the model.
  EXPECT_EQ(pack.GetModelData(2)[0], 9);
  EXPECT_EQ(pack.GetModelData(3), nullptr);

  BYTE* item = nullptr;
  EXPECT_FALSE(pack.GetFirstPlacement(0, &item));  // an empty list
  ASSERT_TRUE(pack.GetFirstPlacement(2, &item));
  EXPECT_EQ(Item(item, 0), 10);
  // The same pointer is moved on from item to item, and the call returns false after the last of
  // the three.
  ASSERT_TRUE(pack.GetNextPlacement(&item));
  EXPECT_EQ(Item(item, 4), 24);
  ASSERT_TRUE(pack.GetNextPlacement(&item));
  EXPECT_EQ(Item(item, 2), 32);
  EXPECT_FALSE(pack.GetNextPlacement(&item));
  EXPECT_FALSE(pack.GetFirstPlacement(3, &item));

  BYTE* data = nullptr;
  ObjetSarvek3D* block = pack.CreateObjet(&data, 0, 1);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(data, pack.GetModelData(1));
  EXPECT_TRUE(block->bNeverCulled);
  EXPECT_EQ(block->lpObject->vertexCount, 24);
  // The memory source is a global that must be null again after each creation, whether it
  // succeeded or gave nothing.
  EXPECT_EQ(lpEngineMemorySource, nullptr);
  // An index equal to the entry count gives nothing and leaves the source clear.
  EXPECT_EQ(pack.CreateObjet(&data, 0, 3), nullptr);
  EXPECT_EQ(lpEngineMemorySource, nullptr);
  delete block;
}

TEST_F(DataPackTest, PlantsAreCreatedFromMemoryAndOutliveThePack) {
  folder.Write("DTA/PLANTS.DTA", PlantPack(2));
  ObjetSarvek3DPlante* plant = nullptr;
  {
    FichierPlante pack(".\\DTA\\PLANTS.DTA");
    ASSERT_EQ(pack.iNbEntries, 2u);
    // The pack is destroyed at the end of this block while the plant is still used below, so the
    // plant must not point into the pack's memory.
    plant = pack.CreatePlante(1);
    EXPECT_EQ(pack.CreatePlante(2), nullptr);
    EXPECT_EQ(lpEngineMemorySource, nullptr);
  }
  ASSERT_NE(plant, nullptr);
  EXPECT_GT(plant->lpObject->vertexCount, 0);
  // The plant sways on every second call once it keeps its rest vertices.
  plant->CopyRestVertices();
  services.windPeriod = 2000.0f;
  V3E_VECTOR rest = plant->lpObject->vertices[0];
  plant->Sway(100);
  EXPECT_EQ(plant->lpObject->vertices[0].x, rest.x);  // an odd call: nothing moves
  plant->Sway(100);
  EXPECT_EQ(plant->iCompteur, 2);
  // The second call is even, so the vertices move away from the rest copy.
  EXPECT_NE(std::memcmp(&plant->lpObject->vertices[1], &plant->lpRestVertices[1], sizeof(V3E_VECTOR)), 0);
  services.windPeriod = 0.0f;
  // The copy and the original are deleted separately, so they must not share storage that both
  // destructors free.
  auto* copy = new ObjetSarvek3DPlante(*plant);
  EXPECT_EQ(copy->iNbRestVertices, plant->iNbRestVertices);
  delete copy;
  delete plant;
}

TEST_F(DataPackTest, TheSampleGamesPacksLoad) {
  std::string data = BuiltDataFolder();
  FichierTerrain terrain((data + "/DTA/OBJECTS.DTA").c_str());
  EXPECT_EQ(terrain.iNbEntries, 148u);  // every block kind up to the sample level's highest
  BYTE* item = nullptr;
  // Entry 1 must have at least one placement in the built data.
  EXPECT_TRUE(terrain.GetFirstPlacement(1, &item));
  FichierPlante plants((data + "/DTA/PLANTS.DTA").c_str());
  EXPECT_EQ(plants.iNbEntries, 3u);  // a stalk with a leaf, a grass tuft, a flower
}

TEST_F(DataPackTest, ForgedPacksAreRefused) {
  const char* terrainError = "FichierTerrain::FichierTerrain : ERREUR LECTURE TERRAIN";
  const char* plantError = "FichierPlante::FichierPlante : ERREUR LECTURE PLANTE";
  std::string good = TerrainPack({{1, {1, 2, 3, 4, 5}}, {2, {}}});
  std::string badMagic = good;
  badMagic[3] = 'B';
  std::string hugeCount = good;
  // Sets the top byte of the count, turning 2 into 0x40000002. Four bytes per entry then wraps to
  // 8 in 32 bits, the size of the real table, so a check in 32-bit arithmetic would let it
  // through.
  hugeCount[7] = 0x40;
  std::string badOffset = good;
  badOffset[16 + 3] = 0x7F;
  std::string hugeItems = good;
  // Skips the header (16), two offsets (8), two records (16) and the list's first word (4) to
  // reach the top byte of the count, which goes from 1 to 0x10000001.
  hugeItems[16 + 8 + 16 + 4 + 3] = 0x10;  // the first list's item count
  std::string plant = PlantPack(1);
  std::string plantOffset = plant;
  plantOffset[16 + 3] = 0x7F;
  std::string plantCount = plant;
  plantCount[7] = 0x40;
  std::string plantMagic = plant;
  plantMagic[3] = '_';
  struct Case {
    const char* what;
    bool terrain;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"terrain magic", true, badMagic, terrainError},
      {"terrain count", true, hugeCount, terrainError},
      {"terrain offset", true, badOffset, terrainError},
      {"placement items", true, hugeItems, terrainError},
      {"placement size", true, TerrainPack({{1, {}}}, 12), terrainError},
      {"placement size past the file", true, TerrainPack({{1, {}}}, 0x7FFFFFF8), terrainError},
      {"terrain short header", true, good.substr(0, 9), "Fichier::Lecture : LECTURE"},
      {"plant magic", false, plantMagic, plantError},
      {"plant offset", false, plantOffset, plantError},
      {"plant count", false, plantCount, plantError},
  };
  // Each case overwrites the same file, and the refusal has to come from the constructor, as
  // nothing else is called on the pack.
  for (const Case& c : cases) {
    folder.Write("p.dta", c.bytes);
    std::string text = ThrownText([&] {
      if (c.terrain)
        FichierTerrain pack("p.dta");
      else
        FichierPlante pack("p.dta");
    });
    EXPECT_EQ(text, c.error) << c.what;
  }
  EXPECT_EQ(ThrownText([] { FichierTerrain pack("absent.dta"); }), "Fichier::Fichier : OUVERTURE : absent.dta");
}

TEST_F(DataPackTest, AModelBlockLongerThanThePackFailsItsObjectNotTheReader) {
  std::string pack = PlantPack(1);
  // The model block claims more bytes than the pack holds.
  pack[16 + 4 + 3] = 0x7F;
  folder.Write("p.dta", pack);
  // The constructor accepts this pack, because the bad length is met only when the plant is
  // created.
  FichierPlante plants("p.dta");
  EXPECT_THROW(plants.CreatePlante(0), const char*);
  EXPECT_EQ(lpEngineMemorySource, nullptr);
  // The failed object must not stay in the global object list either, where later code would reach
  // a destroyed object.
  EXPECT_EQ(lpFirstObjetSarvek3D, nullptr);
}

}  // namespace
}  // namespace render3d_test
