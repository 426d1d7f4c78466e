/*
 * Creates, finds and removes the camps, keeps the level's unused anthill sites and turns race
 * numbers into file codes. AddCamp picks an id from the range of the camp's kind, and that id is
 * also the camp's slot in the manager's list, so GetCamp is a direct lookup. Alliances are held by
 * the camps themselves, and the manager only decides which camp to ask. Sites are added to a list,
 * then taken out of it by key or at random, and the blocks of those left over can be cleared
 * afterwards. The free functions near the end accept a null lpTheCamps, so they can be called
 * before C_THE_CAMPS_InitPack or after C_THE_CAMPS_ClosePack.
 */
#include "world/TheCamps.h"

#include <cctype>
#include <cstring>
#include <new>

#include "core/Globals.h"
#include "net/Reseau.h"
#include "save/ContainerSave.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "world/CampCivilized.h"
#include "world/GroupPreyPredator.h"

C_THE_CAMPS* lpTheCamps = nullptr;
int32_t CampJoueur = 0;

namespace {

// The bounds are inclusive and must agree with the starting values of the Last counters, each of
// which is one below its range's first id. They leave room for 33 predator camps and 207 prey
// camps.
const int32_t FIRST_PREDATOR = 16;
const int32_t LAST_PREDATOR = 48;
const int32_t FIRST_PREY = 49;
const int32_t LAST_PREY = 255;
const int32_t LAST_HUMAN = 7;
const int32_t LAST_AI = 15;

// Entrance kinds run in groups of eight, one group per ground kind and one kind per key: 142 to
// 149 stand on ground kind 0, 150 to 157 on 9, 158 to 165 on 19 and 166 to 173 on 195.
const int32_t FIRST_ENTRANCE_BLOCK = 142;
const int32_t NB_SITE_KEYS = 8;
// The plain block kinds an anthill entrance may stand on, by k of 142 + 8 k + key.
const int32_t SiteTypes[4] = {0, 9, 19, 195};

struct S_RACE {
  const char* code;
  bool flying;
  const char* roomTypes;
};
// The race number is the index, so the order must stay. Each code has exactly five letters because
// ReplaceRacesByRaceCode copies five bytes over "RACES".
const S_RACE Races[NB_RACES] = {
    {"ABEIL", true, "ABEILLES_ROOM_TYPES.INI"},       {"GUEPE", true, "GUEPES_ROOM_TYPES.INI"},
    {"MOISS", false, "MOISSONNEUSES_ROOM_TYPES.INI"}, {"NAINE", false, "NAINES_ROOM_TYPES.INI"},
    {"ROUGE", false, "ROUGES_ROOM_TYPES.INI"},        {"ROUSS", false, "ROUSSES_ROOM_TYPES.INI"},
    {"TERMI", false, "TERMITES_ROOM_TYPES.INI"},      {"TISSE", false, "TISSERANDES_ROOM_TYPES.INI"},
};

bool IsCampId(int32_t id) { return id >= 0 && id < NB_CAMPS; }

// The cast to C_CAMP comes before the pointer turns into void*, because GetCamp and DeleteCamp
// cast it back to C_CAMP. A derived pointer stored directly would be right only if the base
// happened to lie at its start.
void* MakeCivilizedCamp() { return static_cast<C_CAMP*>(new (std::nothrow) C_CAMP_CIVILIZED); }
void* MakeUncivilizedCamp() { return static_cast<C_CAMP*>(new (std::nothrow) C_CAMP_UNCIVILIZED); }
void DeleteCamp(void* camp) { delete static_cast<C_CAMP*>(camp); }

// The level grid the sites are written into; null before a level is loaded.

}  // namespace

// Without a network object the local player counts as 0, which is also the default of
// iManagingPlayer.
bool C_CAMP::IsManagedLocally() const { return iManagingPlayer == (lpReseau ? lpReseau->iLocalPlayer : 0); }

// The listed groups belong to the world, which may have deleted them already.
C_CAMP_UNCIVILIZED::~C_CAMP_UNCIVILIZED() { delete lpAllGroups; }

void C_CAMP_UNCIVILIZED::Init(const S_CAMP_INIT& init) {
  iCamp = init.id;
  iCampType = init.kind;
  iRace = init.race;
  CreateGroupList();
}

// Only the list is replaced: groups filed in the old one are neither deleted nor told, and their
// iCampSlot keeps its old value.
void C_CAMP_UNCIVILIZED::CreateGroupList() {
  delete lpAllGroups;
  lpAllGroups = new C_SLOTLIST<GroupPreyPredator*>(NB_WILD_CAMP_GROUPS);
}

// The result is the count, not the slot; the group's own iCampSlot is what RemoveGroup and
// GetGroup need later.
int32_t C_CAMP_UNCIVILIZED::AddGroup(GroupPreyPredator* group) {
  if (!lpAllGroups || !group) return -1;
  const int32_t slot = lpAllGroups->InsertElement();
  if (slot == -1) return -1;
  *lpAllGroups->C_SLOTLIST_GetPointeurOnSlot(slot) = group;
  group->iCampSlot = slot;
  return GetGroupCount();
}

int32_t C_CAMP_UNCIVILIZED::RemoveGroup(int32_t slot) {
  if (!lpAllGroups) return -1;
  if (slot == -1) return GetGroupCount();
  GroupPreyPredator** group = lpAllGroups->C_SLOTLIST_GetPointeurOnSlot(slot);
  if (!group) return -1;
  // The group forgets its slot before the slot is freed, so it cannot later remove another group
  // filed there. The group itself is not deleted.
  if (*group) (*group)->iCampSlot = -1;
  lpAllGroups->DeleteElement(slot);
  return GetGroupCount();
}

GroupPreyPredator* C_CAMP_UNCIVILIZED::GetGroup(int32_t slot) const {
  GroupPreyPredator** group = lpAllGroups ? lpAllGroups->C_SLOTLIST_GetPointeurOnSlot(slot) : nullptr;
  return group ? *group : nullptr;
}

C_THE_CAMPS::C_THE_CAMPS() {
  // Both kinds need their make, delete and save functions registered before the list is asked to
  // create a camp of them.
  C_MULTICLASSLIST::SetKind(MULTICLASS_CAMP_CIVILIZED, MakeCivilizedCamp, DeleteCamp);
  C_MULTICLASSLIST::SetKind(MULTICLASS_CAMP_UNCIVILIZED, MakeUncivilizedCamp, DeleteCamp);
  C_MULTICLASSLIST_SetKindSaveLoad(MULTICLASS_CAMP_CIVILIZED, C_CAMP_CIVILIZED::C_CAMP_CIVILIZED__SaveLoad);
  C_MULTICLASSLIST_SetKindSaveLoad(MULTICLASS_CAMP_UNCIVILIZED, C_CAMP_UNCIVILIZED::C_CAMP_UNCIVILIZED__SaveLoad);
  m_lpmclList = new C_MULTICLASSLIST;
  m_lpmclList->Init(NB_CAMPS);
  CorrespondTableBetweenTypeAndCampForUncivilized = new int32_t[NB_INSECT_CLASSES];
  // -1 marks a class without a camp; GetCamp refuses that id, so GetUncivilizedCampOfType then
  // gives null.
  for (int32_t i = 0; i < NB_INSECT_CLASSES; ++i) CorrespondTableBetweenTypeAndCampForUncivilized[i] = -1;
}

C_THE_CAMPS::~C_THE_CAMPS() {
  delete[] CorrespondTableBetweenTypeAndCampForUncivilized;
  delete m_lpmclList;
}

C_THE_CAMPS* C_THE_CAMPS_InitPack() {
  delete lpTheCamps;
  lpTheCamps = new (std::nothrow) C_THE_CAMPS;
  return lpTheCamps;
}

void C_THE_CAMPS_ClosePack() {
  delete lpTheCamps;
  lpTheCamps = nullptr;
}

// The counters only move forward here, so an id drawn from one is not drawn again even if a later
// step fails. A wild camp that already exists for the race is returned instead of a second one,
// while civilized camps ignore wantedId.
int32_t C_THE_CAMPS::AddCamp(int32_t kind, int32_t race, int32_t mapX, int32_t mapY, int32_t wantedId, int32_t team) {
  int32_t id = -1;
  switch (kind) {
    case CAMP_HUMAN:
    case CAMP_COMPUTER: {
      // The reference lets one path serve both ranges and update the right counter: the first
      // human camp gets 0 and the first computer camp 8.
      int32_t& last = kind == CAMP_HUMAN ? LastHuman : LastAI;
      if (last == (kind == CAMP_HUMAN ? LAST_HUMAN : LAST_AI)) return -1;
      id = ++last;
      // A ninth civilized camp is refused after its range's counter has moved on:
      // the id stays handed out without a camp, and the saved counters keep it so.
      if (NbInsertedPlayers >= MAX_CIVILIZED_CAMPS) return -1;
      break;
    }
    case CAMP_PREDATORS:
    case CAMP_PREY: {
      const bool prey = kind == CAMP_PREY;
      int32_t& last = prey ? LastPrey : LastPredator;
      const int32_t first = prey ? FIRST_PREY : FIRST_PREDATOR;
      const int32_t end = prey ? LAST_PREY : LAST_PREDATOR;
      if (last == end) return -1;
      int32_t found = -1;
      // The search ends at the counter. Before the first predator it is 15, below the first id 16,
      // so the loop does not run.
      for (int32_t c = first; c <= last; ++c) {
        const C_CAMP* camp = GetCamp(c);
        if (camp && camp->iRace == race) found = c;
      }
      if (found != -1) return found;
      if (wantedId < 0) {
        // An id a group's wanted camp already holds (it leaves the counter alone) is
        // stepped over, or the class would get no camp at all.
        do id = ++last;
        while (id < end && GetCamp(id));
        // The loop also stops at the range's last id without knowing whether it is free, hence
        // this second test. As an example, with the counter at 16 and a wanted camp on 17, the new
        // camp gets 18.
        if (GetCamp(id)) return -1;
        // Only camps numbered by the counter enter the table; one made under a wanted id is not
        // found through its class by this route.
        if (race >= 0 && race < NB_INSECT_CLASSES) CorrespondTableBetweenTypeAndCampForUncivilized[race] = id;
      } else {
        // A wanted id must name a free camp of the kind's own range.
        if (wantedId < first || wantedId > end || GetCamp(wantedId)) return -1;
        id = wantedId;
      }
      break;
    }
    default: return -1;
  }

  const S_CAMP_INIT init = {id, kind, race};
  if (kind == CAMP_PREDATORS || kind == CAMP_PREY) {
    if (m_lpmclList->CreateObject(id, MULTICLASS_CAMP_UNCIVILIZED) == -1) return -1;
    static_cast<C_CAMP_UNCIVILIZED*>(GetCamp(id))->Init(init);
  } else {
    if (m_lpmclList->CreateObject(id, MULTICLASS_CAMP_CIVILIZED) == -1) return -1;
    ++NbInsertedPlayers;
    C_CAMP_CIVILIZED* camp = GetCivilizedCamp(id);
    camp->Init(init, mapX, mapY, team);
    // Team 0 means no team. Each civilized camp keeps its own alliance table, so both sides must
    // be set for the alliance to be mutual. The new camp's Init has to come first.
    if (team != 0) {
      for (int32_t other = 0; other < NB_CIVILIZED_CAMPS; ++other) {
        C_CAMP_CIVILIZED* mate = other == id ? nullptr : GetCivilizedCamp(other);
        if (!mate || mate->Team != team) continue;
        mate->SetAllied(id);
        camp->SetAllied(other);
      }
    }
  }

  GetCamp(id)->iManagingPlayer = DefaultManagingPlayer(id);
  return id;
}

int32_t C_THE_CAMPS::DefaultManagingPlayer(int32_t id) const {
  // CampJoueur is read at the moment of the call, so it must be set before AddCamp for the
  // player's own camp to be recognized. In a network game the other camps are spread by remainder:
  // with 3 players, camp 10 goes to player 1.
  if (id == CampJoueur) return id;
  if (IsNetworkGame() && lpReseau->iNbPlayers > 0) return id % lpReseau->iNbPlayers;
  return 0;
}

int32_t C_THE_CAMPS::SlotOf(const C_CAMP* camp) const {
  if (!camp || !m_lpmclList) return -1;
  for (int32_t slot = m_lpmclList->GetFirstSlot(); slot != -1; slot = m_lpmclList->GetNextSlot(slot))
    if (static_cast<const C_CAMP*>(m_lpmclList->GetObject(slot)) == camp) return slot;
  return -1;
}

C_CAMP* C_THE_CAMPS::GetCamp(int32_t id) const {
  if (!IsCampId(id) || !m_lpmclList) return nullptr;
  return static_cast<C_CAMP*>(m_lpmclList->GetObject(id));
}

C_CAMP_CIVILIZED* C_THE_CAMPS::GetCivilizedCamp(int32_t id) const {
  C_CAMP* camp = GetCamp(id);
  // The list's type is checked because the static_cast below would accept a wild camp without
  // complaint.
  if (!camp || m_lpmclList->GetType(id) != MULTICLASS_CAMP_CIVILIZED) return nullptr;
  return static_cast<C_CAMP_CIVILIZED*>(camp);
}

int32_t C_THE_CAMPS::GetFirstCampId() const { return m_lpmclList ? m_lpmclList->GetFirstSlot() : -1; }

int32_t C_THE_CAMPS::GetNextCampId(int32_t id) const {
  if (!m_lpmclList || !IsCampId(id)) return -1;
  return m_lpmclList->GetNextSlot(id);
}

C_CAMP_UNCIVILIZED* C_THE_CAMPS::GetUncivilizedCampOfType(int32_t insectClass) const {
  if (insectClass < 0 || insectClass >= NB_INSECT_CLASSES) return nullptr;
  const int32_t id = CorrespondTableBetweenTypeAndCampForUncivilized[insectClass];
  C_CAMP* camp = GetCamp(id);
  if (!camp || m_lpmclList->GetType(id) != MULTICLASS_CAMP_UNCIVILIZED) return nullptr;
  return static_cast<C_CAMP_UNCIVILIZED*>(camp);
}

bool C_THE_CAMPS::IsCampManagedLocally(int32_t id) const {
  const C_CAMP* camp = GetCamp(id);
  return camp && camp->IsManagedLocally();
}

GroupOfWorkers* C_THE_CAMPS::FindCampWorkerGroupForJob(int32_t camp, int32_t job) const {
  const C_CAMP_CIVILIZED* civilized = GetCivilizedCamp(camp);
  return civilized ? civilized->FindWorkerGroupForJob(job) : nullptr;
}

// Ids outside the table, -1 among them, and camps that do not exist are allied with
// nobody; the table is never read for them.
bool C_THE_CAMPS::AreAllied(int32_t a, int32_t b) const {
  if (!IsCampId(a) || !IsCampId(b)) return false;
  // Equal ids are answered before a camp is looked up.
  if (a == b) return true;
  if (a < NB_CIVILIZED_CAMPS) {
    C_CAMP* camp = GetCamp(a);
    return camp && camp->IsAllied(b);
  }
  // Here a is wild, so a civilized b answers from its own table: for a = 20 and b = 3, camp 3 is
  // asked about 20. Two different wild camps are not allied.
  if (b >= NB_CIVILIZED_CAMPS) return false;
  C_CAMP* camp = GetCamp(b);
  return camp && camp->IsAllied(a);
}

// When neither id is civilized, other is left untouched, so callers give it a value first. The
// result is also null when the civilized id holds no camp.
C_CAMP* C_THE_CAMPS::DecidingCamp(int32_t a, int32_t b, int32_t* other) {
  if (a >= 0 && a < NB_CIVILIZED_CAMPS) {
    *other = b;
    return GetCamp(a);
  }
  if (b >= 0 && b < NB_CIVILIZED_CAMPS) {
    *other = a;
    return GetCamp(b);
  }
  return nullptr;
}

void C_THE_CAMPS::MakeAllies(int32_t a, int32_t b) {
  int32_t other = -1;
  // Only the deciding camp's table changes. For two civilized camps that is a's, and a second call
  // with the ids swapped is needed for b's.
  if (C_CAMP* camp = DecidingCamp(a, b, &other)) camp->SetAllied(other);
}

void C_THE_CAMPS::BreakAlliance(int32_t a, int32_t b) {
  int32_t other = -1;
  if (C_CAMP* camp = DecidingCamp(a, b, &other)) camp->BreakAlliance(other);
}

void C_THE_CAMPS::AddAnthillSite(int32_t key, int32_t x, int32_t y, int32_t type) {
  AnthillSites.push_back({key, x, y, type});
}

void C_THE_CAMPS::DecodeAnthillEntranceBlock(int32_t cellKind, int32_t* key, int32_t* type) {
  const int32_t k = cellKind - FIRST_ENTRANCE_BLOCK;
  // Kind 153 gives k = 11, so group 1, ground kind 9 and key 3. Whatever lies outside the first 24
  // kinds falls into group 3, where the key is not limited to 0..7; WriteAnthillSiteBlock refuses
  // such keys.
  int32_t group = k >= 0 && k < 3 * NB_SITE_KEYS ? k / NB_SITE_KEYS : 3;
  *type = SiteTypes[group];
  *key = k - group * NB_SITE_KEYS;
}

// Without a site of that key, x and y keep the caller's values, so the caller must set them
// beforehand. A taken site leaves the list and is no longer touched by ClearUnusedSiteBlocks.
void C_THE_CAMPS::TakeAnthillSite(int32_t key, int32_t* x, int32_t* y) {
  for (auto site = AnthillSites.begin(); site != AnthillSites.end(); ++site) {
    if (site->key != key) continue;
    *x = site->x;
    *y = site->y;
    AnthillSites.erase(site);
    return;
  }
}

void C_THE_CAMPS::TakeRandomAnthillSite(int32_t key, int32_t* x, int32_t* y) {
  if (AnthillSites.empty()) return;
  int32_t i = Random.RandomModulo(static_cast<int32_t>(AnthillSites.size()));
  // An index outside the list falls back to the first site.
  if (i < 0 || i >= static_cast<int32_t>(AnthillSites.size())) i = 0;
  const S_ANTHILL_SITE site = AnthillSites[static_cast<size_t>(i)];
  *x = site.x;
  *y = site.y;
  // The chosen site may be marked with another key, so its block is rewritten to carry the
  // requested one on the same ground.
  WriteAnthillSiteBlock(site.x, site.y, key, site.type);
  AnthillSites.erase(AnthillSites.begin() + i);
}

void C_THE_CAMPS::WriteAnthillSiteBlock(int32_t x, int32_t y, int32_t key, int32_t type) {
  if (key < 0 || key >= NB_SITE_KEYS) return;
  for (int32_t k = 0; k < 4; ++k) {
    if (SiteTypes[k] != type) continue;
    if (Niveau* grid = SiteGrid())
      grid->SetCellKind(x, y, static_cast<uint8_t>(FIRST_ENTRANCE_BLOCK + NB_SITE_KEYS * k + key));
    return;
  }
}

// The list itself is kept. Call it once the camps have taken their sites, or entrances still to be
// given out lose their blocks. Sites on ground kind 195 keep their entrance block.
void C_THE_CAMPS::ClearUnusedSiteBlocks() {
  Niveau* grid = SiteGrid();
  if (!grid) return;
  for (const S_ANTHILL_SITE& site : AnthillSites)
    if (site.type == 0 || site.type == 9 || site.type == 19)
      grid->SetCellKind(site.x, site.y, static_cast<uint8_t>(site.type));
}

int32_t C_THE_CAMPS::GetCampRace(int32_t camp) const {
  const C_CAMP* c = GetCamp(camp);
  return c ? c->iRace : -1;
}

// The buffer needs six bytes, five letters and the final zero; a number that is no race gives an
// empty text.
void GetRaceCode(int32_t race, char* text) {
  if (!text) return;
  std::strcpy(text, IsRace(race) ? Races[race].code : "");
}

bool ContainsRaceCode(const char* text) {
  if (!text) return false;
  char upper[256];
  size_t n = 0;
  for (; n < 255 && text[n]; ++n) upper[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[n])));
  upper[n] = '\0';
  for (const S_RACE& race : Races)
    if (std::strstr(upper, race.code)) return true;
  return false;
}

bool IsFlyingRace(int32_t race) { return IsRace(race) && Races[race].flying; }

// The text is changed in place and keeps its length, so a file name around the code stays intact.
char* ReplaceRacesByRaceCode(char* text, int32_t race) {
  if (!text || !IsRace(race)) return nullptr;
  char* position = std::strstr(text, "RACES");
  if (position) std::memcpy(position, Races[race].code, 5);
  return position;
}

// A missing camp has race -1 and a wild camp's insect class may lie past 7; both give null and
// leave the text as it was.
char* ReplaceRacesByCampRaceCode(char* text, int32_t camp) {
  if (!lpTheCamps) return nullptr;
  return ReplaceRacesByRaceCode(text, lpTheCamps->GetCampRace(camp));
}

const char* GetRoomTypesIniName(int32_t race) { return IsRace(race) ? Races[race].roomTypes : nullptr; }

C_CAMP_CIVILIZED* CivilizedCamp(int32_t camp) { return lpTheCamps ? lpTheCamps->GetCivilizedCamp(camp) : nullptr; }

int32_t CampTypeOf(int32_t camp) {
  const C_CAMP* c = lpTheCamps ? lpTheCamps->GetCamp(camp) : nullptr;
  return c ? c->iCampType : -1;
}

Niveau* SiteGrid() { return sol ? sol->GetCodageTerrain() : nullptr; }

bool IsSiteCell(int32_t x, int32_t y) {
  // The largest grid a level has.
  const int32_t side = 0x10000;
  const Niveau* grid = SiteGrid();
  return grid ? grid->IsInside(x, y) : x >= 0 && x < side && y >= 0 && y < side;
}
