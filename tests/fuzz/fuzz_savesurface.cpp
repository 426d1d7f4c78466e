// Any bytes as the body of one surface save routine's chunk, its first byte choosing
// the routine: the fog of war, the calendar, the weather, the resource zones, the
// resource items, the shots in flight or the zone effects. A forged body must fail its
// load cleanly and leave the world whole: every zone in its own slot, no zone holding
// more items than its table, every item in a zone, nothing past a capacity.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "core/Random.h"
#include "core/Sender.h"
#include "insects/Projectile.h"
#include "mission/ZoneEffets.h"
#include "platform/win/MessageBox.h"
#include "save/SaveLoad.h"
#include "surface/AllResources.h"
#include "surface/Meteo.h"
#include "surface/Niveau.h"
#include "surface/Seasons.h"
#include "surface/SurfaceSave.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/surface/ResourceBytes.h"

namespace {

std::vector<S_RESOURCE_RECORD> catalogue;
std::vector<uint8_t> zonesFile;

// A level of 8 x 8 cells with a food zone and a prey zone, and no item yet.
void MakeZones() {
  ClosePackAllResources();
  ClosePackZRList();
  lpZRList = new cZRList(catalogue);
  lpAllResources = new cAllResources(catalogue);
  lpZRList->LoadZonesBytes(zonesFile, "ZONES.FRS");
  lpAllResources->ClearAllItems();
}

void CheckZones() {
  int32_t items = 0;
  for (int32_t i = 0; i < lpZRList->GetNbSlots(); ++i) {
    const cZoneRessource* zone = lpZRList->GetZone(i);
    if (!zone) continue;
    if (zone->iIndex != i) std::abort();
    if (const auto* fm = dynamic_cast<const cZRFoodMaterial*>(zone)) {
      if (fm->GetItemCount() > MAX_ZONE_ITEMS) std::abort();
      items += fm->GetItemCount();
    }
  }
  int32_t chained = 0;
  for (int s = 0; s < cAllResources::NB_SECTIONS; ++s)
    for (const cResourceInstance* item = lpAllResources->Section(s).lpHead; item; item = item->lpNext) {
      if (item->iDiversity < 0 || item->iDiversity >= NB_RESOURCE_TYPES) std::abort();
      ++chained;
    }
  if (chained != items) std::abort();
}

void Run(uint8_t reader, C_FILE_CHUNKED* stream) {
  switch (reader) {
    case 0: {
      Niveau level;
      level.SetSize(16);
      Niveau__SaveLoad(stream, &level);
      if (level.UnknownArea.size() != 32 || level.OldUnknownArea.size() != 32) std::abort();
      return;
    }
    case 1: {
      cSeasons seasons;
      seasons.iNbDayPerSeason = 10;
      cSeasons__SaveLoad(stream, &seasons);
      if (seasons.iSeason < 0 || seasons.iSeason > 2 || seasons.iNbDayPerSeason != 10) std::abort();
      return;
    }
    case 2: {
      cMeteo3D meteo;
      cMeteo3D__SaveLoad(stream, &meteo);
      if (meteo.lpRain && (meteo.lpRain->iNbDrops < 0 || meteo.lpRain->iNbDrops > cRain::NB_DROPS)) std::abort();
      return;
    }
    case 3:
      MakeZones();
      cZRList__SaveLoad(stream, lpZRList);
      CheckZones();
      return;
    case 4:
      MakeZones();
      cAllResources__SaveLoad(stream, lpAllResources);
      CheckZones();
      return;
    case 5: {
      Projectile shots;
      Projectile::Projectile__SaveLoad(stream, &shots);
      int32_t n = 0;
      for (const S_TIR* s = shots.GetFirstShot(); s; s = s->lpNext)
        if (++n > Projectile::MAX_SAVED_SHOTS) std::abort();
      if (n != shots.iParticulesNumber) std::abort();
      return;
    }
    default: {
      C_The_ZoneEffets effects;
      C_The_ZoneEffets::C_The_ZoneEffets__SaveLoad(stream, &effects);
      int32_t n = 0;
      for (int32_t slot = 0; slot < C_The_ZoneEffets::MAX_ACTIVE; ++slot) n += effects.GetActive(slot) ? 1 : 0;
      if (n != effects.GetNbActive()) std::abort();
      return;
    }
  }
}

constexpr uint8_t kReaders = 7;

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SARVEK_HEADLESS", "1", 1);
  fuzz::EnterFolder("savesurface", {});
  bAutomaticSave = 0;
  iTailleNiveau = 8;
  CreateRandomTableFromSeed(7);
  InitSender();
  catalogue.assign(NB_RESOURCE_TYPES, resource_test::Type(1));
  zonesFile = resource_test::ZonesFile(
      {resource_test::Zone(ZONE_FOOD, 1, 0, 0, 200, 200, 0), resource_test::Zone(ZONE_PREY, 2, 400, 400, 600, 600, 4)});
  // Two kinds of zone effect, the second refused.
  mkdir("INI", 0700);
  std::ofstream("INI/RefTypeZoneEffetsBase.ini") << "[Hit]\nDef_ZoneAction=3\nRayon=50\nTimeDuration=1000\n"
                                                    "TimeToRepeat=100\n[Broken]\nTimeDuration=40\nTimeToRepeat=0\n";
  lpSeasons = new cSeasons;
  lpSeasons->iSeasonDuration = 60000;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The signature, chunk 1 holding the rest of the input, the end marker.
  std::vector<uint8_t> stream = {'C', 'H', 'U', 'N', 'K', 'E', 'D', 0, 'V', '1', '.', '0', 0, 0, 0, 0};
  Put32(stream, (1u << 16) | CHUNK_MAGIC);
  Put32(stream, static_cast<uint32_t>(size - 1));
  stream.insert(stream.end(), data + 1, data + size);
  Put32(stream, CHUNK_END_MARKER);
  struct Call {
    uint8_t reader;
  } call{static_cast<uint8_t>(data[0] % kReaders)};
  InitPackSAVELOAD();
  lpSaveLoad->Open(SAVELOAD_READ_MEMORY, nullptr, stream.data(), static_cast<DWORD>(stream.size()));
  lpSaveLoad->ChunkCall(
      1,
      [](C_FILE_CHUNKED* s, void* c) {
        Run(static_cast<Call*>(c)->reader, s);
        return 0;
      },
      &call);
  lpSaveLoad->lpCurrentFile->ReadEndMarker();
  lpSaveLoad->Reset();
  ClosePackSAVELOAD();
  ClearMessageBoxRecords();
  return 0;
}
