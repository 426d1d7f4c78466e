// GDI bitmaps as the game uses them: loaded from a BMP file and copied to a window.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/Win.h"

struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first
};

#define IMAGE_BITMAP 0
#define LR_LOADFROMFILE 0x0010
#define LR_CREATEDIBSECTION 0x2000

// Reads an uncompressed BMP (1, 4, 8, 24 or 32 bits per pixel); null when the file
// is missing or not such a picture.
HBITMAP LoadImage(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags);
BOOL DeleteObject(HBITMAP bitmap);
const Bitmap* GetBitmapData(HBITMAP bitmap);
// Writes a 24-bit BMP (tools and tests).
bool WriteBmpFile(const char* path, const Bitmap& bmp);
