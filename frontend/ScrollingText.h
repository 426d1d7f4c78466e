// The texts that roll through two of the front end's videos in 3D: the introduction,
// the credits and the greetings. A text is an animated model of 24 plates whose
// texture maps receive the text's characters, copied from a font picture of 16 × 16
// glyph cells, when the text starts; the model then plays its animation before a
// camera of its own while the video is drawn under it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/Win.h"

class C_ANIMATION;
struct V3E_CAMERA;

enum {
  SCROLL_TEXT_MAPS = 24,
  SCROLL_TEXT_MAPS_ACROSS = 3,
  SCROLL_GLYPH_SIDE = 16,
  SCROLL_FONT_SIDE = 256,
  SCROLL_FONT_BYTES = SCROLL_FONT_SIDE * SCROLL_FONT_SIDE * 3,
  SCROLL_TICK_MS = 33
};

// The running text, shared with the video states: its animation (null when no text
// runs) and camera, its tick count, the time of its last tick, the hold limit the
// video frame reads, and which of the credits' two texts comes next (0 the credits,
// 1 the greetings).
extern C_ANIMATION* lpScrollTextAnimation;
extern V3E_CAMERA* lpScrollTextCamera;
extern int32_t iScrollTextTicks;
extern DWORD dwScrollTextLastTick;
extern int32_t iScrollTextHoldLimit;
extern BYTE bScrollGreetingsNext;

// Start a text: its CD track, camera, model, characters and animation.
void ShowScrollingText();
void ShowScrollingCredits();
void ShowScrollingGreetings();
// Advances the running text by one animation step when more than 33 ms have passed
// since the last; the text is released when its animation ends.
void ScrollTextTick();
// Releases the running text's animation and camera, when there are any.
void ReleaseScrollingText();

// A text line centred in `lineChars` characters: a line shorter than that (its line
// feed counted) becomes S spaces, the line, S spaces and a line feed, with
// S = (lineChars - length) / 2 rounded down; a longer one is left as it is.
std::string CentreScrollLine(const std::string& line, int lineChars);

// A font picture read from a Windows bitmap file: exactly 256 × 256 pixels of 24
// bits, uncompressed. `bgr` receives its 196608 bytes, blue, green, red a pixel, row 0
// at the top. False, with the reason, for any other file.
bool ReadScrollFont(const uint8_t* bytes, size_t size, std::vector<uint8_t>& bgr, std::string* why = nullptr);

// One texture map of the text's model.
struct ScrollMap {
  uint16_t* pixels = nullptr;  // null: nothing is written there
  int width = 0, height = 0;
};

// Writes a text into the 24 maps, three across each band: characters per map line
// C = W / 16 and rows per map R = H / 16 from the first map's size W × H; every line is
// centred in 3C characters (CentreScrollLine) and each character drawn as its 16 × 16
// glyph of the font, converted to the screen's 16-bit pixels (`pixelMode` 1 for 5-6-5,
// else 5-5-5). Characters past column 3C - 1 and rows past the maps are left out, and
// so is every pixel outside its own map. False when the first map is too small to hold
// a glyph (nothing is written).
bool WriteScrollText(const std::string& text, const std::vector<uint8_t>& font, ScrollMap maps[SCROLL_TEXT_MAPS],
                     int pixelMode);
