/*
 * Loads two kinds of data pack whole into memory when constructed and later builds models straight
 * from those bytes. ReadPack checks the magic and a ByteReader then walks the tables, while a
 * check that fails there leaves the constructor through Refuse as an exception. Offsets stored
 * from the start of the file are rebased onto ModelArea, which must therefore outlive every
 * pointer handed out. Placement lists are walked with one cursor per terrain pack, so
 * GetFirstPlacement has to come before GetNextPlacement and two walks cannot be interleaved.
 */
#include "render/FichierTerrain.h"

#include <cstring>
#include <memory>
#include <string>

#include "core/EngineFile.h"
#include "core/Erreur.h"
#include "core/Fichier.h"
#include "platform/ByteStream.h"
#include "render/ObjetSarvek3D.h"

namespace {

// Logs which pack is broken and how, then fails with the pack's own text.
[[noreturn]] void Refuse(const char* message, const char* path, const char* detail) {
  LogException((std::string(message) + " : " + (path ? path : "") + " (" + detail + ")").c_str());
  throw ThrowText(message);
}

// A pack read whole: its 16-byte header, whose first four bytes must be `magic`,
// then the rest of the file. From here on every count, size and offset is checked
// against what the file holds before anything is allocated or pointed at.
struct PackBytes {
  BYTE header[16];
  std::vector<BYTE> rest;
};

PackBytes ReadPack(Fichier& file, const char* magic, const char* error) {
  PackBytes pack;
  file.Lecture(pack.header, 16);
  if (std::memcmp(pack.header, magic, 4) != 0) ThrowLogged(error);
  const uint64_t size = file.GetSize();
  pack.rest.resize(static_cast<size_t>(size < 16 ? 0 : size - 16));
  if (!pack.rest.empty()) file.Lecture(pack.rest.data(), static_cast<DWORD>(pack.rest.size()));
  return pack;
}

// The loader reads the entry's blocks from memory for the life of one creation.
struct MemorySource {
  // The destructor clears both globals even when the model's constructor throws, so no later load
  // reads from a pack by mistake. It sets null rather than the previous values, so two sources
  // must not be nested.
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
    : lpFichier(std::make_unique<Fichier>(path)), iNbEntries(0), lpCurrentList(nullptr), iCurrentItem(0) {
  const PackBytes pack = ReadPack(*lpFichier, "BDTA", kTerrainError);
  const std::vector<BYTE>& rest = pack.rest;
  ByteReader head(pack.header, 16, path ? path : "");
  ByteReader r(rest.data(), rest.size(), path ? path : "");
  try {
    head.Skip(4);
    const uint32_t n = head.U32();
    const uint32_t placementSize = head.U32();
    // The offset table is padded to an even number of words: 5 entries take 6 words and 4 bytes
    // are skipped after them, 4 entries take 4 and nothing is skipped. The 64-bit sum keeps n + 1
    // from wrapping.
    const uint64_t offsetWords = (uint64_t(n) + 1) & ~uint64_t(1);
    r.Count(offsetWords, 4);
    std::vector<uint32_t> offsets(n);
    for (uint32_t& offset : offsets) offset = r.U32();
    r.Skip(size_t(4 * (offsetWords - n)));
    r.Count(n, ENTRY_RECORD);
    EntryRecords.resize(size_t(ENTRY_RECORD) * n);
    r.Bytes(EntryRecords.data(), EntryRecords.size());
    if (placementSize % 8 != 0) throw ByteStreamError("placement area of " + std::to_string(placementSize) + " bytes");
    PlacementArea.resize(r.Count(placementSize, 1));
    r.Bytes(PlacementArea.data(), PlacementArea.size());
    ByteReader lists(PlacementArea.data(), PlacementArea.size(), "placement area");
    // Each list is an 8-byte head, whose second word is the item count, then 20-byte items padded
    // to a multiple of 8. Three items take 60 bytes, padded to 64, so the next list starts 72
    // bytes further on.
    for (uint32_t i = 0; i < n; ++i) {
      const size_t at = lists.Tell();
      lists.Skip(4);
      const uint64_t k = lists.Count(lists.U32(), PLACEMENT_ITEM);
      lists.Skip(size_t((PLACEMENT_ITEM * k + 7) & ~uint64_t(7)));
      // This points into PlacementArea, which must not be resized from here on.
      Placements.push_back(PlacementArea.data() + at);
    }
    const uint64_t before = 16 + r.Tell();
    ModelArea.assign(rest.begin() + std::ptrdiff_t(r.Tell()), rest.end());
    for (uint32_t offset : offsets) {
      // The order matters: once offset >= before is known the subtraction cannot wrap, and the
      // last test then requires a whole grid between the entry and the end of the area.
      if (offset < before || offset - before > ModelArea.size() || ModelArea.size() - (offset - before) < GRID_BYTES)
        throw ByteStreamError("entry at offset " + std::to_string(offset) + " outside the model area");
      Offsets.push_back(uint32_t(offset - before));
    }
    iNbEntries = n;
  } catch (const ByteStreamError& e) {
    Refuse(kTerrainError, path, e.what());
  }
}

FichierTerrain::~FichierTerrain() = default;

BYTE* FichierTerrain::GetModelData(uint32_t i) { return i < iNbEntries ? ModelArea.data() + Offsets[i] : nullptr; }

// The caller owns the new object, while *data points into the pack. An index past the pack leaves
// *data untouched.
ObjetSarvek3D* FichierTerrain::CreateObjet(BYTE** data, int, uint32_t i) {
  if (i >= iNbEntries) return nullptr;
  BYTE* model = GetModelData(i);
  if (data) *data = model;
  ObjetSarvek3D* object;
  {
    // The model follows the grid. Entries carry no length, so the reading limit is the end of the
    // whole area.
    MemorySource source(model + GRID_BYTES, ModelArea.data() + ModelArea.size());
    object = new ObjetSarvek3D("");
  }
  object->bNeverCulled = 1;
  return object;
}

// An empty list returns false with the cursor at 0, so GetNextPlacement then returns false as
// well.
bool FichierTerrain::GetFirstPlacement(uint32_t i, BYTE** item) {
  if (i >= iNbEntries) return false;
  lpCurrentList = Placements[i];
  iCurrentItem = 0;
  if (ByteReader::Load32(lpCurrentList + 4) == 0) return false;
  *item = lpCurrentList + 8;
  iCurrentItem = 1;
  return true;
}

bool FichierTerrain::GetNextPlacement(BYTE** item) {
  if (!lpCurrentList || iCurrentItem >= ByteReader::Load32(lpCurrentList + 4)) return false;
  *item = lpCurrentList + 8 + PLACEMENT_ITEM * iCurrentItem;
  ++iCurrentItem;
  return true;
}

// ---------------------------------------------------------------------------------
// Plant pack

FichierPlante::FichierPlante(const char* path) : lpFichier(std::make_unique<Fichier>(path)), iNbEntries(0) {
  const PackBytes pack = ReadPack(*lpFichier, "BKP ", kPlanteError);
  const std::vector<BYTE>& rest = pack.rest;
  ByteReader head(pack.header, 16, path ? path : "");
  ByteReader r(rest.data(), rest.size(), path ? path : "");
  try {
    head.Skip(4);
    const uint32_t n = r.Count(head.U32(), 4);
    std::vector<uint32_t> offsets(n);
    for (uint32_t& offset : offsets) offset = r.U32();
    const uint64_t before = 16 + r.Tell();
    ModelArea.assign(rest.begin() + std::ptrdiff_t(r.Tell()), rest.end());
    for (uint32_t offset : offsets) {
      // Plants have no grid in front, so one byte inside the area is enough here.
      if (offset < before || offset - before >= ModelArea.size())
        throw ByteStreamError("entry at offset " + std::to_string(offset) + " outside the model area");
      Offsets.push_back(uint32_t(offset - before));
    }
    iNbEntries = n;
  } catch (const ByteStreamError& e) {
    Refuse(kPlanteError, path, e.what());
  }
}

FichierPlante::~FichierPlante() = default;

ObjetSarvek3DPlante* FichierPlante::CreatePlante(uint32_t i) {
  if (i >= iNbEntries) return nullptr;
  MemorySource source(ModelArea.data() + Offsets[i], ModelArea.data() + ModelArea.size());
  return new ObjetSarvek3DPlante("");
}
