/*
 * Turns stored text lines into display rows and copies text into fixed buffers. On wide screens
 * LayoutMenuText maps each line to one row. Otherwise body lines gather in a pending string, which
 * add cuts at the length limit and flush closes before a heading, an empty line or the end.
 */
#include "frontend/MenuText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kRowLength = 110;

std::string Blanks(std::string text) {
  std::replace(text.begin(), text.end(), '\\', ' ');
  return text;
}

}  // namespace

std::vector<MenuTextRow> LayoutMenuText(const std::vector<std::string>& lines, int screenWidth) {
  std::vector<MenuTextRow> rows;
  if (screenWidth > 640) {
    for (const std::string& line : lines) {
      MenuTextRow row;
      if (!line.empty() && line[0] == '\\') {
        row.Text = Blanks(line.substr(1));
        row.iFont = 15;
      } else {
        row.Text = Blanks(line);
        row.bJustified = !line.empty() && line.find('\\') == std::string::npos;
      }
      rows.push_back(row);
    }
    return rows;
  }
  std::string pending;
  bool open = false;  // a body row is being filled
  auto flush = [&]() {
    if (!open) return;
    MenuTextRow row;
    row.Text = pending;
    row.iFont = 10;
    rows.push_back(row);
    pending.clear();
    open = false;
  };
  // Adds text to the body rows, cutting a row that would pass 110 characters at its
  // last blank that fits (or at 110 characters when it holds none).
  auto add = [&](std::string text) {
    if (open && !pending.empty() && !text.empty()) text = " " + text;
    pending += text;
    open = true;
    while (pending.size() > kRowLength) {
      // The search may land on index 110 because the blank itself is dropped. With 115 characters
      // and blanks at 104 and 112, the row takes 104 characters and 10 stay pending.
      size_t cut = pending.rfind(' ', kRowLength);
      size_t next = cut + 1;
      // A blank at index 0 would give an empty row, so it counts as none; this cut drops no
      // character.
      if (cut == std::string::npos || cut == 0) cut = next = kRowLength;
      MenuTextRow row;
      row.Text = pending.substr(0, cut);
      row.iFont = 10;
      rows.push_back(row);
      pending.erase(0, next);
    }
  };
  for (const std::string& line : lines) {
    if (line.empty()) {
      flush();
      rows.push_back(MenuTextRow{"", 10, false});
      continue;
    }
    if (line[0] == '\\') {
      flush();
      rows.push_back(MenuTextRow{Blanks(line.substr(1)), 8, false});
      continue;
    }
    const bool endsRow = line.back() == '\\';
    add(Blanks(endsRow ? line.substr(0, line.size() - 1) : line));
    if (endsRow) flush();
  }
  flush();
  return rows;
}

void CopyMenuText(char* destination, size_t capacity, const char* text) {
  if (!destination || capacity == 0) return;
  // Stopping at capacity - 1 keeps the last byte free for the zero, which is why a capacity of 0
  // is turned away first.
  const size_t length = text ? strnlen(text, capacity - 1) : 0;
  if (length) std::memcpy(destination, text, length);
  destination[length] = 0;
}
