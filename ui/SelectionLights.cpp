#include "ui/SelectionLights.h"

#include "core/Chronos.h"
#include "core/StubCalls.h"
#include "world/ArmeeDravonel.h"
#include "world/GroupeDravonel.h"

namespace {

void LightGroup(int32_t set, GroupeDravonel* group) {
  group->dwLightsTime = static_cast<uint32_t>(Time.GetElapsed());
  group->bLightsOn = 1;
  // Least body: the members' models join the set's engine lights once insects carry them.
  NoteStubCall("C_SELECTION_LIGHTS::IncludeObject", set);
}

}  // namespace

void C_SELECTION_LIGHTS::IncludeWorldObject(int32_t set, ObjetMonde* object) {
  if (!object) return;
  if (ArmeeDravonel* army = object->lpArmy) {
    for (int32_t i = army->GetNbGroups() - 1; i >= 0; --i)
      if (GroupeDravonel* group = army->GetGroup(i)) LightGroup(set, group);
    return;
  }
  if (GroupeDravonel* group = object->lpGroup) LightGroup(set, group);
}

void C_SELECTION_LIGHTS::ExcludeGroup(GroupeDravonel* group) { group->bLightsOn = 0; }
