// The rows that a TEXT control of a menu page draws from its stored text lines.
#pragma once
#include <string>
#include <vector>

struct MenuTextRow {
  std::string Text;
  int iFont = 17;
  bool bJustified = false;
};

// On a screen wider than 640 pixels every line is a row: a line led by a backslash is
// a heading in font 15 (without it), the others are in font 17, other backslashes show
// as blanks, and a line without any backslash is justified. On a 640-pixel screen the
// body lines are joined into rows of at most 110 characters (a blank between joined
// lines, a cut at the last blank that fits): a trailing backslash ends the row, a
// heading stands alone in font 8, an empty line ends the paragraph, body rows use
// font 10 and nothing is justified.
std::vector<MenuTextRow> LayoutMenuText(const std::vector<std::string>& lines, int screenWidth);

// Copies a text into a buffer of `capacity` bytes, cut to fit and always ended; a null
// text is empty.
void CopyMenuText(char* destination, size_t capacity, const char* text);
