#include "mission/LoadMission.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/DirList.h"
#include "core/Erreur.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Random.h"
#include "insects/ElementGroupe.h"
#include "mission/MissionNetwork.h"
#include "platform/win/Afx.h"
#include "platform/win/File.h"
#include "platform/win/MessageBox.h"
#include "render/S3DEngine.h"
#include "save/SaveLoad.h"
#include "surface/Niveau.h"
#include "surface/Seasons.h"
#include "surface/Terrain.h"
#include "world/CampCivilized.h"
#include "world/GroupCreation.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"
#include "world/PlayerView.h"
#include "world/TheCamps.h"

cIniFile* lpUnitsAddIni = nullptr;

namespace {

constexpr int SECTION_LIST_SIZE = 4096;
constexpr int SECTION_CAPACITY = 256;
// The most groups a section of the script's units file makes: the world ids the
// script gives its groups lie below 1024, and a sanitized game of the sample with that
// many groups still stays within a gigabyte.
constexpr int32_t MAX_SCRIPT_SECTION_GROUPS = 1024;

// The keys of a units file's section.
struct S_UNITS_SECTION {
  int32_t nbElement = 1;
  int32_t nombre = 0;
  int32_t camp = -1;
  int32_t id = -1;
  int32_t lethalWinter = 1;
  int32_t lethalHunger = 1;
  int32_t adultType = -1;
  int32_t growthTime = 0;
  int32_t growthFood = 0;
  char position[32] = {};
  float deltaX = 0.0f;
  float deltaY = 0.0f;
  int32_t room = -1;
  int32_t anthillCamp = -1;
};

void ReadSection(cIniFile& ini, const char* name, S_UNITS_SECTION& s) {
  s.nbElement = ini.GetInt(name, "NbElement", 1);
  s.nombre = ini.GetInt(name, "Nombre", 0);
  s.camp = ini.GetInt(name, "Camp", -1);
  s.id = ini.GetInt(name, "ID", -1);
  s.lethalWinter = ini.GetInt(name, "HIVER_MORTEL", 1);
  s.lethalHunger = ini.GetInt(name, "FAIM_MORTELLE", 1);
  s.adultType = ini.GetInt(name, "ADULT_TYPE_INSECT", -1);
  s.growthTime = ini.GetInt(name, "GROWTH_TIME", 0);
  s.growthFood = ini.GetInt(name, "GEN_POWER_FAIM_MAX", 0);
  ini.GetString(name, "Position", "", s.position);
  s.deltaX = ini.GetFloat(name, "DeltaX", 0.0f);
  s.deltaY = ini.GetFloat(name, "DeltaY", 0.0f);
  s.room = ini.GetInt(name, "ROOM", -1);
  s.anthillCamp = ini.GetInt(name, "AHCAMP", s.camp);
}

// The section name without its trailing digits.
std::string ModelName(const char* section) {
  std::string name(section);
  while (!name.empty() && name.back() >= '0' && name.back() <= '9') name.pop_back();
  return name;
}

// The model of a section and its class; false when either is unknown.
bool FindSectionModel(const char* section, DefObjet3D** model, int32_t* classIndex) {
  *model = nullptr;
  *classIndex = CLASS_NONE;
  const std::string name = ModelName(section);
  if (!lpS3DEngine || name.empty() || !lpS3DEngine->FindDefObjet3D(name.c_str(), model) || !*model) return false;
  // The pack gives each model its class.
  const int32_t c = (*model)->iClasse;
  if (c < 0 || c >= NB_INSECT_CLASSES) return false;
  *classIndex = c;
  return true;
}

HWND MainWindowHandle() {
  CWnd* main = AfxGetMainWnd();
  return main ? main->m_hWnd : nullptr;
}

// A script's section that asks for more groups than that makes none: the box names
// the file, the section and the key.
bool ScriptSectionTooLarge(const char* section, int32_t nombre) {
  if (nombre <= MAX_SCRIPT_SECTION_GROUPS) return false;
  const std::string text = "UNITS_ADD.ini [" + std::string(section) + "] Nombre=" + std::to_string(nombre) +
                           " : plus de " + std::to_string(MAX_SCRIPT_SECTION_GROUPS) + " groupes";
  WriteLog((text + "\n").c_str());
  MessageBox(MainWindowHandle(), text.c_str(), "cLoadMission", MB_OK);
  return true;
}

void ReportMissingModel(const char* section) {
  const std::string text = "Erreur dans le fichier '*.ini'\nMPK non trouv\xe9 : '" + ModelName(section) + "'";
  MessageBox(MainWindowHandle(), text.c_str(), "cLoadMission", MB_OK);
}

// A level or units file name that must stay inside the level folder.
bool IsBareFileName(const char* name) {
  return name[0] && !std::strpbrk(name, "\\/:") && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

float MapCentre() { return static_cast<float>(iTailleNiveau * 50); }

// A group of the section at (x, y): the record as the level describes it.
GroupeDravonel* MakeGroup(const S_UNITS_SECTION& s, DefObjet3D* model, int32_t classIndex, int32_t camp, float x,
                          float y, int32_t id, int32_t room) {
  S_GROUP_CREATION record;
  record.camp = camp;
  record.x = x;
  record.y = y;
  record.count = s.nbElement;
  record.id = id;
  record.place = room;
  record.lpModel = model;
  return CreateGroup(GroupCodeOfClass(classIndex), classIndex, &record);
}

void SetLethalFlags(GroupeDravonel* group, const S_UNITS_SECTION& s) {
  group->SetLethalWinter(s.lethalWinter);
  group->SetLethalHunger(s.lethalHunger);
}

void SetGrowth(GroupeDravonel* group, const S_UNITS_SECTION& s) {
  for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot) {
    ElementGroupe* member = group->Members.Get(slot);
    if (!member) continue;
    Insecte* insect = member;
    insect->m_iAdultTypeInsect = s.adultType;
    insect->m_dwGrowthTime = s.growthTime;
    insect->m_iGenPowerFaimMax = s.growthFood;
  }
}

bool IsWildCode(int32_t code) { return code == GROUP_PREDATOR || code == GROUP_PREY; }

// A wild animal's group takes its camp from its class; any other takes the file's,
// and a number that names no camp makes no group (a save could not name it): the box
// names the file, the section and the key.
bool SectionCampRefused(const std::string& file, const char* section, int32_t classIndex, int32_t camp) {
  const int32_t code = GroupCodeOfClass(classIndex);
  if (IsWildCode(code) || code == GROUP_FLYING_PREDATORS || code == GROUP_FLYING_PREYS ||
      (camp >= 0 && camp < NB_CAMPS))
    return false;
  const std::string text = file + " [" + section + "] Camp=" + std::to_string(camp) + " : pas de camp";
  WriteLog((text + "\n").c_str());
  MessageBox(MainWindowHandle(), text.c_str(), "cLoadMission", MB_OK);
  return true;
}

// The wanted world index of a section's next group. An index past the table is
// refused whatever its value, so it stops growing at the top of the int range.
int32_t NextWantedId(int32_t id) { return id < INT32_MAX ? id + 1 : id; }

// The first wanted index around a cell: ID + 50 x camp, held within the int range.
int32_t FirstIdAround(int32_t id, int32_t camp) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{id} + 50 * int64_t{camp}, INT32_MIN, INT32_MAX));
}

// A section's groups stop at the first one a full world refuses: the rest would be
// refused as well, and a count of millions would keep the load going for hours.
bool WorldRefused(const GroupeDravonel* group) { return !group && IsWorldFull(); }

// The level folder as the INI reader names it: from ".\INI\" for a campaign level,
// by its own path in a skirmish.
std::string IniLevelFolder() { return std::string(bSkirmish ? "" : ".") + szLevelsFolder + szMissionName + "\\"; }

// The units keys of MISSTP.INI, checked: a base or extension that is not a bare name
// is treated as absent.
struct S_UNITS_KEYS {
  char ext[4] = "ini";
  char pred[64] = "@";
  char human[64] = "NULL";
  char ia[64] = "NULL";
};

S_UNITS_KEYS ReadUnitsKeys(cIniFile& ini) {
  S_UNITS_KEYS k;
  ini.GetString("UNITS", "UNITSEXT", "ini", k.ext);
  ini.GetString("UNITS", "FILEBASEPRED", "@", k.pred);
  ini.GetString("UNITS", "FILEBASEHUMAIN", "NULL", k.human);
  ini.GetString("UNITS", "FILEBASEIA", "NULL", k.ia);
  if (!IsBareFileName(k.ext)) std::strcpy(k.ext, "ini");
  if (!IsBareFileName(k.pred)) std::strcpy(k.pred, "@");
  if (!IsBareFileName(k.human)) std::strcpy(k.human, "NULL");
  if (!IsBareFileName(k.ia)) std::strcpy(k.ia, "NULL");
  return k;
}

// The word that names a race's files in the skirmish common folder.
const char* const kSkirmishRaceWords[NB_RACES] = {"ABEILLES", "GUEPES",  "MOISSONNEUSES", "NAINES",
                                                  "ROUGES",   "ROUSSES", "TERMITES",      "TISSERANDES"};

// The skirmish common folder as the INI reader takes it; the levels folder is left as
// it was.
std::string SkirmishCommonFolder() {
  char kept[sizeof szLevelsFolder];
  std::memcpy(kept, szLevelsFolder, sizeof kept);
  SetLevelsFolderSkirmish();
  std::string common = std::string(szLevelsFolder) + "COMMON\\";
  std::memcpy(szLevelsFolder, kept, sizeof kept);
  return common;
}

// The cell of a free anthill site of that race. A level without one is reported, and
// no camp is made for that race.
bool TakeSite(int32_t race, bool random, int32_t* x, int32_t* y) {
  *x = -1;
  *y = -1;
  if (random)
    lpTheCamps->TakeRandomAnthillSite(race, x, y);
  else
    lpTheCamps->TakeAnthillSite(race, x, y);
  if (*x >= 0 && *y >= 0) return true;
  const std::string text = "Le niveau '" + std::string(szMissionName) +
                           "' n'a pas de site de fourmiliere libre pour la race " + std::to_string(race);
  MessageBox(MainWindowHandle(), text.c_str(), "cLoadMission", MB_OK);
  return false;
}

// The files of the level folder named base + one character + "." + any extension: the
// computer files are then tried by number up to that count, a number without its file
// being passed over.
int32_t CountComputerFiles(const std::string& folder, const char* base) {
  cDirList list(folder.c_str(), (std::string(base) + "?.*").c_str(), false);
  int32_t count = 0;
  const size_t baseLength = std::strlen(base);
  for (int i = 0; i < list.iNbEntries; ++i) {
    const char* name = list.lpEntries[i]->name;
    if (std::strlen(name) < baseLength + 2 || strncasecmp(name, base, baseLength) != 0) continue;
    if (name[baseLength + 1] != '.') continue;
    ++count;
  }
  return count;
}

void BuildMinimapImage() {
  if (lpCodageNiveau) PlayerView->BuildMinimapImage(*lpCodageNiveau);
}
// The script may have switched the mouse buttons off in the last mission.
void EnableMouseButtons() { PlayerView->EnableMouseButtons(); }

// The point a section's Position names: an offset from the map's centre.
void SectionPoint(const S_UNITS_SECTION& s, float* x, float* y) {
  *x = *y = MapCentre();
  int32_t dx, dy;
  if (ParseUnitsPosition(s.position, &dx, &dy)) {
    *x += static_cast<float>(dx);
    *y += static_cast<float>(dy);
  }
}

// A path the INI reader takes from its ".\INI\" folder ("..\NIVEAUX\...") as the
// player finds the file in the data folder (".\NIVEAUX\...").
std::string FileInDataFolder(const char* path) {
  return std::strncmp(path, "..\\", 3) == 0 ? std::string(path + 1) : std::string(path);
}

// Each section of a units file whose model is known, read; a section naming no model
// is reported and skipped. A section of more groups than the world can take ends the
// load with an error naming the file and the section. False when the file cannot be
// read.
template <typename Visit>
bool ForEachUnitsSection(const char* path, Visit visit) {
  cIniFile ini(path, nullptr, SECTION_CAPACITY);
  if (ini.IsNotLoaded()) return false;
  char list[SECTION_LIST_SIZE];
  ini.ListSections(list, sizeof list);
  char name[SECTION_CAPACITY];
  for (int pos = 0; list[pos];) {
    pos = ini.GetListItem(list, name, pos);
    DefObjet3D* model;
    int32_t classIndex;
    if (!FindSectionModel(name, &model, &classIndex)) {
      ReportMissingModel(name);
      continue;
    }
    S_UNITS_SECTION s;
    ReadSection(ini, name, s);
    // Such a level is no level to play: its load would fill the world and leave no
    // room for the game.
    if (s.nombre > WorldRoomLeft())
      throw ThrowText(NamedText("cLoadMission : a section asks for more groups than the world can hold",
                                FileInDataFolder(path) + " [" + name + "] Nombre=" + std::to_string(s.nombre)));
    visit(s, model, classIndex);
  }
  return true;
}

}  // namespace

bool ParseUnitsPosition(const char* text, int32_t* dx, int32_t* dy) {
  int32_t numbers[2] = {0, 0};
  int32_t count = 0;
  int32_t value = 0;
  bool negative = false;
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    if (c == ' ' || c == '\t') continue;
    if (c == '-') {
      negative = true;
    } else if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      if (value > 100000000) return false;
    } else if (c == ',') {
      if (count < 2) numbers[count] = negative ? -value : value;
      ++count;
      value = 0;
      negative = false;
    } else {
      return false;
    }
  }
  if (count < 2) numbers[count] = negative ? -value : value;
  *dx = numbers[0];
  *dy = numbers[1];
  return true;
}

cLoadMission::~cLoadMission() = default;

int cLoadMission::LoadLevelGrid(const char* path) {
  LoadCodageNiveau(path);
  return 0;
}

void cLoadMission::LoadCommonPart() {
  std::string folder;
  if (bSkirmish) {
    SetLevelsFolderSkirmish();
    folder = IniLevelFolder();
  } else {
    folder = IniLevelFolder();
    SetLevelsFolderSolo();
  }
  {
    cIniFile misstp((folder + "MISSTP.INI").c_str(), nullptr, 64);
    const S_UNITS_KEYS keys = ReadUnitsKeys(misstp);
    if (std::strcmp(keys.pred, "@") != 0) LoadUnitsFile((folder + keys.pred + "." + keys.ext).c_str(), -1, 0);
    BuildMinimapImage();
    if (lpSeasons) lpSeasons->LoadIni(misstp.GetInt("SEASONS", "START", -1), "SEASONS.INI");
  }
  delete lpUnitsAddIni;
  lpUnitsAddIni = new cIniFile((folder + "UNITS_ADD.ini").c_str(), nullptr, SECTION_CAPACITY);
  SetLevelsFolderSolo();
  EnableMouseButtons();
}

int cLoadMission::LoadCampaignUnits() {
  if (!lpTheCamps) return 0;
  const std::string folder = IniLevelFolder();
  cIniFile misstp((folder + "MISSTP.INI").c_str(), nullptr, 64);
  const S_UNITS_KEYS keys = ReadUnitsKeys(misstp);

  int32_t x, y;
  if (TakeSite(5, false, &x, &y)) {
    const int32_t human = lpTheCamps->AddCamp(CAMP_HUMAN, 5, x, y, -1, 0);
    if (C_CAMP* camp = lpTheCamps->GetCamp(human)) camp->iManagingPlayer = human;
    LoadUnitsFile((folder + keys.human + "0." + keys.ext).c_str(), human, 1);
  }

  // The directory listing sees the folder from the data folder, without the ".\INI\" detour.
  const std::string direct = std::string(szLevelsFolder) + szMissionName + "\\";
  const int32_t count = CountComputerFiles(direct, keys.ia);
  for (int32_t b = 0; b < count; ++b) {
    const std::string path = folder + keys.ia + static_cast<char>('0' + b) + "." + keys.ext;
    {
      cIniFile file(path.c_str(), nullptr, SECTION_CAPACITY);
      if (file.GetNbSections() == 0) continue;
    }
    const int32_t race = GetRaceOfUnitsFile(path.c_str());
    if (!TakeSite(race, false, &x, &y)) continue;
    const int32_t id = lpTheCamps->AddCamp(CAMP_COMPUTER, race, x, y, -1, 0);
    if (C_CAMP* camp = lpTheCamps->GetCamp(id)) camp->iManagingPlayer = 0;
    LoadUnitsFile(path.c_str(), id, 1);
  }
  return count;
}

int cLoadMission::LoadSkirmishUnits() {
  SetLevelsFolderSkirmish();
  if (!lpTheCamps) return 0;
  const std::string folder = IniLevelFolder();
  const std::string common = SkirmishCommonFolder();
  char ext[4] = "ini";
  {
    cIniFile misstp((folder + "MISSTP.INI").c_str(), nullptr, 64);
    ext[0] = 0;
    misstp.GetString("UNITS", "UNITSEXT", "ini", ext);
    if (!IsBareFileName(ext)) std::strcpy(ext, "ini");
  }
  const int32_t counted = MissionNetwork->PlayerCount();
  const int32_t players = MissionNetwork->IsGameStarted() && counted > 0 ? counted : 1;
  // A computer player the game cannot start (its race's data missing, or no site left
  // for it) would leave the player alone on the map, the game won before it began: the
  // skirmish is refused instead, naming what is missing.
  auto refuse = [](const std::string& why) {
    throw ThrowText(NamedText("cLoadMission : the skirmish cannot start a computer player", why));
  };
  auto addCamp = [&](int32_t kind, int32_t race, const std::string& file) {
    int32_t x = 0, y = 0;
    if (IsLoadingSavedGame())
      lpTheCamps->ClearUnusedSiteBlocks();
    else if (!TakeSite(race, true, &x, &y)) {
      if (kind == CAMP_COMPUTER) refuse("the level '" + std::string(szMissionName) + "' has no anthill site left");
      return;
    }
    const int32_t id = lpTheCamps->AddCamp(kind, race, x, y, -1, 0);
    if (C_CAMP* camp = lpTheCamps->GetCamp(id)) camp->iManagingPlayer = id % players;
    if (!MissionNetwork->IsGameStarted()) LoadUnitsFileAround(file.c_str(), id, x, y);
  };
  addCamp(CAMP_HUMAN, 5, common + "PLAYER." + ext);
  // The opponents chosen in the skirmish menu (or restored from a save), in order.
  const int32_t n = iNbElementInArray < 0 ? 0 : (iNbElementInArray > 7 ? 7 : iNbElementInArray);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t race = iNombreIA[i];
    if (race < 0 || race >= NB_RACES) continue;
    const std::string missing = MissingSkirmishRaceData(race, ext);
    if (!missing.empty()) refuse("race " + std::to_string(race) + ", " + missing + " is missing");
    addCamp(CAMP_COMPUTER, race, common + kSkirmishRaceWords[race] + "." + ext);
  }
  return n;
}

int ListLevelFolders(char* buffer, size_t size) {
  if (!buffer || size == 0) return -1;
  size_t used = 0;
  int count = 0;
  bool fits = true;
  WIN32_FIND_DATA found;
  HANDLE find = FindFirstFile((std::string(szLevelsFolder) + "*.*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (found.cFileName[0] == '.') continue;
      const size_t length = std::strlen(found.cFileName) + 1;
      if (used + length > size) {
        fits = false;
        break;
      }
      std::memcpy(buffer + used, found.cFileName, length);
      used += length;
      ++count;
    } while (FindNextFile(find, &found));
    FindClose(find);
  }
  return fits && count > 0 ? count : -1;
}

std::string MissingSkirmishRaceData(int32_t race, const char* ext) {
  if (race < 0 || race >= NB_RACES) return "the race " + std::to_string(race);
  // The common folder's files are read by their own paths, as in a skirmish.
  const BYTE skirmish = bSkirmish;
  bSkirmish = 1;
  const std::string common = SkirmishCommonFolder();
  std::string missing;
  const std::string files[] = {common + kSkirmishRaceWords[race] + "." + ext, common + C_AH_ANTHILL::LayoutFiles[race]};
  for (const std::string& file : files)
    if (missing.empty() && cIniFile(file.c_str(), nullptr, 1).IsNotLoaded()) missing = FileInDataFolder(file.c_str());
  const char* types = GetRoomTypesIniName(race);
  if (missing.empty() && (!types || cIniFile(types, nullptr, 1).IsNotLoaded()))
    missing = std::string("INI\\") + (types ? types : "");
  bSkirmish = skirmish;
  return missing;
}

int cLoadMission::LoadUnitsFile(const char* path, int32_t camp, int32_t force) {
  if (IsLoadingSavedGame()) return 0;
  ForEachUnitsSection(path, [&](const S_UNITS_SECTION& s, DefObjet3D* model, int32_t classIndex) {
    const int32_t groupCamp = force == 0 && s.camp != -1 ? s.camp : (camp >= 0 ? camp : -1);
    float x, y;
    SectionPoint(s, &x, &y);
    const int32_t code = GroupCodeOfClass(classIndex);
    int32_t id = s.id;
    for (int32_t g = 0; g < s.nombre; ++g) {
      if (!IsWildCode(code) && sol && !sol->IsFreeGround(x, y)) {
        float fx, fy;
        if (FindFreeGroundPos(x, y, 0.0f, 0.0f, &fx, &fy)) {
          x = fx;
          y = fy;
        }
      }
      GroupeDravonel* group = MakeGroup(s, model, classIndex, groupCamp, x, y, id, -1);
      if (WorldRefused(group)) break;
      if (group) {
        SetLethalFlags(group, s);
        SetGrowth(group, s);
      }
      if (id >= 0) id = NextWantedId(id);
    }
  });
  return 0;
}

int cLoadMission::LoadUnitsFileAround(const char* path, int32_t camp, int32_t cellX, int32_t cellY) {
  if (IsLoadingSavedGame()) return 0;
  ForEachUnitsSection(path, [&](const S_UNITS_SECTION& s, DefObjet3D* model, int32_t classIndex) {
    const int32_t groupCamp = camp >= 0 ? camp : -1;
    const float cx = static_cast<float>(cellX * 100), cy = static_cast<float>(cellY * 100);
    // A section without an index (-1) lets the world choose every group's: offset by
    // the camp it would wish for indices that the camps' other sections hold, and the
    // groups refused there would stand without one.
    int32_t id = s.id >= 0 ? FirstIdAround(s.id, camp) : -1;
    for (int32_t g = 0; g < s.nombre; ++g) {
      const float radius = static_cast<float>(50 + GetRandomModulo(10));
      const float angle = static_cast<float>(GetRandomModulo(628)) * 0.01f;
      const float x = cx + std::cos(angle) * radius, y = cy + std::sin(angle) * radius;
      GroupeDravonel* group = MakeGroup(s, model, classIndex, groupCamp, x, y, id, -1);
      if (WorldRefused(group)) break;
      if (group) SetLethalFlags(group, s);
      if (id >= 0) id = NextWantedId(id);
    }
  });
  return 0;
}

bool cLoadMission::CreateGroupFromScript(const char* section) {
  if (!lpUnitsAddIni || !section) return false;
  DefObjet3D* model;
  int32_t classIndex;
  if (!FindSectionModel(section, &model, &classIndex)) return false;
  S_UNITS_SECTION s;
  ReadSection(*lpUnitsAddIni, section, s);
  if (ScriptSectionTooLarge(section, s.nombre) || SectionCampRefused("UNITS_ADD.ini", section, classIndex, s.camp))
    return false;
  int32_t id = s.id;
  if (s.room == -1) {
    float x, y;
    SectionPoint(s, &x, &y);
    for (int32_t g = 0; g < s.nombre; ++g) {
      GroupeDravonel* group = MakeGroup(s, model, classIndex, s.camp, x, y, id, -1);
      if (WorldRefused(group)) break;
      if (group) {
        SetLethalFlags(group, s);
        SetGrowth(group, s);
      }
      if (id >= 0) id = NextWantedId(id);
    }
    return true;
  }
  // A room needs an anthill of that camp with that place built.
  C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(s.anthillCamp) : nullptr;
  C_AH_PLACE* place = anthill ? anthill->GetBuiltPlace(s.room) : nullptr;
  if (!place) {
    const std::string text = "UNITS_ADD.ini [" + std::string(section) + "] : pas de salle " + std::to_string(s.room) +
                             " dans la fourmiliere du camp " + std::to_string(s.anthillCamp);
    MessageBox(MainWindowHandle(), text.c_str(), "cLoadMission", MB_OK);
    return false;
  }
  // Each group made in the room counts as come in there (CreateGroup): as an enemy of
  // the anthill's camp only when it is one, under the world index it was given.
  for (int32_t g = 0; g < s.nombre; ++g) {
    const GroupeDravonel* group =
        MakeGroup(s, model, classIndex, s.camp, place->fXWorld + s.deltaX, place->fYWorld + s.deltaY, id, s.room);
    if (WorldRefused(group)) break;
    if (id >= 0) id = NextWantedId(id);
  }
  return true;
}

GroupeDravonel* cLoadMission::CreateGroupAt(const char* section, float dx, float dy) {
  if (!lpUnitsAddIni || !section) return nullptr;
  DefObjet3D* model;
  int32_t classIndex;
  if (!FindSectionModel(section, &model, &classIndex)) return nullptr;
  S_UNITS_SECTION s;
  ReadSection(*lpUnitsAddIni, section, s);
  if (s.nombre <= 0 || ScriptSectionTooLarge(section, s.nombre) ||
      SectionCampRefused("UNITS_ADD.ini", section, classIndex, s.camp))
    return nullptr;
  const int32_t half = iTailleNiveau * 100 / 2;
  GroupeDravonel* last = nullptr;
  int32_t wanted = s.id;
  for (int32_t g = 0; g < s.nombre; ++g) {
    int32_t id = -1;
    if (wanted >= 0 && wanted < 1024) {
      while (wanted < 1024 && GetGroupFromWorldId(wanted)) ++wanted;
      if (wanted < 1024) id = wanted;
    }
    last =
        MakeGroup(s, model, classIndex, s.camp, static_cast<float>(half) + dx, static_cast<float>(half) + dy, id, -1);
    if (WorldRefused(last)) break;
    if (last) {
      SetLethalFlags(last, s);
      SetGrowth(last, s);
    }
    if (wanted >= 0) wanted = NextWantedId(wanted);
  }
  return last;
}

int cLoadMission::GetRaceOfUnitsFile(const char* path) {
  cIniFile ini(path, nullptr, SECTION_CAPACITY);
  if (ini.IsNotLoaded() || ini.GetNbSections() == 0) return -1;
  char list[SECTION_LIST_SIZE];
  ini.ListSections(list, sizeof list);
  char name[SECTION_CAPACITY];
  ini.GetListItem(list, name, 0);
  DefObjet3D* model;
  int32_t classIndex;
  if (!FindSectionModel(name, &model, &classIndex)) return -1;
  // A file led by a wild animal or a pet names no colony race: its camp gets no site.
  return model->iRace >= 0 && model->iRace < NB_RACES ? model->iRace : -1;
}

bool InitKendroSituation() {
  if (MissionNetwork->IsGameStarted()) return true;
  cLoadMission loader;
  loader.LoadCommonPart();
  if (bSkirmish)
    loader.LoadSkirmishUnits();
  else
    loader.LoadCampaignUnits();
  return true;
}

int CloseKendroSituation() {
  delete lpUnitsAddIni;
  lpUnitsAddIni = nullptr;
  return 1;
}

void ClosePackInterfaceKendro() {}
