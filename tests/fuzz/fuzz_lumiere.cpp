// Any bytes as LUMIERE.INI: the surface lights are read and their key-frame cycles
// run for short frames and long pauses without overflow or a read outside their
// tables. (Time beyond what an int holds is a unit test's case: the cycle walks its
// key frames one by one, so a huge step would only make this target slow.)
#include <cstdint>
#include <cstdlib>

#include "app/Services.h"
#include "render/Lumiere.h"
#include "render/S3DEngineServices.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterFolder("lumiere", {"INI"});
  InstallServices();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile("INI/LUMIERE.INI", data, size);
  CreateLumiereManager("LUMIERE.INI");
  for (int32_t ms : {0, 16, 1000, 33, 250000, 7, 600000}) lpLumiereManager->Update(ms);
  lpLumiereManager->DimLights(3, 7);
  DeleteLumiereManager();
  return 0;
}
