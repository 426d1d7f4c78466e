#include "net/LevelSetup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "net/Reseau.h"
#include "platform/ByteStream.h"
#include "platform/win/Path.h"
#include "render/Lumiere.h"
#include "render/S3DEngine.h"
#include "world/CampCivilized.h"
#include "world/GroupCreation.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/GroupeDravonel.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

C_LEVEL_SETUP* lpLevelSetup = nullptr;

namespace {

// Start units of one section: a count past this is a broken file, not an army.
constexpr int MAX_START_UNITS_PER_SECTION = 64;
// World indexes a male unit can hold.
constexpr int32_t MAX_WORLD_INDEX = 8192;
// Race of every camp of a network game (red ants).
constexpr int32_t NETWORK_RACE = 5;

const char* const PRINCESS_SECTION = "mpk_rousse_princess";

// A camp stands while it has a fighter group or a princess group.
bool CampStands(int32_t camp) {
  const C_CAMP_CIVILIZED* c = CivilizedCamp(camp);
  return c && (c->GetFirstFighterGroup() || c->GetPrincessGroupCount() > 0);
}

bool Allied(int32_t a, int32_t b) { return a == b || (lpTheCamps && lpTheCamps->AreAllied(a, b)); }

// The camp's player has not left yet as the world knows it. A player dropped for its
// silence leaves the table when each machine hears of it, but its camp is given up
// at one step everywhere: the test asks the world's answer, the same on every machine.
bool PlayerStillIn(int32_t index) {
  return lpReseau && index >= 0 && index < Reseau::MAX_PLAYERS && !lpReseau->bCampGivenUp[index];
}

int32_t LocalCamp() { return lpReseau ? lpReseau->iLocalIndexCopy : CampJoueur; }

bool MaleAlive(int32_t index) {
  if (index < 0 || index > MAX_WORLD_INDEX) return false;
  const ObjetMonde* object = GetObjetMonde(index);
  return object && object->lpGroup;
}

bool FileExists(const std::string& path) {
  FILE* file = std::fopen(ResolvePath(path).c_str(), "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
}

// The game cannot start as set up: the menus open on the disconnection page.
void EndOnDisconnection(const std::string& reason) {
  WriteLog(("StarGameRezo : " + reason + "\n").c_str());
  bChargementSynchronise = 0;
  iNextPage = DisconnectedPage;
  bEndOfGame = 1;
}

}  // namespace

// ---------------------------------------------------------------------------------
// Construction and the game options.

C_LEVEL_SETUP::C_LEVEL_SETUP(int modules, int camps, int startUnitsSet, int predatorGoal, int maleDelay,
                             const int* teamKeys)
    : iModules(modules),
      iNbCamps(camps),
      iStartUnitsSet(startUnitsSet),
      iPredatorGoal(predatorGoal),
      iMaleDelay(maleDelay) {
  if (teamKeys) std::copy(teamKeys, teamKeys + NB_TEAM_KEYS, TeamKeys);
  if (modules & SETUP_REINFORCEMENTS) lpReinforcements = CreateReinforcementModule(*this);
  if (modules & SETUP_PREY_SPAWN) lpPreySpawn = CreatePreySpawnModule(*this);
  if (modules & SETUP_PREDATOR_SPAWN) lpPredatorSpawn = CreatePredatorSpawnModule(*this);
  if (modules & SETUP_MALE_TIMER) lpMaleTimer = CreateMaleTimerModule(*this);
}

C_LEVEL_SETUP::~C_LEVEL_SETUP() = default;

BYTE C_LEVEL_SETUP::SaveGameFlags(int sharedFogOfWar, int* deactivatePlants) {
  KeptFogOfWar = FogOfWarOption;
  KeptDeactivatePlants = deactivatePlants ? *deactivatePlants : 0;
  KeptLowDetailGround = LOWDETAILGROUND;
  KeptNightEffects = bNightEffects;
  lpDeactivatePlants = deactivatePlants;
  bFlagsSaved = true;
  bNightEffects = 0;
  if (deactivatePlants) *deactivatePlants = 0;
  LOWDETAILGROUND = 0;
  FogOfWarOption = sharedFogOfWar == 1 ? 1 : 0;
  return FogOfWarOption;
}

void C_LEVEL_SETUP::RestoreGameFlags() {
  if (!bFlagsSaved) return;
  FogOfWarOption = KeptFogOfWar;
  if (lpDeactivatePlants) *lpDeactivatePlants = KeptDeactivatePlants;
  LOWDETAILGROUND = KeptLowDetailGround;
  bNightEffects = KeptNightEffects;
  bFlagsSaved = false;
}

void DeleteLevelSetup() {
  if (!lpLevelSetup) return;
  lpLevelSetup->RestoreGameFlags();
  delete lpLevelSetup;
  lpLevelSetup = nullptr;
}

// ---------------------------------------------------------------------------------
// Start points, camps and start units.

int C_LEVEL_SETUP::AddStartPoint(int x, int y) {
  if (NbStartPoints < MAX_START_POINTS) StartPoints[NbStartPoints++] = S_START_POINT{x, y, 0, -1};
  return NbStartPoints;
}

std::string C_LEVEL_SETUP::CheckCamps() const {
  char text[160];
  if (iNbCamps < 1 || iNbCamps > MAX_CAMPS) {
    std::snprintf(text, sizeof text, "%d camps: a network game has 1 to %d", iNbCamps, static_cast<int>(MAX_CAMPS));
    return text;
  }
  if (lpReseau && lpReseau->bNetworkSession && lpReseau->NbPlayers != iNbCamps) {
    std::snprintf(text, sizeof text, "%d camps for %d players", iNbCamps, lpReseau->NbPlayers);
    return text;
  }
  if (NbStartPoints < iNbCamps) {
    std::snprintf(text, sizeof text, "the level %s has %d start points for %d camps", szMissionName, NbStartPoints,
                  iNbCamps);
    return text;
  }
  return {};
}

int C_LEVEL_SETUP::TeamKeyOfCamp(int camp) const {
  // The players hold the lobby's positions in camp order, skipping the empty ones
  // (key -1): camp c has the key of the c-th position that holds a player. A camp
  // past them has no team: a key of its own that no other camp has.
  int players = 0;
  for (int k = 0; k < NB_TEAM_KEYS; ++k) {
    if (TeamKeys[k] == -1) continue;
    if (players++ == camp) return TeamKeys[k];
  }
  return -2 - camp;
}

void C_LEVEL_SETUP::ShuffleStartPoints() {
  const int n = NbStartPoints;
  for (int k = 0; k < n; ++k) {
    const int a = RandomModulo(n);
    const int b = RandomModulo(n);
    std::swap(StartPoints[a], StartPoints[b]);
  }
  // Team-mates take consecutive start points: the camps are listed team by team (each
  // team where its first camp stands), and the k-th camp of that list takes start
  // point k. Only the camps' keys are read and only start points are exchanged.
  const int camps = std::clamp(iNbCamps, 0, std::min<int>(n, MAX_CAMPS));
  int order[MAX_CAMPS];
  bool placed[MAX_CAMPS] = {};
  int count = 0;
  for (int c = 0; c < camps; ++c) {
    if (placed[c]) continue;
    for (int j = c; j < camps; ++j)
      if (!placed[j] && TeamKeyOfCamp(j) == TeamKeyOfCamp(c)) {
        placed[j] = true;
        order[count++] = j;
      }
  }
  S_START_POINT shuffled[MAX_CAMPS];
  for (int k = 0; k < count; ++k) shuffled[order[k]] = StartPoints[k];
  for (int c = 0; c < count; ++c) StartPoints[c] = shuffled[c];
}

void C_LEVEL_SETUP::MakeTeamAlliances() {
  if (!lpTheCamps) return;
  for (int i = 0; i < iNbCamps; ++i)
    for (int j = 0; j < iNbCamps; ++j)
      if (i != j && TeamKeyOfCamp(i) == TeamKeyOfCamp(j)) lpTheCamps->MakeAllies(i, j);
}

std::string C_LEVEL_SETUP::StartUnitsFile(int camp) const {
  if (camp < 0 || camp >= NbStartPoints) return {};
  const S_START_POINT& point = StartPoints[camp];
  const std::string folder = std::string(szLevelsFolder) + szMissionName + "\\";
  const std::string own = folder + "units_for_" + std::to_string(point.x) + "_" + std::to_string(point.y) + ".ini";
  return FileExists(own) ? own : folder + "units_begin.ini";
}

std::vector<S_START_UNITS> C_LEVEL_SETUP::StartUnitsIn(const std::string& file) const {
  std::vector<S_START_UNITS> units;
  cIniFile ini(("." + file).c_str(), nullptr, 64);
  std::vector<char> list(16384);
  const int sections = ini.ListSections(list.data(), static_cast<int>(list.size()));
  char key[32];
  std::snprintf(key, sizeof key, "begin%d", iStartUnitsSet);
  int position = 0;
  for (int s = 0; s < sections; ++s) {
    char section[128];
    position = ini.GetListItem(list.data(), section, position);
    if (!section[0]) break;
    if (std::strcmp(section, PRINCESS_SECTION) == 0 && !lpReinforcements) continue;
    const int count = ini.GetInt(section, key, 0);
    if (count < 0 || count > MAX_START_UNITS_PER_SECTION) {
      WriteLog((file + " : [" + section + "] " + key + " = " + std::to_string(count) + " is not a count of units\n")
                   .c_str());
      continue;
    }
    if (count > 0) units.push_back(S_START_UNITS{section, count});
  }
  return units;
}

void C_LEVEL_SETUP::LoadStartUnits() {
  for (int c = 0; c < iNbCamps && c < NbStartPoints; ++c) {
    const S_START_POINT& point = StartPoints[c];
    if (lpTheCamps) {
      const int32_t id = lpTheCamps->AddCamp(CAMP_HUMAN, NETWORK_RACE, point.x, point.y, -1, 0);
      if (id != c) {
        char text[96];
        std::snprintf(text, sizeof text, "LoadStartUnits : camp %d was made as camp %d\n", c, id);
        WriteLog(text);
      }
    }
    for (const S_START_UNITS& units : StartUnitsIn(StartUnitsFile(c)))
      for (int k = 0; k < units.iCount; ++k) CreateStartUnit(units.szModel.c_str(), c, 0, 0);
  }
}

int C_LEVEL_SETUP::CreateStartUnit(const char* model, int camp, int x, int y) {
  DefObjet3D* definition = nullptr;
  if (!model || !lpS3DEngine || !lpS3DEngine->FindDefObjet3D(model, &definition) || !definition) return -1;
  const int classIndex = ClassOfDefinition(*definition);
  if (classIndex == CLASS_NONE) return -1;
  const C_INSECT_FEATURES* features = lpInsecteTypes ? lpInsecteTypes->GetFeatures(classIndex) : nullptr;
  S_GROUP_CREATION record;
  record.camp = camp;
  record.count = features ? features->MaxUnit : 1;
  if (x != 0) {
    record.x = static_cast<float>(x);
    record.y = static_cast<float>(y);
  } else if (camp >= 0 && camp < NbStartPoints) {
    record.x = static_cast<float>(StartPoints[camp].x) * 100.0f;
    record.y = static_cast<float>(StartPoints[camp].y) * 100.0f;
  }
  record.lpModel = definition;
  GroupeDravonel* group = CreateGroup(GroupCodeOfClass(classIndex), classIndex, &record);
  definition->iClasse = static_cast<int16_t>(classIndex);
  return group ? group->GetId() : -1;
}

void StarGameRezo() {
  C_LEVEL_SETUP* setup = lpLevelSetup;
  if (!setup) return;
  // A set-up the game cannot be played on (more camps than the level has start points
  // or than there are players, or no camp at all) ends on the disconnection page with
  // the reason in the trace, rather than giving a camp a start point the level lacks
  // or a camp no one plays; every machine makes the same check on the same set-up.
  if (const std::string reason = setup->CheckCamps(); !reason.empty()) {
    EndOnDisconnection(reason);
    return;
  }
  // The start units are born at game time 0 on every machine, whatever time each
  // took to load the level (the game's clock starts again at the first frame anyway).
  Time.Restart();
  setup->ShuffleStartPoints();
  setup->LoadStartUnits();
  if (setup->lpPreySpawn) setup->lpPreySpawn->LoadIni();
  if (setup->lpPredatorSpawn) setup->lpPredatorSpawn->LoadIni();
  setup->MakeTeamAlliances();
}

// ---------------------------------------------------------------------------------
// The game's steps and its end.

void C_LEVEL_SETUP::Update(int elapsed) {
  if (lpReinforcements) lpReinforcements->Update(elapsed);
  if (lpPreySpawn) lpPreySpawn->Update(elapsed);
  if (lpPredatorSpawn) lpPredatorSpawn->Update(elapsed);
  if (lpMaleTimer) lpMaleTimer->Update(elapsed);
  if (iNbCamps > 1) TestVictory();
}

void C_LEVEL_SETUP::TestVictory() {
  const int32_t local = LocalCamp();
  const int camps = std::clamp(iNbCamps, 0, static_cast<int>(MAX_CAMPS));
  bool victory = true, defeat = true;
  for (int c = 0; c < camps; ++c) {
    if (c == local) continue;
    const bool stands = CampStands(c);
    if (stands && !Allied(c, local)) victory = false;
    if (!stands && PlayerStillIn(c)) lpReseau->RemovePlayer(c, Reseau::DEPARTURE_BEATEN);
  }
  if (CampStands(local)) defeat = false;

  if (lpPredatorSpawn && iPredatorGoal > 0)
    if (const int32_t* scores = lpPredatorSpawn->CampCounters())
      for (int c = 0; c < camps; ++c) {
        if (scores[c] < iPredatorGoal) continue;
        if (Allied(c, local))
          victory = true;
        else
          defeat = true;
      }

  if (lpMaleTimer && lpMaleTimer->UnitsGiven()) {
    bool enemyMaleLeft = false, ownMaleLeft = false;
    for (int c = 0; c < camps; ++c) {
      const bool alive = MaleAlive(lpMaleTimer->CampUnit(c));
      if (alive) {
        (Allied(c, local) ? ownMaleLeft : enemyMaleLeft) = true;
        continue;
      }
      if (C_CAMP_CIVILIZED* camp = CivilizedCamp(c))
        for (GroupeCombattantesDravonel* g = camp->GetFirstFighterGroup(); g; g = camp->GetNextFighterGroup(g)) {
          g->DoStartBloodLust();
          g->ClearInbox();
        }
      if (PlayerStillIn(c)) lpReseau->RemovePlayer(c, Reseau::DEPARTURE_BEATEN);
    }
    if (!enemyMaleLeft) victory = true;
    if (!ownMaleLeft) defeat = true;
  }

  if (victory) {
    iNextPage = VictoryMultiPage;
    bEndOfGame = 1;
  }
  if (defeat) {
    iNextPage = DefeatMultiPage;
    if (lpReseau) {
      S_NETMESSAGE left;
      left.sType = 2;
      left.iParam = static_cast<int32_t>(lpReseau->dwLocalPlayerId);
      left.iFrom = lpReseau->iLocalIndex;
      lpReseau->SendToAll(&left, 0);
    }
    bEndOfGame = 1;
  }
}

// ---------------------------------------------------------------------------------
// Resynchronisation.

int C_LEVEL_SETUP::PackedSize() const {
  int size = 0;
  for (const auto* module : {&lpReinforcements, &lpPreySpawn, &lpPredatorSpawn, &lpMaleTimer})
    if (*module) size += (*module)->PackedSize(iNbCamps);
  return size;
}

void C_LEVEL_SETUP::Pack(std::vector<uint8_t>& out) const {
  ByteWriter writer;
  for (const auto* module : {&lpReinforcements, &lpPreySpawn, &lpPredatorSpawn, &lpMaleTimer})
    if (*module) (*module)->Pack(writer, iNbCamps);
  out = writer.Take();
}

bool C_LEVEL_SETUP::Unpack(const uint8_t* buffer, size_t size) {
  if (!buffer || size != static_cast<size_t>(PackedSize())) return false;
  // All or nothing: a module refusing its part puts back what the others read.
  std::vector<uint8_t> kept;
  Pack(kept);
  auto read = [this](const uint8_t* bytes, size_t n) {
    ByteReader reader(bytes, n, "network set-up state");
    for (const auto* module : {&lpReinforcements, &lpPreySpawn, &lpPredatorSpawn, &lpMaleTimer})
      if (*module) (*module)->Unpack(reader, iNbCamps);
    if (!reader.AtEnd()) throw ByteStreamError("network set-up state: bytes left over");
  };
  try {
    read(buffer, size);
    return true;
  } catch (const ByteStreamError& e) {
    WriteLog((std::string("C_LEVEL_SETUP::Unpack : ") + e.what() + "\n").c_str());
    read(kept.data(), kept.size());
    return false;
  }
}
