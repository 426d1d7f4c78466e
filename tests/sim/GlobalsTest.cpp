#include <gtest/gtest.h>

#include <cstring>

#include "core/Erreur.h"
#include "core/Globals.h"
#include "mission/MissionWorld.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(Globals, RecordLivesFromInitToClose) {
  TempDataFolder folder;
  folder.Write("INI/RACECLASS.INI", "[0]\r\nclass=Ouvriere\r\nrace=1\r\ncaste=2\r\n");
  InitPackGlobals();
  ASSERT_NE(lpGlobals, nullptr);
  EXPECT_EQ(lpGlobals->iElapsed, 0);
  EXPECT_EQ(lpGlobals->bDayPeriodChanged, 1);
  EXPECT_EQ(lpGlobals->bWaitForKey, 0);
  EXPECT_NE(lpGroupMembers, nullptr);
  EXPECT_STREQ(lpGlobals->ClassTable.Names[0][S_CLASS_TABLE::CLASS], "Ouvriere") << "the class table is read";
  EXPECT_EQ(lpGlobals->ClassTable.Caste[0], 2);
  ClosePackGlobals();
  EXPECT_EQ(lpGlobals, nullptr);
  EXPECT_EQ(lpGroupMembers, nullptr);
  ClosePackGlobals();  // a second close does nothing
  EXPECT_EQ(lpGlobals, nullptr);
}

}  // namespace
