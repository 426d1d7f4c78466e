// The diary window ("windowmsg"): the newest diary entries that fit, each with its
// age, wrapped to the window's width.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/Controle.h"

class cFont;

class C_WINDOW_MESSAGE : public Controle {
 public:
  enum { NB_LINES = 16, LINE_SIZE = 300 };

  // Starts masked and closed.
  C_WINDOW_MESSAGE(ControleConteneur* parent, RessourceControle* resource);

  // The base reading, then the window takes its sprite's size; its text is 65 pixels
  // narrower than the sprite.
  void SetFromFile(cIniFile& file, const char* section) override;
  void Draw(int32_t ox, int32_t oy) override;

  void Open();
  void Close() { bOpen = 0; }
  // Fills the lines from the oldest diary entry on; when 16 lines fill, the oldest
  // entry leaves the diary and the lines are rebuilt.
  void RefreshLines();

  int32_t iNbLines = 0;
  int32_t iTextWidth = 0;
  uint8_t bOpen = 0;
  std::string Lines[NB_LINES];
  std::string Ages[NB_LINES];
};

// A text cut into lines no wider than `width`, a character counting its width in the
// font plus 2 pixels: a line is cut at its last blank (not a leading one), which is
// dropped, or before the character that does not fit when it has none.
std::vector<std::string> WrapText(const std::string& text, int32_t width, const cFont* font);
