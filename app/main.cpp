#include <cstdio>
#include <cstdlib>

#include "app/SarvekApp.h"
#include "app/StartUp.h"

// The one application object, built before anything else runs.
static CSarvekApp theApp;

int main(int argc, char** argv) {
  // A run that only prints the switches ends here, before the application object's
  // close writes its trace line.
  if (const int status = CheckLaunchArguments(argc, argv, stdout, stderr); status >= 0) {
    std::fflush(stdout);
    std::_Exit(status);
  }
  NoteWhetherPicturesAreSeen();
  return AfxWinMain(argc, argv);
}
