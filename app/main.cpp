#include "app/SarvekApp.h"

// The one application object, built before anything else runs.
static CSarvekApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
