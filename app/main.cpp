#include <cstdio>

#include "app/SarvekApp.h"
#include "app/StartUp.h"

// The one application object, built before anything else runs.
static CSarvekApp theApp;

int main(int argc, char** argv) {
  if (const int status = CheckLaunchArguments(argc, argv, stdout, stderr); status >= 0) return status;
  return AfxWinMain(argc, argv);
}
