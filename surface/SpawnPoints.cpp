/*
 * Runs the wild animal spawn points, the per-player prey budgets and predator scores, and the
 * timer that gives out the males. Points are placed with AddPoint and class names read by LoadIni;
 * Update then ages the points, and a due one draws a name from the shared random stream and
 * creates a camp and group there. The prey and predator modules differ in their S_KIND and in what
 * PlayerValues holds: food left to spend, or kills scored. C_MALE_TIMER works on its own and
 * creates its units through the set-up services. The Pack and Unpack pairs must keep the same
 * field order, and the readers check all values before changing anything.
 */
#include "surface/SpawnPoints.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "core/IniFile.h"
#include "core/Random.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "platform/ByteStream.h"
#include "render/S3DEngine.h"
#include "surface/NetworkModules.h"
#include "world/GroupCreation.h"
#include "world/GroupeDravonel.h"
#include "world/Niveaux.h"
#include "world/PlayerMessages.h"
#include "world/TheCamps.h"

namespace {

// C_SPAWN_POINTS keeps a reference to its kind, not a copy, so these tables must outlive every
// module. Prey points wait 120000 ms, two minutes, and share a cap of 30.
const C_SPAWN_POINTS::S_KIND kPrey = {{"PETIT_PROIE", "MOYEN_PROIE", "GRAND_PROIE"}, 120000, 30, CAMP_PREY, 0};
// The wait here is 3000000 ms, fifty minutes, with a cap of 10.
const C_SPAWN_POINTS::S_KIND kPredator = {
    {"PETIT_PREDATEUR", "MOYEN_PREDATEUR", "GRAND_PREDATEUR"}, 3000000, 10, CAMP_PREDATORS, 1};

// Timers go on growing once the cap is reached: they stop at the largest int.
int32_t AddTime(int32_t timer, int32_t dt) {
  // The sum is made in 64 bits so it cannot overflow before the clamp: 2147483640 + 100 gives
  // 2147483647. The lower bound keeps timers from going negative, which the unpackers refuse.
  const int64_t sum = int64_t{timer} + dt;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

}  // namespace

// ---------------------------------------------------------------------------------
// Spawn points

C_SPAWN_POINTS::C_SPAWN_POINTS(const S_KIND& kind, int32_t campCount, int32_t playerValue, C_SELFRANDOM& random)
    : Kind(kind), iCampCount(std::clamp<int32_t>(campCount, 0, MAX_PLAYERS)), Random(random) {
  // Fills the whole table, including entries past iCampCount that IsPlayer keeps out of reach.
  std::fill(std::begin(PlayerValues), std::end(PlayerValues), playerValue);
}

int32_t C_SPAWN_POINTS::GetPlayerValue(int32_t player) const { return IsPlayer(player) ? PlayerValues[player] : 0; }

int32_t C_SPAWN_POINTS::AddPoint(int32_t x, int32_t y, int32_t sizeClass) {
  // A refused point leaves the count as it was, which is how a caller can tell.
  if (GetPointCount() < MAX_POINTS && sizeClass >= 0 && sizeClass < NB_SIZE_CLASSES)
    // A point spawns at its first step, then once a period.
    Points.push_back({x, y, sizeClass, Kind.period, SECOND_VALUE});
  return GetPointCount();
}

void C_SPAWN_POINTS::LoadIni() {
  char path[512];
  std::snprintf(path, sizeof path, ".%s%s\\%s", szLevelsFolder, szMissionName, "Proie_Predateur.ini");
  LoadIniFile(path);
}

void C_SPAWN_POINTS::LoadIniFile(const char* path) {
  cIniFile ini(path, nullptr, 16);
  for (int32_t c = 0; c < NB_SIZE_CLASSES; ++c) {
    // Cleared before the section is looked up, so loading again leaves a class without a section
    // empty instead of keeping its old names.
    Names[c].clear();
    // Sections are found whatever their letter case.
    if (ini.FindSection(Kind.sections[c]) == -1) continue;
    // Keys must run 1, 2, 3 without a gap: with 1, 2 and 4 present, reading stops at 3 and two
    // names are kept.
    for (int32_t key = 1; static_cast<int32_t>(Names[c].size()) < MAX_NAMES; ++key) {
      char number[16], name[NAME_LENGTH];
      std::snprintf(number, sizeof number, "%d", key);
      ini.GetString(Kind.sections[c], number, "NOT_FOUND", name);
      if (std::string(name) == "NOT_FOUND") break;
      Names[c].push_back(name);
    }
  }
}

void C_SPAWN_POINTS::Spawn(const S_POINT& point) {
  const std::vector<std::string>& names = Names[point.sizeClass];
  // An empty size class has nothing to draw from.
  if (names.empty()) return;
  // The draw comes before the model lookup, so it advances the stream even when no group results.
  // Machines stay in step only if their name lists have the same length and order.
  const std::string& name = names[static_cast<size_t>(Random.RandomModulo(static_cast<int32_t>(names.size())))];
  DefObjet3D* model = nullptr;
  if (!lpS3DEngine || !lpS3DEngine->FindDefObjet3D(name.c_str(), &model) || !model) return;
  const int32_t classIndex = ClassOfDefinition(*model);
  if (classIndex == CLASS_NONE || !lpTheCamps) return;
  // A map cell is 100 world units wide, so cell 12 lies at 1200.
  const float x = 100.0f * static_cast<float>(point.x), y = 100.0f * static_cast<float>(point.y);
  const int32_t camp =
      lpTheCamps->AddCamp(Kind.campKind, classIndex, static_cast<int32_t>(x), static_cast<int32_t>(y), -1, 0);
  if (camp == -1) return;
  const C_INSECT_FEATURES* features = lpInsecteTypes ? lpInsecteTypes->GetFeatures(classIndex) : nullptr;
  S_GROUP_CREATION record;
  record.camp = camp;
  record.x = x;
  record.y = y;
  // The group asks for its class's full unit count, or a single member when the class has no
  // features.
  record.count = features ? features->MaxUnit : 1;
  record.lpModel = model;
  GroupeDravonel* group = CreateGroup(GroupCodeOfClass(classIndex), classIndex, &record);
  if (!group) return;
  // The highest slot is included, and slots in between may be empty.
  for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
    if (ElementGroupe* member = group->Members.Get(slot)) member->UpdateQuadtree();
}

void C_SPAWN_POINTS::Update(int32_t dt) {
  for (S_POINT& p : Points) {
    p.timer = AddTime(p.timer, dt);
    // The cap is shared by all points, so earlier ones in the list take the last places. A due
    // point counts towards it even when Spawn made no group. Resetting to 0 drops any time beyond
    // the period.
    if (p.timer > Kind.period && iSpawned < Kind.cap) {
      Spawn(p);
      p.timer = 0;
      ++iSpawned;
    }
  }
  // Each module fills just the counter of its kind and passes -1 for the other three.
  int32_t counters[4] = {-1, -1, -1, -1};
  counters[Kind.counter] = GetPlayerValue(CampJoueur);
  PlayerMessages->SetPlayerCounters(counters[0], counters[1], counters[2], counters[3]);
}

// No point count is written: the reader must already hold the same points in the same order.
void C_SPAWN_POINTS::PackPoint(ByteWriter& out) const {
  for (const S_POINT& p : Points) {
    out.I32(p.timer);
    out.I32(p.second);
  }
}

void C_SPAWN_POINTS::UnpackPoint(ByteReader& in) {
  // Working on a copy keeps each point's position and size class, and leaves Points untouched if a
  // read throws.
  std::vector<S_POINT> read = Points;
  for (size_t i = 0; i < read.size(); ++i) {
    read[i].timer = in.I32();
    read[i].second = in.I32();
    if (read[i].timer < 0) throw ByteStreamError("spawn point " + std::to_string(i) + ": a negative timer");
  }
  Points = std::move(read);
}

// ---------------------------------------------------------------------------------
// Prey

C_SPAWN_POINTS_PREY::C_SPAWN_POINTS_PREY(int32_t campCount, C_SELFRANDOM& random)
    : C_SPAWN_POINTS(kPrey, campCount, START_BUDGET, random) {}

int32_t C_SPAWN_POINTS_PREY::ConsumeBudget(int32_t player, int32_t n) {
  if (!IsPlayer(player)) return 0;
  // A meal of nothing costs nothing.
  const int32_t half = std::max(n, 0) / 2;
  // The check before the subtraction keeps a budget from being overdrawn. With 10000 left, n = 301
  // costs 150 and leaves 9850.
  if (PlayerValues[player] < half) return 0;
  PlayerValues[player] -= half;
  return 1;
}

void C_SPAWN_POINTS_PREY::PackBudget(ByteWriter& out) const {
  for (int32_t i = 0; i < iCampCount; ++i) out.I32(PlayerValues[i]);
}

void C_SPAWN_POINTS_PREY::UnpackBudget(ByteReader& in) {
  // The constructor limits iCampCount to MAX_PLAYERS, so this array is large enough.
  int32_t read[MAX_PLAYERS];
  for (int32_t i = 0; i < iCampCount; ++i) {
    read[i] = in.I32();
    if (read[i] < 0) throw ByteStreamError("prey budget of player " + std::to_string(i) + ": negative");
  }
  std::copy(read, read + iCampCount, PlayerValues);
}

bool FeedFromPreyBudget(C_SPAWN_POINTS_PREY* prey, GroupeDravonel& group) {
  if (!prey) return true;
  // The cost uses the hunger cut to a whole number, but the meal is the full value: a hunger of
  // 7.9 costs 7 / 2 = 3 and feeds 7.9.
  const float hunger = group.fHunger;
  if (!prey->ConsumeBudget(group.Camp, static_cast<int32_t>(hunger))) return false;
  group.FeedMembers(hunger);
  return true;
}

// ---------------------------------------------------------------------------------
// Predators

C_SPAWN_POINTS_PREDATOR::C_SPAWN_POINTS_PREDATOR(int32_t campCount, int32_t goal, C_SELFRANDOM& random)
    : C_SPAWN_POINTS(kPredator, campCount, 0, random), iGoal(goal) {}

// Added in 64 bits and held at the int limits; n may be negative. Camps outside the game are
// ignored.
void C_SPAWN_POINTS_PREDATOR::AddToScore(int32_t camp, int32_t n) {
  if (IsPlayer(camp))
    PlayerValues[camp] =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{PlayerValues[camp]} + n, INT32_MIN, INT32_MAX));
}

// ---------------------------------------------------------------------------------
// Male timer

C_MALE_TIMER::C_MALE_TIMER(int32_t delay, int32_t players, C_LEVEL_SETUP_SERVICES& setup)
    : iDelay(delay),
      MaleUnits(static_cast<size_t>(std::clamp<int32_t>(players, 0, C_SPAWN_POINTS::MAX_PLAYERS)), -1),
      Setup(setup) {}

void C_MALE_TIMER::Update(int32_t dt) {
  iAccumulator = AddTime(iAccumulator, dt);
  // Time is handled in slices of more than 1000 ms. With 40 ms frames a slice closes at 1040, so a
  // delay of 3000 is passed at 3120.
  if (iAccumulator <= 1000) return;
  if (!bDone) {
    iTotal = AddTime(iTotal, iAccumulator);
    if (iTotal > iDelay) {
      // One attempt per camp: bDone is set whatever CreateStartUnit returned, so nothing is tried
      // again.
      for (size_t i = 0; i < MaleUnits.size(); ++i)
        MaleUnits[i] = Setup.CreateStartUnit("mpk_rousse_male", static_cast<int32_t>(i), 0, 0);
      bDone = 1;
    }
  }
  iAccumulator = 0;
}

void C_MALE_TIMER::Pack(ByteWriter& out) const {
  // Three 32-bit values, matching PACKED_BYTES.
  out.I32(iAccumulator);
  out.I32(iTotal);
  out.I32(iDelay);
}

void C_MALE_TIMER::Unpack(ByteReader& in) {
  // The delay read here replaces the one given to the constructor.
  const int32_t accumulator = in.I32(), total = in.I32(), delay = in.I32();
  if (accumulator < 0 || total < 0 || delay < 0) throw ByteStreamError("male timer: a negative time");
  iAccumulator = accumulator;
  iTotal = total;
  iDelay = delay;
}

int32_t C_MALE_TIMER::GetMaleUnit(int32_t camp) const {
  return camp >= 0 && camp < static_cast<int32_t>(MaleUnits.size()) ? MaleUnits[static_cast<size_t>(camp)] : -1;
}
