// The video states (least form until the front end is built).
#pragma once

void Video_Frame();
void IntroVideos_Init();
void CreditsVideo_Init();
void MissionVideo_Init();
void Video_Close();
