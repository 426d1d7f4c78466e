// The sample scene program run as a user would, without any display: it must draw
// its picture offscreen or say why it cannot, and end either way.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

struct GlsceneRun {
  int status = -1;
  std::string output;
};

// glscene is built beside the game, in the tools folder.
GlsceneRun RunGlscene(const std::string& arguments) {
  const std::string program = (std::filesystem::path(SARVEK_PROGRAM).parent_path() / "tools" / "glscene").string();
  // Nothing tells it there is no display: it finds out. A run that hangs is killed.
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SARVEK_HEADLESS -u SARVEK_RENDER -u SDL_VIDEODRIVER " +
      std::string(kGlChildNoLeakCheck) + " timeout -s KILL 120 '" + program + "' " + arguments + " 2>&1";
  GlsceneRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(Glscene, WithoutADisplayItDrawsThePictureOffscreenOrSaysWhyAndEnds) {
  TempDataFolder folder;
  GlsceneRun picture = RunGlscene("--picture out.png");
  EXPECT_EQ(picture.status, 0) << picture.output;
  EXPECT_EQ(folder.Read("out.png").substr(1, 3), "PNG");

  GlsceneRun window = RunGlscene("--frames 5");
  EXPECT_EQ(window.status, 1) << window.output;
  EXPECT_NE(window.output.find("glscene: no display"), std::string::npos) << window.output;
}

}  // namespace
