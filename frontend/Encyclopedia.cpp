/*
 * Finds an article in a scrambled page file and turns its markup into placed lines and pictures.
 * FindEncyclopediaArticle gives the offset where reading starts; LayoutEncyclopediaArticle pulls
 * tokens from there and feeds a Layouter, which breaks lines and keeps text clear of pictures. The
 * search unscrambles with GetEncyclopediaKey but the reader with file.Key, so both must hold the
 * same key. Reading moves file.iPosition, so a second layout needs it set back.
 */
#include "frontend/Encyclopedia.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "render/Sprite.h"

uint8_t GetEncyclopediaKey() {
  const char* setting = std::getenv("SARVEK_ENCYCLO_KEY");
  if (setting && *setting) {
    char* end = nullptr;
    const long v = std::strtol(setting, &end, 0);
    // Base 0 also takes hexadecimal: "0x1F" gives 31. A 0 is refused, since XOR with it would
    // leave the bytes as stored.
    if (end && *end == 0 && v > 0 && v < 256) return static_cast<uint8_t>(v);
  }
  return ENCYCLO_DEFAULT_KEY;
}

namespace {
// Markers are stored plain, so this takes the raw byte, before the XOR with the key.
bool IsMarker(uint8_t stored) { return stored == ENCYCLO_TITLE_START || stored == ENCYCLO_TITLE_END; }
}  // namespace

EncyclopediaToken ReadEncyclopediaToken(EncyclopediaFile& file, int& character) {
  character = 0;
  if (!file.Bytes) return ENCYCLO_END;
  const std::vector<uint8_t>& bytes = *file.Bytes;
  size_t& pos = file.iPosition;
  for (;;) {
    // The next title ends this article as its own end mark would.
    if (pos >= bytes.size() || IsMarker(bytes[pos])) return ENCYCLO_END;
    const uint8_t c = bytes[pos++] ^ file.Key;
    if (c == '\n' || c == '\r') continue;
    if (c == '[') return ENCYCLO_END;
    if (c == '$') return ENCYCLO_LINE_END;
    if (c != '\\') {
      character = c;
      return ENCYCLO_CHARACTER;
    }
    if (pos >= bytes.size() || IsMarker(bytes[pos])) {
      character = '\\';
      return ENCYCLO_CHARACTER;
    }
    const uint8_t second = bytes[pos++] ^ file.Key;
    switch (second) {
      case '\n':
      case '\r': continue;
      case '*':
        while (pos < bytes.size() && !IsMarker(bytes[pos]) && (bytes[pos] ^ file.Key) != '\n') ++pos;
        continue;
      case ':': return ENCYCLO_NAME_START;
      case '.': return ENCYCLO_NAME_END;
      case 'J': return ENCYCLO_BELOW;
      case 'Y': return ENCYCLO_JUSTIFIED;
      case 'C': return ENCYCLO_CENTRED;
      case 'N': return ENCYCLO_LEFT;
      case '6': character = 4; return ENCYCLO_FONT;
      default:
        // "\3" gives font 14 + 3 = 17; "\6" lies outside that row and gives 4.
        if (second >= '0' && second <= '5') {
          character = 14 + (second - '0');
          return ENCYCLO_FONT;
        }
        character = second;
        return ENCYCLO_CHARACTER;
    }
  }
}

long FindEncyclopediaArticle(const std::vector<uint8_t>& bytes, const char* title) {
  if (!title || std::strlen(title) > ENCYCLO_NAME_LENGTH) return -1;
  const uint8_t key = GetEncyclopediaKey();
  std::string collected;
  bool collecting = false, tooLong = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == ENCYCLO_TITLE_START) {
      collecting = true;
      tooLong = false;
      collected.clear();
    } else if (bytes[i] == ENCYCLO_TITLE_END) {
      if (collecting && !tooLong && collected == title) return static_cast<long>(i + 1);
      collecting = false;
    } else if (collecting) {
      // Without the flag a 300-byte title would be cut to 255 and could match a wanted title of
      // that length.
      if (collected.size() >= ENCYCLO_NAME_LENGTH)
        tooLong = true;
      else
        collected += static_cast<char>(bytes[i] ^ key);
    }
  }
  return -1;
}

EncyclopediaItem::EncyclopediaItem(int kind, int style, const std::string& characters, const std::string& fonts,
                                   std::unique_ptr<Unit> picture, int ix, int iy, int right, int width, int height)
    : x(ix), y(iy), iKind(kind), lpPicture(std::move(picture)), Characters(characters), Fonts(fonts) {
  // Pictures are centred here, while EmitLine passes text an x already centred. With x 0, right
  // 200 and width 100 the picture lands at 51.
  if (kind == ENCYCLO_ITEM_PICTURE) {
    iPictureWidth = width;
    iPictureHeight = height;
    iHeight = 0;
    if (style == ENCYCLO_STYLE_CENTRED) x += (right - width - x + 2) / 2;
    return;
  }
  iHeight = height;
  (void)width;
}

// Stands here because deleting lpPicture needs the full Unit, which the header only
// forward-declares.
EncyclopediaItem::~EncyclopediaItem() = default;

bool IsDataFolderPath(const std::string& path) {
  if (path.empty() || path.size() > ENCYCLO_NAME_LENGTH) return false;
  if (path[0] == '\\' || path[0] == '/' || path.find(':') != std::string::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    // Whole parts are compared: "a/../b" is refused, "a..b" passes.
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

namespace {

bool IsCutMark(char c) { return c == ' ' || std::strchr("!*+,-./:;?\\", c) != nullptr; }

class Layouter {
 public:
  Layouter(int left, int right, IEncyclopediaMetrics& m) : x0(left), x1(right), margin(left), metrics(m) {}

  // Each glyph takes 2 more than its width, the last one too; the + 2 in the alignment sums gives
  // that last gap back.
  int Width(const std::string& chars, const std::string& fonts) const {
    int w = 0;
    for (size_t i = 0; i < chars.size(); ++i)
      w += metrics.GlyphWidth(static_cast<uint8_t>(fonts[i]), static_cast<uint8_t>(chars[i])) + 2;
    return w;
  }

  // Adds a character, then emits lines as long as the text is too wide. It loops because an
  // emitted line can change the margin, so the remainder may still not fit.
  void AddCharacter(int c) {
    line += static_cast<char>(c);
    lineFonts += static_cast<char>(font);
    while (!line.empty() && margin + Width(line, lineFonts) > x1) {
      // A lone character wider than the room left stands on a line as it is.
      if (line.size() == 1) {
        EmitLine(line, lineFonts, false);
        line.clear();
        lineFonts.clear();
        break;
      }
      // The new character is never a cut candidate, so something always stays for the next line.
      // "AB CD" overflowing at D leaves as "AB " and keeps "CD"; without a cut mark everything but
      // the new character goes.
      size_t cut = line.size() - 1;
      for (size_t i = line.size() - 1; i-- > 0;)
        if (IsCutMark(line[i])) {
          cut = i + 1;
          break;
        }
      const std::string part = line.substr(0, cut), partFonts = lineFonts.substr(0, cut);
      line.erase(0, cut);
      lineFonts.erase(0, cut);
      EmitLine(part, partFonts, false);
    }
  }

  // The current line ends its paragraph ("$" or the end of the article).
  void EndLine() {
    EmitLine(line, lineFonts, true);
    line.clear();
    lineFonts.clear();
  }

  void PlacePicture(const std::string& name) {
    if (name.size() > ENCYCLO_NAME_LENGTH || !IsDataFolderPath(name)) return;
    std::unique_ptr<Unit> picture;
    int w = 0, h = 0;
    if (!metrics.LoadPicture(name, picture, w, h)) return;
    auto item = std::make_unique<EncyclopediaItem>(ENCYCLO_ITEM_PICTURE, style, std::string(), std::string(),
                                                   std::move(picture), margin, y, x1, w, h);
    // Stays valid while Items grows, as the item itself lives on the heap; it must be taken before
    // the move empties the pointer.
    lastPicture = item.get();
    out.Items.push_back(std::move(item));
    Recompute();
  }

  // A picture at y 10 and 50 high moves y to 62; y never goes back up.
  void GoBelow() {
    if (lastPicture) y = std::max(y, lastPicture->y + lastPicture->iPictureHeight + 2);
    margin = x0;
  }

  int x0, x1, margin;
  // Fonts are kept for each character, but style is read when a line is emitted, so a change of
  // style affects the whole line being collected.
  int y = 0, font = 10, style = ENCYCLO_STYLE_LEFT;
  std::string line, lineFonts;
  EncyclopediaLayout out;

 private:
  void EmitLine(const std::string& chars, const std::string& fonts, bool endsParagraph) {
    int st = style;
    if (endsParagraph && st == ENCYCLO_STYLE_JUSTIFIED) st = ENCYCLO_STYLE_LEFT;
    const int height = metrics.FontHeight(chars.empty() ? 14 : static_cast<uint8_t>(fonts[0]));
    std::string c = chars, f = fonts;
    int x = margin;
    float extra = 0;
    if (st == ENCYCLO_STYLE_JUSTIFIED) {
      // The blank a line was cut at would otherwise count as a gap and hold the last word off the
      // right edge.
      if (!c.empty() && c.back() == ' ') {
        c.pop_back();
        f.pop_back();
      }
      // With x 0, x1 200, width 182 and 4 blanks, each blank grows by (200 - 182 + 2) / 4 = 5.
      const long blanks = std::count(c.begin(), c.end(), ' ');
      // A line without a blank has nowhere to spread: it stays left-aligned.
      if (blanks > 0)
        extra = static_cast<float>(x1 - Width(c, f) - x + 2) / static_cast<float>(blanks);
      else
        st = ENCYCLO_STYLE_LEFT;
    } else if (st == ENCYCLO_STYLE_CENTRED) {
      x += (x1 - Width(c, f) - x + 2) / 2;
    }
    auto item =
        std::make_unique<EncyclopediaItem>(ENCYCLO_ITEM_TEXT, ENCYCLO_STYLE_LEFT, c, f, nullptr, x, y, x1, 0, height);
    item->fBlankExtra = extra;
    out.Items.push_back(std::move(item));
    y += height;
    Recompute();
  }

  // EmitLine must advance y first, as the margin depends on it. A picture at x 0 and y 0, 60 wide
  // and 50 high, keeps lines at 70 until y reaches 52.
  void Recompute() {
    margin = x0;
    for (const auto& item : out.Items)
      if (item->iKind == ENCYCLO_ITEM_PICTURE && y < item->y + item->iPictureHeight + 2)
        margin = std::max(margin, item->x + item->iPictureWidth + 10);
    if (margin < x1) return;
    // No room beside the pictures: the text goes on below every one of them.
    for (const auto& item : out.Items)
      if (item->iKind == ENCYCLO_ITEM_PICTURE) y = std::max(y, item->y + item->iPictureHeight + 2);
    margin = x0;
  }

  IEncyclopediaMetrics& metrics;
  const EncyclopediaItem* lastPicture = nullptr;
};

}  // namespace

EncyclopediaLayout LayoutEncyclopediaArticle(EncyclopediaFile& file, int x0, int y0, int x1, int y1,
                                             IEncyclopediaMetrics& metrics) {
  Layouter l(x0, x1, metrics);
  bool naming = false;
  bool nameTooLong = false;
  std::string name;
  for (;;) {
    int c = 0;
    const EncyclopediaToken token = ReadEncyclopediaToken(file, c);
    if (token == ENCYCLO_END) break;
    switch (token) {
      case ENCYCLO_CHARACTER:
        if (naming) {
          if (name.size() >= ENCYCLO_NAME_LENGTH)
            nameTooLong = true;
          else
            name += static_cast<char>(c);
        } else {
          l.AddCharacter(c);
        }
        break;
      case ENCYCLO_LINE_END: l.EndLine(); break;
      case ENCYCLO_NAME_START:
        naming = true;
        nameTooLong = false;
        name.clear();
        break;
      case ENCYCLO_NAME_END:
        // A name that ran past the limit is dropped whole, since its cut form could name another
        // file.
        if (naming && !nameTooLong) l.PlacePicture(name);
        naming = false;
        break;
      case ENCYCLO_BELOW: l.GoBelow(); break;
      case ENCYCLO_JUSTIFIED: l.style = ENCYCLO_STYLE_JUSTIFIED; break;
      case ENCYCLO_CENTRED: l.style = ENCYCLO_STYLE_CENTRED; break;
      case ENCYCLO_LEFT: l.style = ENCYCLO_STYLE_LEFT; break;
      case ENCYCLO_FONT: l.font = c; break;
      default: break;
    }
  }
  // The last line of an article without a closing "$" is shown too.
  if (!l.line.empty()) l.EndLine();
  EncyclopediaLayout out = std::move(l.out);
  const int lastHeight = out.Items.empty() ? 0 : out.Items.back()->iHeight;
  // With a column 300 high, y at 400 and a last line of 40, the limit is 300 - 440 = -140.
  out.iScrollLimit = std::min(0, y1 - y0 - (l.y + lastHeight));
  return out;
}
