// The common in-game frame (least form until the frame is built).
#pragma once

void MainJeu_Frame();
