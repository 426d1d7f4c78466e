// Any bytes as a console line over a small world of a few empty groups: a line runs a
// command or is refused, and no command reaches past the world-object table.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Console.h"
#include "core/Options.h"
#include "world/GroupCreation.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The console reads a line as the dialog gives it: up to its first zero byte.
  const std::string line(reinterpret_cast<const char*>(data), size);
  InitPackObjetMonde();
  Objet_Monde__InitPack();
  InitPackMonde();
  for (int i = 0; i < 3; ++i) {
    S_GROUP_CREATION record;
    record.x = 100.0f * static_cast<float>(i);
    new GroupeDravonel(&record);
  }
  const int32_t result = CheatDispatch(line.c_str());
  if (result != 0 && result != -1) std::abort();
  FreeCheatSynchroBuffer();
  if (monde) {
    monde->DeleteObjetsMonde();
    monde->DeleteScheduledObjects();
  }
  ClosePackMonde();
  bMarche = 1;
  bFreezeAnimations = 0;
  bFreezeLights = 0;
  return 0;
}
