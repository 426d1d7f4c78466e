// The layout of a saved game of the running sample, read from the file the save wrote:
// the game header's rows first, then the 23 rows after it in their order (chunks, the
// anthill views' raw table, the zone effects' and the river's raw blocks),
// filling chunk 0 exactly; and the network state, whose chunks hold what the same
// rows of the save hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "mission/MissionWorld.h"
#include "save/FileChunked.h"
#include "save/SaveLoad.h"
#include "tests/sim/SampleWorld.h"

namespace save_layout_test {

uint32_t U32(const std::vector<BYTE>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The chunk at `at` that ends within `end`: its id, or -1 when none starts there.
int64_t ChunkId(const std::vector<BYTE>& b, size_t at, size_t end) {
  if (at + CHUNK_HEADER_SIZE > end || (U32(b, at) & 0xFFFF) != CHUNK_MAGIC) return -1;
  if (at + CHUNK_HEADER_SIZE + U32(b, at + 4) > end) return -1;
  return U32(b, at) >> 16;
}
size_t ChunkEnd(const std::vector<BYTE>& b, size_t at) { return at + CHUNK_HEADER_SIZE + U32(b, at + 4); }

class SaveLayoutTest : public PlayedSampleWorldFixture {};

TEST_F(SaveLayoutTest, ChunkZerosRowsLieInTheirOrderAndTheNetworkStateHoldsTheSameRows) {
  ASSERT_FALSE(Start().bRefused);
  for (int i = 0; i < 20; ++i) Frame();
  ASSERT_NE(lpSaveLoad, nullptr);
  ASSERT_TRUE(lpSaveLoad->Save(SavedPartsOfTheWorld(), "layout.sav").Done());
  std::vector<BYTE> network(static_cast<size_t>(lpSaveLoad->SizeNetworkState(SavedPartsOfTheWorld())));
  ASSERT_TRUE(lpSaveLoad->SaveNetworkState(SavedPartsOfTheWorld(), network.data(), static_cast<DWORD>(network.size())));
  std::ifstream in("layout.sav", std::ios::binary);
  const std::vector<BYTE> save((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(save.size(), 100u);

  // Chunk 0 fills the file between the signature and the end marker.
  ASSERT_EQ(ChunkId(save, CHUNK_SIGNATURE_SIZE, save.size()), 0);
  const size_t bodyEnd = ChunkEnd(save, CHUNK_SIGNATURE_SIZE);
  ASSERT_EQ(bodyEnd + 4, save.size());
  EXPECT_EQ(U32(save, bodyEnd), CHUNK_END_MARKER);

  // Row 1, the game header, opens with the mission's name and the skirmish flag.
  size_t at = CHUNK_SIGNATURE_SIZE + CHUNK_HEADER_SIZE;
  EXPECT_EQ(ChunkId(save, at, bodyEnd), 0x0200);
  EXPECT_EQ(ChunkId(save, ChunkEnd(save, at), bodyEnd), 0x4446);
  // Rows 2 to 21 follow it; the header's own rows are walked up to the globals' chunk.
  while (at < bodyEnd && ChunkId(save, at, bodyEnd) != 0x0100) {
    if (ChunkId(save, at, bodyEnd) >= 0)
      at = ChunkEnd(save, at);
    else
      ++at;  // a raw field of the header
  }
  std::map<int64_t, std::vector<BYTE>> rows;
  const int64_t chunked[] = {0x0100, 0xFB00, 0xFC00, 0xFC01, 0xBBBB, 0xFD01, 0xFD00, 0xAAAA, 0xFAFA, 0xCCC0};
  for (int64_t id : chunked) {
    ASSERT_EQ(ChunkId(save, at, bodyEnd), id) << "at " << at;
    rows[id].assign(save.begin() + static_cast<std::ptrdiff_t>(at),
                    save.begin() + static_cast<std::ptrdiff_t>(ChunkEnd(save, at)));
    at = ChunkEnd(save, at);
  }
  // Row 14: the anthill views of the 256 camps, four floats each, raw.
  at += 256 * 16;
  for (int64_t id : {0xCCCA, 0xBBBC, 0xF00A, 0xFD02, 0xFD03, 0xFB01}) {
    ASSERT_EQ(ChunkId(save, at, bodyEnd), id) << "at " << at;
    rows[id].assign(save.begin() + static_cast<std::ptrdiff_t>(at),
                    save.begin() + static_cast<std::ptrdiff_t>(ChunkEnd(save, at)));
    at = ChunkEnd(save, at);
  }
  // Row 23, the zone effects: their count, then each one's kind and fields (its group's
  // index only for an insect's effect, after the word that says so); row 24, the
  // river: its flag and its block, which close chunk 0.
  const uint32_t effects = U32(save, at);
  at += 4;
  for (uint32_t e = 0; e < effects && at + 28 <= bodyEnd; ++e) at += 4 + 9 * 4 + (U32(save, at + 20) ? 4 : 0);
  EXPECT_EQ(at + 4 + 20, bodyEnd) << effects << " zone effects, then the river's block close chunk 0";

  // The network state: one chunk holding the clock, seasons, weather, world objects,
  // camps, projectiles and fog of war, each as the save holds it, and the random
  // sequences' places.
  ASSERT_EQ(ChunkId(network, CHUNK_SIGNATURE_SIZE, network.size()), 0x4E20);
  const size_t networkEnd = ChunkEnd(network, CHUNK_SIGNATURE_SIZE);
  EXPECT_EQ(U32(network, networkEnd), CHUNK_END_MARKER);
  at = CHUNK_SIGNATURE_SIZE + CHUNK_HEADER_SIZE;
  for (int64_t id : {0xFB00, 0xFC00, 0xFC01, 0xBBBB, 0xFAFA, 0xBBBC, 0xF00A}) {
    ASSERT_EQ(ChunkId(network, at, networkEnd), id) << "at " << at;
    const std::vector<BYTE> row(network.begin() + static_cast<std::ptrdiff_t>(at),
                                network.begin() + static_cast<std::ptrdiff_t>(ChunkEnd(network, at)));
    EXPECT_TRUE(row == rows[id]) << std::hex << "chunk 0x" << id << std::dec << ": " << row.size() << " and "
                                 << rows[id].size() << " bytes";
    at = ChunkEnd(network, at);
  }
  // Last, both shared random sequences' places, as the save's global record holds them:
  // the table's cursor (its first word) and the run-time's state (its fourth).
  ASSERT_EQ(ChunkId(network, at, networkEnd), 0x4E21) << "at " << at;
  ASSERT_EQ(U32(network, at + 4), 8u);
  const std::vector<BYTE>& globals = rows[0x0100];
  ASSERT_EQ(globals.size(), CHUNK_HEADER_SIZE + 24u);
  EXPECT_EQ(U32(network, at + CHUNK_HEADER_SIZE), U32(globals, CHUNK_HEADER_SIZE));
  EXPECT_EQ(U32(network, at + CHUNK_HEADER_SIZE + 4), U32(globals, CHUNK_HEADER_SIZE + 12));
  at = ChunkEnd(network, at);
  EXPECT_EQ(at, networkEnd);
}

}  // namespace save_layout_test
