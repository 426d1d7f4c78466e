// The anthill container of a mission, made from a "THE_ANTHILLS.INI" written in a
// fresh data folder, with its lattice, through the module's own start and close.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "tests/anthill/AnthillsIni.h"
#include "tests/support/TestSupport.h"

class AnthillsFixture : public ::testing::Test {
 protected:
  // The INI text; the default is a working one.
  virtual std::string Ini() const { return kWorkingAnthillsIni; }

  void SetUp() override {
    folder.Write("INI/THE_ANTHILLS.INI", Ini());
    C_AH_THE_ANTHILLS_InitPack();
    ASSERT_NE(lpTheAnthills, nullptr);
  }
  void TearDown() override { C_AH_THE_ANTHILLS_ClosePack(); }

  TempDataFolder folder;
};
