// makeencyclo: scrambles text articles into an encyclopedia page file.
//
//   makeencyclo <articles> <output page file>
//
// The articles file: a line "@<title>" starts an article, whose body is every line up
// to the next title line, written as it is (its markup is the page's: "$" ends a line,
// "\:" and "\." enclose a picture, ...), except that a line ending in the middle of a
// paragraph is joined to the next by a blank (ArticleLines.h). Lines before the first
// title are ignored.
// Every byte is stored combined with the key by exclusive-or (SARVEK_ENCYCLO_KEY, a
// number 1-255, or the game's default); each title is enclosed by the two title
// marker bytes, and each body ends with "[". A title or body byte that would be stored
// as a marker is refused.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/Encyclopedia.h"
#include "tools/makeencyclo/ArticleLines.h"

namespace {

[[noreturn]] void Fail(const std::string& where, int line, const std::string& what) {
  std::cerr << "makeencyclo: " << where << ":" << line << ": " << what << "\n";
  std::exit(1);
}

uint8_t Key() {
  const char* setting = std::getenv("SARVEK_ENCYCLO_KEY");
  if (setting && *setting) {
    char* end = nullptr;
    const long v = std::strtol(setting, &end, 0);
    if (end && *end == 0 && v > 0 && v < 256) return static_cast<uint8_t>(v);
  }
  return ENCYCLO_DEFAULT_KEY;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: makeencyclo <articles> <output page file>\n";
    return 2;
  }
  const std::string source = argv[1];
  std::ifstream in(source, std::ios::binary);
  if (!in) Fail(source, 0, "cannot be read");
  const uint8_t key = Key();
  std::vector<uint8_t> out;
  auto put = [&](const std::string& text, int lineNo) {
    for (char ch : text) {
      const uint8_t stored = static_cast<uint8_t>(ch) ^ key;
      if (stored == ENCYCLO_TITLE_START || stored == ENCYCLO_TITLE_END)
        Fail(source, lineNo, "holds a byte that the key turns into a title marker");
      out.push_back(stored);
    }
  };
  std::string line;
  int lineNo = 0, articles = 0;
  bool inArticle = false, naming = false;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '@') {
      const std::string title = line.substr(1);
      if (title.empty() || title.size() > ENCYCLO_NAME_LENGTH) Fail(source, lineNo, "a title has 1 to 255 bytes");
      if (inArticle) put("[", lineNo);
      out.push_back(ENCYCLO_TITLE_START);
      put(title, lineNo);
      out.push_back(ENCYCLO_TITLE_END);
      inArticle = true;
      naming = false;
      ++articles;
      continue;
    }
    if (inArticle) put(line + (ArticleLineNeedsBlank(line, naming) ? " \n" : "\n"), lineNo);
  }
  if (inArticle) put("[", lineNo);
  if (articles == 0) Fail(source, lineNo, "holds no article (\"@<title>\" lines)");
  std::ofstream file(argv[2], std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!file) Fail(argv[2], 0, "cannot be written");
  return 0;
}
