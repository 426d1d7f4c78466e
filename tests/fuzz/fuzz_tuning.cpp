// Any bytes as the tuning INI files (qsp.ini, the files of the global values and
// MINIMAP.INI, all at once): every value is read and checked without overflow, and
// a bad value is refused by the start-up check with its text.
#include <cstdint>
#include <cstdlib>

#include "core/IniVariables.h"
#include "render/BMPInfo.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterFolder("tuning", {"INI"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const char* name : {"INI/qsp.ini", "INI/ParamIa.INI", "INI/Upgrades.ini", "INI/GROUNDSELECT.INI",
                           "INI/THE_ANTHILLS.INI", "INI/MISC.INI", "INI/MINIMAP.INI"})
    fuzz::WriteFile(name, data, size);
  cIniVariables values;
  try {
    values.CheckValues();
  } catch (const char*) {
  }
  CBMPInfo portraits;
  for (int elapsed : {0, 49, 50, 1000, 2000000000}) portraits.Update(elapsed);
  return 0;
}
