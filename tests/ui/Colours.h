// The 16-bit (5-6-5) colours the interface tests draw and read back.
#pragma once
#include "platform/win/Win.h"

inline constexpr WORD RED = 0xF800, GREEN = 0x07E0, BLUE = 0x001F, GREY = 0x4208, WHITE = 0xFFFF, BLACK = 0;
