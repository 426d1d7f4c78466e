// Windows, the message queue and the window backends.
//
// Every window has an HWND. Messages are posted into one queue (the program has one
// thread that owns windows) or sent straight to the window's procedure. A backend
// turns what the host offers into messages: the SDL2 backend makes a real window
// and turns SDL events into the mouse, key, focus, paint and close messages; the
// headless backend has no display, takes its input from whoever posts messages
// (tests) and records what the program drew.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/Win.h"

class CWnd;
struct Bitmap;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

struct HWND__ {
  CWnd* wnd = nullptr;
  std::string title;
  int x = 0, y = 0, width = 0, height = 0;
  DWORD style = 0, exStyle = 0;
  bool visible = false;
  bool invalid = false;
  bool destroyed = false;
  void* native = nullptr;  // the backend's own window
};

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  virtual bool IsHeadless() const = 0;
  virtual bool CreateNativeWindow(HWND hwnd) = 0;
  virtual void DestroyNativeWindow(HWND hwnd) = 0;
  virtual void ShowNativeWindow(HWND hwnd, bool show) = 0;
  virtual void SetNativeTitle(HWND hwnd) = 0;
  // Turns pending host events into posted messages.
  virtual void PumpEvents() = 0;
  // Waits until a host event arrives or `timeoutMs` passes.
  virtual void WaitEvents(int timeoutMs) = 0;
  // Copies a bitmap into the window's client area at (x, y) and shows it.
  virtual void PaintBitmap(HWND hwnd, const Bitmap* bmp, int x, int y) = 0;
  // The screen's full-screen work area.
  virtual void GetWorkArea(int& width, int& height) = 0;
  virtual void ShowSystemCursor(bool show) = 0;
  // The time between two pictures of the display (its refresh), in milliseconds; 0
  // when nothing is shown and the loop need not wait for it.
  virtual int FrameIntervalMs() const = 0;
};

// The backend without a display. Tests derive from it to watch what the program
// asks of the host.
class HeadlessBackend : public WindowBackend {
 public:
  bool IsHeadless() const override { return true; }
  bool CreateNativeWindow(HWND) override { return true; }
  void DestroyNativeWindow(HWND) override {}
  void ShowNativeWindow(HWND, bool) override {}
  void SetNativeTitle(HWND) override {}
  void PumpEvents() override {}
  void WaitEvents(int) override;
  void PaintBitmap(HWND, const Bitmap* bmp, int, int) override;
  void GetWorkArea(int& width, int& height) override {
    width = 1024;
    height = 768;
  }
  void ShowSystemCursor(bool show) override;
  int FrameIntervalMs() const override { return 0; }
};

// The backend in use: chosen at the first call from the environment (SARVEK_HEADLESS=1
// forces headless; otherwise SDL2 when a display can be opened).
WindowBackend* GetWindowBackend();
// Replaces the backend (tests); the old one is deleted. Null goes back to choosing.
void SetWindowBackend(WindowBackend* backend);
bool IsHeadlessRun();

// What the headless backend saw, for tests.
struct HeadlessRecord {
  int paints = 0;  // bitmaps painted into a window
  int lastPaintWidth = 0, lastPaintHeight = 0;
  bool cursorShown = true;
};
HeadlessRecord& GetHeadlessRecord();

// Closing from outside. Ctrl+C, SIGINT and SIGTERM, once InstallCloseSignals ran,
// and the desktop's quit request (RequestProgramClose, from a backend) close the
// program as its window's close button does: the next look at the queue posts
// WM_CLOSE to the main window (or ends the loop when there is none). A second signal,
// or one that comes while a message box waits for its answer, ends the program at
// once as the signal would.
void InstallCloseSignals();
void RequestProgramClose();
// Brackets a wait for the player's answer (a message box) during which the message
// loop does not run.
void EnterModalWait();
void LeaveModalWait();
// True while a close request (WM_CLOSE, WM_QUIT, or a close signal not yet turned into
// one) waits in the queue.
bool IsCloseRequestPending();
// Looks at the window system once and dispatches the pending messages until a close
// request is met, which stays in the queue: closing frees what a wait nested in the
// game's loop still uses, so such a wait gives up instead and the main loop closes.
void DispatchMessagesButClose();

// Message queue.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Looks at the queue for a message in [filterMin, filterMax] (0, 0: any) of `hwnd`
// (null: any window); with PM_REMOVE the message is taken out.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits for the next message; FALSE for WM_QUIT.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Empties the queue (tests).
void ClearMessageQueue();
size_t GetQueuedMessageCount();

// Window management.
HWND CreateWindowHandle(CWnd* owner, DWORD exStyle, const char* title, DWORD style, int x, int y, int width,
                        int height);
void DestroyWindowHandle(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL SetWindowText(HWND hwnd, const char* text);

// System metrics used to centre the main window.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
int GetSystemMetrics(int index);
int ShowCursor(BOOL show);

// The GDI copy of a bitmap into a window (the splash picture).
void PaintBitmap(HWND hwnd, HBITMAP bitmap, int x, int y);

DWORD GetMessageTime();
