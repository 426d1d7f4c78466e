// A network game's state written out at chosen steps, to find where two machines went
// apart: SARVEK_NET_STATE_DUMP=<from>[:<to>] appends, at each traced step of that range,
// to "NETSTATE.TXT" in the data folder a "step <n>" line, the random sequences' places,
// the world ids' counters and the game's times, then one line per world object (a group's camp, place,
// health, members, situation and current order, an army's camp, number and groups);
// and for the range's last ten steps writes "NETSTATE/<step>.BIN", the bytes the
// step's hash is made of.
#include "mission/NetworkStateDump.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Chronos.h"
#include "core/Random.h"
#include "platform/win/CrtRandom.h"
#include "save/SaveLoad.h"
#include "world/ArmeeDravonel.h"
#include "world/CodedAction.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"

namespace {

struct S_DUMP_RANGE {
  bool read = false;
  int32_t from = -1;
  int32_t to = -1;
};

S_DUMP_RANGE& Range() {
  static S_DUMP_RANGE range;
  if (range.read) return range;
  range.read = true;
  const char* value = std::getenv("SARVEK_NET_STATE_DUMP");
  if (!value || !*value) return range;
  char* end = nullptr;
  const long from = std::strtol(value, &end, 10);
  long to = from;
  if (*end == ':') to = std::strtol(end + 1, &end, 10);
  if (*end || from < 0 || to < from) return range;
  range.from = static_cast<int32_t>(from);
  range.to = static_cast<int32_t>(to);
  return range;
}

void WriteText(int32_t step) {
  FILE* f = std::fopen("NETSTATE.TXT", "a");
  if (!f) return;
  std::fprintf(f, "step %d\n", step);
  std::fprintf(f, "random %d crt %08X ids %d %d time %d elapsed %d\n", RandomTable ? RandomTable->Cursor : -1,
               win::GetRandState(), IdGenerator, NextIdToAllow, Time.MotionTime, Time.GetElapsed());
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    ObjetMonde* o = GetObjetMonde(id);
    if (!o) continue;
    if (GroupeDravonel* g = GetGroupFromWorldId(id)) {
      const cCodedAction* a = g->CurrentCodedAction();
      std::fprintf(f, "group %d camp %d at %.3f %.3f health %d members %d situation %d army %d lust %d", id, g->Camp,
                   g->Position[0], g->Position[1], g->iHealth, g->GetMemberCount(), g->iSituation,
                   static_cast<int32_t>(g->iArmyID), g->bIsInBloodLust);
      if (a)
        std::fprintf(f, " order %d level %d time %d %.3f %.3f %d %d", a->code, a->level, a->time, a->a, a->b, a->c,
                     a->extra);
      std::fprintf(f, "\n");
    } else if (ArmeeDravonel* army = GetArmyFromWorldId(id)) {
      std::fprintf(f, "army %d camp %d number %d status %d groups", id, army->Camp, army->numero,
                   army->StatusCapitaine);
      for (int32_t i = 0; i < army->NbGroup; ++i) {
        const GroupeDravonel* member = army->GetGroup(i);
        std::fprintf(f, " %d", member ? member->Id : -1);
      }
      std::fprintf(f, "\n");
    } else {
      std::fprintf(f, "object %d camp %d\n", id, o->Camp);
    }
  }
  std::fclose(f);
}

}  // namespace

void DumpNetworkStateIfAsked(const S_SAVED_PARTS& world, int32_t step) {
  const S_DUMP_RANGE& range = Range();
  if (step < range.from || step > range.to) return;
  WriteText(step);
  if (step + 10 <= range.to || !lpSaveLoad) return;
  lpSaveLoad->bDigest = 1;
  const int size = lpSaveLoad->SizeNetworkState(world);
  std::vector<uint8_t> state(static_cast<size_t>(size > 0 ? size : 0), 0);
  const bool written = size > 0 && lpSaveLoad->SaveNetworkState(world, state.data(), static_cast<DWORD>(state.size()));
  lpSaveLoad->bDigest = 0;
  ::mkdir("NETSTATE", 0755);
  const std::string base = "NETSTATE/" + std::to_string(step);
  if (!written) return;
  if (FILE* f = std::fopen((base + ".BIN").c_str(), "wb")) {
    std::fwrite(state.data(), 1, state.size(), f);
    std::fclose(f);
  }
}
