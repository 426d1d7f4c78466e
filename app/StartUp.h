// Program start-up and shut-down, and the command line.
#pragma once
#include "platform/win/Win.h"

bool InitProgram(HINSTANCE instance, const char* commandLine);
void InitSarvek(const char* commandLine);
void CloseSarvek();
void ParseLaunchOptions(const char* commandLine);
// The top-level catch: the player is told why the program cannot go on (the text
// names the failing step or file), then the program ends with status 1.
[[noreturn]] void EndOnThrownText(const char* text);
