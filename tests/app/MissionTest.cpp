#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/SarvekApp.h"
#include "app/Services.h"
#include "app/StateTable.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "insects/InsecteTypes.h"
#include "platform/win/Window.h"
#include "render/Lumiere.h"
#include "render/QspSquare.h"
#include "render/S3DEngine.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/app/MissionFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/InterfaceJeu.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

using MissionTest = MissionFixture;

TEST_F(MissionTest, EnteringAndLeavingStartsAndClosesTheMissionModules) {
  PushState(STATE_MISSION);
  EXPECT_NE(lpCodageNiveau, nullptr);
  EXPECT_NE(lpGlobals, nullptr);
  EXPECT_NE(lpTheCamps, nullptr);
  EXPECT_NE(InterfaceJeu, nullptr);
  EXPECT_NE(monde, nullptr);
  ASSERT_NE(sol, nullptr);
  EXPECT_EQ(sol->GetCodageTerrain(), lpCodageNiveau);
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
  EXPECT_EQ(sol, nullptr);
}

// Both surface trees are sized on the level grid the mission reads, though the terrain
// is made from it only later: the world's groups and the engine's insects are filed in
// leaves of the map's squares, not all in one root that every search walks through.
TEST_F(MissionTest, TheSurfaceTreesCoverTheLevelGridFromTheStart) {
  ReadTheGamesTuning();
  PushState(STATE_MISSION);
  ASSERT_NE(lpCodageNiveau, nullptr);
  ASSERT_NE(monde, nullptr);
  ASSERT_NE(lpS3DEngine, nullptr);
  const int32_t n = lpCodageNiveau->iSize;
  ASSERT_GT(n, 0);
  EXPECT_GT(iQspMaxDepth, 0);
  for (const QspSquare* root : {&monde->QspRoot, &lpS3DEngine->QspRoot}) {
    EXPECT_FLOAT_EQ(root->fCentreX, static_cast<float>(n) * 50.0f - 50.0f);
    EXPECT_FLOAT_EQ(root->fCentreY, static_cast<float>(n) * 50.0f - 50.0f);
    EXPECT_FLOAT_EQ(root->HalfExtent(), static_cast<float>(n) * 50.0f);
  }
  int32_t filed = 0;
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    const GroupeDravonel* g = GetLiveGroup(id);
    if (!g || g->iSituation != 0 || !g->lpQspSquare) continue;
    ++filed;
    EXPECT_EQ(g->lpQspSquare->Depth, iQspMaxDepth) << id;
  }
  EXPECT_GT(filed, 0);
}

// Pixels of the shown picture that are not black.
int Lit(LPDIRECTDRAWSURFACE s, int& left, int& top) {
  int n = 0;
  left = top = 1 << 30;
  for (int y = 0; y < s->Height(); ++y)
    for (int x = 0; x < s->Width(); ++x)
      if (s->GetPixel(x, y) != 0) {
        ++n;
        left = std::min(left, x);
        top = std::min(top, y);
      }
  return n;
}

// The software cursor follows the mouse from the mission start on, and every flip
// shows the whole picture: one cursor, where the mouse is, whatever was flipped before.
TEST_F(MissionTest, EveryFlipShowsTheCursorWhereTheMouseIs) {
  PushState(STATE_MISSION);
  ASSERT_NE(InterfaceJeu, nullptr);
  cCurseurSouris* cursor = InterfaceJeu->Curseur;
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->bActive, 1);
  EXPECT_EQ(lpScreen->GetCurseur(), cursor);
  // The picture starts black: what the mission's start left under the mouse's first
  // place (a tooltip, when the mouse lies over a control) would otherwise come back
  // with the first move, as the cursor puts back what it covered.
  lpScreen->ClearScreen();
  cursor->Show(1);  // as the first in-game frame does
  lpScreen->ClearScreen();

  int shape = -1;
  const POINT moves[] = {{100, 80}, {300, 200}, {300, 200}, {40, 400}};
  for (const POINT& m : moves) {
    SendMessage(wnd.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(m.x, m.y));
    EXPECT_EQ(cursor->iX, m.x);
    for (int flip = 0; flip < 3; ++flip) {
      SCOPED_TRACE(testing::Message() << "mouse at " << m.x << "," << m.y << ", flip " << flip);
      lpScreen->SwapScreen();
      int left = 0, top = 0;
      const int lit = Lit(lpScreen->GetFrontBuffer(), left, top);
      if (shape < 0) shape = lit;
      EXPECT_GT(lit, 0) << "the cursor is shown";
      EXPECT_EQ(lit, shape) << "one cursor and nothing else";
      EXPECT_LE(std::abs(left - m.x), 32);
      EXPECT_LE(std::abs(top - m.y), 32);
    }
  }
}

}  // namespace
