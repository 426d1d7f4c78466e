// What the simulation shows over the 3D view besides the interface's panels: the texts
// the fonts write for a time, the script's pictures and pointer signs, the winter
// countdown and the map editor's lines. The simulation says what and where; the
// interface draws it, so no simulation file touches a font, a sprite or the screen.
#pragma once

#include <cstdint>
#include <vector>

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

// Where a pointer sign's arrow stands: its frame (-1 none yet) and top-left corner.
struct S_SIGN_ARROW {
  int32_t frame, x, y;
};

// The slots of a font's texts.
enum { OVERLAY_TEXT_SLOTS = 16 };

// A text a font holds, as far as the font has written it: what a saved game keeps of
// a script's message on screen.
struct S_OVERLAY_TEXT {
  // The font's copy of the text, its layout's zero bytes and its last zero included.
  std::vector<char> Bytes;
  RECT rc{0, 0, 0, 0};
  DWORD dwFlags = 0;
  LONG lTime = 0, lDelayBeforeDraw = -1, lSequentialCurrentCounter = 0, lNumberOfCharacterToDraw = 0;
  int32_t iMaxCharOnX = 0, iPixelPerCharacterDrawn = 0, iPixelPerCharacterDrawnCounter = 0, NbPixelDrawn = 0,
          NbCharacterDrawn = 0, cpt_scroll = 0, iDecalX = 0;
  float fAlternativeAngle = 0.0f;
  uint8_t bDisabled = 0;
};

// A pointer sign towards a group: what the script's element keeps (and saves) of it
// from one update to the next; the interface lays it out on the screen.
struct S_POINTER_SIGN {
  // Type 4's: a marker on the group while it is well inside the view.
  bool bMarker = false;
  // The interface's pictures of the arrow and the marker (-1 none).
  int32_t iArrowPicture = -1, iMarkerPicture = -1;
  // The arrow's frame shown, and its last placement.
  int32_t iArrowFrame = 0;
  S_SIGN_ARROW Arrow{-1, 0, 0};
  // The arrow is hidden for a second, then shown and hidden a second each.
  int32_t iBlinkingCounter = 0;
  uint8_t bBlink = 0;
};

// What a sign's update showed.
enum {
  SIGN_NOT_SHOWN = 0,  // no camera, or its point is not a number
  SIGN_IN_VIEW = 1,    // the point lies in the view (a marker sign: well inside, marked)
  SIGN_ARROW = 2,      // the arrow at the view's edge turned towards the point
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
  // The text of font `font`'s slot, as far as it is written; false when the slot
  // holds none.
  virtual bool GetText(int32_t, int32_t, S_OVERLAY_TEXT*) { return false; }
  // Puts a text back in that slot as it was (none: the slot is emptied); false when
  // there is no such font or slot.
  virtual bool PutText(int32_t, int32_t, const S_OVERLAY_TEXT*) { return false; }

  // The frames of a picture pack, kept until released; -1 when the pack cannot be read
  // (its reader has logged why, naming the file) or there is no screen.
  virtual int32_t LoadPicture(const char* path) = 0;
  virtual void ReleasePicture(int32_t picture) = 0;
  virtual int32_t PictureFrameCount(int32_t picture) = 0;
  // Frame `frame` of the picture with its hot spot on (x, y).
  virtual void DrawPicture(int32_t picture, int32_t frame, int32_t x, int32_t y) = 0;

  // One update of a pointer sign `ms` milliseconds after the last, towards a world
  // point: SIGN_*.
  virtual int32_t ShowSign(S_POINTER_SIGN& sign, const float point[3], int32_t ms) = 0;

  // The countdown to winter: its snowflakes and its text, in its box.
  virtual void DrawWinterCounter(const cWinterCounter& counter) = 0;
  // The map editor's state: the block kind, its orientation and its height.
  virtual void DrawMapEditorState(int32_t kind, int32_t orientation, int32_t height) = 0;
};

extern cServiceSlot<IPlayerOverlays> PlayerOverlays;
