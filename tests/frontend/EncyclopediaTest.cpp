// The encyclopedia's page files and the layout of an article, on fixture fonts: every
// glyph 8 pixels wide (an advance of 10), fonts 10 pixels high but font 14, 12 high;
// pictures of the size their fixture gives, none loaded.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/Encyclopedia.h"
#include "render/Sprite.h"
#include "tools/makeencyclo/ArticleLines.h"

namespace {

class FixtureMetrics : public IEncyclopediaMetrics {
 public:
  int GlyphWidth(int, uint8_t) const override { return 8; }
  int FontHeight(int font) const override { return font == 14 ? 12 : 10; }
  bool LoadPicture(const std::string& path, std::unique_ptr<Unit>&, int& w, int& h) override {
    asked.push_back(path);
    auto it = sizes.find(path);
    if (it == sizes.end()) return false;
    w = it->second.first;
    h = it->second.second;
    return true;
  }
  std::map<std::string, std::pair<int, int>> sizes;
  std::vector<std::string> asked;
};

// A page file as makeencyclo writes it: each title between its markers, each body
// scrambled and ended by "[".
std::vector<uint8_t> PageFile(const std::vector<std::pair<std::string, std::string>>& articles,
                              uint8_t key = ENCYCLO_DEFAULT_KEY) {
  std::vector<uint8_t> out;
  for (const auto& [title, body] : articles) {
    out.push_back(ENCYCLO_TITLE_START);
    for (char c : title) out.push_back(static_cast<uint8_t>(c) ^ key);
    out.push_back(ENCYCLO_TITLE_END);
    for (char c : body + "[") out.push_back(static_cast<uint8_t>(c) ^ key);
  }
  return out;
}

struct Laid {
  std::vector<uint8_t> bytes;
  EncyclopediaLayout layout;
  std::string Text(size_t i) const { return layout.Items[i]->Characters; }
};

// Lays out a body in the column x 100..(100 + width), 300 pixels high.
Laid Lay(const std::string& body, FixtureMetrics& metrics, int width = 200) {
  Laid laid;
  laid.bytes = PageFile({{"T", body}});
  EncyclopediaFile file{&laid.bytes, static_cast<size_t>(FindEncyclopediaArticle(laid.bytes, "T")),
                        ENCYCLO_DEFAULT_KEY};
  laid.layout = LayoutEncyclopediaArticle(file, 100, 50, 100 + width, 350, metrics);
  return laid;
}

TEST(EncyclopediaPageFile, TitlesMatchExactlyAndTheKeyIsASetting) {
  const auto bytes = PageFile({{"Termites", "t$"}, {"Fourmis", "f$"}});
  const long termites = FindEncyclopediaArticle(bytes, "Termites");
  EXPECT_EQ(termites, 10);
  EXPECT_GT(FindEncyclopediaArticle(bytes, "Fourmis"), termites);
  EXPECT_EQ(FindEncyclopediaArticle(bytes, "fourmis"), -1);
  EXPECT_EQ(FindEncyclopediaArticle(bytes, "Fourmi"), -1);
  EXPECT_EQ(FindEncyclopediaArticle(bytes, ""), -1);

  // Another key from the setting reads another scrambling.
  const auto other = PageFile({{"Fourmis", "f$"}}, 0x31);
  EXPECT_EQ(FindEncyclopediaArticle(other, "Fourmis"), -1);
  setenv("SARVEK_ENCYCLO_KEY", "0x31", 1);
  EXPECT_EQ(GetEncyclopediaKey(), 0x31);
  EXPECT_EQ(FindEncyclopediaArticle(other, "Fourmis"), 9);
  setenv("SARVEK_ENCYCLO_KEY", "300", 1);
  EXPECT_EQ(GetEncyclopediaKey(), ENCYCLO_DEFAULT_KEY);
  unsetenv("SARVEK_ENCYCLO_KEY");
}

TEST(EncyclopediaPageFile, TitlesOver255BytesNeverMatch) {
  const std::string longest(255, 'a'), over(256, 'a');
  const auto bytes = PageFile({{over, "x$"}, {longest, "y$"}});
  EXPECT_EQ(FindEncyclopediaArticle(bytes, over.c_str()), -1);
  EXPECT_GT(FindEncyclopediaArticle(bytes, longest.c_str()), 256);
  // A 256-byte title does not match the 255 bytes it starts with either.
  const auto alone = PageFile({{over, "x$"}});
  EXPECT_EQ(FindEncyclopediaArticle(alone, longest.c_str()), -1);
}

TEST(EncyclopediaPageFile, EveryMarkupReadsAsItsToken) {
  struct Case {
    std::string text;
    EncyclopediaToken token;
    int character;
  } cases[] = {
      {"a", ENCYCLO_CHARACTER, 'a'},
      {"\r\n b", ENCYCLO_CHARACTER, ' '},
      {"$", ENCYCLO_LINE_END, 0},
      {"[x", ENCYCLO_END, 0},
      {"", ENCYCLO_END, 0},
      {"\\*note\nq", ENCYCLO_CHARACTER, 'q'},
      {"\\:", ENCYCLO_NAME_START, 0},
      {"\\.", ENCYCLO_NAME_END, 0},
      {"\\J", ENCYCLO_BELOW, 0},
      {"\\Y", ENCYCLO_JUSTIFIED, 0},
      {"\\C", ENCYCLO_CENTRED, 0},
      {"\\N", ENCYCLO_LEFT, 0},
      {"\\0", ENCYCLO_FONT, 14},
      {"\\5", ENCYCLO_FONT, 19},
      {"\\6", ENCYCLO_FONT, 4},
      {"\\$", ENCYCLO_CHARACTER, '$'},
      {"\\\\", ENCYCLO_CHARACTER, '\\'},
      {"\\[", ENCYCLO_CHARACTER, '['},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes;
    for (char ch : c.text) bytes.push_back(static_cast<uint8_t>(ch) ^ ENCYCLO_DEFAULT_KEY);
    EncyclopediaFile file{&bytes, 0, ENCYCLO_DEFAULT_KEY};
    int character = -1;
    EXPECT_EQ(ReadEncyclopediaToken(file, character), c.token) << c.text;
    if (c.token == ENCYCLO_CHARACTER || c.token == ENCYCLO_FONT) {
      EXPECT_EQ(character, c.character) << c.text;
    }
  }
  // The next title ends the article before it.
  std::vector<uint8_t> bytes{static_cast<uint8_t>('a' ^ ENCYCLO_DEFAULT_KEY), ENCYCLO_TITLE_START};
  EncyclopediaFile file{&bytes, 1, ENCYCLO_DEFAULT_KEY};
  int character = 0;
  EXPECT_EQ(ReadEncyclopediaToken(file, character), ENCYCLO_END);
}

TEST(EncyclopediaLayout, AnArticleThatFitsCannotScroll) {
  FixtureMetrics m;
  const Laid laid = Lay("One line$Two$", m);
  ASSERT_EQ(laid.layout.Items.size(), 2u);
  EXPECT_EQ(laid.Text(0), "One line");
  EXPECT_EQ(laid.layout.Items[1]->y, 10);
  EXPECT_EQ(laid.layout.iScrollLimit, 0);
  // 40 lines of 10 pixels in a 300-pixel column: it scrolls by 300 - (400 + 10).
  std::string body;
  for (int i = 0; i < 40; ++i) body += "x$";
  EXPECT_EQ(Lay(body, m).layout.iScrollLimit, 300 - 410);
}

TEST(EncyclopediaLayout, TextGoesBesideAPictureUntilBelowItThenJumpsBelow) {
  FixtureMetrics m;
  m.sizes["GRK/P.GRK"] = {50, 25};
  const Laid laid = Lay("\\:GRK/P.GRK\\.a$b$c$d$\\:GRK/P.GRK\\.e$\\Jf$", m);
  // Items: picture, a, b, c (y 20 < 27), d (y 30: below), picture at y 40, e, f.
  ASSERT_EQ(laid.layout.Items.size(), 8u);
  EXPECT_EQ(laid.layout.Items[0]->iKind, ENCYCLO_ITEM_PICTURE);
  for (size_t i : {1u, 2u, 3u}) EXPECT_EQ(laid.layout.Items[i]->x, 100 + 50 + 10) << i;
  EXPECT_EQ(laid.layout.Items[4]->x, 100);
  EXPECT_EQ(laid.layout.Items[4]->y, 30);
  EXPECT_EQ(laid.layout.Items[5]->y, 40);
  EXPECT_EQ(laid.layout.Items[6]->x, 160);
  // "\J" goes on below the last picture: 40 + 25 + 2.
  EXPECT_EQ(laid.Text(7), "f");
  EXPECT_EQ(laid.layout.Items[7]->x, 100);
  EXPECT_EQ(laid.layout.Items[7]->y, 67);
}

TEST(EncyclopediaLayout, JustifiedLinesSpreadTheirBlanksButTheLastIsLeftAligned) {
  FixtureMetrics m;
  // 15 characters fit in 150 pixels: the blank after "ddd" passes the edge, and the
  // line breaks after the blank before it.
  const Laid laid = Lay("\\Yaaa bbb ccc ddd eee$", m, 150);
  ASSERT_EQ(laid.layout.Items.size(), 2u);
  EXPECT_EQ(laid.Text(0), "aaa bbb ccc");
  // 11 characters: 110 pixels; (250 - 110 - 100 + 2) / 2 blanks.
  EXPECT_FLOAT_EQ(laid.layout.Items[0]->fBlankExtra, 21.0f);
  EXPECT_EQ(laid.Text(1), "ddd eee");
  EXPECT_FLOAT_EQ(laid.layout.Items[1]->fBlankExtra, 0.0f);
  EXPECT_EQ(laid.layout.Items[1]->x, 100);
  // A justified line without a blank stays as it is, left-aligned.
  const Laid word = Lay("\\Yabcdefghijklmnopq$", m, 150);
  ASSERT_GE(word.layout.Items.size(), 1u);
  EXPECT_FLOAT_EQ(word.layout.Items[0]->fBlankExtra, 0.0f);
  EXPECT_EQ(word.layout.Items[0]->x, 100);
}

TEST(EncyclopediaLayout, CentredLinesAndFontsOfEachCharacter) {
  FixtureMetrics m;
  const Laid laid = Lay("\\C\\1ab\\0c$", m);
  ASSERT_EQ(laid.layout.Items.size(), 1u);
  // Width 30: x = 100 + (300 - 30 - 100 + 2) / 2.
  EXPECT_EQ(laid.layout.Items[0]->x, 186);
  EXPECT_EQ(laid.layout.Items[0]->Fonts, std::string("\x0f\x0f\x0e"));
  // The line is as high as its first character's font.
  EXPECT_EQ(laid.layout.Items[0]->iHeight, 10);
}

TEST(EncyclopediaLayout, ALongWordIsCutBeforeItsLastCharacter) {
  FixtureMetrics m;
  // 10 characters fill 100 pixels; the eleventh passes the edge.
  const Laid laid = Lay("abcdefghijklm$", m, 100);
  ASSERT_EQ(laid.layout.Items.size(), 2u);
  EXPECT_EQ(laid.Text(0), "abcdefghij");
  EXPECT_EQ(laid.Text(1), "klm");
  // A break after a blank or a punctuation mark comes first.
  const Laid marks = Lay("abc, defghijk$", m, 100);
  EXPECT_EQ(marks.Text(0), "abc, ");
}

TEST(EncyclopediaLayout, ALoneCharacterAndAWidePictureStillProgress) {
  FixtureMetrics m;
  // A column narrower than one glyph: each character stands alone on its line.
  const Laid narrow = Lay("abc$", m, 5);
  ASSERT_EQ(narrow.layout.Items.size(), 4u);
  EXPECT_EQ(narrow.Text(0), "a");
  EXPECT_EQ(narrow.Text(2), "c");
  EXPECT_EQ(narrow.layout.Items[2]->y, 20);
  // A picture as wide as the column pushes the text below it, not off the edge.
  m.sizes["W.GRK"] = {250, 30};
  const Laid wide = Lay("\\:W.GRK\\.ab$", m);
  ASSERT_EQ(wide.layout.Items.size(), 2u);
  EXPECT_EQ(wide.layout.Items[1]->x, 100);
  EXPECT_EQ(wide.layout.Items[1]->y, 32);
}

TEST(EncyclopediaLayout, PicturesOutsideTheDataFolderOrOverlongAreNeverAsked) {
  FixtureMetrics m;
  const std::string longName(256, 'p');
  Lay("\\:../../etc/x\\.\\:/tmp/x\\.\\:C:/x\\.\\:" + longName + "\\.\\:./GRK/ok.GRK\\.", m);
  EXPECT_EQ(m.asked, std::vector<std::string>{"./GRK/ok.GRK"});
  struct Case {
    const char* path;
    bool ok;
  } cases[] = {
      {".\\GRK\\a.GRK", true}, {"GRK/a.GRK", true}, {"a..b.GRK", true}, {"..\\a", false}, {"GRK\\..\\..\\a", false},
      {"\\a", false},          {"/a", false},       {"C:a", false},     {"", false}};
  for (const Case& c : cases) EXPECT_EQ(IsDataFolderPath(c.path), c.ok) << c.path;
}

}  // namespace

// The articles' source wraps its paragraphs; the page file's reader skips line breaks,
// so makeencyclo puts a blank where a line ends inside a paragraph and nowhere else.
TEST(EncyclopediaSource, ALineEndingInsideAParagraphIsJoinedByABlank) {
  const struct {
    const char* line;
    bool naming;
    bool blank;
    bool namingAfter;
  } cases[] = {
      {"dug by its workers and joined by", false, true, false},
      {"kept in store: 100\\%", false, true, false},
      {"the end of the paragraph.$", false, false, false},
      {"a line that ends with a blank ", false, false, false},
      {"", false, false, false},
      {"\\C\\1", false, false, false},
      {"\\*a comment that ends in words", false, false, false},
      {"words joined to the next line as they are\\", false, false, false},
      {"\\:GRK/ENCYCLO/Fourmi.GRK\\.", false, false, false},
      {"\\:GRK/ENCYCLO/Four", false, false, true},
      {"mi.GRK\\. and then text", true, true, false},
      {"ground.", false, true, false},
      {"[", false, false, false},
  };
  for (const auto& c : cases) {
    bool naming = c.naming;
    EXPECT_EQ(ArticleLineNeedsBlank(c.line, naming), c.blank) << c.line;
    EXPECT_EQ(naming, c.namingAfter) << c.line;
  }

  // Two source lines of one paragraph lay out as one line with their words apart.
  FixtureMetrics metrics;
  std::string body;
  bool naming = false;
  for (const std::string line : {"\\Y\\2joined by", "tunnels.$"})
    body += line + (ArticleLineNeedsBlank(line, naming) ? " \n" : "\n");
  const Laid laid = Lay(body, metrics, 400);
  ASSERT_EQ(laid.layout.Items.size(), 1u);
  EXPECT_EQ(laid.Text(0), "joined by tunnels.");
}
