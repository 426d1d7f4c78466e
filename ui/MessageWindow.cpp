/*
 * Shows the diary as wrapped lines kept in a cache. RefreshLines pulls entries from lpMessages
 * through WrapText into Lines and Ages, and Draw only paints them, so the ages stand still between
 * refreshes. A refresh does nothing until Open has set bOpen.
 */
#include "ui/MessageWindow.h"

#include "render/Font.h"
#include "render/Sprite.h"
#include "ui/Messages.h"

namespace {
const int32_t MESSAGE_FONT = 12;
const int32_t AGE_FONT = 8;
const int32_t MARGIN_BESIDE_TEXT = 65;

// The cast keeps characters above 127 from reaching the font as negative numbers. With no font, a
// character counts 2.
int32_t CharWidth(const cFont* font, char c) { return (font ? font->LargeurCaractere(static_cast<BYTE>(c)) : 0) + 2; }
}  // namespace

std::vector<std::string> WrapText(const std::string& text, int32_t width, const cFont* font) {
  std::vector<std::string> lines;
  std::string line;
  int32_t lineWidth = 0;
  for (char c : text) {
    const int32_t w = CharWidth(font, c);
    // The empty-line test gives a character wider than the whole width a line of its own. With no
    // font and width 10, "ab cdef" overflows at the e and becomes "ab" and "cdef".
    if (!line.empty() && lineWidth + w > width) {
      const size_t blank = line.find_last_of(' ');
      if (blank != std::string::npos && blank > 0) {
        lines.push_back(line.substr(0, blank));
        line = line.substr(blank + 1);
      } else {
        lines.push_back(line);
        line.clear();
      }
      lineWidth = 0;
      // The part carried over already takes room, so its width is counted afresh.
      for (char k : line) lineWidth += CharWidth(font, k);
    }
    line.push_back(c);
    lineWidth += w;
  }
  lines.push_back(line);
  return lines;
}

C_WINDOW_MESSAGE::C_WINDOW_MESSAGE(ControleConteneur* parent, RessourceControle* resource)
    : Controle(parent, CONTROLE_FENETRE_MESSAGE, resource, 0, 0, 0, 0, true) {
  Mask();
}

void C_WINDOW_MESSAGE::SetFromFile(cIniFile& file, const char* section) {
  Controle::SetFromFile(file, section);
  if (Unit* unit = lpRessource ? lpRessource->lpUnit : nullptr) {
    iDX = unit->iMaxWidth;
    iDY = unit->iMaxHeight;
  }
  // Draw leaves 55 pixels on the left and 10 on the right, hence 65.
  iTextWidth = iDX - MARGIN_BESIDE_TEXT;
}

void C_WINDOW_MESSAGE::Open() {
  bOpen = 1;
  RefreshLines();
}

void C_WINDOW_MESSAGE::RefreshLines() {
  if (!bOpen || !lpMessages) return;
  const cFont* font = lpPolices[MESSAGE_FONT];
  // Entries leave the diary itself, not just the view, until fewer than 16 lines remain; even a
  // lone entry that fills all 16 is removed.
  for (;;) {
    int32_t filled = 0;
    for (int32_t i = 0; filled < NB_LINES; ++i) {
      std::string age, text;
      if (!lpMessages->GetDiaryEntry(i, &age, &text)) break;
      bool first = true;
      for (const std::string& piece : WrapText(text, iTextWidth, font)) {
        if (filled >= NB_LINES) break;
        Ages[filled] = first ? age : std::string();
        Lines[filled] = piece;
        first = false;
        ++filled;
      }
    }
    iNbLines = filled;
    if (filled < NB_LINES || lpMessages->Diary().empty()) return;
    lpMessages->RemoveOldest();
  }
}

void C_WINDOW_MESSAGE::Draw(int32_t, int32_t) {
  if (IsMasked()) return;
  // The window stands at its own place, whatever its parent's origin.
  if (lpRessource && lpRessource->lpUnit) {
    // The flag is changed for the frame only and must be put back.
    const int32_t absolute = bAbsolute;
    bAbsolute = 1;
    DrawFrame(lpRessource->lpUnit->AtomCourant, 0, 0);
    bAbsolute = absolute;
  }
  for (int32_t i = 0; i < iNbLines && i < NB_LINES; ++i) {
    const RECT text{iX + 55, iY + 10 + 15 * i, iX + iDX - 10, iY + iDY};
    const RECT age{iX + 10, iY + 10 + 15 * i, iX + iDX - 10, iY + iDY};
    if (cFont* f = lpPolices[MESSAGE_FONT]) f->AfficheChaineRect(Lines[i].c_str(), &text, 0);
    if (cFont* f = lpPolices[AGE_FONT]) f->AfficheChaineRect(Ages[i].c_str(), &age, 0);
  }
}
