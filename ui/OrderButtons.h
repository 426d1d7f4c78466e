// The order buttons of the control panel: patrol, army, merge, beetle carry, corridor
// blocking, workers indoors, blood lust, whole map and diary. Each follows the
// selection through its refresh and turns its press into the order.
#pragma once
#include <cstdint>

// The sound of the workers-indoors button.
#define WORKERS_INDOORS_SOUND 65

// Puts the order buttons' hooks into the function table.
void InstallOrderButtonRows();

// The control panel shows tab n: the current tab's board goes, tab n becomes the
// current one of the tab block and of the root, and its board comes. Nothing for a
// tab that does not exist.
void ShowControlPanelTab(int32_t n);
