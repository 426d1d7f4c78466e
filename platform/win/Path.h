// Windows-style paths on a case-sensitive file system.
//
// The game names its files as ".\INI\ZEDI.INI" or "dmf\Sol.dmf"; ResolvePath turns
// such a path into one the host can open: backslashes become slashes, "." and ".."
// are applied, and each component is looked up whatever its letter case, relative
// to the current folder (the data folder the program runs in). A component that
// does not exist yet keeps the spelling it was given, so new files can be created.
#pragma once
#include <string>

std::string ResolvePath(const char* path);
std::string ResolvePath(const std::string& path);

// Reduces a name that came from outside (a player or level name from a peer or a
// save file) to one safe path component: no separators, no "..", no control bytes.
std::string SafePathComponent(const std::string& name);

// Folder of the running program (for the outside set-up program, which is looked up
// beside it only).
std::string GetProgramFolder();
