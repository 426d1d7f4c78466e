// Any bytes as the body of one chunk of the camps' save, its first byte choosing the
// reader: the camps manager, a civilized or wild camp, or one of the computer
// player's parts. A forged body must fail its load cleanly; a load that goes through
// leaves every camp at its own slot with the parts its kind needs and the general's
// lists whole.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ai/AnthillIA.h"
#include "ai/ArmyManager.h"
#include "ai/EggsManager.h"
#include "ai/GeneraleIA.h"
#include "ai/PreferencesManager.h"
#include "ai/Territoire.h"
#include "core/Globals.h"
#include "platform/win/MessageBox.h"
#include "save/FileChunked.h"
#include "save/SaveLoad.h"
#include "surface/Niveau.h"
#include "tests/fuzz/FuzzFolder.h"
#include "world/CampCivilized.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

constexpr int32_t kCamp = 8;

template <class T>
void CheckList(const C_SLOTLIST<T>& list) {
  int32_t used = 0;
  for (int32_t slot = list.GetFirstSlot(); slot != -1; slot = list.GetNextSlot(slot))
    if (++used > list.m_lpslotlist->ListMaxSize || !list.C_SLOTLIST_GetPointeurOnSlot(slot)) std::abort();
  if (used != list.iNb_Slot_Inserted) std::abort();
}

// A camp read whole stands at its own slot, of the kind its id says, with its parts.
void CheckCamps(const C_THE_CAMPS& camps) {
  for (int32_t id = camps.GetFirstCampId(); id != -1; id = camps.GetNextCampId(id)) {
    const C_CAMP* camp = camps.GetCamp(id);
    if (!camp || camp->iCamp != id) std::abort();
    if (const C_CAMP_CIVILIZED* civilized = camps.GetCivilizedCamp(id)) {
      if (id >= NB_CIVILIZED_CAMPS || !civilized->lpWorkersList || !civilized->lpListOfIDOfPrincesses) std::abort();
      if (civilized->IsComputer() && !civilized->IA_General_AH) std::abort();
    } else if (id < NB_CIVILIZED_CAMPS || !static_cast<const C_CAMP_UNCIVILIZED*>(camp)->lpAllGroups) {
      std::abort();
    }
  }
}

int Run(uint8_t reader, C_FILE_CHUNKED* stream) {
  switch (reader) {
    case 0: {
      C_AH_IA ia(nullptr);
      C_AH_IA::C_AH_IA__SaveLoad(stream, &ia);
      return 0;
    }
    case 1: {
      C_AH_IA_Preferences_Manager m(kCamp);
      return C_AH_IA_Preferences_Manager::C_AH_IA_Preferences_Manager__SaveLoad(stream, &m);
    }
    case 2: {
      C_AH_IA_EggsManager m(kCamp);
      C_AH_IA_EggsManager::C_AH_IA_EggsManager__SaveLoad(stream, &m);
      if (!stream->Failed() && (m.NbTypeOfFighters > C_AH_IA_EggsManager::MAX_FIGHTER_TYPES)) std::abort();
      return 0;
    }
    case 3: {
      C_AH_IA_GENERALE g(kCamp);
      C_AH_IA_GENERALE::C_AH_IA_GENERALE__SaveLoad(stream, &g);
      CheckList(*g.lp_slotlist_of_places_and_their_level);
      CheckList(*g.lp_slotlist_of_id_of_opponant_group);
      return 0;
    }
    case 4: {
      C_CAMP_UNCIVILIZED camp;
      C_CAMP_UNCIVILIZED::C_CAMP_UNCIVILIZED__SaveLoad(stream, static_cast<C_CAMP*>(&camp));
      if (camp.lpAllGroups) CheckList(*camp.lpAllGroups);
      return 0;
    }
    case 5: {
      C_CAMP_CIVILIZED camp;
      C_CAMP_CIVILIZED::C_CAMP_CIVILIZED__SaveLoad(stream, static_cast<C_CAMP*>(&camp));
      return 0;
    }
    default: {
      // An empty manager, as a network load finds it: every camp is made by the load.
      C_THE_CAMPS_InitPack();
      C_THE_CAMPS::C_THE_CAMPS__SaveLoad(stream, lpTheCamps);
      if (!stream->Failed()) CheckCamps(*lpTheCamps);
      C_THE_CAMPS_ClosePack();
      return 0;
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
  fuzz::EnterFolder("savecamps", {});
  bAutomaticSave = 0;
  InitPackObjetMonde();
  // A small level: the army's and the territory's grids are 16 cells a side.
  iTailleNiveau = 16;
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
  // The values all army managers and territories share, as a mission starts.
  C_ARMY_MANAGER__InitPack();
  ResetTerritoireIni();
  InitPackSAVELOAD();
  lpSaveLoad->bLoadingSavedGame = 1;
  lpSaveLoad->Open(SAVELOAD_READ_MEMORY, nullptr, stream.data(), static_cast<DWORD>(stream.size()));
  lpSaveLoad->ChunkCall(
      1, [](C_FILE_CHUNKED* s, void* c) { return Run(static_cast<Call*>(c)->reader, s); }, &call);
  lpSaveLoad->lpCurrentFile->ReadEndMarker();
  lpSaveLoad->Reset();
  ClosePackSAVELOAD();
  ClearMessageBoxRecords();
  return 0;
}
