#include "app/StartUp.h"

#include <cstring>

#include "app/GameState.h"
#include "app/SarvekApp.h"
#include "core/Erreur.h"
#include "core/Globals.h"
#include "core/Memoire.h"
#include "core/Options.h"
#include "frontend/MenuPreferences.h"
#include "net/Lobby.h"
#include "net/Reseau.h"
#include "platform/win/Window.h"
#include "render/Screen.h"

bool InitProgram(HINSTANCE, const char* commandLine) {
  try {
    InitPackMemoire();
    WriteLog("InitPackMemoire : OK\n\n");
    InitSarvek(commandLine);
    WriteLog("InitSarvek : OK\n");
  } catch (const char* text) {
    LogException(text);
    LogFatal();
    FatalError();
  }
  return true;
}

void InitSarvek(const char*) {
  InitPackScreen(lpWndSarvek ? lpWndSarvek->m_hWnd : nullptr);
  InitPackReseau();
}

void CloseSarvek() {
  ShowCursor(TRUE);
  ClosePackReseau();
  WriteLog("ClosePackReseau : OK\n");
  ClosePackScreen();
  WriteLog("ClosePackScreen : OK\n");
  ClosePackMemoire();
  WriteLog("ClosePackMemoire : OK\n");
}

void ParseLaunchOptions(const char* commandLine) {
  bStraightToMission = 0;
  bMissionsStartUnderground = 0;
  bDebugConsoleAllowed = 0;
  // A switch may stand anywhere, even inside a word; letters are case-sensitive.
  for (const char* p = commandLine ? commandLine : ""; *p; ++p) {
    if (*p != '/') continue;
    switch (p[1]) {
      case 'F': bMissionsStartUnderground = 1; break;
      case 'M': bStraightToMission = 1; break;
      case 'P': bPreysAndPredators = 0; break;
      case '5':
        if (p[2] == '8') bDebugConsoleAllowed = 1;
        break;
    }
  }
  ShowCursor(FALSE);
  try {
    if (bStraightToMission) {
      i_LocalOptionLancement = bMissionsStartUnderground ? 0 : 1;
      PushState(STATE_MISSION);
    } else {
      i_LocalOptionLancement = 2;
      if (StartFromLobby()) {
        iNextPage = lpReseau && lpReseau->bHost ? InternetMasterPage : InternetGuestPage;
        PushState(STATE_MENU);
      } else {
        PushState(STATE_INTRO_VIDEOS);
      }
    }
  } catch (const char* text) {
    LogException(text);
    LogFatal();
    FatalError();
  }
}
