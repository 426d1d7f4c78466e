#include "ui/SelectionLights.h"

#include "world/GroupeDravonel.h"

void C_SELECTION_LIGHTS::ExcludeGroup(GroupeDravonel* group) { group->bLightsOn = 0; }
