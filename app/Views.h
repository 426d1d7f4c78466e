// The anthill-view and surface-view states (least form until the views are built).
#pragma once

void MainAnthill_Frame();
void MainAnthill_Init();
void MainAnthill_Close();
void MainSurface_Frame();
void MainSurface_Init();
void MainSurface_Close();
