// How makeencyclo turns the lines of an article's source into the page file's text.
#pragma once

#include <string>

// The page file's reader skips line breaks, so a paragraph written over several source
// lines would run its words together where the lines meet. A line that ends in a text
// character therefore gets a blank before its line break. No blank follows a line that
// ends with "$", a blank, a markup pair, a backslash (which joins the lines as they
// are), the "[" that ends the article, inside a comment or inside a picture's name;
// `naming` carries an open picture name from one line to the next.
inline bool ArticleLineNeedsBlank(const std::string& line, bool& naming) {
  bool text = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\') {
      if (i + 1 == line.size()) return false;
      const char second = line[++i];
      switch (second) {
        case '*': return false;
        case ':':
          naming = true;
          text = false;
          break;
        case '.':
          naming = false;
          text = false;
          break;
        case 'J':
        case 'Y':
        case 'C':
        case 'N': text = false; break;
        default: text = (second < '0' || second > '6') && !naming; break;
      }
      continue;
    }
    if (c == '[') return false;
    text = c != '$' && c != ' ' && !naming;
  }
  return text;
}
