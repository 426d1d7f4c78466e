// The set-up's optional modules: the surface world's reinforcement branches, spawn
// points and male timer behind the set-up's module interface, and their list for the
// level loader, the groups' hunger and the interface.
#include <memory>

#include "net/LevelSetup.h"
#include "platform/ByteStream.h"
#include "surface/ReinforcementBranches.h"
#include "surface/SpawnPoints.h"

namespace {

// Forwards each call to Branches and leaves LoadIni to the base class, as cMaleModule does; the
// two spawn modules override it.
class cBranchesModule : public C_LEVEL_SETUP_MODULE {
 public:
  // The camp count is read once, at construction, so the set-up must hold its final value before
  // the module is created.
  explicit cBranchesModule(C_LEVEL_SETUP& setup) : Branches(setup.iNbCamps, setup, setup) {}
  void Update(int elapsed) override { Branches.Update(elapsed); }
  int PackedSize(int) const override { return Branches.PackedSize(); }
  void Pack(ByteWriter& out, int) const override { Branches.Pack(out); }
  void Unpack(ByteReader& in, int) override { Branches.Unpack(in); }
  C_REINFORCEMENT_BRANCHES Branches;
};

class cPreyModule : public C_LEVEL_SETUP_MODULE {
 public:
  explicit cPreyModule(C_LEVEL_SETUP& setup) : Points(setup.iNbCamps, setup) {}
  void LoadIni() override { Points.LoadIni(); }
  void Update(int elapsed) override { Points.Update(elapsed); }
  // Must equal what Pack writes: with 40 bytes of points and 8 of budget it gives 48.
  int PackedSize(int) const override { return Points.PackedPointSize() + Points.PackedBudgetSize(); }
  void Pack(ByteWriter& out, int) const override {
    Points.PackPoint(out);
    Points.PackBudget(out);
  }
  // Reads the points before the budget, the order in which Pack wrote them; a change to one method
  // needs the same change in the other.
  void Unpack(ByteReader& in, int) override {
    Points.UnpackPoint(in);
    Points.UnpackBudget(in);
  }
  // Hands out a pointer into Points' own values, so a write through it changes the module.
  int32_t* CampCounters() override { return Points.GetPlayerValues(); }
  C_SPAWN_POINTS_PREY Points;
};

// Unlike the prey module it packs no budget, so the point part alone makes up its size and its
// state.
class cPredatorModule : public C_LEVEL_SETUP_MODULE {
 public:
  explicit cPredatorModule(C_LEVEL_SETUP& setup) : Points(setup.iNbCamps, setup.iPredatorGoal, setup) {}
  void LoadIni() override { Points.LoadIni(); }
  void Update(int elapsed) override { Points.Update(elapsed); }
  int PackedSize(int) const override { return Points.PackedPointSize(); }
  void Pack(ByteWriter& out, int) const override { Points.PackPoint(out); }
  void Unpack(ByteReader& in, int) override { Points.UnpackPoint(in); }
  int32_t* CampCounters() override { return Points.GetPlayerValues(); }
  C_SPAWN_POINTS_PREDATOR Points;
};

class cMaleModule : public C_LEVEL_SETUP_MODULE {
 public:
  explicit cMaleModule(C_LEVEL_SETUP& setup) : Timer(setup.iMaleDelay, setup.iNbCamps, setup) {}
  void Update(int elapsed) override { Timer.Update(elapsed); }
  // A constant, whatever the camp count or the timer's progress.
  int PackedSize(int) const override { return C_MALE_TIMER::PACKED_BYTES; }
  void Pack(ByteWriter& out, int) const override { Timer.Pack(out); }
  void Unpack(ByteReader& in, int) override { Timer.Unpack(in); }
  bool UnitsGiven() const override { return Timer.IsDone(); }
  int32_t CampUnit(int32_t camp) const override { return Timer.GetMaleUnit(camp); }
  C_MALE_TIMER Timer;
};

// Gives null both for an empty slot and for a module of another class, so callers need only one
// test. The slot keeps ownership.
template <class T>
T* ModuleOf(const std::unique_ptr<C_LEVEL_SETUP_MODULE>& module) {
  return dynamic_cast<T*>(module.get());
}

}  // namespace

// The module classes are local to this source, so other code creates them through these four
// functions and owns the result through the base interface.
std::unique_ptr<C_LEVEL_SETUP_MODULE> CreateReinforcementModule(C_LEVEL_SETUP& setup) {
  return std::make_unique<cBranchesModule>(setup);
}
std::unique_ptr<C_LEVEL_SETUP_MODULE> CreatePreySpawnModule(C_LEVEL_SETUP& setup) {
  return std::make_unique<cPreyModule>(setup);
}
std::unique_ptr<C_LEVEL_SETUP_MODULE> CreatePredatorSpawnModule(C_LEVEL_SETUP& setup) {
  return std::make_unique<cPredatorModule>(setup);
}
std::unique_ptr<C_LEVEL_SETUP_MODULE> CreateMaleTimerModule(C_LEVEL_SETUP& setup) {
  return std::make_unique<cMaleModule>(setup);
}

// Collects plain pointers into the modules the set-up owns; they dangle once a module or the
// set-up is destroyed.
S_NETWORK_LEVEL_MODULES GetNetworkLevelModules() {
  S_NETWORK_LEVEL_MODULES modules;
  if (!lpLevelSetup) return modules;
  // Each slot is tested on its own: one without the expected module leaves its field as
  // constructed.
  if (auto* m = ModuleOf<cBranchesModule>(lpLevelSetup->lpReinforcements)) modules.lpReinforcements = &m->Branches;
  if (auto* m = ModuleOf<cPreyModule>(lpLevelSetup->lpPreySpawn)) modules.lpPreySpawn = &m->Points;
  if (auto* m = ModuleOf<cPredatorModule>(lpLevelSetup->lpPredatorSpawn)) modules.lpPredatorSpawn = &m->Points;
  if (auto* m = ModuleOf<cMaleModule>(lpLevelSetup->lpMaleTimer)) modules.lpMaleTimer = &m->Timer;
  return modules;
}
