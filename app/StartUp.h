// Program start-up and shut-down, and the command line.
#pragma once
#include "platform/win/Win.h"

bool InitProgram(HINSTANCE instance, const char* commandLine);
void InitSarvek(const char* commandLine);
void CloseSarvek();
void ParseLaunchOptions(const char* commandLine);
