// The order buttons of the control panel: patrol, army, merge, beetle carry, corridor
// blocking, workers indoors, blood lust, whole map and diary. Each follows the
// selection through its refresh and turns its press into the order.
#pragma once
#include <cstdint>

// The sound of the workers-indoors button.
#define WORKERS_INDOORS_SOUND 65

// Puts the order buttons' hooks into the function table.
void InstallOrderButtonRows();
