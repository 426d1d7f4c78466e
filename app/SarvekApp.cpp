#include "app/SarvekApp.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "app/Mission.h"
#include "app/SeededPlayer.h"
#include "app/StartUp.h"
#include "app/StateTable.h"
#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/GameState.h"
#include "core/IniFile.h"
#include "core/SpeedTrace.h"
#include "frontend/Menus.h"
#include "net/Reseau.h"
#include "platform/win/Bitmap.h"
#include "platform/win/Process.h"
#include "platform/win/Profile.h"
#include "render/Screen.h"
#include "save/SaveLoad.h"

namespace {
const int SPLASH_WIDTH = 320;
const int SPLASH_HEIGHT = 240;

// Runs the outside set-up program once, then remembers that it ran.
void RunSetupProgramOnce(int done) {
  if (done != 0) return;
  char commandLine[] = "InitVid.exe first";
  STARTUPINFO si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!CreateProcess(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return;
  WaitForSingleObject(pi.hProcess, INFINITE);
  CloseHandle(pi.hProcess);
  WritePrivateProfileString("Setup", "Done", "1", "INI\\ZEDI.INI");
}

// SARVEK_SPEED_TRACE: a line of the loop's speed every few seconds of the wall clock.
void TraceSpeed() {
  static const double period = SpeedTracePeriod(std::getenv("SARVEK_SPEED_TRACE"));
  if (period <= 0) return;
  static cSpeedTrace trace(period);
  const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  const std::string line = trace.Frame(now, Time.MotionStep);
  if (!line.empty()) WriteLog(line.c_str());
}
}  // namespace

BOOL CSarvekApp::InitInstance() {
  AfxEnableControlContainer();
  Enable3dControls();
  CCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);

  char title[65] = "Les Vodizoz";
  int done = 0;
  {
    cIniFile ini("ZEDI.INI", nullptr, 1024);
    char name[1024];
    ini.GetString("Application", "Name", "Les Vodizoz", name);
    std::strncpy(title, name, 64);
    title[64] = 0;
    done = ini.GetInt("Setup", "Done", 0);
  }
  RunSetupProgramOnce(done);

  auto* wnd = new CWndSarvek;
  lpWndSarvek = wnd;
  const char* cls = AfxRegisterWndClass(CS_DBLCLKS, nullptr, GetStockObject(BLACK_BRUSH), nullptr);
  int x = (GetSystemMetrics(SM_CXFULLSCREEN) - SPLASH_WIDTH) / 2;
  int y = (GetSystemMetrics(SM_CYFULLSCREEN) - SPLASH_HEIGHT) / 2;
  if (!wnd->CreateEx(WS_EX_TOPMOST, cls, title, WS_POPUP, x, y, SPLASH_WIDTH, SPLASH_HEIGHT, nullptr, nullptr)) {
    delete wnd;
    lpWndSarvek = nullptr;
    return FALSE;
  }
  m_pMainWnd = wnd;
  wnd->ShowWindow(SW_SHOW);
  wnd->Invalidate();
  wnd->UpdateWindow();

  if (!ProcessShellCommand(cmdInfo)) return FALSE;

  InitProgram(m_hInstance, m_lpCmdLine);
  InitStateTable();
  return TRUE;
}

int CSarvekApp::Run() {
  ParseLaunchOptions(m_lpCmdLine);
  // Whatever a state's frame, enter or leave operation or a hook throws ends here.
  try {
    return CWinApp::Run();
  } catch (const char* text) {
    EndOnThrownText(text);
  } catch (const std::exception& e) {
    EndOnThrownText(e.what());
  }
}

int CSarvekApp::ExitInstance() {
  const int status = CWinApp::ExitInstance();
  return status == 0 && bKeptSaveFailed ? 1 : status;
}

BOOL CSarvekApp::OnIdle(LONG count) {
  CWinApp::OnIdle(count);
  if (lpWndSarvek && lpWndSarvek->bActive && lpWndSarvek->bGameLoop) {
    StepState();
    TraceSpeed();
    return TRUE;
  }
  return FALSE;
}

CSarvekApp::CSarvekApp() { OpenOutputFile(".\\TXT\\INIT.TXT"); }

CSarvekApp::~CSarvekApp() {
  delete lpWndSarvek;
  lpWndSarvek = nullptr;
  CloseOutputFile();
}

CWndSarvek::CWndSarvek() : hSplash(nullptr) {
  hSplash = LoadImage(nullptr, "sarvek.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
}

CWndSarvek::~CWndSarvek() {
  if (hSplash) DeleteObject(hSplash);
  if (AfxGetApp() && AfxGetApp()->m_pMainWnd == this) AfxGetApp()->m_pMainWnd = nullptr;
}

void CWndSarvek::FeedMenuInput(UINT message, WPARAM wParam, LPARAM lParam) {
  lpMenus->FeedInput(message, wParam, lParam);
}

LRESULT CWndSarvek::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!bGameLoop && message == WM_PAINT && hSplash) PaintBitmap(m_hWnd, hSplash, 0, 0);

  if (lpScreen) {
    LRESULT result = 0;
    if (Screen_WindowProc(m_hWnd, message, wParam, lParam, &result)) return result;
  }

  if (!bMenusActive && !CallHooks(message, wParam, lParam)) return 0;

  if (lpMenus) {
    FeedMenuInput(message, wParam, lParam);
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR)
      return CWnd::WindowProc(message, wParam, lParam);
  }

  switch (message) {
    case WM_KILLFOCUS:
      if (bActive && !(lpReseau && lpReseau->bNetworkSession)) {
        bActive = 0;
        PauseClock();
      }
      return 0;
    case WM_SETFOCUS:
      // The engine needs no destroy notification on regaining the focus, so none is posted.
      if (!bActive) {
        bActive = 1;
        ResumeClock();
      }
      return 0;
    case WM_CLOSE:
      // A run ended with its mission still on the stack (a network game's end page over
      // it) tells its world too, and what its seeded player reached.
      if (lpMissionWorld) {
        lpMissionWorld->PrintChecksum();
        PrintSeededPlayerCounts();
      }
      // Its world goes before the engine, the caches and the lists it stands on. It is
      // closed as a run that stops, not as a mission left: nothing is kept as the last
      // game.
      DropMissionWorld(false);
      CloseSarvek();
      return CWnd::WindowProc(message, wParam, lParam);
    case WM_USER:
      if (wParam == 0) {
        bFinMission = 1;
        PopAllStates();
        SendMessage(WM_CLOSE, 0, 0);
      }
      return CWnd::WindowProc(message, wParam, lParam);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
