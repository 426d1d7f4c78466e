// The program-level modules a mission runs over, started as the program start does:
// the state table, the window, the screen and sprites, the services, the 3D scene the
// cameras stand in and the level catalogue. For tests and fuzz targets that run a
// mission in the current (data) folder; false when the window cannot be made.
#pragma once
#include "app/SarvekApp.h"
#include "app/Services.h"
#include "app/StateTable.h"
#include "core/GameState.h"
#include "net/Reseau.h"
#include "platform/win/Window.h"
#include "render/CacheDMF.h"
#include "render/Lumiere.h"
#include "render/S3DEngine.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "world/Niveaux.h"

inline bool StartProgramModules(CWndSarvek& wnd) {
  ClearMessageQueue();
  ResetStateMachine();
  InitStateTable();
  lpWndSarvek = &wnd;
  if (!wnd.CreateEx(WS_EX_TOPMOST, "c", "t", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr)) return false;
  // The cursor draws on the screen, which the program start set up.
  InitPackScreen(wnd.m_hWnd);
  lpScreen->InitModeEcran();
  InitPackSprite();
  // The cameras, the terrain and the river stand in the scene that the program start
  // made.
  InstallServices();
  InitPackCacheDMF();
  InitPackCacheTexture();
  InitPackS3DEngine();
  // The program's level catalogue names the level the mission plays.
  InitPackNiveaux();
  return true;
}

// Ends what StartProgramModules started and what a mission made over them (its lights,
// the network manager it made when the start did not), in the program's order.
inline void StopProgramModules() {
  DeleteLumiereManager();
  ClosePackNiveaux();
  ClosePackReseau();
  ClosePackCacheTexture();
  ClosePackS3DEngine();
  ClosePackCacheDMF();
  ClosePackSprite();
  ClosePackScreen();
  ResetStateMachine();
  ClearMessageQueue();
  lpWndSarvek = nullptr;
}
