// The mission state (least form until mission start and close are built).
#pragma once

void MainGeneral();
void MainGeneral_Frame();
void CloseSarvekJeu();
