// The encyclopedia's articles: page files in which every byte is stored scrambled,
// each article led by its title between two marker bytes, and the layout of an
// article's marked-up text and pictures into lines and pictures placed in a column.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Unit;

// The stored bytes that open and close a title; the key that unscrambles every other
// byte (SARVEK_ENCYCLO_KEY, a number 1-255, else the key makeencyclo uses by default).
enum : uint8_t { ENCYCLO_TITLE_START = 0xBB, ENCYCLO_TITLE_END = 0xBA, ENCYCLO_DEFAULT_KEY = 0xA7 };
uint8_t GetEncyclopediaKey();
// Titles and picture names are at most this long; a longer one never matches or loads.
enum { ENCYCLO_NAME_LENGTH = 255 };

// The stored bytes of a page file read from a position on, unscrambled on the way.
struct EncyclopediaFile {
  const std::vector<uint8_t>* Bytes = nullptr;
  size_t iPosition = 0;
  uint8_t Key = ENCYCLO_DEFAULT_KEY;
};

// What the next markup of an article is.
enum EncyclopediaToken {
  ENCYCLO_END,         // "[", a title marker or the end of the file
  ENCYCLO_CHARACTER,   // a text character
  ENCYCLO_LINE_END,    // "$"
  ENCYCLO_NAME_START,  // "\:"
  ENCYCLO_NAME_END,    // "\."
  ENCYCLO_BELOW,       // "\J"
  ENCYCLO_JUSTIFIED,   // "\Y"
  ENCYCLO_CENTRED,     // "\C"
  ENCYCLO_LEFT,        // "\N"
  ENCYCLO_FONT         // "\0" to "\6": the character is the font's index
};
// Reads the next token; line ends are skipped, and a comment ("\*") runs to the end
// of its line.
EncyclopediaToken ReadEncyclopediaToken(EncyclopediaFile& file, int& character);

// The offset of the body of the first article titled exactly `title`, or -1.
long FindEncyclopediaArticle(const std::vector<uint8_t>& bytes, const char* title);

enum { ENCYCLO_ITEM_TEXT = 14, ENCYCLO_ITEM_PICTURE = 2 };
enum { ENCYCLO_STYLE_LEFT = 0, ENCYCLO_STYLE_JUSTIFIED = 1, ENCYCLO_STYLE_CENTRED = 2 };

struct EncyclopediaItem {
  // A text line (its characters, each one's font, the extra width after each blank of a
  // justified line) or a picture, at x and at y from the article's top.
  EncyclopediaItem(int kind, int style, const std::string& characters, const std::string& fonts,
                   std::unique_ptr<Unit> picture, int x, int y, int right, int width, int height);
  ~EncyclopediaItem();
  EncyclopediaItem(const EncyclopediaItem&) = delete;
  EncyclopediaItem& operator=(const EncyclopediaItem&) = delete;

  int x = 0, y = 0;
  // A line's height; a picture's own height is iPictureHeight, its item height 0 so
  // that the text goes on beside it.
  int iHeight = 0;
  int iKind = ENCYCLO_ITEM_TEXT;
  std::unique_ptr<Unit> lpPicture;
  int iPictureWidth = 0, iPictureHeight = 0;
  std::string Characters;
  std::string Fonts;
  float fBlankExtra = 0;
};

// What laying an article out asks of the fonts and pictures.
class IEncyclopediaMetrics {
 public:
  virtual ~IEncyclopediaMetrics() = default;
  virtual int GlyphWidth(int font, uint8_t character) const = 0;
  virtual int FontHeight(int font) const = 0;
  // The picture pack at that path (inside the data folder) and its size; false, with
  // nothing placed, when it cannot be read.
  virtual bool LoadPicture(const std::string& path, std::unique_ptr<Unit>& picture, int& width, int& height) = 0;
};

struct EncyclopediaLayout {
  std::vector<std::unique_ptr<EncyclopediaItem>> Items;
  // How far the article scrolls up: 0 when it fits, else a negative number.
  int iScrollLimit = 0;
};

// Lays out the article whose body starts at the file's position in the column x0..x1
// that is y1 - y0 high.
EncyclopediaLayout LayoutEncyclopediaArticle(EncyclopediaFile& file, int x0, int y0, int x1, int y1,
                                             IEncyclopediaMetrics& metrics);

// Whether a picture name from a page file may be opened: a relative path whose parts
// never climb out of the data folder.
bool IsDataFolderPath(const std::string& path);
