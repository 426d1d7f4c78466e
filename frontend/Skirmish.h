// The skirmish flag: set while a skirmish game is chosen or played. It lives in the
// core library, whose INI reader needs it to find level folders by their own path.
#pragma once
#include "core/IniFile.h"
