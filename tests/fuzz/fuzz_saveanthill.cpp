// Any bytes as the body of the anthills chunk of a saved game, read over a running
// anthill of camp 0 (race 5, every room kind known). A refused body leaves the
// running anthills as they were; an accepted one leaves anthills only in their camps'
// slots, every place in the slot of its own index, of its table's kind for its code
// and its camp, and every list within its capacity.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/LayCycle.h"
#include "anthill/Place.h"
#include "anthill/RoomKinds.h"
#include "anthill/TheAnthills.h"
#include "core/GameSettings.h"
#include "core/Random.h"
#include "save/FileChunked.h"
#include "save/SaveLoad.h"
#include "save/SaveLoadGame.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/fuzz/FuzzFolder.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

const char kAnthillsIni[] =
    "[Mycelium]\r\nNbMaxGraphicalMushrooms=8\r\nStepValMycUpdate=1\r\nStepValMycGraphicalUpdate=1\r\n"
    "ReducSize=0.25\r\nGrowthValue=0.25\r\nMaxGrowth=1\r\n[Anthill Data]\r\nTminAH=5\r\nTmaxAH=25\r\nDT_LEVEL=2\r\n"
    "[Statistics]\r\nNbOfLayCyclesForAverageLayDuration=4\r\nNbOfWorkerAttributionsForAverageGoodAttribution=5\r\n"
    "NbOfBuildingsForAverageConstructionTime=3\r\n";
const char kRoomTypesIni[] =
    "[OEU1]\nHeapnumber=3\n[REI1]\nHeapnumber=8\n[ECL1]\nHeapnumber=2\n[ENT1]\nHeapnumber=100\n"
    "[MYC1]\nHeapnumber=2\n[ELC1]\nHeapnumber=3\n[ELP1]\nHeapnumber=2\n[ELM1]\nHeapnumber=3\n[GOU1]\nHeapnumber=6\n"
    "[GAR1]\n[GAR2]\n[COU1]\n";

void Abort(bool bad) {
  if (bad) std::abort();
}

// What an accepted load must leave.
void CheckAnthills() {
  const C_MULTICLASSLIST& all = lpTheAnthills->lpMultiClassList;
  for (int32_t camp = all.GetFirstSlot(); camp != -1; camp = all.GetNextSlot(camp)) {
    Abort(camp >= C_AH_THE_ANTHILLS::NB_CAMPS || all.GetType(camp) != MULTICLASS_ANTHILL);
    const C_AH_ANTHILL& a = *all.GetObjectAsAnthill(camp);
    Abort(a.iCamp != camp || a.InAndOutPlaceID < 0 || a.InAndOutPlaceID >= NB_AH_PLACES);
    for (const C_MULTICLASSLIST* table : {&a.m_lpmclPlacesBuilding, &a.m_lpmclPlacesBuilt})
      for (int32_t slot = table->GetFirstSlot(); slot != -1; slot = table->GetNextSlot(slot)) {
        const int32_t kind = table->GetType(slot);
        Abort(kind > MULTICLASS_CORRIDOR || kind == MULTICLASS_ROOM);
        const C_AH_PLACE& p = *table->GetObjectAsPlace(slot);
        Abort(p.INT_ID != slot || p.iCamp != camp || p.PlaceType < 0 || p.PlaceType > 15);
        Abort(kind != (slot >= NB_AH_ROOMS ? int32_t{MULTICLASS_CORRIDOR}
                                           : lpTheAnthills->GetPlaceKindOfRoomCode(p.PlaceType)));
      }
    for (int32_t id : a.LayCycles->Order) Abort(!a.LayCycles->GetLayCycle(id));
    for (const auto& queue : a.ListIndiceOfPlaceToBuild)
      for (int32_t slot = queue ? queue->GetFirstSlot() : -1; slot != -1; slot = queue->GetNextSlot(slot))
        Abort(*queue->C_SLOTLIST_GetPointeurOnSlot(slot) < 0 ||
              *queue->C_SLOTLIST_GetPointeurOnSlot(slot) >= NB_AH_PLACES);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterFolder("saveanthill", {"INI", "DTA"});
  fuzz::WriteFile("INI/THE_ANTHILLS.INI", reinterpret_cast<const uint8_t*>(kAnthillsIni), sizeof kAnthillsIni - 1);
  fuzz::WriteFile("INI/ROUSSES_ROOM_TYPES.INI", reinterpret_cast<const uint8_t*>(kRoomTypesIni),
                  sizeof kRoomTypesIni - 1);
  InitPackObjetMonde();
  Objet_Monde__InitPack();
  C_AH_THE_ANTHILLS_InitPack();
  sol = new Terrain;
  sol->lpNiveau = new Niveau;
  sol->lpNiveau->SetSize(16);
  C_THE_CAMPS_InitPack();
  CampJoueur = 0;
  lpTheCamps->AddCamp(CAMP_HUMAN, 5, 0, 0, -1, 0);
  CreateRandomTableFromSeed(7);
  InitPackSAVELOAD();
  Save105 = 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // The body inside a stream: the signature, the chunk's header, the end marker.
  std::vector<BYTE> stream(1 << 10);
  lpSaveLoad->Open(SAVELOAD_WRITE_MEMORY, nullptr, stream.data(), static_cast<DWORD>(stream.size()));
  lpSaveLoad->lpCurrentFile->Close();
  lpSaveLoad->Reset();
  stream.resize(CHUNK_SIGNATURE_SIZE);
  const uint32_t header = CHUNK__ANTHILLS << 16 | CHUNK_MAGIC, length = static_cast<uint32_t>(size);
  for (uint32_t word : {header, length})
    for (int b = 0; b < 4; ++b) stream.push_back(static_cast<BYTE>(word >> (8 * b)));
  stream.insert(stream.end(), data, data + size);
  for (int b = 0; b < 4; ++b) stream.push_back(static_cast<BYTE>(CHUNK_END_MARKER >> (8 * b)));

  const C_AH_ANTHILL* running = lpTheAnthills->GetAnthill(0);
  lpSaveLoad->Open(SAVELOAD_READ_MEMORY, nullptr, stream.data(), static_cast<DWORD>(stream.size()));
  SaveLoadAnthillsChunk(*lpSaveLoad);
  const bool refused = lpSaveLoad->lpCurrentFile->Failed();
  lpSaveLoad->Reset();
  if (refused)
    Abort(lpTheAnthills->GetAnthill(0) != running);
  else
    CheckAnthills();
  return 0;
}
