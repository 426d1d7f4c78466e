#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/Random.h"
#include "insects/ElementGroupe.h"
#include "mission/MissionWorld.h"
#include "mission/NetworkStateDump.h"
#include "platform/win/CrtRandom.h"
#include "save/SaveLoad.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"

bool bNetworkStateHash = false;

namespace {

void AddToChecksum(uLong& crc, const void* data, size_t size) {
  crc = crc32(crc, static_cast<const Bytef*>(data), static_cast<uInt>(size));
}

// Each anthill's stocks, then its places under construction and built, by lattice
// index: kind and health.
void AddAnthillsToChecksum(uLong& crc) {
  for (int32_t camp = 0; lpTheAnthills && camp < C_AH_THE_ANTHILLS::NB_CAMPS; ++camp) {
    const C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(camp);
    if (!anthill) continue;
    const int32_t stocks[7] = {camp,
                               anthill->TotalFoodStock,
                               anthill->TotalFoodSamples,
                               anthill->TotalMiellatStock,
                               anthill->TotalMiellatSamples,
                               anthill->TotalMaterialsStock,
                               anthill->TotalMaterialsSamples};
    AddToChecksum(crc, stocks, sizeof stocks);
    for (int32_t index = 0; index < C_AH_ANTHILL::NB_PLACES; ++index) {
      for (const C_AH_PLACE* place : {anthill->GetBuildingPlace(index), anthill->GetBuiltPlace(index)}) {
        if (!place) continue;
        const int32_t head[2] = {index, place->PlaceType};
        AddToChecksum(crc, head, sizeof head);
        AddToChecksum(crc, &place->fHealth, sizeof place->fHealth);
      }
    }
  }
}

// What each resource zone holds.
void AddZonesToChecksum(uLong& crc) {
  for (int32_t slot = 0; lpZRList && slot < lpZRList->GetNbSlots(); ++slot) {
    const cZoneRessource* zone = lpZRList->GetZone(slot);
    if (!zone) continue;
    const int32_t amounts[4] = {slot, zone->iType, zone->iCurrentQuantity, zone->iPointsLeft};
    AddToChecksum(crc, amounts, sizeof amounts);
  }
}

}  // namespace

// The game's step count and both random sequences' places; every group's index,
// camp, place on the map and health, and each member's place and life, in index
// order; each anthill's stocks and places; the resource zones' amounts. Two runs of
// one seed on the fixed-step clock give the same, and so does a game played on from
// a save. Heights are left out: on the surface they are the ground as the view has it
// loaded (flat where no block is loaded), which depends on what the player watched.
uint32_t cMissionWorld::Checksum(int32_t* groups) const {
  uLong crc = crc32(0L, Z_NULL, 0);
  const uint32_t clock[3] = {static_cast<uint32_t>(Time.MotionStep),
                             static_cast<uint32_t>(RandomTable ? RandomTable->Cursor : -1), win::GetRandState()};
  AddToChecksum(crc, clock, sizeof clock);
  int32_t count = 0;
  for (int32_t id = 0; monde && id < NB_WORLD_IDS; ++id) {
    const GroupeDravonel* g = GetGroupFromWorldId(id);
    if (!g) continue;
    ++count;
    const int32_t head[2] = {id, g->Camp};
    AddToChecksum(crc, head, sizeof head);
    AddToChecksum(crc, g->Position, 2 * sizeof g->Position[0]);
    AddToChecksum(crc, &g->iHealth, sizeof g->iHealth);
    for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot) {
      const ElementGroupe* m = g->Members.Get(slot);
      if (!m) continue;
      const float at[2] = {m->x, m->y};
      AddToChecksum(crc, at, sizeof at);
      AddToChecksum(crc, &m->iLife, sizeof m->iLife);
    }
  }
  AddAnthillsToChecksum(crc);
  AddZonesToChecksum(crc);
  if (groups) *groups = count;
  return static_cast<uint32_t>(crc);
}

void cMissionWorld::PrintChecksum() const {
  const char* wanted = std::getenv("SARVEK_WORLD_CHECKSUM");
  if (!wanted || std::strcmp(wanted, "1") != 0 || !monde) return;
  int32_t groups = 0;
  const uint32_t crc = Checksum(&groups);
  char line[96];
  std::snprintf(line, sizeof line, "World checksum : %08lX (%d groups)\n", static_cast<unsigned long>(crc), groups);
  WriteLog(line);
}

bool cMissionWorld::NetworkStateHash(uint32_t* crc) const {
  if (!lpSaveLoad) return false;
  // The digest leaves out, record by record, what the machines do not share: what only
  // drawing advances, and the clock's time this machine has run the game.
  lpSaveLoad->bDigest = 1;
  const S_SAVED_PARTS world = SavedParts();
  const int size = lpSaveLoad->SizeNetworkState(world);
  std::vector<uint8_t> state(static_cast<size_t>(std::max(size, 0)), 0);
  const bool written = size > 0 && lpSaveLoad->SaveNetworkState(world, state.data(), static_cast<DWORD>(state.size()));
  lpSaveLoad->bDigest = 0;
  // A state not written whole has no hash to compare.
  if (!written) return false;
  *crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), state.data(), static_cast<uInt>(state.size())));
  return true;
}

void cMissionWorld::TraceNetworkStateHash(int32_t step) const {
  uint32_t crc = 0;
  if (!bTraceNetworkState || !NetworkStateHash(&crc)) return;
  char line[64];
  std::snprintf(line, sizeof line, "Network state %d : %08lX\n", step, static_cast<unsigned long>(crc));
  WriteLog(line);
  DumpNetworkStateIfAsked(SavedParts(), step);
}
