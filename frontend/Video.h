// The video states. No video is played yet: each playlist ends as it does with the
// videos turned off, giving way to the state that follows it.
#pragma once

void Video_Frame();
void IntroVideos_Init();
void CreditsVideo_Init();
void MissionVideo_Init();
void Video_Close();
