// Any bytes as the network level modules' part of a resynchronisation: the branches,
// the prey points and budgets, the predator points and the male timer, read in that
// order into modules set up once. A module that refuses its part keeps its state;
// what every module accepts packs back to the bytes it read.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/Random.h"
#include "platform/ByteStream.h"
#include "surface/NetworkModules.h"
#include "surface/ReinforcementBranches.h"
#include "surface/SpawnPoints.h"

namespace {

struct NoUnits : C_LEVEL_SETUP_SERVICES {
  int32_t CreateStartUnit(const char*, int32_t, int32_t, int32_t) override { return -1; }
};

struct Modules {
  enum { CAMPS = 4 };
  Modules()
      : branches(CAMPS, random, setup), prey(CAMPS, random), predators(CAMPS, 3, random), males(60000, CAMPS, setup) {
    branches.AddBranch(3, 4, 0);
    branches.AddBranch(10, 4, 2);
    branches.AddBranch(20, 20, 11);
    prey.AddPoint(5, 5, 0);
    prey.AddPoint(6, 6, 1);
    predators.AddPoint(7, 7, 2);
  }
  NoUnits setup;
  C_SELFRANDOM random;
  C_REINFORCEMENT_BRANCHES branches;
  C_SPAWN_POINTS_PREY prey;
  C_SPAWN_POINTS_PREDATOR predators;
  C_MALE_TIMER males;
};

Modules* modules = nullptr;

// One module's part: refused, the module is as it was; taken, it packs back to the
// bytes it read. False when refused.
template <class Read, class Write>
bool Part(ByteReader& in, const uint8_t* data, Read read, Write write) {
  ByteWriter before;
  write(before);
  const size_t start = in.Tell();
  try {
    read(in);
  } catch (const ByteStreamError&) {
    ByteWriter now;
    write(now);
    if (now.Data() != before.Data()) std::abort();
    return false;
  }
  ByteWriter after;
  write(after);
  const std::vector<uint8_t>& bytes = after.Data();
  if (bytes.size() != in.Tell() - start || !std::equal(bytes.begin(), bytes.end(), data + start)) std::abort();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  CreateRandomTableFromSeed(1);
  modules = new Modules;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Modules& m = *modules;
  ByteReader in(data, size, "network modules");
  Part(
      in, data, [&](ByteReader& r) { m.branches.Unpack(r); }, [&](ByteWriter& w) { m.branches.Pack(w); }) &&
      Part(
          in, data, [&](ByteReader& r) { m.prey.UnpackPoint(r); }, [&](ByteWriter& w) { m.prey.PackPoint(w); }) &&
      Part(
          in, data, [&](ByteReader& r) { m.prey.UnpackBudget(r); }, [&](ByteWriter& w) { m.prey.PackBudget(w); }) &&
      Part(
          in, data, [&](ByteReader& r) { m.predators.UnpackPoint(r); },
          [&](ByteWriter& w) { m.predators.PackPoint(w); }) &&
      Part(
          in, data, [&](ByteReader& r) { m.males.Unpack(r); }, [&](ByteWriter& w) { m.males.Pack(w); });
  // The state taken must run: a few steps of every module.
  for (int i = 0; i < 3; ++i) {
    m.branches.Update(50);
    m.males.Update(50);
  }
  return 0;
}
