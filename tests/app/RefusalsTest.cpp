// A damaged or wrong data file is refused with a text that names it (and the section
// or entry that is wrong), whatever layer finds the fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/Fichier.h"
#include "core/IniFile.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/AllResources.h"
#include "surface/Niveau.h"
#include "tests/app/MissionFixture.h"
#include "tests/render/Render3DFixture.h"
#include "ui/ControlManager.h"
#include "ui/Ihm.h"
#include "ui/Selection.h"
#include "world/Niveaux.h"

namespace {

using render3d_test::ModelFile;

// A one-box model whose material takes its picture from `texture`.
std::string ModelWithTexture(const std::string& texture) {
  // The box refers to the material by its name, skin, and the texture name goes in unchanged, so
  // the same model serves for both an unknown .dmf and a missing .png.
  return ModelFile("material skin 200 100 50 " + texture + "\nbox b - skin 0 0 0 10 10 10\n");
}

// A RESOURCES.BIN of one resource type whose first model name is `name`.
std::string ResourcesFile(const std::string& name) {
  // The file is a 16-byte header, with the record count at offset 4, followed by 152-byte records.
  // Everything not set stays zero.
  std::string out(16, '\0');
  out[4] = 1;  // one record
  // The name starts at byte 24, which leaves 152 - 24 = 128 bytes. A shorter name is ended by the
  // zeros already there, since copy adds no terminator.
  std::string record(152, '\0');
  name.copy(record.data() + 24, std::min(name.size(), record.size() - 24));  // the name field, cut to fit
  return out + record;
}

class RefusalsTest : public MissionFixture {
 protected:
  // The level list cases open the level coding themselves, without a mission start, so it is
  // closed here before the base fixture takes down the rest.
  void TearDown() override {
    ClosePackCodageNiveau();
    MissionFixture::TearDown();
  }
};

// Each case writes its bad file with damage, then runs load, which must throw a text holding every
// string in named. All cases share one folder and one process, so files and globals left by one
// are seen by the next; a load that builds global objects has to remove them when it fails.
TEST_F(RefusalsTest, EachRefusalNamesTheFileThatIsWrong) {
  struct Case {
    const char* what;
    std::function<void(TempDataFolder&)> damage;
    std::function<void()> load;
    std::vector<std::string> named;
  } cases[] = {
      {"a model naming an unknown texture",
       [](TempDataFolder& f) { f.Write("O3D/broken1.o3d", ModelWithTexture("ghost.dmf")); },
       [] { ObjetSarvek3D o(".\\O3D\\broken1.o3d"); },
       {"CacheDMF::GetData : DMF NON TROUVE", "ghost.dmf", "broken1.o3d"}},
      {"a model naming a missing picture file",
       [](TempDataFolder& f) { f.Write("O3D/broken2.o3d", ModelWithTexture("ghost.png")); },
       [] { ObjetSarvek3D o(".\\O3D\\broken2.o3d"); },
       {"ghost.png", "broken2.o3d"}},
      {"a resource model name that breaks",
       [](TempDataFolder& f) { f.Write("INI/RESOURCES.BIN", ResourcesFile("\x01\x02/../nothing")); },
       [] { cAllResources resources; },
       {".\\INI\\RESOURCES.BIN, resource 0, stage 0"}},
      {"a model pack whose model names an unknown texture",
       [](TempDataFolder& f) {
         // The fault sits in a model inside a pack, so the text must give both the texture at
         // fault and the place of the model, counted from 0, in the pack.
         render3d_test::MkpModel model;
         model.name = "mBroken";
         model.race = 2;
         model.classe = 1;
         model.scale = 1.0f;
         model.model = ModelWithTexture("ghost.dmf");
         f.Write("mpk/broken.mpk", render3d_test::MkpPack({model}));
       },
       [] { lpS3DEngine->LoadData3D(".\\mpk\\broken.mpk"); },
       {"ghost.dmf", ".\\mpk\\broken.mpk, model 0"}},
      {"a tab naming no board",
       [](TempDataFolder& f) {
         // The sections form a chain: block has the tab t, and t names x as its board. Section x
         // exists and has a resource, so the refusal is not about a missing section but about an
         // object of the wrong class, as the failed cast in the expected text shows.
         f.Write("INI/IHM.INI", Crlf("[ressources]\nnb=3\n[0]\ntype=17\n[1]\ntype=0\n[2]\ntype=11\n[ihm]\n"
                                     "controles=block\n[block]\nressource=0\nonglets=t\n[t]\nressource=1\nboard=x\n"
                                     "[x]\nressource=2\n"));
       },
       [] {
         C_CONTROL_MANAGER_InitPack();
         C_SELECTION_InitPack();
         ihm = new Ihm;
         cIniFile file("IHM.INI", nullptr, 0);
         try {
           ihm->LoadRessources(file);
           ihm->SetFromFile(file, "ihm");
         } catch (const char*) {
           // Both packs opened above are closed before the text is passed on, so the next
           // interface case can create its own Ihm. The bare throw hands the same pointer to the
           // loop below.
           ClosePackIHM();
           C_SELECTION_ClosePack();
           throw;
         }
       },
       {"C_TAB_CONTROL::SetFromFile : dynamic_cast return NULL", "IHM.INI [t] board=x"}},
      {"an interface file counting more resources than any screen holds",
       [](TempDataFolder& f) { f.Write("INI/IHM.INI", Crlf("[ressources]\nnb=2147483647\n")); },
       [] {
         ihm = new Ihm;
         cIniFile file("IHM.INI", nullptr, 0);
         try {
           ihm->LoadRessources(file);
         } catch (const char*) {
           // The global is set to null after the delete, so that later cases and the teardown do
           // not meet a pointer to a freed object.
           delete ihm;
           ihm = nullptr;
           throw;
         }
       },
       {"Ihm::LoadRessources : m_ListeRessources allocation error", "IHM.INI : [ressources] nb"}},
      {"a level list naming a level that is not there",
       [](TempDataFolder& f) { f.Write("INI/MNAMES.INI", Crlf("[Levels]\nnb=1\nstart=0\n[0]\nNAME=GHOST\n")); },
       [] {
         // The levels are closed and opened again so that the list just written is the one read.
         // The refusal may come from either of the two Init calls.
         ClosePackNiveaux();
         InitPackNiveaux();
         InitPackCodageNiveau();
       },
       {"MNAMES.INI [0] NAME=GHOST names no level folder"}},
      {"a level list that holds no level",
       [](TempDataFolder& f) { f.Write("INI/MNAMES.INI", Crlf("[Levels]\nnb=-1\nstart=0\n[0]\nNAME=TEST\n")); },
       [] {
         // The file says nb=-1 but the expected text says nb=0: a negative count is reported as an
         // empty list.
         ClosePackNiveaux();
         InitPackNiveaux();
         InitPackCodageNiveau();
       },
       {"MNAMES.INI [Levels] nb=0"}},
      {"a level list whose name leads out of the levels folder",
       [](TempDataFolder& f) {
         f.Write("INI/MNAMES.INI", Crlf("[Levels]\nnb=1\nstart=0\n[0]\nNAME=..\\..\\outside\\TEST\n"));
       },
       [] {
         // This text differs from the one for GHOST: there the name has no folder, here the name
         // itself is not accepted as a level.
         ClosePackNiveaux();
         InitPackNiveaux();
         InitPackCodageNiveau();
       },
       {"MNAMES.INI [0] NAME names no level for this mission"}},
      {"a file written where no folder is",
       [](TempDataFolder&) {},
       [] { FichierEcriture w(".\\NOFOLDER\\CPU.TXT"); },
       {"FichierEcriture::FichierEcriture : ERREUR OUVERTURE FICHIER", ".\\NOFOLDER\\CPU.TXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage(folder);
    std::string thrown;
    try {
      c.load();
    } catch (const char* text) {
      // Refusals are thrown as plain C strings, so only const char* is caught; an exception of
      // another type leaves the loop and fails the test. The text is copied because it is checked
      // after the handler has ended.
      thrown = text;
    }
    // ASSERT ends the whole test, so the first case that is not refused keeps the later ones from
    // running. A missing name in the text below only records a failure and goes on.
    ASSERT_FALSE(thrown.empty()) << "not refused";
    for (const std::string& name : c.named) EXPECT_NE(thrown.find(name), std::string::npos) << thrown;
  }
}

}  // namespace
