// The camps in a saved game and in the network state.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ai/AnthillIA.h"
#include "ai/ArmyManager.h"
#include "ai/EggsManager.h"
#include "ai/GeneraleIA.h"
#include "ai/Observator.h"
#include "ai/PreferencesManager.h"
#include "ai/Statistiques.h"
#include "ai/Territoire.h"
#include "core/IniFile.h"
#include "core/Maths.h"
#include "insects/InsecteTypes.h"
#include "net/Reseau.h"
#include "save/ContainerSave.h"
#include "save/FileChunked.h"
#include "save/SaveLoad.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "world/CampCivilized.h"
#include "world/GroupOfPrincess.h"
#include "world/GroupPreyPredator.h"
#include "world/GroupeCombattantesDravonel.h"
#include "world/TheCamps.h"

namespace {

// Each constant is the last camp id of its kind, in rising order: ids 0 to 7 are human, 8 to 15
// computer, then predators up to 48 and prey up to 255. The load checks below derive a camp's
// expected kind from these limits.
const int32_t LAST_HUMAN_ID = 7;
const int32_t LAST_AI_ID = 15;
const int32_t LAST_PREDATOR_ID = 48;
const int32_t LAST_PREY_ID = 255;
// More zones than any level holds.
const int32_t MAX_CONTROLLED_ZONES = 4096;

// The sites are as many as the level's cells at most.
int32_t MostSites() {
  // Caps the number of sites a load accepts: a grid of side 100 allows 10000. Without a usable
  // grid the cap falls back to NB_CAMPS.
  const Niveau* grid = SiteGrid();
  return grid && grid->iSize > 0 ? grid->iSize * grid->iSize : NB_CAMPS;
}

std::string Text(const S_CAMP_INIT& c) {
  return "camp " + std::to_string(c.id) + " de type " + std::to_string(c.kind) + " et de race " +
         std::to_string(c.race);
}

// Only id, kind and race identify a camp here; site and team are left out of the comparison.
bool operator!=(const S_CAMP_INIT& a, const S_CAMP_INIT& b) {
  return a.id != b.id || a.kind != b.kind || a.race != b.race;
}

// This and the next two functions give typed list routines the stream and void pointer signature
// that ChunkCall takes. The cast is unchecked, so each must be passed exactly the list type it
// names.
int WorldIdTable(C_FILE_CHUNKED* stream, void* list) {
  return T_SLOTLIST__SaveLoad(stream, static_cast<T_SLOTLIST*>(list));
}

int FighterPointers(C_FILE_CHUNKED* stream, void* list) {
  return C_SLOTLIST__SaveLoadGroupsPointers(stream, static_cast<C_SLOTLIST<GroupeCombattantesDravonel*>*>(list));
}

int PrincessIds(C_FILE_CHUNKED* stream, void* list) {
  return C_SLOTLIST__SaveLoad(stream, static_cast<C_SLOTLIST<int32_t>*>(list));
}

// The princess groups, loaded before the camps, learn again which slot of their camp's
// list holds them, so that each takes herself off it when she goes, as in a game never
// saved. An entry that names no princess of the camp, or one named twice, is refused:
// play lists each princess once, and the list loses her when she goes.
std::string BindPrincesses(const C_CAMP_CIVILIZED& camp) {
  const C_SLOTLIST<int32_t>* list = camp.lpListOfIDOfPrincesses;
  if (!list) return "";
  // Two passes: the first checks every entry and collects the princesses, the second writes their
  // slots. A refused list therefore leaves every princess's slot untouched.
  std::vector<GroupOfPrincess*> bound;
  for (int32_t slot = list->GetFirstSlot(); slot != -1; slot = list->GetNextSlot(slot)) {
    const int32_t* id = list->C_SLOTLIST_GetPointeurOnSlot(slot);
    // The range is tested before the world lookup. The dynamic_cast turns an object of another
    // class into null, so a bad id, an empty place and a wrong object all end in the same refusal.
    auto* princess =
        id && Within(*id, 0, NB_WORLD_IDS - 1) ? dynamic_cast<GroupOfPrincess*>(GetObjetMonde(*id)) : nullptr;
    if (!princess || princess->Camp != camp.iCamp || std::find(bound.begin(), bound.end(), princess) != bound.end())
      return "la princesse " + std::to_string(id ? *id : -1);
    bound.push_back(princess);
  }
  // Here i counts used slots while slot is the position in the table. With slots 2 and 5 in use,
  // bound[0] gets slot 2 and bound[1] gets slot 5. This relies on both loops walking an unchanged
  // list in the same order.
  for (int32_t slot = list->GetFirstSlot(), i = 0; slot != -1; slot = list->GetNextSlot(slot), ++i)
    bound[static_cast<size_t>(i)]->iPrincessSlot = slot;
  return "";
}

// What a loaded civilized camp says it is, against its slot and the set-up's camp.
std::string BadCivilizedCamp(const S_CAMP_INIT& read, const S_CAMP_INIT& again, int32_t slot, bool checkSetUp,
                             const S_CAMP_INIT& setUp) {
  // The save holds kind and race twice, and both copies must agree. The id is read once, so it
  // cannot differ here.
  if (again != read) return Text(again) + " apres le " + Text(read);
  // A slot of -1, as when there is no camp table, drops the slot comparison and leaves only the
  // id's range to check.
  if (!Within(read.id, 0, LAST_AI_ID) || (slot != -1 && read.id != slot))
    return "le camp " + std::to_string(read.id) + " en case " + std::to_string(slot);
  // The kind must follow from the id: camp 3 has to be human and camp 9 computer.
  if (read.kind != (read.id <= LAST_HUMAN_ID ? CAMP_HUMAN : CAMP_COMPUTER) || !Within(read.race, 0, NB_RACES - 1))
    return "le " + Text(read);
  if (checkSetUp && read != setUp) return "le " + Text(read) + " au lieu du " + Text(setUp);
  return "";
}

// A camp made by the load gets its parts before they are read; its alliances and
// starving clock, already read, survive the set-up.
void InitLoadedCamp(C_CAMP_CIVILIZED* camp, bool fresh) {
  uint8_t allied[NB_CAMPS];
  std::memcpy(allied, camp->Allied, sizeof allied);
  const uint32_t starving = camp->dwTimeSinceLastStarvingDeath;
  // Init takes the identity, site and team just read, so these fields must be checked before this
  // function is called.
  camp->Init({camp->iCamp, camp->iCampType, camp->iRace}, camp->iMapX, camp->iMapY, camp->Team);
  std::memcpy(camp->Allied, allied, sizeof allied);
  camp->dwTimeSinceLastStarvingDeath = starving;
  // Only a camp made by the load takes the default managing player here; one that already stood
  // and is set up again for a network game skips this line.
  if (fresh && lpTheCamps) camp->iManagingPlayer = lpTheCamps->DefaultManagingPlayer(camp->iCamp);
}

// A skirmish's entrance marker stands again at the camp's site, over the plain kind
// the cell holds.
void MarkSkirmishEntrance(C_SAVELOAD& s, const C_CAMP_CIVILIZED* camp) {
  Niveau* grid = SiteGrid();
  NiveauCell* cell = grid ? grid->GetCell(camp->iMapX, camp->iMapY) : nullptr;
  if (!cell) return;
  // The kind must be handed to Remember before the marker goes over it, for the cell no longer
  // holds the plain value afterwards.
  s.Remember(&cell->kind, sizeof cell->kind);
  C_THE_CAMPS::WriteAnthillSiteBlock(camp->iMapX, camp->iMapY, camp->iRace, cell->kind);
}

}  // namespace

// An anthill site: key, cell and plain kind, each checked as it is read.
template <>
struct S_SAVELOAD_ELEMENT<S_ANTHILL_SITE> {
  static int SaveLoad(C_SAVELOAD& s, C_FILE_CHUNKED* stream, S_ANTHILL_SITE& site) {
    int bytes = 0;
    for (int32_t* field : {&site.key, &site.x, &site.y, &site.type}) bytes += s.Scratch(field, 4);
    // The values are judged only after a successful load of all four fields; saving skips the
    // checks.
    if (s.IsLoading() && !stream->Failed()) {
      const bool typeOk = site.type == 0 || site.type == 9 || site.type == 19 || site.type == 195;
      if (!Within(site.key, 0, NB_RACES - 1) || !IsSiteCell(site.x, site.y) || !typeOk)
        s.Refuse("Probleme: camps invalides: le site " + std::to_string(site.key) + " en " + std::to_string(site.x) +
                 ", " + std::to_string(site.y) + " de type " + std::to_string(site.type) + "\n");
    }
    return bytes;
  }
};

// The part common to both sorts of camp. It judges nothing: the callers check id, kind and race
// once they are read.
int C_CAMP::C_CAMP__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  auto* camp = static_cast<C_CAMP*>(object);
  C_SAVELOAD& s = *lpSaveLoad;
  int bytes = s.Raw(&camp->iCamp, 4);
  bytes += s.Raw(&camp->iCampType, 4);
  bytes += s.Raw(&camp->iRace, 4);
  return bytes;
}

// One routine both writes and reads, so the order of its calls is the layout of the save and must
// stay the same in both directions. A load reads the identity, checks it, builds missing parts,
// then fills them. Saving returns the byte count; loading returns 0 whether it succeeds or not,
// failures being reported through the stream or Refuse.
int C_CAMP_CIVILIZED::C_CAMP_CIVILIZED__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  // The cast goes through C_CAMP because the caller must pass a C_CAMP pointer; going straight to
  // the derived class would be wrong if the two addresses differed.
  auto* camp = static_cast<C_CAMP_CIVILIZED*>(static_cast<C_CAMP*>(object));
  C_SAVELOAD& s = *lpSaveLoad;
  const bool loading = s.IsLoading(), network = IsNetworkGame();
  // A camp the table made for the load has no parts yet.
  const bool fresh = camp->lpWorkersList == nullptr;
  // Copied before the first read, which overwrites these same three fields; later there would be
  // nothing left to compare the save with.
  const S_CAMP_INIT setUp = {camp->iCamp, camp->iCampType, camp->iRace};
  const int32_t slot = lpTheCamps ? lpTheCamps->SlotOf(camp) : -1;

  int bytes = s.ChunkCall(CHUNK__CAMP, C_CAMP::C_CAMP__SaveLoad, static_cast<C_CAMP*>(camp));
  // Kind and race are read a second time below, so the first copy is kept for the comparison.
  const S_CAMP_INIT read = {camp->iCamp, camp->iCampType, camp->iRace};
  bytes += s.Raw(&camp->iMapX, 4);
  bytes += s.Raw(&camp->iMapY, 4);
  bytes += s.ChunkData(CHUNK__CAMP, &camp->Team, 4);
  bytes += s.ChunkData(CHUNK__CAMP, &camp->iCampType, 4);
  bytes += s.ChunkData(CHUNK__CAMP, &camp->iRace, 4);
  bytes += s.Raw(camp->Allied, NB_CAMPS);
  bytes += s.Raw(&camp->dwTimeSinceLastStarvingDeath, 4);
  if (loading) {
    if (stream->Failed()) return 0;
    const S_CAMP_INIT again = {camp->iCamp, camp->iCampType, camp->iRace};
    std::string bad = BadCivilizedCamp(read, again, slot, !fresh && !network, setUp);
    if (bad.empty() && !IsSiteCell(camp->iMapX, camp->iMapY))
      bad = "le site " + std::to_string(camp->iMapX) + ", " + std::to_string(camp->iMapY);
    if (!bad.empty()) {
      s.Refuse("Probleme: camp invalide: " + bad + "\n");
      return 0;
    }
    // This comes after the checks, since Init works from the values read, and before the parts,
    // which are loaded into the objects it creates. In a network game a camp that already stands
    // is set up again too.
    if (fresh || network) InitLoadedCamp(camp, fresh);
  }

  // On load the kind has already been read and matched to the id, so this branch goes the same way
  // as it did when the camp was saved.
  if (camp->iCampType == CAMP_COMPUTER) {
    bytes += s.ChunkCall(CHUNK__CAMP, C_AH_IA::C_AH_IA__SaveLoad, camp->IA_Anthill);
    bytes += s.ChunkCall(CHUNK__CAMP, C_AH_IA_Preferences_Manager::C_AH_IA_Preferences_Manager__SaveLoad,
                         camp->IA_Preference);
    bytes += s.ChunkCall(CHUNK__CAMP, C_AH_IA_EggsManager::C_AH_IA_EggsManager__SaveLoad, camp->IA_Eggs);
    bytes += s.ChunkCall(CHUNK__CAMP, C_ARMY_MANAGER::C_ARMY_MANAGER__SaveLoad, camp->IA_Manager);
    bytes += s.ChunkCall(CHUNK__CAMP, C_AH_IA_GENERALE::C_AH_IA_GENERALE__SaveLoad, camp->IA_General_AH);
  }
  // Nothing is written to say whether this branch was taken, so writer and reader must agree on
  // being in a network game.
  if (!network) {
    bytes += s.ChunkCall(CHUNK__CAMP, C_AH_IA_OBSERVATOR::C_AH_IA_OBSERVATOR__SaveLoad, camp->IA_Observator);
    bytes += s.ChunkCall(CHUNK__CAMP, cStatistiques::cStatistiques__SaveLoad, camp->lpStatistiques);
    bytes += s.ChunkCall(CHUNK__CAMP, cTerritoire::cTerritoire__SaveLoad, camp->lpTerritoire);
  }
  bytes += s.ChunkCall(CHUNK__CAMP, WorldIdTable, camp->lpWorkersList);
  // Entry i holds caste FIRST_WORKER_CASTE + i, so i = 2 is caste 7. All four calls are made even
  // without a table, which keeps their number fixed for this race.
  if (camp->iRace == RACE_WITH_CASTES)
    for (int32_t i = 0; i < NB_WORKER_CASTES; ++i)
      bytes += s.ChunkCall(CHUNK__CAMP, WorldIdTable,
                           camp->lpFreeWorkersListByCaste ? camp->lpFreeWorkersListByCaste[i] : nullptr);
  bytes += s.ChunkCall(CHUNK__CAMP, WorldIdTable, camp->lpFreeWorkersList);
  bytes += s.ChunkCall(CHUNK__CAMP, WorldIdTable, camp->lpFightersList);
  bytes += s.ChunkCall(CHUNK__CAMP, FighterPointers, camp->lpFreeFightersListForAH);
  bytes += s.ChunkCall(CHUNK__CAMP, FighterPointers, camp->lpNotFreeFightersListForAH);
  bytes += s.ChunkCall(CHUNK__CAMP, FighterPointers, camp->lpFreeFightersListForExt);
  bytes += s.ChunkCall(CHUNK__CAMP, FighterPointers, camp->lpNotFreeFightersListForExt);
  bytes += s.ChunkCall(CHUNK__CAMP_PRINCESS_LST, PrincessIds, camp->lpListOfIDOfPrincesses);
  // Binding needs the complete list, so it follows the read. Saving leaves the princesses' slots
  // alone.
  if (loading && !stream->Failed())
    if (const std::string bad = BindPrincesses(*camp); !bad.empty()) {
      s.Refuse("Probleme: camp invalide: " + bad + "\n");
      return 0;
    }

  if (!loading)
    return bytes + CT_SAVELOAD__STL_VECTOR__SaveLoad(stream, &camp->ControlledZoneIds, MAX_CONTROLLED_ZONES);
  // The earlier zones are kept so that a list with a negative id can be replaced by them before
  // the refusal. An empty list is accepted.
  const std::vector<int32_t> zones = camp->ControlledZoneIds;
  CT_SAVELOAD__STL_VECTOR__SaveLoad(stream, &camp->ControlledZoneIds, MAX_CONTROLLED_ZONES);
  if (stream->Failed()) return 0;
  for (int32_t zone : camp->ControlledZoneIds)
    if (zone < 0) {
      camp->ControlledZoneIds = zones;
      s.Refuse("Probleme: camp invalide: la zone " + std::to_string(zone) + "\n");
      return 0;
    }
  // The marker is written last, once this camp's own checks have passed, so a camp refused above
  // never marks the map.
  if (bSkirmish) MarkSkirmishEntrance(s, camp);
  return 0;
}

// Follows the same pattern as the civilized camp: remember the set-up, read the identity, check
// it, then read the groups. Here race is an insect class, and the set-up comparison applies in
// network games as well.
int C_CAMP_UNCIVILIZED::C_CAMP_UNCIVILIZED__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  auto* camp = static_cast<C_CAMP_UNCIVILIZED*>(static_cast<C_CAMP*>(object));
  C_SAVELOAD& s = *lpSaveLoad;
  const bool fresh = camp->lpAllGroups == nullptr;
  const S_CAMP_INIT setUp = {camp->iCamp, camp->iCampType, camp->iRace};
  const int32_t slot = lpTheCamps ? lpTheCamps->SlotOf(camp) : -1;
  int bytes = C_CAMP::C_CAMP__SaveLoad(stream, camp);
  if (s.IsLoading()) {
    if (stream->Failed()) return 0;
    const S_CAMP_INIT read = {camp->iCamp, camp->iCampType, camp->iRace};
    std::string bad;
    if (!Within(read.id, NB_CIVILIZED_CAMPS, LAST_PREY_ID) || (slot != -1 && read.id != slot))
      bad = "le camp " + std::to_string(read.id) + " en case " + std::to_string(slot);
    else if (read.kind != (read.id <= LAST_PREDATOR_ID ? CAMP_PREDATORS : CAMP_PREY) ||
             !Within(read.race, 0, NB_INSECT_CLASSES - 1))
      bad = "le " + Text(read);
    else if (!fresh && read != setUp)
      bad = "le " + Text(read) + " au lieu du " + Text(setUp);
    if (!bad.empty()) {
      s.Refuse("Probleme: camp sauvage invalide: " + bad + "\n");
      return 0;
    }
    // The group list is prepared before the group pointers are read into it, for camps already
    // standing as well as fresh ones.
    camp->CreateGroupList();
    if (fresh && lpTheCamps) camp->iManagingPlayer = lpTheCamps->DefaultManagingPlayer(read.id);
  }
  return bytes + C_SLOTLIST__SaveLoadGroupsPointers(stream, camp->lpAllGroups);
}

// Saves or loads the counters, the camps, the table from insect class to camp, then the anthill
// sites, in that order. On load the counters and the table are checked as soon as they are read,
// so a bad value stops the load before the next section.
int C_THE_CAMPS::C_THE_CAMPS__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !lpSaveLoad) return 0;
  // A game read while no mission stands has no camps to hold: they are passed over.
  if (!object) {
    if (lpSaveLoad->IsLoading()) stream->SkipRestOfChunk();
    return 0;
  }
  auto* camps = static_cast<C_THE_CAMPS*>(object);
  C_SAVELOAD& s = *lpSaveLoad;
  // Returns 0 so that a check can report and leave in one statement.
  auto refuse = [&s](const std::string& bad) {
    s.Refuse("Probleme: camps invalides: " + bad + "\n");
    return 0;
  };
  int bytes = 0;
  for (int32_t* counter :
       {&camps->LastHuman, &camps->LastAI, &camps->LastPredator, &camps->LastPrey, &camps->NbInsertedPlayers})
    bytes += s.Raw(counter, 4);
  if (s.IsLoading()) {
    if (stream->Failed()) return 0;
    // Each lower bound is the last id of the kind before, which leaves room for a kind with no
    // camp: LastHuman may be -1 and LastAI 7. A LastAI of 9 passes, while 16 is refused.
    if (!Within(camps->LastHuman, -1, LAST_HUMAN_ID) || !Within(camps->LastAI, LAST_HUMAN_ID, LAST_AI_ID) ||
        !Within(camps->LastPredator, LAST_AI_ID, LAST_PREDATOR_ID) ||
        !Within(camps->LastPrey, LAST_PREDATOR_ID, LAST_PREY_ID) ||
        !Within(camps->NbInsertedPlayers, 0, MAX_CIVILIZED_CAMPS))
      return refuse("les compteurs " + std::to_string(camps->LastHuman) + ", " + std::to_string(camps->LastAI) + ", " +
                    std::to_string(camps->LastPredator) + ", " + std::to_string(camps->LastPrey) + ", " +
                    std::to_string(camps->NbInsertedPlayers));
  }
  // The mask has one bit for each class the list may hold, here the two sorts of camp.
  bytes += C_MULTICLASSLIST__SaveLoad(stream, camps->m_lpmclList,
                                      1u << MULTICLASS_CAMP_CIVILIZED | 1u << MULTICLASS_CAMP_UNCIVILIZED);
  bytes += s.Raw(camps->CorrespondTableBetweenTypeAndCampForUncivilized, NB_INSECT_CLASSES * 4);
  if (s.IsLoading()) {
    if (stream->Failed()) return 0;
    for (int32_t type = 0; type < NB_INSECT_CLASSES; ++type) {
      const int32_t id = camps->CorrespondTableBetweenTypeAndCampForUncivilized[type];
      // An entry of -1 stands for a class without a camp; any other value must be an uncivilized
      // camp's id.
      if (id != -1 && !Within(id, NB_CIVILIZED_CAMPS, LAST_PREY_ID))
        return refuse("le camp " + std::to_string(id) + " de la classe " + std::to_string(type));
    }
  }
  return bytes + CT_SAVELOAD__STL_VECTOR__SaveLoad(stream, &camps->AnthillSites, MostSites());
}
