// What the simulation shows over the 3D view besides the interface's panels: the texts
// the fonts write for a time, the script's pictures and pointer signs, the winter
// countdown and the map editor's lines. The simulation says what and where; the
// interface draws it, so no simulation file touches a font, a sprite or the screen.
#pragma once

#include <cstdint>

#include "core/Service.h"
#include "platform/win/Win.h"

class cWinterCounter;

// The flag that lets a font's text run over several lines (the fonts' own value).
enum : DWORD { OVERLAY_TEXT_MULTILINE = 0x800 };

// What became of a text given to a font.
enum {
  OVERLAY_TEXT_GONE = -1,   // its time ran out, or a newer text took its slot
  OVERLAY_TEXT_TYPING = 0,  // the font is still writing it out
  OVERLAY_TEXT_SHOWN = 1,   // every character it lays out is written
};

class IPlayerOverlays {
 public:
  virtual ~IPlayerOverlays() = default;

  // The screen's size, as the fonts lay their texts out on it.
  virtual void GetScreenSize(int32_t* width, int32_t* height) = 0;
  // Gives font `font` a text to write in `box`, after `delay` ms and for `time` ms,
  // with the fonts' TEXTE_* flags; the font's slot, or -1 when there is no such font or
  // it has no free slot.
  virtual int32_t ShowText(int32_t font, const char* text, const RECT& box, LONG delay, LONG time, DWORD flags) = 0;
  // OVERLAY_TEXT_* of the text a font took in `slot`.
  virtual int32_t TextProgress(int32_t font, int32_t slot) = 0;

  // The frames of a picture pack, kept until released; -1 when the pack cannot be read
  // (its reader has logged why, naming the file) or there is no screen.
  virtual int32_t LoadPicture(const char* path) = 0;
  virtual void ReleasePicture(int32_t picture) = 0;
  virtual int32_t PictureFrameCount(int32_t picture) = 0;
  // Frame `frame` of the picture with its hot spot on (x, y).
  virtual void DrawPicture(int32_t picture, int32_t frame, int32_t x, int32_t y) = 0;

  // The countdown to winter: its snowflakes and its text, in its box.
  virtual void DrawWinterCounter(const cWinterCounter& counter) = 0;
  // The map editor's state: the block kind, its orientation and its height.
  virtual void DrawMapEditorState(int32_t kind, int32_t orientation, int32_t height) = 0;
};

extern cServiceSlot<IPlayerOverlays> PlayerOverlays;
