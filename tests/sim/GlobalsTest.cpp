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

}  // namespace
