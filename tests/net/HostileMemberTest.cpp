// A hostile member's messages: the fuzz targets' seeds, and many random mutations of
// them, go through the receive path of one machine under the sanitizers; nothing may
// read out of bounds, leak or leave the table out of order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "fuzz/FuzzNetwork.h"

namespace lockstep_test {
namespace {

std::vector<std::vector<uint8_t>> Seeds() {
  std::vector<std::vector<uint8_t>> seeds;
  for (const char* target : {"netreceive", "netsettings", "netack", "netcheckpoint"})
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SARVEK_SOURCE_DIR) + "/tests/fuzz/seeds/" + target)) {
      std::ifstream in(entry.path(), std::ios::binary);
      seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  return seeds;
}

TEST(HostileMember, ForgedAndBrokenMessagesChangeNothingUnsafe) {
  const std::vector<std::vector<uint8_t>> seeds = Seeds();
  ASSERT_GE(seeds.size(), 7u);
  std::mt19937 random(79);
  for (int round = 0; round < 400; ++round) {
    std::vector<uint8_t> input = seeds[static_cast<size_t>(round) % seeds.size()];
    const int flips = 1 + static_cast<int>(random() % 8);
    for (int k = 0; k < flips && !input.empty(); ++k) input[random() % input.size()] = static_cast<uint8_t>(random());
    if (round % 5 == 0) input.resize(random() % (input.size() + 1));
    const int types[] = {-1, 17, 26, 27};
    fuzznet::Run(input.data(), input.size(), types[round % 4]);
  }
  NetworkMenus.Install(nullptr);
  SetNetworkInboxes(nullptr);
  SetNetworkWaitPass(nullptr);
  SetManualClock(nullptr);
}

}  // namespace
}  // namespace lockstep_test
