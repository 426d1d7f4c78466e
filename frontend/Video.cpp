#include "frontend/Video.h"

#include "core/GameState.h"

namespace {
// The end of a playlist: the video state gives way to the state that follows it; after
// a mission's video the mission loads and the menus open over it on the briefing.
// Pushing the menu state while it lies below (the credits over the menus) resumes it.
void EndPlaylist(int next) {
  Video_Close();
  PopState();
  if (next < 0) return;
  PushState(next);
  if (next == STATE_MISSION) PushState(STATE_MENU);
}
}  // namespace

// Without a video player every playlist ends at once.
void Video_Frame() {}

void IntroVideos_Init() { EndPlaylist(STATE_MENU); }
void CreditsVideo_Init() { EndPlaylist(STATE_MENU); }
void MissionVideo_Init() { EndPlaylist(STATE_MISSION); }
void Video_Close() {}
