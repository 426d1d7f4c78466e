#include "render/CacheDMF.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/EngineFile.h"
#include "core/Erreur.h"
#include "core/Fichier.h"
#include "platform/display/DDraw.h"
#include "platform/win/File.h"
#include "platform/win/MessageBox.h"
#include "render/ObjetSarvek3D.h"
#include "render/Screen.h"

CacheDMF* lpCacheDMF = nullptr;
ListSarvek<V3E_MATERIAL*>* lpCacheTextureList = nullptr;

namespace {
// The scene the listed materials belong to (the game has one), for giving their
// references back outside an object's own calls.
V3E_SCENE* lpCacheTextureScene = nullptr;
}  // namespace

namespace {

constexpr size_t kZeroTail = 8;

// Copies a text into a fixed field; false, leaving the field empty, when it does not fit.
template <size_t N>
bool CopyBounded(char (&dest)[N], const std::string& text) {
  std::memset(dest, 0, N);
  if (text.size() >= N) return false;
  std::memcpy(dest, text.data(), text.size());
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------
// DMF cache

CacheDMF::CacheDMF() : iNbFiles(0), dwTotal(0), lpNewest(nullptr), lpOldest(nullptr) {}

CacheDMF::~CacheDMF() {
  for (auto& bucket : Buckets) {
    ItemDMF* item = nullptr;
    for (bool more = bucket.GetFirst(item); more; more = bucket.GetNext(item)) {
      delete[] item->lpData;
      delete item;
    }
  }
}

int CacheDMF::Bucket(const char* name) {
  const auto* c = reinterpret_cast<const unsigned char*>(name);
  size_t n = std::strlen(name);
  if (n == 0) return 0;
  unsigned sum = c[0];
  if (n >= 3) sum += c[2];
  if (n >= 5) sum += c[4];
  if (n >= 7) sum += c[4];
  return int(sum & 31);
}

void CacheDMF::Scan(const char* folder) {
  // The pattern carries "dmf\" so that the scan never changes the current folder.
  std::string base = std::string("dmf\\") + folder;
  WIN32_FIND_DATA data;
  // Sub-folders are the names without an extension.
  HANDLE find = FindFirstFile((base + "*.").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    std::vector<std::string> folders;
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
      if (std::strcmp(data.cFileName, ".") == 0 || std::strcmp(data.cFileName, "..") == 0) continue;
      folders.push_back(data.cFileName);
    } while (FindNextFile(find, &data));
    FindClose(find);
    for (const std::string& sub : folders) Scan((std::string(folder) + sub + "\\").c_str());
  }
  find = FindFirstFile((base + "*.dmf").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    auto* item = new ItemDMF{};
    // A name or path too long for its field is left out rather than cut, so that a
    // look-up never finds the wrong file.
    if (!CopyBounded(item->Name, data.cFileName) || !CopyBounded(item->Path, std::string(folder) + data.cFileName)) {
      delete item;
      continue;
    }
    Buckets[Bucket(item->Name)].Add(item);
    ++iNbFiles;
  } while (FindNextFile(find, &data));
  FindClose(find);
}

void CacheDMF::Unlink(ItemDMF* item) {
  if (item->lpOlder)
    item->lpOlder->lpNewer = item->lpNewer;
  else if (lpOldest == item)
    lpOldest = item->lpNewer;
  if (item->lpNewer)
    item->lpNewer->lpOlder = item->lpOlder;
  else if (lpNewest == item)
    lpNewest = item->lpOlder;
  item->lpOlder = item->lpNewer = nullptr;
}

BYTE* CacheDMF::GetData(const char* name, DWORD* size) {
  ItemDMF* item = nullptr;
  ListSarvek<ItemDMF*>& bucket = Buckets[Bucket(name)];
  bool found = false;
  for (bool more = bucket.GetFirst(item); more; more = bucket.GetNext(item))
    if (strcasecmp(item->Name, name) == 0) {
      found = true;
      break;
    }
  if (!found) {
    const char* text = NamedText("CacheDMF::GetData : DMF NON TROUVE", name ? name : "");
    LogException(text);
    throw text;
  }
  if (item->lpData) {
    Unlink(item);
  } else {
    Fichier file((std::string("DMF\\") + item->Path).c_str());
    DWORD length = file.GetSize();
    CacheTexture_FreeMemory(length);
    // Zeros follow the bytes: the engine's read callback passes a texture's length on
    // only when it is not 0, and the engine, left without one, looks for a PNG
    // signature, which in an empty file it must find missing rather than read past
    // the block.
    std::unique_ptr<BYTE[]> data(new BYTE[size_t(length) + kZeroTail]());
    file.Lecture(data.get(), length);
    item->lpData = data.release();
    item->dwSize = length;
    dwTotal += length;
    while (dwTotal > MAX_CACHED_BYTES && lpOldest) {
      ItemDMF* old = lpOldest;
      Unlink(old);
      dwTotal -= old->dwSize;
      delete[] old->lpData;
      old->lpData = nullptr;
      old->dwSize = 0;
    }
  }
  item->lpOlder = lpNewest;
  item->lpNewer = nullptr;
  if (lpNewest) lpNewest->lpNewer = item;
  lpNewest = item;
  if (!lpOldest) lpOldest = item;
  if (size) *size = item->dwSize;
  return item->lpData;
}

BYTE* cCacheDMFSource::GetDMFData(const char* name, DWORD* size) {
  return lpCacheDMF ? lpCacheDMF->GetData(name, size) : nullptr;
}

void InitPackCacheDMF() {
  lpCacheDMF = new CacheDMF;
  lpCacheDMF->Scan("");
}

void ClosePackCacheDMF() {
  delete lpCacheDMF;
  lpCacheDMF = nullptr;
}

// ---------------------------------------------------------------------------------
// Material cache

namespace {

void GatherMaterials(const V3E_OBJECT* node, std::vector<V3E_MATERIAL*>& out) {
  for (; node; node = node->sibling) {
    for (V3E_MATERIAL* m = V3e_Object_Find_First_Material(node); m; m = V3e_Object_Find_Next_Material(node, m)) {
      bool seen = false;
      for (V3E_MATERIAL* o : out) seen = seen || o == m;
      if (!seen) out.push_back(m);
    }
    GatherMaterials(node->child, out);
  }
}

// Every distinct material of the object and its nodes, in the engine's order: a
// material shared by several nodes is counted once.
std::vector<V3E_MATERIAL*> MaterialsOf(const V3E_OBJECT* object) {
  std::vector<V3E_MATERIAL*> out;
  if (!object) return out;
  for (V3E_MATERIAL* m = V3e_Object_Find_First_Material(object); m; m = V3e_Object_Find_Next_Material(object, m))
    out.push_back(m);
  GatherMaterials(object->child, out);
  return out;
}

}  // namespace

void InitPackCacheTexture() { lpCacheTextureList = new ListSarvek<V3E_MATERIAL*>; }

void ClosePackCacheTexture() {
  if (!lpCacheTextureList) return;
  V3E_MATERIAL* m = nullptr;
  for (bool more = lpCacheTextureList->GetFirst(m); more; more = lpCacheTextureList->GetNext(m)) {
    m->state = MATERIAL_UNUSED;
    m->uses = 0;
    V3e_Material_Ref_Down(lpCacheTextureScene, m);
  }
  delete lpCacheTextureList;
  lpCacheTextureList = nullptr;
  lpCacheTextureScene = nullptr;
}

void CacheTexture_AddMaterials(V3E_SCENE* scene, V3E_OBJECT* object) {
  if (!lpCacheTextureList || !object) return;
  lpCacheTextureScene = scene ? scene : object->scene;
  for (V3E_MATERIAL* m : MaterialsOf(object)) {
    if (m->state != MATERIAL_IN_CACHE) {
      V3e_Material_Ref_Up(scene, m);
      m->uses = 1;
      m->state = MATERIAL_IN_CACHE;
      lpCacheTextureList->Add(m);
    } else if (lpCacheTextureList->Remove(m)) {
      ++m->uses;
      lpCacheTextureList->Add(m);
    } else {
      MessageBox(nullptr, "CACHETEXTURE: MATERIAL NON TROUVE DANS LA LISTE!", "ERREUR!", MB_OK | MB_SYSTEMMODAL);
    }
  }
}

void CacheTexture_AddObject(ObjetSarvek3D* object) {
  if (object && object->lpObject) CacheTexture_AddMaterials(object->lpObject->scene, object->lpObject);
}

void CacheTexture_ReleaseMaterials(V3E_OBJECT* object) {
  if (!lpCacheTextureList || !object) return;
  for (V3E_MATERIAL* m : MaterialsOf(object)) {
    if (m->state != MATERIAL_IN_CACHE) continue;
    if (m->uses > 1) {
      --m->uses;
      continue;
    }
    m->uses = 0;
    m->state = MATERIAL_UNUSED;
    lpCacheTextureList->Remove(m);
    // The reference the cache took is given back with the material: kept, it would
    // hold the texture of every model ever shown for the whole mission, and a
    // material added again takes a new one.
    V3e_Material_Ref_Down(object->scene, m);
  }
}

void CacheTexture_FreeMemory(DWORD bytes) {
  if (!lpCacheTextureList || !lpCacheTextureScene) return;
  uint64_t needed = uint64_t(bytes) + 100000;
  uint64_t free = GetFreeVideoMemory(DDSCAPS_TEXTURE);
  bool found = true;
  while (free < needed && found) {
    found = false;
    for (auto* node = lpCacheTextureList->lpTail; node && free < needed;) {
      auto* older = node->prev;
      V3E_MATERIAL* m = node->value;
      if (m->uses <= 1) {
        found = true;
        if (m->uses > 0) --m->uses;
        if (m->uses == 0) m->state = MATERIAL_UNUSED;
        if (m->map) free += uint64_t(uint32_t(m->map->width)) * uint32_t(m->map->height);
        lpCacheTextureList->Remove(m);
        V3e_Material_Ref_Down(lpCacheTextureScene, m);
      }
      node = older;
    }
  }
}
