// The game clock (least form until the clock is built).
#pragma once

// Called by the main window when it loses and regains the focus in a one-player game.
void PauseClock();
void ResumeClock();
