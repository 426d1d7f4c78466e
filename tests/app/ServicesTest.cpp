// The one place where the program installs its services, and the check at start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Services.h"
#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/Service.h"
#include "render/S3DEngineServices.h"

namespace {

// Runs the program's one install call and walks the linked service slots to see each filled, then
// empties two and checks that the start-up check throws a text naming both and traces a line for
// each.
std::vector<std::string> traced;
void Collect(const char* text) { traced.push_back(text); }

TEST(Services, TheStartInstallsEveryServiceOfTheProgram) {
  InstallServices();
  for (const cServiceSlotBase* slot = cServiceSlotBase::First(); slot; slot = slot->Next())
    EXPECT_TRUE(slot->IsInstalled()) << slot->Name();
  EXPECT_NO_THROW(CheckServices());
}

TEST(Services, AMissingServiceIsReportedAtStartByName) {
  InstallServices();
  cScopedService<IWindState> noWind(WindState, nullptr);
  cScopedService<ISaveLoadState> noSaveLoad(SaveLoadState, nullptr);
  traced.clear();
  // Collect is a plain function without captures, so the lines it receives go to the file-level
  // vector, cleared just before.
  TRACE_HOOK previous = SetTraceHook(Collect);
  std::string thrown;
  try {
    // If nothing is thrown, the text stays empty and the searches for both names fail.
    CheckServices();
  } catch (const char* text) {
    thrown = text;
  }
  SetTraceHook(previous);
  EXPECT_NE(thrown.find("wind"), std::string::npos) << thrown;
  EXPECT_NE(thrown.find("save/load state"), std::string::npos) << thrown;
  EXPECT_EQ(thrown.find("terrain visibility"), std::string::npos) << thrown;
  int lines = 0;
  // Searching backwards from position 0 matches only a line that begins with the prefix.
  for (const std::string& line : traced) lines += line.rfind("Service missing : ", 0) == 0;
  EXPECT_EQ(lines, 2);
}

}  // namespace
