#include <gtest/gtest.h>

#include <cstring>

#include "core/Erreur.h"
#include "core/Globals.h"
#include "mission/MissionWorld.h"
#include "tests/support/TestSupport.h"

namespace {

// The record a mission's start makes holds the class table read from the data folder
// and the groups' scratch array; a second start while it lives keeps it; its close
// frees both, once.
TEST(Globals, RecordLivesFromInitToClose) {
  TempDataFolder folder;
  folder.Write("INI/RACECLASS.INI", "[0]\r\nclass=Ouvriere\r\nrace=1\r\ncaste=2\r\n");
  InitPackGlobals();
  ASSERT_NE(lpGlobals, nullptr);
  ASSERT_NE(lpGroupMembers, nullptr);
  EXPECT_STREQ(lpGlobals->ClassTable.Names[0][S_CLASS_TABLE::CLASS], "Ouvriere") << "the class table is read";
  EXPECT_EQ(lpGlobals->ClassTable.Caste[0], 2);
  const cGlobals* record = lpGlobals;
  InitPackGlobals();
  EXPECT_EQ(lpGlobals, record) << "a start over a living record keeps it";
  ClosePackGlobals();
  EXPECT_EQ(lpGlobals, nullptr);
  EXPECT_EQ(lpGroupMembers, nullptr);
  ClosePackGlobals();  // a second close does nothing
  EXPECT_EQ(lpGlobals, nullptr);
}

// Right after a mission's start the record holds its start values, whatever the last
// mission left in its own: no frame time yet, the period of the day just changed (the
// ambient sound picks it up), no key awaited, the buttons up.
TEST(Globals, AMissionStartsWithTheRecordsStartValues) {
  TempDataFolder folder;
  folder.Write("INI/RACECLASS.INI", "[0]\r\nclass=Ouvriere\r\nrace=1\r\ncaste=2\r\n");
  for (int mission = 0; mission < 2; ++mission) {
    SCOPED_TRACE(mission == 0 ? "first mission" : "next mission");
    InitPackGlobals();
    ASSERT_NE(lpGlobals, nullptr);
    EXPECT_EQ(lpGlobals->iElapsed, 0);
    EXPECT_EQ(lpGlobals->iRealElapsed, 0);
    EXPECT_EQ(lpGlobals->iLeftButton, 0);
    EXPECT_EQ(lpGlobals->iRightButton, 0);
    EXPECT_EQ(lpGlobals->bWaitForKey, 0);
    EXPECT_EQ(lpGlobals->iDayPeriod, 0);
    EXPECT_EQ(lpGlobals->bDayPeriodChanged, 1);
    // What the mission's frames leave behind.
    lpGlobals->iElapsed = lpGlobals->iRealElapsed = 50;
    lpGlobals->iLeftButton = 1;
    lpGlobals->bWaitForKey = 1;
    lpGlobals->iDayPeriod = 3;
    lpGlobals->bDayPeriodChanged = 0;
    ClosePackGlobals();
  }
}

}  // namespace
