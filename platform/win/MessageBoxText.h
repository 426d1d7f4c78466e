// The text of a message box as the window shows it.
#pragma once
#include <cstddef>
#include <string>

// Its lines broken at blanks (or, in a word longer than a line, such as a path, after
// a backslash or slash, else anywhere) so that none is longer than `width`
// characters: the box sizes itself to its longest line and breaks none itself.
std::string WrapMessageBoxText(const std::string& text, size_t width);

// The text as the player reads it: the game's paths (".\SAVEGAME\J\F.SAV") with the
// slashes of this system's paths.
std::string MessageBoxShownText(const std::string& text);
