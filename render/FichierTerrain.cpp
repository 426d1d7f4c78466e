#include "render/FichierTerrain.h"

#include <cstring>
#include <memory>

#include "core/EngineFile.h"
#include "core/Erreur.h"
#include "core/Fichier.h"
#include "render/ObjetSarvek3D.h"

namespace {

uint32_t U32(const BYTE* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

[[noreturn]] void Fail(const char* message) {
  const char* text = ThrowText(message);
  LogException(text);
  throw text;
}

// The loader reads the entry's blocks from memory for the life of one creation.
struct MemorySource {
  MemorySource(const BYTE* start, const BYTE* end) {
    lpEngineMemorySource = start;
    lpEngineMemorySourceEnd = end;
  }
  ~MemorySource() { lpEngineMemorySource = lpEngineMemorySourceEnd = nullptr; }
};

const char* const kTerrainError = "FichierTerrain::FichierTerrain : ERREUR LECTURE TERRAIN";
const char* const kPlanteError = "FichierPlante::FichierPlante : ERREUR LECTURE PLANTE";

}  // namespace

// ---------------------------------------------------------------------------------
// Terrain pack

FichierTerrain::FichierTerrain(const char* path)
    : lpFichier(new Fichier(path)), iNbEntries(0), lpCurrentList(nullptr), iCurrentItem(0) {
  try {
    BYTE header[16];
    lpFichier->Lecture(header, 16);
    if (std::memcmp(header, "BDTA", 4) != 0) Fail(kTerrainError);
    const uint64_t n = U32(header + 4), placementSize = U32(header + 8);
    const uint64_t fileSize = lpFichier->GetSize();
    const uint64_t offsetWords = (n + 1) & ~uint64_t(1);
    const uint64_t before = 16 + 4 * offsetWords + ENTRY_RECORD * n + placementSize;
    // Counts and sizes are checked against the file before anything is allocated.
    if (before > fileSize || placementSize % 8 != 0) Fail(kTerrainError);
    iNbEntries = uint32_t(n);
    std::vector<BYTE> offsets(size_t(4 * offsetWords));
    if (!offsets.empty()) lpFichier->Lecture(offsets.data(), DWORD(offsets.size()));
    EntryRecords.resize(size_t(ENTRY_RECORD * n));
    if (!EntryRecords.empty()) lpFichier->Lecture(EntryRecords.data(), DWORD(EntryRecords.size()));
    PlacementArea.resize(size_t(placementSize));
    if (!PlacementArea.empty()) lpFichier->Lecture(PlacementArea.data(), DWORD(PlacementArea.size()));
    uint64_t at = 0;
    for (uint64_t i = 0; i < n; ++i) {
      if (placementSize - at < 8) Fail(kTerrainError);
      const uint64_t k = U32(PlacementArea.data() + at + 4);
      const uint64_t size = 8 + ((PLACEMENT_ITEM * k + 7) & ~uint64_t(7));
      if (size > placementSize - at) Fail(kTerrainError);
      Placements.push_back(PlacementArea.data() + at);
      at += size;
    }
    ModelArea.resize(size_t(fileSize - before));
    if (!ModelArea.empty()) lpFichier->Lecture(ModelArea.data(), DWORD(ModelArea.size()));
    for (uint64_t i = 0; i < n; ++i) {
      const uint64_t offset = U32(offsets.data() + 4 * i);
      if (offset < before || offset - before > ModelArea.size() || ModelArea.size() - (offset - before) < GRID_BYTES)
        Fail(kTerrainError);
      Offsets.push_back(uint32_t(offset - before));
    }
  } catch (const char*) {
    delete lpFichier;
    throw;
  }
}

FichierTerrain::~FichierTerrain() { delete lpFichier; }

BYTE* FichierTerrain::GetModelData(uint32_t i) { return i < iNbEntries ? ModelArea.data() + Offsets[i] : nullptr; }

ObjetSarvek3D* FichierTerrain::CreateObjet(BYTE** data, int, uint32_t i) {
  if (i >= iNbEntries) return nullptr;
  BYTE* model = GetModelData(i);
  if (data) *data = model;
  ObjetSarvek3D* object;
  {
    MemorySource source(model + GRID_BYTES, ModelArea.data() + ModelArea.size());
    object = new ObjetSarvek3D("");
  }
  object->bNeverCulled = 1;
  return object;
}

bool FichierTerrain::GetFirstPlacement(uint32_t i, BYTE** item) {
  if (i >= iNbEntries) return false;
  lpCurrentList = Placements[i];
  iCurrentItem = 0;
  if (U32(lpCurrentList + 4) == 0) return false;
  *item = lpCurrentList + 8;
  iCurrentItem = 1;
  return true;
}

bool FichierTerrain::GetNextPlacement(BYTE** item) {
  if (!lpCurrentList || iCurrentItem >= U32(lpCurrentList + 4)) return false;
  *item = lpCurrentList + 8 + PLACEMENT_ITEM * iCurrentItem;
  ++iCurrentItem;
  return true;
}

// ---------------------------------------------------------------------------------
// Plant pack

FichierPlante::FichierPlante(const char* path) : lpFichier(new Fichier(path)), iNbEntries(0) {
  try {
    BYTE header[16];
    lpFichier->Lecture(header, 16);
    if (std::memcmp(header, "BKP ", 4) != 0) Fail(kPlanteError);
    const uint64_t n = U32(header + 4);
    const uint64_t fileSize = lpFichier->GetSize();
    const uint64_t before = 16 + 4 * n;
    if (before > fileSize) Fail(kPlanteError);
    std::vector<BYTE> offsets(size_t(4 * n));
    if (!offsets.empty()) lpFichier->Lecture(offsets.data(), DWORD(offsets.size()));
    ModelArea.resize(size_t(fileSize - before));
    if (!ModelArea.empty()) lpFichier->Lecture(ModelArea.data(), DWORD(ModelArea.size()));
    for (uint64_t i = 0; i < n; ++i) {
      const uint64_t offset = U32(offsets.data() + 4 * i);
      if (offset < before || offset - before >= ModelArea.size()) Fail(kPlanteError);
      Offsets.push_back(uint32_t(offset - before));
    }
    iNbEntries = uint32_t(n);
  } catch (const char*) {
    delete lpFichier;
    throw;
  }
}

FichierPlante::~FichierPlante() { delete lpFichier; }

ObjetSarvek3DPlante* FichierPlante::CreatePlante(uint32_t i) {
  if (i >= iNbEntries) return nullptr;
  MemorySource source(ModelArea.data() + Offsets[i], ModelArea.data() + ModelArea.size());
  return new ObjetSarvek3DPlante("");
}
