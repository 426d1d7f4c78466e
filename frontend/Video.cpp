#include "frontend/Video.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "core/Fichier.h"
#include "core/GameState.h"
#include "core/IniFile.h"
#include "core/MainWindow.h"
#include "core/Options.h"
#include "frontend/MenuText.h"
#include "frontend/ScrollingText.h"
#include "platform/engine3d/V3e.h"
#include "render/S3DEngine.h"
#include "render/Screen.h"
#include "sound/SoundKernel.h"
#include "ui/CurseurSouris.h"
#include "ui/InterfaceJeu.h"
#include "world/Niveaux.h"

char szVideoPlaylist[VIDEO_PLAYLIST_ENTRIES + 1][VIDEO_PATH_LENGTH] = {};
int32_t iVideoCount = 0;
int32_t iVideoNextState = -1;
HBINK hVideoBink = nullptr;
Fichier* lpVideoFile = nullptr;
AtomSurface* lpVideoSurface = nullptr;
BYTE bVideoOpen = 0;
int32_t iVideoHookSlot = -1;
BYTE bVideoSavedGameLoop = 0;
IDirectSound* lpVideoSoundOutput = nullptr;
BYTE bVideoSoundOutputSet = 0;

namespace {

const char* const INTRO_LOGO = ".\\bik\\dravonel.bik";
const char* const INTRO_ADDON = ".\\bik\\intro_addon.bik";
const char* const CREDITS = ".\\bik\\Credits.bik";

// Whether the game-loop byte was saved by an opening since the last close: a state
// that opened nothing (the videos off) has nothing to give back, and giving back a
// stale byte would stop the menus it returns to.
bool bGameLoopSaved = false;

bool IsOnStack(int state) {
  for (int i = 0; i < GetStateDepth(); ++i)
    if (GetStackedState(i) == state) return true;
  return false;
}

void SetPlaylistEntry(int number, const char* path) { CopyMenuText(szVideoPlaylist[number], VIDEO_PATH_LENGTH, path); }

void SwitchInterface(BYTE on) {
  if (!InterfaceJeu) return;
  InterfaceJeu->KeyActionTable.SetActive(on);
  if (InterfaceJeu->Curseur) InterfaceJeu->Curseur->ActiveCurseur(on);
}

// The end of a video (its last frame, a skip, a file that could not be played) or of
// an enter operation with the videos off: the next entry of the playlist, or the state
// that follows it. A state already on the stack (the menus under the credits) simply
// goes on when the video state is gone.
void EndStep() {
  if (lpSoundKernel) lpSoundKernel->StopCD();
  ReleaseScrollingText();
  --iVideoCount;
  if (bVideosOn && iVideoCount >= 1) {
    Video_Close();
    VideoEnded();
    return;
  }
  Video_Close();
  PopState();
  if (iVideoNextState == -1) return;
  const int next = iVideoNextState;
  if (!IsOnStack(next)) PushState(next);
  if (next == STATE_MISSION && !IsOnStack(STATE_MENU)) PushState(STATE_MENU);
}

void StartPlaylist(int next, int entries) {
  iVideoNextState = next;
  if (!bVideosOn) {
    iVideoCount = 0;
    EndStep();
    return;
  }
  iVideoCount = entries;
  VideoEnded();
}

int CopyFormat() { return lpScreen && lpScreen->GetFormatPixel().iKind == 1 ? BINKSURFACE565 : BINKSURFACE555; }

void RenderScene() {
  V3E_SCENE* scene = EngineScene();
  if (scene && lpScreen) V3e_Render(scene, lpScreen->GetBackBuffer(), 0);
}

// The decoded frame, shown: through the frame surface stretched to the screen, or
// straight into the screen's front buffer, centred.
void ShowFrame() {
  if (!lpScreen || !lpVideoSurface) return;
  if (lpVideoSurface->bVideoMemory && bLargeVideoMemory) {
    void* address = nullptr;
    LONG pitch = 0;
    if (lpVideoSurface->Lock(&address, &pitch)) {
      BinkCopyToBuffer(hVideoBink, address, pitch, hVideoBink->Height, 0, 0, CopyFormat());
      lpVideoSurface->Unlock(address);
    }
    lpVideoSurface->AfficheSurface(nullptr, 0, 0, AFFICHE_SCALE);
    if (lpScrollTextAnimation) ScrollTextTick();
    RenderScene();
    lpScreen->SwapScreen();
    return;
  }
  if (lpScreen->LockFront()) {
    const int x = (lpScreen->GetWidth() - static_cast<int>(hVideoBink->Width)) / 2;
    const int y = (lpScreen->GetHeight() - static_cast<int>(hVideoBink->Height)) / 2;
    BinkCopyToBuffer(hVideoBink, lpScreen->GetBuffer(), lpScreen->lPitch, static_cast<uint32_t>(lpScreen->GetHeight()),
                     x, y, CopyFormat());
    lpScreen->UnlockFront();
  }
  if (lpScrollTextAnimation) ScrollTextTick();
  RenderScene();
}

}  // namespace

bool IsVideoPathInDataFolder(const char* path) {
  if (!path || !*path || path[0] == '\\' || path[0] == '/' || std::strchr(path, ':')) return false;
  int depth = 0;
  const char* p = path;
  while (*p) {
    const char* end = p;
    while (*end && *end != '\\' && *end != '/') ++end;
    const std::string part(p, end);
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    p = *end ? end + 1 : end;
  }
  return depth > 0;
}

void IntroVideos_Init() {
  SetPlaylistEntry(2, INTRO_LOGO);
  SetPlaylistEntry(1, INTRO_ADDON);
  StartPlaylist(STATE_MENU, 2);
}

void CreditsVideo_Init() {
  SetPlaylistEntry(2, CREDITS);
  SetPlaylistEntry(1, CREDITS);
  StartPlaylist(STATE_MENU, 2);
}

void MissionVideo_Init() {
  if (bVideosOn) {
    char name[VIDEO_LEVEL_FILENAME_LENGTH + 32];
    std::snprintf(name, sizeof name, ".%s%s\\misstp.ini", ".\\NIVEAUX\\", szMissionName);
    cIniFile ini(name, nullptr, 1024);
    char file[VIDEO_LEVEL_FILENAME_LENGTH];
    ini.GetString("BINK", "Filename", "", file);
    SetPlaylistEntry(1, file);
  }
  StartPlaylist(STATE_MISSION, 1);
}

void VideoEnded() {
  const char* entry = szVideoPlaylist[iVideoCount];
  if (bVideosOn && std::strcmp(entry, INTRO_ADDON) == 0) ShowScrollingText();
  if (std::strcmp(entry, CREDITS) == 0) {
    if (bScrollGreetingsNext == 1)
      ShowScrollingGreetings();
    else
      ShowScrollingCredits();
  }
  OpenVideoFile(entry);
}

void OpenVideoFile(const char* path) {
  iVideoHookSlot = -1;
  lpVideoSurface = nullptr;
  lpVideoFile = nullptr;
  hVideoBink = nullptr;
  bVideoOpen = 0;
  // The sound goes out through the sound kernel's device; told again only when that
  // device is another one.
  IDirectSound* output = lpSoundKernel && lpSoundKernel->bDirectSoundReady ? lpSoundKernel->lpDirectSound : nullptr;
  if (!bVideoSoundOutputSet || output != lpVideoSoundOutput) {
    BinkSetSoundSystem(BinkOpenDirectSound, reinterpret_cast<uintptr_t>(output));
    lpVideoSoundOutput = output;
    bVideoSoundOutputSet = 1;
  }
  if (lpWndSarvek) {
    bVideoSavedGameLoop = lpWndSarvek->bGameLoop;
    lpWndSarvek->bGameLoop = 1;
    bGameLoopSaved = true;
  }
  if (!bVideosOn || !IsVideoPathInDataFolder(path)) return;
  lpVideoFile = new Fichier(path, FILE_FLAG_SEQUENTIAL_SCAN, true);
  if (!lpVideoFile->bOpen) return;
  hVideoBink = BinkOpen(lpVideoFile->hFile, BINKFILEHANDLE | BINKNOSKIP);
  if (!hVideoBink || !lpScreen) return;
  BinkSetSoundOnOff(hVideoBink, 1);
  const ATOM_SURFACE_CREATION creation{lpScreen, static_cast<int>(hVideoBink->Width),
                                       static_cast<int>(hVideoBink->Height), bLargeVideoMemory ? 1 : 0};
  try {
    lpVideoSurface = new AtomSurface(&creation);
  } catch (const char*) {
    // No surface for the frames: the video is passed over like one that cannot be read.
    return;
  }
  SwitchInterface(0);
  if (lpWndSarvek) iVideoHookSlot = lpWndSarvek->AddHook(Video_KeyHook, nullptr);
  bVideoOpen = 1;
}

void Video_Frame() {
  if (!bVideoOpen || !bVideosOn) {
    EndStep();
    return;
  }
  if (BinkWait(hVideoBink)) return;
  if (BinkDoFrame(hVideoBink) == 0) ShowFrame();
  if (hVideoBink->FrameNum == hVideoBink->Frames - 1) {
    // The credits' video starts again while their text still rolls.
    if (lpScrollTextAnimation) {
      hVideoBink->FrameNum = 0;
      return;
    }
    EndStep();
    return;
  }
  // The introduction's text rolls over the video's first frame.
  if (lpScrollTextAnimation && iScrollTextTicks <= iScrollTextHoldLimit) return;
  BinkNextFrame(hVideoBink);
}

void Video_Close() {
  if (lpWndSarvek && bGameLoopSaved) lpWndSarvek->bGameLoop = bVideoSavedGameLoop;
  bGameLoopSaved = false;
  if (iVideoHookSlot != -1) {
    if (lpWndSarvek) lpWndSarvek->RemoveHook(iVideoHookSlot);
    SwitchInterface(1);
    iVideoHookSlot = -1;
  }
  delete lpVideoSurface;
  lpVideoSurface = nullptr;
  BinkClose(hVideoBink);
  hVideoBink = nullptr;
  delete lpVideoFile;
  lpVideoFile = nullptr;
  bVideoOpen = 0;
  // A state left while its text still rolls (the program closing) takes the text along.
  ReleaseScrollingText();
}

BYTE Video_KeyHook(void*, HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message != WM_KEYUP || (wParam != VK_ESCAPE && wParam != VK_SPACE)) return 1;
  EndStep();
  return 0;
}
