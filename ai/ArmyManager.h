// The computer players' army managers (least form until the computer players are built).
#pragma once

// Per-frame initiative update, alerts and aggressivity of every army manager.
void C_ARMY_MANAGER__UpdateAll(int ms);
