// The application object and the main window.
#pragma once
#include "core/MainWindow.h"
#include "platform/win/Afx.h"

class CSarvekApp : public CWinApp {
 public:
  CSarvekApp();
  BOOL InitInstance() override;
  int Run() override;
  BOOL OnIdle(LONG count) override;
  ~CSarvekApp() override;
};
