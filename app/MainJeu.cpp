#include "app/MainJeu.h"

#include <algorithm>

#include "ai/IASFile.h"
#include "app/NetworkLaunch.h"
#include "app/RunHooks.h"
#include "app/SarvekApp.h"
#include "app/SeededPlayer.h"
#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/MainWindow.h"
#include "core/Options.h"
#include "frontend/MenuPreferences.h"
#include "frontend/Menus.h"
#include "insects/MeshLevels.h"
#include "mission/MissionWorld.h"
#include "mission/VodizoZcenario.h"
#include "net/Chat.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "platform/win/MessagePump.h"
#include "render/FontTexts.h"
#include "render/S3DEngine.h"
#include "render/Screen.h"
#include "render/ScreenPresent.h"
#include "save/SaveLoad.h"
#include "sound/SoundKernel.h"
#include "sound/SoundManage.h"
#include "surface/MapModifs.h"
#include "surface/Terrain.h"
#include "ui/GroundSelect.h"
#include "ui/Help.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/MinimapSlot.h"
#include "world/Niveaux.h"

int32_t iFrameCounter = 0;
uint8_t bMissionOnSave = 0;

namespace {
const int STEP_MS = cChronos::MOTION_STEP_MS;
// The time given to every system by the first frame after a clock rebase.
const int REBASE_FRAME_MS = 100;
// Game time resumes this long after the moment the menu was opened.
const int MENU_RESUME_MS = 200;

// The cursor hook sees every mouse movement even during a long frame.
void Drain(int times = 1) {
  for (int i = 0; i < times; ++i) PumpMouseMoves();
}

void ShowGameCursor(BYTE show) {
  if (InterfaceJeu && InterfaceJeu->Curseur) InterfaceJeu->Curseur->Show(show);
}

int GameSpeed() { return InterfaceJeu ? InterfaceJeu->iGameSpeed : 1; }

// The part of this frame's time that the previous frame spent waiting for the other
// players of a network game. The steps leave it out; so does the chat, whose lines would
// otherwise age by the whole wait at once: the line telling who was dropped at the
// wait's end would be gone before it was ever drawn.
int iWaitInFrameMs = 0;

// The flip, the 3D scene and the 2D overlay. A network game whose terrain is still
// streaming shows the previous picture and only refreshes the overlay.
void Present() {
  if (!(IsNetworkGame() && sol && !sol->bStreamingComplete)) {
    Screen_SwapScreen();
    RenderS3DEngine(lpScreen, 0);
  }
  Screen_AfficheOverlay();
}

}  // namespace

void GoToMenuAfterDisconnection() {
  iNextPage = DisconnectedPage;
  PopAllStates();
  PushState(STATE_MENU);
  if (lpWndSarvek) {
    lpWndSarvek->bActive = 1;
    lpWndSarvek->bGameLoop = 1;
  }
}

void MainJeu_Frame() {
  if (CloseAtEndStep()) return;
  RunOrderScript();
  if (RunSeededPlayer()) return;
  int elapsed;
  int realElapsed;
  iWaitInFrameMs = 0;
  if (iFrameCounter == 0) {
    // Loading time does not count as game time. A game loaded from a save goes on at
    // its step, so that the steps' turns (perception, the camps' updates) keep their
    // phase, and its first frame is one step long: it plays on as if it had never
    // been saved.
    if (bMissionOnSave) Time.dwDifferenceBetweenCurrentAndBeginTimeOnSaveLoad += STEP_MS;
    Time.Restart();
    if (!bMissionOnSave) Time.SetMotionStep(0);
    Time.StartFrame();
    elapsed = realElapsed = bMissionOnSave ? STEP_MS : REBASE_FRAME_MS;
    bMissionOnSave = 0;
    bRestartClock = 0;
    ShowGameCursor(1);
  } else if (bRestartClock) {
    Time.dwDifferenceBetweenCurrentAndBeginTimeOnSaveLoad = Time.GetSavedElapsed() + MENU_RESUME_MS;
    Time.Restart();
    Time.StartFrame();
    elapsed = realElapsed = REBASE_FRAME_MS;
    // The part of a step left over before the menu opened is not carried over, nor is
    // a wait for lagging players taken off the time after it: after a
    // resynchronisation every machine then runs the same steps in its first frames.
    dwStepAccumulator = 0;
    TheResynchro.iWaitedMs = 0;
    bRestartClock = 0;
    ShowGameCursor(1);
  } else {
    realElapsed = Time.GetFrameDelta();
    elapsed = realElapsed * GameSpeed();
    iWaitInFrameMs = std::clamp(static_cast<int>(TheResynchro.iWaitedMs), 0, elapsed);
  }
  if (lpGlobals) {
    lpGlobals->iRealElapsed = realElapsed;
    lpGlobals->iElapsed = elapsed;
  }

  if (lpHelp && lpHelp->bMode == 1) {
    if (lpVodizoZcenarioList) lpVodizoZcenarioList->Update(elapsed);
    UpdateIHM(elapsed);
    Drain();
    Present();
  } else if (lpHelp && lpHelp->bFreeze) {
    lpHelp->DrawFrozenPicture();
    Screen_SwapScreen();
  } else {
    MainJeu_Update(elapsed, realElapsed);
  }

  // A game over at its very first step checks no connection: the players it beat have
  // left every table at that step and meet nobody any more.
  if (iFrameCounter == 0 && IsNetworkGame() && !bEndOfGame) {
    if (!lpReseau->CheckConnection(1)) {
      GoToMenuAfterDisconnection();
      return;
    }
    Time.Restart();
  }
  if (bAutomaticSave && lpSaveLoad) lpSaveLoad->AutomaticSave(elapsed);

  ++iFrameCounter;

  if (MenuRequested()) {
    if (bEndOfGame && IsNetworkGame()) TraceNetworkGameEnd();
    bEndOfGame = 0;
    bOpenMenusRequest = 0;
    // Straight to the mission there is no menu to open: the request is dropped, and a
    // mission won or lost (its end shown by the script's own texts) closes the program.
    if (bStraightToMission && (IsMissionWon() || IsMissionLost())) {
      WriteLog(IsMissionWon() ? "End of the mission : won\n" : "End of the mission : lost\n");
      if (lpWndSarvek) lpWndSarvek->PostMessage(WM_USER, 0, 0);
    } else if (!bStraightToMission) {
      ShowGameCursor(0);
      Screen_SwapScreen();
      DesactiveTextesPolices();
      Time.SetSavedElapsed(Time.GetElapsed());
      WriteIASFile();
      PushState(STATE_MENU);
    }
  }
}

void MainJeu_Update(int dt, int rawDt) {
  const S_WORLD_FRAME world =
      StartMissionWorldFrame(lpMissionWorld ? lpMissionWorld->lpSeasons.get() : nullptr, dt, Drain);
  if (GetCurrentState() == STATE_SURFACE) MiniMapIdleStep();
  Drain();

  UpdateInterfaceJeu(dt);
  Drain(2);

  // The interface follows the real time, whatever the game speed.
  UpdateIHM(rawDt);
  Drain(3);

  MainJeu_Tick(dt, true);
  Drain();

  UpdateGroundSelect(dt);
  Drain();

  UpdateS3DEngine(dt);
  AnimateWingMeshes();
  Drain(2);

  if (InterfaceJeu) InterfaceJeu->RunPendingActions();
  Drain();

  UpdateMissionWorldImpacts(dt);
  Drain();

  if (lpChat) lpChat->Update(dt - iWaitInFrameMs);

  UpdateSoundKernel(rawDt);
  UpdateSoundManage(rawDt);
  Drain();

  Present();
  Drain();

  if (lpMapModifs) lpMapModifs->Draw();
  Drain();

  EndMissionWorldFrame(world);
}

void MainJeu_Tick(int dt, bool simulate) {
  if (lpMissionWorld) lpMissionWorld->RunSteps(dt, simulate);
}
