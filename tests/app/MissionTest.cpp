#include <gtest/gtest.h>

#include "app/SarvekApp.h"
#include "app/StateTable.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "insects/InsecteTypes.h"
#include "mission/Niveaux.h"
#include "platform/win/Window.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "surface/Niveau.h"
#include "tests/support/TestSupport.h"
#include "ui/InterfaceJeu.h"
#include "world/Monde.h"
#include "world/TheCamps.h"

namespace {

TEST(Mission, EnteringAndLeavingStartsAndClosesTheMissionModules) {
  TempDataFolder folder;
  CopyBuiltData(folder.Path());
  ClearMessageQueue();
  ResetStateMachine();
  InitStateTable();
  CWndSarvek wnd;
  lpWndSarvek = &wnd;
  ASSERT_TRUE(wnd.CreateEx(WS_EX_TOPMOST, "c", "t", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr));
  // The cursor draws on the screen, which the program start set up.
  InitPackScreen(wnd.m_hWnd);
  lpScreen->InitModeEcran();
  InitPackSprite();
  // The program's level catalogue names the level the mission plays.
  InitPackNiveaux();

  PushState(STATE_MISSION);
  EXPECT_NE(lpCodageNiveau, nullptr);
  EXPECT_NE(lpGlobals, nullptr);
  EXPECT_NE(lpTheCamps, nullptr);
  EXPECT_NE(InterfaceJeu, nullptr);
  EXPECT_NE(monde, nullptr);
  EXPECT_GT(wnd.NbHooks, 0) << "the key table listens to the window";
  EXPECT_EQ(wnd.bGameLoop, 1);
  StepState();  // the mission pushes the first view
  EXPECT_EQ(GetCurrentState(), i_LocalOptionLancement == 0 ? STATE_ANTHILL : STATE_SURFACE);

  PopAllStates();
  EXPECT_EQ(lpGlobals, nullptr);
  EXPECT_EQ(lpTheCamps, nullptr);
  EXPECT_EQ(InterfaceJeu, nullptr);
  EXPECT_EQ(monde, nullptr);
  EXPECT_EQ(wnd.NbHooks, 0) << "no hook outlives the mission";
  EXPECT_EQ(wnd.bGameLoop, 0);
  EXPECT_EQ(lpCodageNiveau, nullptr);

  ClosePackNiveaux();
  ClosePackSprite();
  ClosePackScreen();
  ResetStateMachine();
  ClearMessageQueue();
  lpWndSarvek = nullptr;
}

}  // namespace
