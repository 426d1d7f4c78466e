/*
 * Loads 3D model packs into definitions and one shared animation table, makes and frees model
 * instances from those definitions, keeps a table of registered units, and runs the animation and
 * render passes of a frame. InitPackS3DEngine comes first: it sets up the V3e library, creates the
 * global engine, then loads the packs. Loading counts the animations in one pass and reads the
 * models in a second. After that FindDefObjet3D finds a definition by name, and
 * CreateObjet3DFromDef copies a live instance or rereads the pack.
 */
#include "render/S3DEngine.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/EngineFile.h"
#include "core/Erreur.h"
#include "core/Fichier.h"
#include "core/Memoire.h"
#include "core/Trace.h"
#include "platform/ByteStream.h"
#include "platform/display/V3a.h"
#include "platform/win/File.h"
#include "render/CacheDMF.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngineServices.h"
#include "render/Screen.h"

// Null until InitPackS3DEngine and again after ClosePackS3DEngine; the frame functions below test
// it and do nothing without an engine.
S3DEngine* lpS3DEngine = nullptr;

// Needed as early as LoadPacks, since LoadData3D calls BuildAnimatedVertexTable through it for
// each model, so it must be filled before InitPackS3DEngine runs.
cServiceSlot<IUnit3DServices> Unit3DServices("insect bodies");
cServiceSlot<ITerrainVisibility> TerrainVisibility("terrain visibility");
cServiceSlot<IWindState> WindState("wind");
cServiceSlot<IDrawingPreferences> DrawingPreferences("drawing preferences");
cServiceSlot<IPlaceServices> PlaceServices("anthill places");

namespace {

const char* const kMpkError = "S3DEngine::LoadData3D : MPK NON RECONNU";

// Logs which pack is broken and how, then fails with the packs' own text.
[[noreturn]] void RefusePack(const char* path, const std::string& detail) {
  LogException((std::string(kMpkError) + " : " + path + " (" + detail + ")").c_str());
  throw ThrowText(kMpkError);
}

// Reads `size` bytes of the open pack; a pack too short for them fails as a short
// read does, before anything is allocated for them.
std::vector<uint8_t> ReadPackBytes(Fichier& f, const char* path, uint64_t size) {
  const uint64_t at = f.SetPosition(0, 1), total = f.GetSize();
  // Testing the position first keeps total - at from wrapping around in unsigned arithmetic.
  if (at > total || size > total - at) {
    LogException((std::string("Fichier::Lecture : LECTURE : ") + path + " (" + std::to_string(size) +
                  " bytes wanted at offset " + std::to_string(at) + " of " + std::to_string(total) + ")")
                     .c_str());
    throw ThrowText("Fichier::Lecture : LECTURE");
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!bytes.empty()) f.Lecture(bytes.data(), DWORD(bytes.size()));
  return bytes;
}

// The pack's header: its model count and its number of animation records, the
// latter bounded by the 72-byte records the file could hold (the animation table
// is allocated from it).
struct MkpHeader {
  // Checked only for its sign. A count larger than the pack holds ends in a refused or short entry
  // in LoadData3D.
  uint32_t iNbModels;
  uint32_t iNbAnimations;
};

MkpHeader ReadMkpHeader(Fichier& f, const char* path) {
  const std::vector<uint8_t> bytes = ReadPackBytes(f, path, S3DEngine::MKP_HEADER);
  const uint64_t fileSize = f.GetSize();
  ByteReader r(bytes.data(), bytes.size(), path);
  char magic[4];
  r.Bytes(magic, 4);
  if (std::memcmp(magic, "MKP ", 4) != 0) RefusePack(path, "not a model pack");
  const int32_t models = r.I32(), animations = r.I32();
  // Cannot wrap, because the 16 header bytes were read above. A pack of 736 bytes leaves a body of
  // 720, so it may announce at most 720 / 72 = 10 animations.
  const uint64_t body = fileSize - S3DEngine::MKP_HEADER;
  if (models < 0 || animations < 0 || uint64_t(animations) > body / S3DEngine::MKP_ANIMATION)
    RefusePack(path, std::to_string(models) + " models and " + std::to_string(animations) +
                         " animations announced in " + std::to_string(fileSize) + " bytes");
  return MkpHeader{uint32_t(models), uint32_t(animations)};
}

// The five-letter codes of the ant races, by race index; races 0 and 1 fly.
const char* const kRaceCodes[8] = {"ABEIL", "GUEPE", "MOISS", "NAINE", "ROUGE", "ROUSS", "TERMI", "TISSE"};

// Tries the word at each position of the text. The comparison stops at a terminator, so the last
// positions do not read past the end; an empty text gives false.
bool ContainsNoCase(const char* text, const char* word) {
  size_t n = std::strlen(word);
  for (const char* p = text; *p; ++p)
    if (strncasecmp(p, word, n) == 0) return true;
  return false;
}

// The model packs' reading mode of the engine's file callbacks, for one open pack.
struct PackedMode {
  explicit PackedMode(HANDLE handle) { SetPackedFileMode(true, handle); }
  // Runs on a throw as well, so the callbacks are not left reading from a pack that is no longer
  // open.
  ~PackedMode() { SetPackedFileMode(false, INVALID_HANDLE_VALUE); }
};

// ASCII letters compared without case, every other byte as it is.
bool SameLetter(char a, char b) {
  if (a >= 'a' && a <= 'z') a = char(a - 'a' + 'A');
  if (b >= 'a' && b <= 'z') b = char(b - 'a' + 'A');
  return a == b;
}

}  // namespace

// ---------------------------------------------------------------------------------
// The wrapper

S3DEngine::S3DEngine(Screen* screen)
    : lpScene(nullptr),
      lpAnimations(nullptr),
      iNbAnimations(0),
      iMaxAnimations(0),
      VisibleRect{0, 0, 0, 0},
      iNbDefBlocks(0),
      iNbDefs(0),
      iFirstFreeUnit(0),
      iHighestUnit(-1),
      iUnitIterator(0),
      iNbUnits(0),
      lpDeadBodies(nullptr),
      lpFlyerList(nullptr),
      lpUnitList(nullptr),
      lpFallingList(nullptr) {
  lpScene = V3e_Scene_Create();
  if (!lpScene) ThrowLogged("S3DEngine::S3DEngine : V3e_Scene_Create");
  if (screen) {
    // The row length is in 16-bit pixels, so the pitch in bytes is halved: 1344 bytes give 672
    // pixels even on a screen 640 wide. If the back buffer cannot be locked, the width stands in.
    int row = screen->GetWidth();
    if (screen->LockBack()) {
      row = int(screen->GetPitch() / 2);
      screen->UnlockBack();
    }
    V3e_Scene_Set_Resolution(lpScene, 0.0f, 0.0f, float(screen->GetWidth()), float(screen->GetHeight()), row, 1.0f,
                             1.0f, 1000000.0f);
    if (!V3e_Scene_Init_Render(lpScene, screen->GetDisplay(), 0)) {
      // The destructor does not run for an object whose constructor throws, so the scene is
      // released here.
      V3e_Scene_Release(lpScene);
      lpScene = nullptr;
      ThrowLogged("S3DEngine::S3DEngine : V3e_Scene_Init_Render");
    }
  }
  V3e_Scene_Set_Ambient_Light(lpScene, 0, 0, 0);
}

// Model data goes before the scene the animations were loaded into. The unit blocks hold only
// pointers, so the units themselves are not deleted here.
S3DEngine::~S3DEngine() {
  UnloadData3D();
  V3e_Scene_Release(lpScene);
  for (DefObjet3D* block : DefBlocks) {
    for (int i = 0; i < DEF_BLOCK; ++i) {
      delete[] block[i].lpMeshMarks;
      for (MaillonObjet3D* link = block[i].lpInstances; link;) {
        MaillonObjet3D* next = link->next;
        // The object may outlive its definition. With no link left, ReleaseObjet3DFromDef later
        // deletes it directly and does not touch the freed chain.
        if (link->lpObjet) link->lpObjet->lpMaillon = nullptr;
        delete link;
        link = next;
      }
    }
    delete[] block;
  }
  for (Unit3D** block : UnitBlocks) delete[] block;
  for (uint8_t* block : UnitUsedBlocks) delete[] block;
  if (lpFlyerList) SlotList_destroy(lpFlyerList);
  if (lpUnitList) SlotList_destroy(lpUnitList);
  if (lpFallingList) SlotList_destroy(lpFallingList);
}

// Hands out the next entry of the last block and adds a block when all are full. With 16
// definitions and one block, 16 == 1 * 16 adds a second block, and the new entry is block 1, place
// 0. Existing entries never move, so pointers to them stay valid as the table grows.
DefObjet3D* S3DEngine::NewDef() {
  if (iNbDefs == iNbDefBlocks * DEF_BLOCK) {
    // The entries start zeroed, which lets UnloadData3D and the destructor walk whole blocks,
    // unused entries included, and delete null pointers.
    DefBlocks.push_back(new DefObjet3D[DEF_BLOCK]());
    ++iNbDefBlocks;
  }
  DefObjet3D* d = &DefBlocks[size_t(iNbDefs / DEF_BLOCK)][iNbDefs % DEF_BLOCK];
  ++iNbDefs;
  return d;
}

// Reads fixed places up to the last byte, so a short name must be padded with zeros to 16 bytes,
// as FindDefObjet3D does with its key. Upper and lower case of an ASCII letter differ by 32, which
// the mask drops ('A' is 65, 'a' is 97, both give 1), so the bucket agrees with the caseless
// comparison of SameLetter.
int S3DEngine::Bucket(const char name[16]) {
  const auto* c = reinterpret_cast<const unsigned char*>(name);
  return int((unsigned(c[4]) + c[12] + c[14] + c[15]) & 31);
}

// Sizes the animation table for all packs at once, because LoadData3D fills it in place and never
// grows it. Without any pack the table has one spare entry and a capacity of 0.
void S3DEngine::LoadPacks() {
  // First pass: the animation counts of every pack, for the table.
  int64_t total = 0;
  std::vector<std::string> packs;
  WIN32_FIND_DATA data;
  HANDLE find = FindFirstFile(".\\mpk\\*.mpk", &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      packs.push_back(std::string(".\\mpk\\") + data.cFileName);
    } while (FindNextFile(find, &data));
    FindClose(find);
  }
  for (const std::string& path : packs) {
    if (path.size() >= DefObjet3D::PATH_SIZE) RefusePack(path.c_str(), "path too long");
    Fichier f(path.c_str());
    total += ReadMkpHeader(f, path.c_str()).iNbAnimations;
    if (total > INT32_MAX) RefusePack(path.c_str(), "more animations than the table can count");
  }
  delete[] lpAnimations;
  lpAnimations = new S_ANIM3D[size_t(total ? total : 1)]();
  iMaxAnimations = int32_t(total);
  iNbAnimations = 0;
  for (const std::string& path : packs) LoadData3D(path.c_str());
}

// Reads one pack: the header, then for each model a 56-byte entry, the model data, its 72-byte
// animation records, and after them the data of the animations that have some. A definition enters
// its bucket only at the end, so one whose loading failed is never found by name.
void S3DEngine::LoadData3D(const char* path) {
  size_t pathLength = std::strlen(path);
  if (pathLength >= DefObjet3D::PATH_SIZE) RefusePack(path, "path too long");
  Fichier f(path);
  const MkpHeader header = ReadMkpHeader(f, path);
  if (header.iNbAnimations > uint32_t(iMaxAnimations - iNbAnimations)) RefusePack(path, "more animations than counted");
  int32_t next = iNbAnimations;
  const int32_t end = iNbAnimations + int32_t(header.iNbAnimations);
  // The pack's whole range is reserved before reading. Entries it leaves unfilled stay zeroed,
  // with a null animation that UnloadData3D skips.
  iNbAnimations = end;
  const uint64_t fileSize = f.GetSize();
  // Declared after the file, so it is destroyed first and the callbacks leave the pack before the
  // file object goes.
  PackedMode mode(f.hFile);
  for (uint32_t m = 0; m < header.iNbModels; ++m) {
    const uint64_t entryAt = f.SetPosition(0, 1);
    const std::vector<uint8_t> entry = ReadPackBytes(f, path, MKP_ENTRY);
    ByteReader e(entry.data(), entry.size(), path);
    const uint64_t o3dAt = entryAt + MKP_ENTRY;
    const uint32_t o3dSize = e.U32();
    const int32_t nRecords = e.I32();
    // The order of the tests matters: the record count is checked only once the model is known to
    // fit, so the second subtraction cannot wrap.
    if (o3dSize > fileSize - o3dAt || nRecords < 0 || uint64_t(nRecords) > (fileSize - o3dAt - o3dSize) / MKP_ANIMATION)
      RefusePack(path, "model " + std::to_string(m) + ": " + std::to_string(o3dSize) + " bytes of model and " +
                           std::to_string(nRecords) + " animation records");
    DefObjet3D* d = NewDef();
    std::memcpy(d->Path, path, pathLength + 1);
    d->iRace = e.I16();
    d->iClasse = e.I16();
    d->iCarried12 = e.I32();
    d->fScale = e.F32();
    e.Skip(4);
    e.Bytes(d->Name, 16);
    e.Bytes(d->Carried40, 16);
    d->dwModelOffset = uint32_t(entryAt);
    try {
      // A temporary instance, used for its matrix and the animated vertex table and deleted at the
      // end of this block. Lasting instances come from CreateObjet3DFromDef.
      std::unique_ptr<ObjetSarvek3D> model(new ObjetSarvek3D(""));
      V3e_Object_Get_Local_Matrix(model->lpObject, &d->Matrix);
      Unit3DServices->BuildAnimatedVertexTable(d, model.get());
    } catch (const char* text) {
      // The model's own text names it and its texture; the pack is added.
      const char* named = NamedText(text, std::string(path) + ", model " + std::to_string(m));
      LogException(named);
      throw named;
    }
    // Moves to the end of the model by its announced size, wherever reading it left the file
    // position.
    f.SetPosition(LONG(o3dAt + o3dSize), 0);
    const std::vector<uint8_t> records = ReadPackBytes(f, path, uint64_t(nRecords) * MKP_ANIMATION);
    ByteReader r(records.data(), records.size(), path);
    d->iNbAnimations = nRecords;
    d->lpAnimationIndex = new int32_t[size_t(nRecords ? nRecords : 1)];
    for (int32_t i = 0; i < nRecords; ++i) {
      // Each record is found by its number, because only the first 40 of its 72 bytes are read.
      r.Seek(size_t(i) * MKP_ANIMATION);
      const uint32_t size = r.U32();
      const int32_t word4 = r.I32();
      const int32_t flags = r.I32();
      const int32_t word12 = r.I32();
      const int32_t word16 = r.I32();
      r.Skip(4);
      int32_t motion[4];
      for (int32_t& word : motion) word = r.I32();
      // An absent animation keeps its number in the index but takes no table entry, and no data is
      // skipped for it in the pack.
      if (flags & 1) {
        d->lpAnimationIndex[i] = -1;
        continue;
      }
      // More present animations than the pack's header counts would run into the
      // next pack's entries.
      if (next >= end) RefusePack(path, "more animations than the header counts");
      S_ANIM3D& a = lpAnimations[next];
      a = S_ANIM3D{};
      a.iWord4 = word4;
      a.iWord12 = word12;
      a.iFlags = flags;
      a.iWord16 = word16;
      if (flags & 4) {
        // The records were read in one go, so the position now stands at the first animation's
        // data; each animation with data moves it on by its own size.
        const uint64_t at = f.SetPosition(0, 1);
        if (size > fileSize - at) RefusePack(path, "animation of " + std::to_string(size) + " bytes past the end");
        a.lpAnimation = V3e_Load_Sdk_a3d(lpScene, "");
        if (!a.lpAnimation) ThrowLogged("S3DEngine::LoadData3D : V3e_Load_Sdk_a3d");
        f.SetPosition(LONG(at + size), 0);
        a.iNbFrames = V3e_Animation_Get_Frame_Count(a.lpAnimation);
      }
      // Converted to float before dividing, so nothing is truncated: 30 gives 8.0, and for
      // animation number 5 a further 0.04 makes it 0.32. In the next value 960 gives 0.5.
      a.fMotion[0] = float(motion[0]) * 8.0f / 30.0f;
      if (i == 5) a.fMotion[0] *= 0.04f;
      a.fMotion[1] = float(motion[1]) / 1920.0f;
      a.fMotion[2] = float(motion[2]);
      a.fMotion[3] = float(motion[3]);
      d->lpAnimationIndex[i] = next++;
    }
    // Tested on the pack's path, so all models of a pack get the same answer. "reine" wins over a
    // race code: a path holding both "reine" and "rouge" gives 0.
    if (ContainsNoCase(d->Path, "reine")) {
      d->bFourmi = 0;
    } else {
      d->bFourmi = 0;
      for (const char* code : kRaceCodes) d->bFourmi = d->bFourmi || ContainsNoCase(d->Path, code);
    }
    d->bVolant = d->iRace == 0 || d->iRace == 1;
    Buckets[Bucket(d->Name)].Add(d);
  }
}

// Empties the definitions but keeps their blocks, since instances may still be chained to them;
// the destructor frees those. Pointers and counts are reset because the destructor calls this
// again, even after S3DEngine_UnloadData3D.
void S3DEngine::UnloadData3D() {
  FreeCorpses();
  // Walks the blocks and not the buckets, so the index of a definition whose loading failed
  // halfway is freed too.
  for (DefObjet3D* block : DefBlocks)
    for (int i = 0; i < DEF_BLOCK; ++i) {
      delete[] block[i].lpAnimationIndex;
      block[i].lpAnimationIndex = nullptr;
      block[i].iNbAnimations = 0;
    }
  for (auto& bucket : Buckets) {
    DefObjet3D* d = nullptr;
    for (bool more = bucket.GetFirst(d); more; more = bucket.GetNext(d)) bucket.RemoveCurrent();
  }
  for (int32_t i = 0; lpAnimations && i < iMaxAnimations; ++i)
    if (lpAnimations[i].lpAnimation) V3e_Animation_Release(lpAnimations[i].lpAnimation);
  delete[] lpAnimations;
  lpAnimations = nullptr;
  iNbAnimations = iMaxAnimations = 0;
}

// Compares at most 16 characters without ASCII case, and the lengths must match. A null out only
// asks whether the name exists; when nothing is found, out is left untouched.
bool S3DEngine::FindDefObjet3D(const char* name, DefObjet3D** out) {
  char key[DefObjet3D::NAME_SIZE] = {};
  size_t length = strnlen(name, DefObjet3D::NAME_SIZE);
  std::memcpy(key, name, length);
  ListSarvek<DefObjet3D*>& bucket = Buckets[Bucket(key)];
  DefObjet3D* d = nullptr;
  for (bool more = bucket.GetFirst(d); more; more = bucket.GetNext(d)) {
    if (strnlen(d->Name, DefObjet3D::NAME_SIZE) != length) continue;
    bool same = true;
    for (size_t i = 0; i < length && same; ++i) same = SameLetter(d->Name[i], key[i]);
    if (!same) continue;
    if (out) *out = d;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------
// Model instances

ObjetSarvek3D* CreateObjet3DFromDef(DefObjet3D* d, Unit3D* owner) {
  // The head of the chain is the newest instance. Copying it avoids opening the pack again; only a
  // definition with no live instance is read from disk.
  ObjetSarvek3D* object = nullptr;
  if (d->lpInstances && d->lpInstances->lpObjet) {
    ObjetSarvek3D* source = d->lpInstances->lpObjet;
    Unit3D* unit = source->lpUnit;
    bool variants = unit && Unit3DServices->HasMeshVariants(unit);
    // The source unit's mesh variants are merged for the copy and split again afterwards, whether
    // the copy succeeds or throws its text.
    if (variants) Unit3DServices->MergeMeshVariants(unit);
    try {
      object = new ObjetSarvek3D(*source);
    } catch (const char*) {
      if (variants) Unit3DServices->SplitMeshVariants(unit);
      throw;
    }
    if (variants) {
      Unit3DServices->SplitMeshVariants(unit);
      source->ApplyScale();
    }
  } else {
    Fichier f(d->Path);
    ReadMkpHeader(f, d->Path);
    // The stored offset is that of the entry, so the entry is read and dropped to reach the model
    // behind it. An offset of 0 falls back to 16, the first entry after the header.
    f.SetPosition(LONG(d->dwModelOffset ? d->dwModelOffset : uint32_t(S3DEngine::MKP_HEADER)), 0);
    ReadPackBytes(f, d->Path, S3DEngine::MKP_ENTRY);
    PackedMode mode(f.hFile);
    object = new ObjetSarvek3D("");
  }
  object->SetScale(d->fScale);
  CacheTexture_AddObject(object);
  auto* link = new MaillonObjet3D;
  InitCachedModelSlot(link);
  link->lpObjet = object;
  // The new link becomes the head, so the next call copies this object.
  link->next = d->lpInstances;
  if (link->next) link->next->prev = link;
  d->lpInstances = link;
  object->lpMaillon = link;
  object->lpUnit = owner;
  return object;
}

// Takes the instance out of its definition's chain, then deletes it with its link. The caller's
// pointer is cleared, so a second call returns at once.
void ReleaseObjet3DFromDef(DefObjet3D* d, ObjetSarvek3D*& object) {
  if (!object) return;
  MaillonObjet3D* link = object->lpMaillon;
  if (link) {
    // A link with no predecessor should be the head; the definition's pointer moves on only if it
    // really points to this link, and a null definition is accepted.
    if (link->prev)
      link->prev->next = link->next;
    else if (d && d->lpInstances == link)
      d->lpInstances = link->next;
    if (link->next) link->next->prev = link->prev;
    link->lpObjet = object;
    ReleaseCachedModel(link);
    delete link;
  } else {
    delete object;
  }
  object = nullptr;
}

void InitCachedModelSlot(MaillonObjet3D* slot) {
  slot->prev = nullptr;
  slot->next = nullptr;
  slot->lpObjet = nullptr;
}

void ReleaseCachedModel(MaillonObjet3D* slot) { slot->ReleaseObjet(); }

// ---------------------------------------------------------------------------------
// Unit table

bool S3DEngine::UnitUsed(int32_t index) const {
  // The sign test is needed because -1 / 64 is 0 and -1 % 64 is -1, which would read in front of
  // the first block. RemoveUnit gives a removed unit the index -1.
  if (index < 0 || size_t(index / UNIT_BLOCK) >= UnitUsedBlocks.size()) return false;
  return UnitUsedBlocks[size_t(index / UNIT_BLOCK)][index % UNIT_BLOCK] != 0;
}

Unit3D* S3DEngine::GetUnit(int32_t index) const {
  return UnitUsed(index) ? UnitBlocks[size_t(index / UNIT_BLOCK)][index % UNIT_BLOCK] : nullptr;
}

// Puts the unit in the lowest free slot, then moves iFirstFreeUnit to the next one. With slots 0
// to 3 used and 1 freed, the unit takes 1 and the search passes 2 and 3 to stop at 4, one above
// iHighestUnit.
void S3DEngine::AddUnit(Unit3D* unit) {
  int32_t index = iFirstFreeUnit;
  while (size_t(index / UNIT_BLOCK) >= UnitBlocks.size()) {
    UnitBlocks.push_back(new Unit3D*[UNIT_BLOCK]());
    UnitUsedBlocks.push_back(new uint8_t[UNIT_BLOCK]());
  }
  UnitBlocks[size_t(index / UNIT_BLOCK)][index % UNIT_BLOCK] = unit;
  UnitUsedBlocks[size_t(index / UNIT_BLOCK)][index % UNIT_BLOCK] = 1;
  if (index > iHighestUnit) iHighestUnit = index;
  ++iNbUnits;
  Unit3DServices->SetEngineSlot(unit, index, this, true);
  while (iFirstFreeUnit <= iHighestUnit && UnitUsed(iFirstFreeUnit)) ++iFirstFreeUnit;
}

// Frees the slot only if it still holds this very unit, so a stale index cannot evict another.
// iFirstFreeUnit stays the lowest free slot and iHighestUnit the highest used one, or -1 when the
// table is empty; blocks are kept for reuse.
void S3DEngine::RemoveUnit(Unit3D* unit) {
  if (!Unit3DServices->IsRegistered(unit)) return;
  const int32_t index = Unit3DServices->GetEngineIndex(unit);
  if (!UnitUsed(index) || GetUnit(index) != unit) return;
  UnitBlocks[size_t(index / UNIT_BLOCK)][index % UNIT_BLOCK] = nullptr;
  UnitUsedBlocks[size_t(index / UNIT_BLOCK)][index % UNIT_BLOCK] = 0;
  --iNbUnits;
  if (index < iFirstFreeUnit) iFirstFreeUnit = index;
  if (index == iHighestUnit)
    while (iHighestUnit >= 0 && !UnitUsed(iHighestUnit)) --iHighestUnit;
  Unit3DServices->SetEngineSlot(unit, -1, nullptr, false);
}

void S3DEngine::PoseUnits() {
  for (int32_t i = 0; i <= iHighestUnit; ++i)
    if (Unit3D* unit = GetUnit(i)) Unit3DServices->Pose(unit);
}

// Animates only the units in the shown list, not the whole unit table.
void S3DEngine::AnimateUnits(int32_t ms) {
  if (!lpUnitList) return;
  // The next slot is looked up after Animate returns, so the current slot must still be in the
  // list by then.
  for (int32_t slot = lpUnitList->FirstSlot; slot >= 0; slot = SlotList_next(lpUnitList, slot)) {
    const auto* s =
        reinterpret_cast<const S_UNIT_SLOT*>(lpUnitList->slots + size_t(slot) * size_t(lpUnitList->SlotSize));
    if (s->lpUnit) Unit3DServices->Animate(s->lpUnit, ms);
  }
}

// ---------------------------------------------------------------------------------
// Frame and module

void UpdateS3DEngine(int ms) {
  NoteTrace("UpdateS3DEngine", ms);
  if (lpS3DEngine) lpS3DEngine->AnimateUnits(ms);
}

void RenderS3DEngine(Screen* target, int flag) {
  NoteTrace("RenderS3DEngine");
  if (!lpS3DEngine || !lpS3DEngine->lpScene) return;
  // The units' visibility and their models' is kept even when nobody looks: a unit is
  // picked on the screen by its model, which the pass gives it, and the world asks
  // whether an insect is shown.
  UpdateObjectsVisibility();
  if (IsDisplayUnwatched()) return;
  // Hidden objects are out of the scene only during the render; each detach pass must be followed
  // by the attach pass.
  DetachHiddenObjects();
  V3e_Render(lpS3DEngine->lpScene, target ? target->GetBackBuffer() : nullptr, flag);
  AttachHiddenObjects();
  if (cCurseurEcran* cursor = target ? target->GetCurseur() : nullptr) cursor->PictureRedrawn();
}

// The order matters: the library, its colour depth and its file and memory callbacks must be ready
// before the constructor creates a scene and LoadPacks reads models.
void InitPackS3DEngine() {
  int depth = 16;
  if (lpScreen) {
    int kind = lpScreen->GetFormatPixel().iKind;
    // Kind 0 means 15 bits and kind 1 means 16; other formats are refused. Without a screen the
    // depth stays 16.
    if (kind != 0 && kind != 1) ThrowLogged("InitPackS3DEngine : MAUVAIS FORMAT 16BITS");
    depth = kind == 0 ? 15 : 16;
  }
  if (!V3e_Init_Mathlib(0)) ThrowLogged("InitPackS3DEngine : V3e_Init_Mathlib");
  V3e_Init_Kernel(depth);
  V3e_Init_Ptr(Open_File, Read_File, nullptr, Close_File, AllocHeaderBlock, CallocHeaderBlock, ReallocHeaderBlock,
               FreeHeaderBlock);
  if (!V3e_Init_Vtbl(0)) ThrowLogged("InitPackS3DEngine : V3e_Init_Vtbl");
  // The global is set before the packs are read, so EngineScene() already gives the scene during
  // loading.
  lpS3DEngine = new S3DEngine(lpScreen);
  lpS3DEngine->LoadPacks();
}

void ClosePackS3DEngine() {
  V3e_Release_Kernel();
  delete lpS3DEngine;
  lpS3DEngine = nullptr;
}

// Frees the data but keeps the engine and its scene, which ClosePackS3DEngine deletes.
void S3DEngine_UnloadData3D() {
  if (lpS3DEngine) lpS3DEngine->UnloadData3D();
}
