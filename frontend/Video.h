// The video states: 5 plays the start-up videos, 6 the credits video twice (the
// credits, then the greetings rolling over it), 7 the video of the mission about to
// start. Each fills a short playlist and names the state that follows it; Escape or
// Space skips to the next video. With the videos off (ZEDI.INI [VIDEO]
// ANIMATION_VIDEO=0) nothing is opened and each state gives way to its next at once.
#pragma once
#include <cstdint>

#include "platform/video/Bink.h"
#include "platform/win/Win.h"

class AtomSurface;
class Fichier;
class IDirectSound;

enum { VIDEO_PLAYLIST_ENTRIES = 2, VIDEO_PATH_LENGTH = 128, VIDEO_LEVEL_FILENAME_LENGTH = 260 };

// The playlist: entries numbered from 1, played from the count down to 1; the count
// is the number of the entry playing.
extern char szVideoPlaylist[VIDEO_PLAYLIST_ENTRIES + 1][VIDEO_PATH_LENGTH];
extern int32_t iVideoCount;
// The state pushed when the playlist is done (-1 none).
extern int32_t iVideoNextState;
// The open video.
extern HBINK hVideoBink;
extern Fichier* lpVideoFile;
extern AtomSurface* lpVideoSurface;
extern BYTE bVideoOpen;
extern int32_t iVideoHookSlot;
extern BYTE bVideoSavedGameLoop;
// The sound output the video library was given, and whether it has been given one:
// it is told once, and again only if the sound kernel's device is another one.
extern IDirectSound* lpVideoSoundOutput;
extern BYTE bVideoSoundOutputSet;

void IntroVideos_Init();
void CreditsVideo_Init();
void MissionVideo_Init();
void Video_Frame();
void Video_Close();
// Starts the playlist entry now current: its scrolling text, then the video.
void VideoEnded();
void OpenVideoFile(const char* path);
// The main window's hook while a video is open: a key-up of Escape or Space ends the
// video (0: the message was handled).
BYTE Video_KeyHook(void* user, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A video path named by a level file kept inside the data folder: false for an
// absolute path, a drive, or one that climbs out of the folder.
bool IsVideoPathInDataFolder(const char* path);
