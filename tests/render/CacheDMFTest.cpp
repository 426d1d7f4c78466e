// The texture caches: the DMF files of "dmf\" and the engine materials' use counts.
#include <unistd.h>

#include <climits>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of the bytes the heap holds now.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "core/Fichier.h"
#include "platform/win/MessageBox.h"
#include "tests/render/Render3DFixture.h"

namespace render3d_test {
namespace {

std::string Cwd() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// The text a load throws, empty when it does not.
std::string ThrownBy(void (*load)()) {
  try {
    load();
  } catch (const char* text) {
    return text;
  }
  return "";
}

class CacheDMFTest : public Engine3DTest {};

TEST_F(CacheDMFTest, FilesOfEverySubFolderAreFoundWithoutChangingTheCurrentFolder) {
  folder.Write("dmf/Sol.dmf", "root");
  folder.Write("dmf/a/Herbe.DMF", "herbe");
  folder.Write("dmf/a/b/Sol.dmf", "deep");
  folder.Write("dmf/notes.txt", "no");
  folder.Write("dmf/old.v1/Vieux.dmf", "a folder with an extension is not looked into");
  const std::string before = Cwd();
  InitPackCacheDMF();
  EXPECT_EQ(Cwd(), before);
  EXPECT_EQ(lpCacheDMF->iNbFiles, 3);
  DWORD size = 0;
  BYTE* bytes = lpCacheDMF->GetData("herbe.dmf", &size);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), "herbe");
  // Two files of one name: the one scanned last in the bucket is found (the root's,
  // since sub-folders are scanned first).
  bytes = lpCacheDMF->GetData("SOL.DMF", &size);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), "root");
  try {
    lpCacheDMF->GetData("absent.dmf");
    ADD_FAILURE() << "no throw";
  } catch (const char* text) {
    EXPECT_STREQ(text, "CacheDMF::GetData : DMF NON TROUVE : absent.dmf");
  }
}

TEST_F(CacheDMFTest, AFileIsReadOnceAndTheOldestAreDroppedPastTheBound) {
  const std::string mega(0x100000, 'x');
  folder.Write("dmf/a.dmf", mega);
  folder.Write("dmf/b.dmf", mega);
  folder.Write("dmf/c.dmf", mega);
  folder.Write("dmf/big.dmf", std::string(0x200001, 'y'));
  InitPackCacheDMF();
  BYTE* a = lpCacheDMF->GetData("a.dmf");
  std::remove((folder.Path() + "/dmf/a.dmf").c_str());
  EXPECT_EQ(lpCacheDMF->GetData("a.dmf"), a);  // from memory: the file is gone
  lpCacheDMF->GetData("b.dmf");
  EXPECT_EQ(lpCacheDMF->dwTotal, 0x200000u);
  lpCacheDMF->GetData("a.dmf");  // a becomes the newest
  lpCacheDMF->GetData("c.dmf");  // over the bound: b, the least recent, goes
  EXPECT_EQ(lpCacheDMF->dwTotal, 0x200000u);
  EXPECT_EQ(lpCacheDMF->lpOldest->Name, std::string("a.dmf"));
  EXPECT_EQ(lpCacheDMF->lpNewest->Name, std::string("c.dmf"));
  // A file larger than the bound stays cached alone.
  DWORD size = 0;
  lpCacheDMF->GetData("big.dmf", &size);
  EXPECT_EQ(size, 0x200001u);
  EXPECT_EQ(lpCacheDMF->dwTotal, 0x200001u);
  EXPECT_EQ(lpCacheDMF->lpOldest, lpCacheDMF->lpNewest);
}

TEST_F(CacheDMFTest, TheEngineIsHandedTheTexturesRealLength) {
  // A texture cut inside its chunks: the engine must stop at the file's end rather
  // than follow the chunk lengths past it.
  std::string png;
  const unsigned char header[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0x7F, 0, 0, 0, 'I', 'H', 'D', 'R'};
  png.assign(reinterpret_cast<const char*>(header), sizeof header);
  folder.Write("dmf/cut.dmf", png);
  InitPackCacheDMF();
  S_ENGINE_FILE* r = Open_File("cut.dmf", "rb");
  BYTE* bytes = nullptr;
  DWORD size = 0;
  ASSERT_EQ(Read_File(r, &bytes, &size), 1);
  EXPECT_EQ(size, png.size());
  Close_File(r);
  folder.Write("cut.o3d", ModelFile("material m 1 2 3 cut.dmf\nbox b - m 0 0 0 1 1 1\n"));
  // The model with the broken texture fails to load; nothing was read past the file.
  EXPECT_THROW(ObjetSarvek3D o("cut.o3d"), const char*);
  EXPECT_EQ(Scene()->maps, nullptr);
}

TEST_F(CacheDMFTest, AnEmptyTextureFailsItsModelWithAMessageNamingIt) {
  // An empty file in the cache, an empty file read whole, and an empty block of a
  // data pack: each is handed to the engine without a length it could walk past.
  folder.Write("dmf/empty.dmf", "");
  folder.Write("flat.png", "");
  folder.Write("e.o3d", ModelFile("material m 1 2 3 empty.dmf\nbox b - m 0 0 0 1 1 1\n"));
  folder.Write("f.o3d", ModelFile("material m 1 2 3 flat.png\nbox b - m 0 0 0 1 1 1\n"));
  InitPackCacheDMF();
  EXPECT_EQ(ThrownBy([] { ObjetSarvek3D o("e.o3d"); }),
            "ObjetSarvek3D : V3e_Load_Sdk_o3d (e.o3d) : texture \"empty.dmf\" of model \"e.o3d\" cannot be read");
  EXPECT_EQ(ThrownBy([] { ObjetSarvek3D o("f.o3d"); }),
            "ObjetSarvek3D : V3e_Load_Sdk_o3d (f.o3d) : texture \"flat.png\" of model \"f.o3d\" cannot be read");

  // A model pack read in turn, as the engine wrapper reads one: the model's block,
  // then its texture's block of length 0. Without a file name the model's root node
  // names it.
  folder.Write("pack.bin", Block(ModelFile("material m 1 2 3 tex.png\nbox crate - m 0 0 0 1 1 1\n")) + Block(""));
  Fichier pack("pack.bin");
  SetPackedFileMode(true, pack.hFile);
  std::string thrown = ThrownBy([] { ObjetSarvek3D o(""); });
  SetPackedFileMode(false, INVALID_HANDLE_VALUE);
  EXPECT_EQ(thrown, "ObjetSarvek3D : V3e_Load_Sdk_o3d () : texture \"tex.png\" of model \"crate\" cannot be read");
  EXPECT_EQ(Scene()->maps, nullptr);
  EXPECT_EQ(Scene()->first, nullptr);
}

TEST_F(CacheDMFTest, AnUnknownTextureLeavesNoFileRecordBehind) {
#if defined(__SANITIZE_ADDRESS__)
  InitPackCacheDMF();
  // Warm up whatever the first throw sets up once.
  EXPECT_THROW(Open_File("absent.dmf", "rb"), const char*);
  // The heap may also shrink meanwhile (a buffer another part of the process gave back):
  // only a growth counts.
  const auto before = static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
  for (int i = 0; i < 100; ++i) EXPECT_THROW(Open_File("absent.dmf", "rb"), const char*);
  EXPECT_LT(static_cast<int64_t>(__sanitizer_get_current_allocated_bytes()) - before,
            static_cast<int64_t>(sizeof(S_ENGINE_FILE) * 50));
#else
  GTEST_SKIP() << "counts the heap through AddressSanitizer";
#endif
}

class CacheTextureTest : public Engine3DTest {
 protected:
  void SetUp() override {
    Engine3DTest::SetUp();
    // Two nodes sharing one material, and a second material.
    folder.Write("m.o3d", ModelFile("material a 1 2 3\nmaterial b 4 5 6\nnode root - 0 0 0\n"
                                    "box one root a 0 0 0 1 1 1\nbox two root a 2 0 0 1 1 1\n"
                                    "box three root b 4 0 0 1 1 1\n"));
  }
  V3E_MATERIAL* Material(const char* name) {
    for (V3E_MATERIAL* m = Scene()->materials; m; m = m->next)
      if (std::strcmp(m->name, name) == 0) return m;
    return nullptr;
  }
};

TEST_F(CacheTextureTest, ObjectsShareMaterialsAndCountThemOnce) {
  auto* first = new ObjetSarvek3D("m.o3d");
  V3E_MATERIAL* a = Material("a");
  ASSERT_NE(a, nullptr);
  const int32_t engineRefs = a->references;  // the object's own, through its nodes
  EXPECT_EQ(a->uses, 1);                     // counted once though two nodes use it
  EXPECT_EQ(a->state, MATERIAL_IN_CACHE);
  EXPECT_EQ(lpCacheTextureList->GetCount(), 2);
  auto* copy = new ObjetSarvek3D(*first);
  EXPECT_EQ(a->uses, 2);
  EXPECT_EQ(lpCacheTextureList->GetCount(), 2);
  EXPECT_EQ(lpCacheTextureList->lpHead->value, Material("b"));  // most recent first

  delete first;
  EXPECT_EQ(a->uses, 1);
  EXPECT_EQ(a->state, MATERIAL_IN_CACHE);
  const int32_t beforeLast = a->references;
  delete copy;
  // The material left the cache and gave its reference back: the engine freed it
  // with the last object.
  EXPECT_EQ(Material("a"), nullptr);
  EXPECT_EQ(lpCacheTextureList->GetCount(), 0);
  EXPECT_GT(beforeLast, 0);
  EXPECT_GT(engineRefs, 1);
}

TEST_F(CacheTextureTest, AMaterialAddedAgainTakesOneReferenceAgain) {
  auto* o = new ObjetSarvek3D("m.o3d");
  V3E_MATERIAL* a = Material("a");
  const int32_t withCache = a->references;
  CacheTexture_ReleaseMaterials(o->lpObject);
  EXPECT_EQ(a->state, MATERIAL_UNUSED);
  EXPECT_EQ(a->references, withCache - 1);
  CacheTexture_AddObject(o);
  EXPECT_EQ(a->references, withCache);
  EXPECT_EQ(a->uses, 1);
  delete o;
  EXPECT_EQ(lpCacheTextureList->GetCount(), 0);
}

TEST_F(CacheTextureTest, AListedStateWithoutItsEntryIsReportedAndLeftAlone) {
  ClearMessageBoxRecords();
  auto* o = new ObjetSarvek3D("m.o3d");
  V3E_MATERIAL* a = Material("a");
  lpCacheTextureList->Remove(a);
  CacheTexture_AddObject(o);
  ASSERT_FALSE(GetMessageBoxRecords().empty());
  EXPECT_EQ(GetMessageBoxRecords().back().text, "CACHETEXTURE: MATERIAL NON TROUVE DANS LA LISTE!");
  EXPECT_EQ(GetMessageBoxRecords().back().caption, "ERREUR!");
  EXPECT_EQ(a->uses, 1);
  lpCacheTextureList->Add(a);
  delete o;
}

TEST_F(CacheTextureTest, ShortVideoMemoryGivesBackTheOldestMaterialsHeldOnce) {
  auto* o = new ObjetSarvek3D("m.o3d");
  auto* p = new ObjetSarvek3D(*o);
  folder.Write("n.o3d", ModelFile("material c 1 1 1\nbox c - c 0 0 0 1 1 1\n"));
  auto* n = new ObjetSarvek3D("n.o3d");
  V3E_MATERIAL* c = Material("c");
  // Without a display the free memory reads 0: every material held once goes.
  CacheTexture_FreeMemory(1000);
  EXPECT_EQ(c->state, MATERIAL_UNUSED);
  EXPECT_EQ(lpCacheTextureList->GetCount(), 2);  // a and b are held twice
  EXPECT_EQ(Material("a")->uses, 2);
  delete n;  // its material is not listed: left as it is
  delete p;
  delete o;
  EXPECT_EQ(lpCacheTextureList->GetCount(), 0);
}

}  // namespace
}  // namespace render3d_test
