// Any bytes as a model pack (MPK): its counts and sizes are held to what the file
// can carry before anything is allocated, its models and animations load or the
// pack is refused with its text, and a model found in it can be instanced.
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/Engine3DKernel.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SARVEK_HEADLESS", "1", 1);
  fuzz::EnterFolder("mpk", {"mpk"});
  fuzz::StartEngineKernel();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile("mpk/FUZZ.MPK", data, size);
  fuzz::NewEngine();
  try {
    lpS3DEngine->LoadPacks();
    if (lpS3DEngine->iNbDefs > 0) {
      char name[17] = {};
      for (int i = 0; i < 16; ++i) name[i] = lpS3DEngine->DefBlocks[0][0].Name[i];
      DefObjet3D* def = nullptr;
      if (lpS3DEngine->FindDefObjet3D(name, &def)) {
        ObjetSarvek3D* first = CreateObjet3DFromDef(def, nullptr);
        ObjetSarvek3D* copy = CreateObjet3DFromDef(def, nullptr);
        ReleaseObjet3DFromDef(def, copy);
        ReleaseObjet3DFromDef(def, first);
      }
    }
  } catch (const char*) {
  }
  fuzz::DeleteEngine();
  return 0;
}
