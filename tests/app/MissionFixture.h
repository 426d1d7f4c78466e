// The program-level modules a mission runs over, set up as the program start does:
// the sample data, the window, the screen and sprites, the level catalogue, the
// services and the 3D scene the cameras stand in.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/SarvekApp.h"
#include "app/Services.h"
#include "app/StateTable.h"
#include "core/Chronos.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/IniVariables.h"
#include "core/Sender.h"
#include "frontend/MenuPreferences.h"
#include "net/Reseau.h"
#include "platform/win/Time.h"
#include "platform/win/Window.h"
#include "render/CacheDMF.h"
#include "render/Font.h"
#include "render/Lumiere.h"
#include "render/S3DEngine.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "save/SaveLoad.h"
#include "tests/support/GamesTuning.h"
#include "tests/support/ProgramModules.h"
#include "tests/support/TestSupport.h"
#include "ui/Messages.h"
#include "world/Niveaux.h"

class MissionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A mission draws its random table anew from the clock; a fixed seed makes every
    // run place the same units at the same points.
    setenv("SARVEK_SEED", "1", 1);
    CopyBuiltData(folder.Path());
    ASSERT_TRUE(StartProgramModules(wnd));
  }
  void ReadTheGamesTuning() { tuning.ReadFromDataFolder(); }
  void TearDown() override {
    PopAllStates();
    unsetenv("SARVEK_SEED");
    StopProgramModules();
  }

  TempDataFolder folder;
  CWndSarvek wnd;
  cGamesTuning tuning;
};

// A mission played as the program plays it: the game's tuning values from the data
// folder, a fixed clock the test advances with the game's time source on it, and the
// event bus, the fonts and the messages of the program's start.
class PlayedMissionFixture : public MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    if (HasFatalFailure()) return;
    ReadTheGamesTuning();
    clock.tickCount = 1;
    clock.counter = 1;
    SetManualClock(&clock);
    InitPackSynchro();
    InitSender();
    testing::internal::CaptureStdout();
    InitPackFont();
    testing::internal::GetCapturedStdout();
    InitPackMessages();
  }
  void TearDown() override {
    MissionFixture::TearDown();
    ClosePackMessages();
    ClosePackFont();
    CloseSender();
    SetManualClock(nullptr);
  }

  ManualClock clock;
};

// A played mission started as the menus start one, with the player's menu preferences
// read; what the mission's end leaves of the menus' state is undone afterwards.
class MenuPlayedMissionFixture : public PlayedMissionFixture {
 protected:
  void SetUp() override {
    PlayedMissionFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadMenuPreferences();
  }
  void TearDown() override {
    PopAllStates();
    PlayedMissionFixture::TearDown();
    bOpenMenusRequest = 0;
    iNextPage = -1;
    szPlayerName[0] = 0;
  }
};

// A played mission with the save/load object, stepped a frame of 400 ms at a time.
class SavingMissionFixture : public PlayedMissionFixture {
 protected:
  void SetUp() override {
    PlayedMissionFixture::SetUp();
    InitPackSAVELOAD();
  }
  void TearDown() override {
    PopAllStates();
    ClosePackSAVELOAD();
    PlayedMissionFixture::TearDown();
  }
  void Frame() {
    clock.Advance(400);
    StepState();
    if (GetCurrentState() == STATE_MENU) PopState();
  }
};
