// The texture caches: the DMF cache keeps the bytes of the most recently used texture
// files of "dmf\" in memory; the material cache counts the objects that use each
// engine material and gives back, when texture memory runs short, the least recently
// used ones that only it still holds.
#pragma once
#include <cstdint>

#include "core/EngineFile.h"
#include "core/ListSarvek.h"
#include "platform/engine3d/V3e.h"
#include "platform/win/Win.h"

class ObjetSarvek3D;

// One texture file.
struct ItemDMF {
  char Name[32];
  char Path[128];  // relative to "dmf\", sub-folders included
  BYTE* lpData;    // null when not cached
  DWORD dwSize;
  ItemDMF* lpOlder;
  ItemDMF* lpNewer;
};

class CacheDMF {
 public:
  enum { NB_BUCKETS = 32, MAX_CACHED_BYTES = 0x200000 };

  CacheDMF();
  ~CacheDMF();
  CacheDMF(const CacheDMF&) = delete;
  CacheDMF& operator=(const CacheDMF&) = delete;

  // Lists every "*.dmf" under "dmf\" + folder, sub-folders first.
  void Scan(const char* folder);
  // The file's bytes (and their count in *size when asked); throws for an unknown name.
  BYTE* GetData(const char* name, DWORD* size = nullptr);

  static int Bucket(const char* name);

  ListSarvek<ItemDMF*> Buckets[NB_BUCKETS];
  int32_t iNbFiles;
  DWORD dwTotal;  // bytes cached
  ItemDMF* lpNewest;
  ItemDMF* lpOldest;

 private:
  void Unlink(ItemDMF* item);
};

extern CacheDMF* lpCacheDMF;

void InitPackCacheDMF();
void ClosePackCacheDMF();

// The material cache. A material's state byte is 255 while the cache holds it and
// 254 once no object uses it; its use byte counts the objects.
enum { MATERIAL_IN_CACHE = 255, MATERIAL_UNUSED = 254 };
extern ListSarvek<V3E_MATERIAL*>* lpCacheTextureList;

void InitPackCacheTexture();
void ClosePackCacheTexture();
// Counts the object's materials in (each once per call).
void CacheTexture_AddMaterials(V3E_SCENE* scene, V3E_OBJECT* object);
void CacheTexture_AddObject(ObjetSarvek3D* object);
// Counts the object's materials out; a material no object uses any more leaves the
// cache and gives its reference back to the engine.
void CacheTexture_ReleaseMaterials(V3E_OBJECT* object);
// Makes room in texture video memory for a file of that many bytes.
void CacheTexture_FreeMemory(DWORD bytes);

// The engine's file reader takes texture files from the cache: its bytes while the
// cache exists, none before it starts or after it closes.
class cCacheDMFSource : public IDMFSource {
 public:
  BYTE* GetDMFData(const char* name, DWORD* size) override;
};
