// The program reads its tuning values from the data folder it starts in, before
// anything else; a test process starts elsewhere and read none. A fixture whose
// mission must play as the program's reads them from the test's data folder before
// the mission starts; the test's own come back when the fixture ends.
#pragma once
#include <memory>

#include "core/IniVariables.h"

class cGamesTuning {
 public:
  cGamesTuning() = default;
  cGamesTuning(const cGamesTuning&) = delete;
  cGamesTuning& operator=(const cGamesTuning&) = delete;
  ~cGamesTuning() {
    if (saved) IniVariables = *saved;
  }
  // From now on the values are read anew from the current (data) folder.
  void ReadFromDataFolder() {
    if (!saved) saved = std::make_unique<cIniVariables>(IniVariables);
    IniVariables = cIniVariables();
  }

 private:
  std::unique_ptr<cIniVariables> saved;
};
