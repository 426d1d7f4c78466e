// Program start-up and shut-down, and the command line.
#pragma once
#include <cstdio>

#include "platform/win/Win.h"

// The program's own start, before anything is drawn: a headless run is one nobody
// looks at, and draws nothing (the display's `unwatched`), unless SARVEK_RENDER asks
// for its pictures ("offscreen") or for its drawing into the buffers ("buffer"). Tests
// that read pictures back in their own process never call it, so they still draw.
void NoteWhetherPicturesAreSeen();
bool InitProgram(HINSTANCE instance, const char* commandLine);
void InitSarvek(const char* commandLine);
void CloseSarvek();
void ParseLaunchOptions(const char* commandLine);
// Whether a command-line argument is made of switches the program knows ("/M",
// "/F/M", "/58"...).
bool IsKnownLaunchArgument(const char* argument);
// The switches the program knows, one a line, for the player who typed another.
const char* LaunchSwitchesText();
// Looks at the arguments before the program starts: an unknown one is named on
// stderr with the switches known, and the program goes on; "--help" (or "-h") prints
// them on stdout and asks to end with status 2. The status to end with, or -1 to go on.
int CheckLaunchArguments(int argc, char** argv, FILE* out, FILE* err);
// The top-level catch: the player is told why the program cannot go on (the text
// names the failing step or file), then the program ends with status 1.
[[noreturn]] void EndOnThrownText(const char* text);
