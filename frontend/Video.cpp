#include "frontend/Video.h"

#include "core/GameState.h"

// Without a playlist a video state gives way at once: the start-up videos lead to
// the menu, the other videos back to what they covered.
void Video_Frame() {}

void IntroVideos_Init() {
  PopState();
  PushState(STATE_MENU);
}

void CreditsVideo_Init() { PopState(); }
void MissionVideo_Init() { PopState(); }
void Video_Close() {}
