#include "app/StartUp.h"

#include <cstring>

#include "app/GameState.h"
#include "app/SarvekApp.h"
#include "core/Erreur.h"
#include "net/Reseau.h"
#include "platform/win/Window.h"
#include "render/Screen.h"

bool InitProgram(HINSTANCE, const char* commandLine) {
  try {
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
}

void ParseLaunchOptions(const char* commandLine) {
  const char* cmd = commandLine ? commandLine : "";
  bool straight = false, underground = false;
  for (const char* p = cmd; *p; ++p) {
    if (*p != '/') continue;
    if (p[1] == 'M') straight = true;
    if (p[1] == 'F') underground = true;
  }
  ShowCursor(FALSE);
  try {
    if (straight) {
      i_LocalOptionLancement = underground ? 0 : 1;
      PushState(STATE_MISSION);
    } else {
      i_LocalOptionLancement = 2;
      PushState(STATE_INTRO_VIDEOS);
    }
  } catch (const char* text) {
    LogException(text);
    LogFatal();
    FatalError();
  }
}
