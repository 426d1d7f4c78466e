/*
 * Converts scenario scripts between their binary records and a text with one record a line.
 * Towards binary, a line is cut into tokens, a cursor hands them out with a check of their sort,
 * and the values go into a record buffer that is put behind the header at the end. Towards text, a
 * byte reader walks the same fields. Both directions take a record's shape from ScenarioLayoutOf
 * and must keep the same field order. Bad input ends the whole conversion with an exception.
 */
#include "tools/lib/SceText.h"

#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "mission/ScenarioFormat.h"
#include "mission/ScenarioGroups.h"
#include "platform/ByteStream.h"

namespace {

// The flag records that the token was quoted, so "12" in quotes is not taken for a number and an
// empty quoted text still counts as a field.
struct Token {
  bool text = false;
  std::string value;
};

// Splits one line; the number serves only the error messages. A '#' ends the line only outside
// quotes, since the quoted branch consumes its characters itself.
std::vector<Token> Tokens(const std::string& line, int number) {
  std::vector<Token> out;
  size_t i = 0;
  auto fail = [&](const std::string& why) { throw std::runtime_error("line " + std::to_string(number) + ": " + why); };
  while (i < line.size()) {
    const char c = line[i];
    if (c == '#') break;
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    Token token;
    if (c == '"') {
      token.text = true;
      ++i;
      for (;;) {
        if (i >= line.size()) fail("text without its closing quote");
        char ch = line[i++];
        if (ch == '"') break;
        if (ch == '\\') {
          if (i >= line.size()) fail("escape at the end of the line");
          const char e = line[i++];
          if (e == 'x') {
            // Exactly two characters are taken after the x, so \x414 is the byte 0x41 followed by
            // the character 4.
            if (i + 2 > line.size()) fail("short \\x escape");
            ch = static_cast<char>(std::strtol(line.substr(i, 2).c_str(), nullptr, 16));
            i += 2;
          } else if (e == '"' || e == '\\') {
            ch = e;
          } else {
            fail(std::string("unknown escape \\") + e);
          }
        }
        token.value += ch;
      }
    } else {
      // A bare word also stops at '#', so 12#note yields 12 and the rest is a comment.
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '#')
        token.value += line[i++];
    }
    out.push_back(token);
  }
  return out;
}

// A cursor over the tokens of one line. Fields must be asked for in file order, as each request
// uses up one token and there is no way back.
class Line {
 public:
  Line(std::vector<Token> tokens, int number) : Tokens(std::move(tokens)), Number(number) {}
  [[noreturn]] void Fail(const std::string& why) const {
    throw std::runtime_error("line " + std::to_string(Number) + ": " + why);
  }
  bool Done() const { return Next == Tokens.size(); }
  // A word: an int32, or a float32 when written with a point or an exponent.
  uint32_t Word() {
    const Token& t = Take(false);
    // The spelling picks the type: 1 gives the word 1, while 1.0 gives the float's bits,
    // 0x3F800000. A word with an x goes to the decimal parser below, which stops at the x and so
    // refuses it.
    if (t.value.find_first_of(".eE") != std::string::npos && t.value.find_first_of("xX") == std::string::npos) {
      char* end = nullptr;
      const float f = std::strtof(t.value.c_str(), &end);
      if (*end) Fail("bad number " + t.value);
      return std::bit_cast<uint32_t>(f);
    }
    long long v = 0;
    const auto [p, ec] = std::from_chars(t.value.data(), t.value.data() + t.value.size(), v);
    // The range joins signed and unsigned words, so -1 and 4294967295 both give 0xFFFFFFFF. The
    // whole token must be used up, which refuses 12a.
    if (ec != std::errc() || p != t.value.data() + t.value.size() || v < INT32_MIN || v > UINT32_MAX)
      Fail("bad number " + t.value);
    return static_cast<uint32_t>(v);
  }
  int32_t Int() { return static_cast<int32_t>(Word()); }
  std::string Text() { return Take(true).value; }

 private:
  // Checks for the end before indexing, then that the token's sort fits. The token is used up even
  // if the sort is wrong, but Fail then ends the line anyway.
  const Token& Take(bool text) {
    if (Next >= Tokens.size()) Fail("missing payload field");
    const Token& t = Tokens[Next++];
    if (t.text != text) Fail(text ? "a quoted text is expected" : "a number is expected");
    return t;
  }
  std::vector<Token> Tokens;
  size_t Next = 0;
  int Number;
};

// Writes a fixed-size field filled up with zeros. The text must be shorter than the field so that
// at least one zero ends it: a field of 32 holds up to 31 bytes.
void PutText(ByteWriter& out, const std::string& text, size_t field, Line& line) {
  if (text.size() >= field) line.Fail("text longer than its field of " + std::to_string(field) + " bytes");
  std::string padded = text;
  padded.resize(field, '\0');
  out.Bytes(padded.data(), field);
}

// The inverse of the quoted branch in Tokens. Control and non-ASCII bytes become \xHH; a line feed
// turns into \x0A, as a raw one would split the record over two lines. The unsigned copy keeps
// bytes from 0x80 up at two hex digits.
std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Gives the shortest digits that read back as the same float. A whole value such as 3 gets ".0",
// because Word would otherwise read it as the integer 3.
std::string FloatText(float f) {
  char buffer[32];
  const auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
  std::string s(buffer, p);
  if (s.find_first_of(".e") == std::string::npos && std::isfinite(f)) s += ".0";
  return s;
}

}  // namespace

std::vector<uint8_t> SceFromText(const std::string& text) {
  std::istringstream lines(text);
  std::string raw;
  int number = 0;
  ByteWriter records;
  uint32_t count = 0;
  while (std::getline(lines, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::vector<Token> tokens = Tokens(raw, number);
    // Blank and comment lines add no record, yet they have been counted in number, so messages
    // name the line as an editor shows it.
    if (tokens.empty()) continue;
    Line line(std::move(tokens), number);
    const int32_t type = line.Int();
    if (type < 0 || type > 119) line.Fail("kind " + std::to_string(type) + " outside 0..119");
    records.I32(type);
    for (int i = 0; i < 4; ++i) records.I32(line.Int());
    // This word has no place in the text; SceToText skips it in the same position.
    records.I32(0);
    const ScenarioLayout layout = ScenarioLayoutOf(type);
    if (layout.variable) {
      // The game refuses a wave beyond its reader's limits: so does the tool.
      using Wave = cVodizoZcenarioBigCreateGroup;
      // Reads a count and checks it before it is written or drives a loop.
      auto bounded = [&line](const char* what, int32_t limit) {
        const int32_t n = line.Int();
        if (n < 0 || n > limit) line.Fail(std::string(what) + " count outside 0.." + std::to_string(limit));
        return n;
      };
      const int32_t n = bounded("section", Wave::MAX_SECTIONS);
      records.I32(n);
      for (int32_t i = 0; i < n; ++i) {
        const std::string name = line.Text();
        if (name.size() > Wave::MAX_SECTION_NAME)
          line.Fail("section name longer than " + std::to_string(Wave::MAX_SECTION_NAME) + " bytes");
        // Names here carry their length and have neither terminator nor padding, unlike the fixed
        // fields of PutText.
        records.I32(static_cast<int32_t>(name.size()));
        records.Bytes(name.data(), name.size());
      }
      const int32_t m = bounded("offset", Wave::MAX_OFFSETS);
      records.I32(m);
      // An offset is two words, so a count of 3 takes six fields.
      for (int32_t i = 0; i < 2 * m; ++i) records.U32(line.Word());
      const int32_t k = bounded("anchor", Wave::MAX_ANCHORS);
      records.I32(k);
      for (int32_t i = 0; i < k; ++i) records.I32(line.Int());
      const int32_t period = line.Int();
      if (period <= 0) line.Fail("a wave period of " + std::to_string(period) + " ms");
      records.I32(period);
      records.I32(line.Int());
      const int32_t patrol = line.Int();
      records.I32(patrol);
      // Only a nonzero patrol word is followed by three more words; with zero the record ends
      // here.
      if (patrol != 0)
        for (int i = 0; i < 3; ++i) records.U32(line.Word());
    } else {
      for (int i = 0; i < layout.words; ++i) records.U32(line.Word());
      // Pads are written as zeros without using up a token, since the text leaves them out.
      if (layout.pad) records.I32(0);
      if (layout.text) PutText(records, line.Text(), static_cast<size_t>(layout.text), line);
      for (int i = 0; i < layout.wordsAfter; ++i) records.U32(line.Word());
      if (layout.padAfter) records.I32(0);
    }
    // Missing fields already fail in Take; this catches surplus ones, which would otherwise be
    // dropped silently.
    if (!line.Done()) line.Fail("more payload fields than kind " + std::to_string(type) + " has");
    ++count;
  }
  // The header comes last because the record count is known only after the loop. It is 16 bytes,
  // with the count in the second word.
  ByteWriter file;
  file.I32(0);
  file.U32(count);
  file.I32(0);
  file.I32(0);
  const std::vector<uint8_t>& body = records.Data();
  file.Bytes(body.data(), body.size());
  return file.Take();
}

std::string SceToText(const std::vector<uint8_t>& bytes) {
  ByteReader in(bytes, "script");
  in.Skip(4);
  uint32_t count = in.U32();
  // At most 512 records are converted: a count of 600 yields the first 512.
  if (count > 512) count = 512;
  in.Skip(8);
  std::string out;
  for (uint32_t r = 0; r < count; ++r) {
    try {
      const int32_t type = in.I32();
      if (type < 0 || type > 119) throw std::runtime_error("kind " + std::to_string(type) + " outside 0..119");
      std::string line = std::to_string(type);
      // Each field after the kind, after a space.
      auto field = [&line](const std::string& text) {
        line += ' ';
        line += text;
      };
      for (int i = 0; i < 4; ++i) field(std::to_string(in.I32()));
      in.Skip(4);
      const ScenarioLayout layout = ScenarioLayoutOf(type);
      // The index numbers the payload words across both runs, not counting text or pads: with
      // three words before the text, the first one after it has index 3. Words that are not floats
      // print signed, and Word restores the same bits from -1.
      auto word = [&](int index) {
        const uint32_t w = in.U32();
        field(ScenarioWordIsFloat(type, index) ? FloatText(std::bit_cast<float>(w))
                                               : std::to_string(static_cast<int32_t>(w)));
      };
      if (layout.variable) {
        // The number passed with each count is the least size of one item in bytes: 4 for a
        // section's length word, 1 for a character, 8 for an offset pair.
        const uint32_t n = in.Count(in.U32(), 4);
        field(std::to_string(n));
        for (uint32_t i = 0; i < n; ++i) {
          const uint32_t length = in.Count(in.U32(), 1);
          std::string name(length, '\0');
          in.Bytes(name.data(), length);
          field(Quote(name));
        }
        const uint32_t m = in.Count(in.U32(), 8);
        field(std::to_string(m));
        // Offsets print as integers even if they were written as floats: 1.5 comes back as
        // 1069547520, which holds the same bits.
        for (uint32_t i = 0; i < 2 * m; ++i) field(std::to_string(in.I32()));
        const uint32_t k = in.Count(in.U32(), 4);
        field(std::to_string(k));
        for (uint32_t i = 0; i < k; ++i) field(std::to_string(in.I32()));
        int32_t last = 0;
        // After the loop, last holds the third word, the patrol one, which decides whether three
        // more follow.
        for (int i = 0; i < 3; ++i) field(std::to_string(last = in.I32()));
        if (last != 0)
          for (int i = 0; i < 3; ++i) field(std::to_string(in.I32()));
      } else {
        int w = 0;
        for (int i = 0; i < layout.words; ++i) word(w++);
        if (layout.pad) in.Skip(4);
        if (layout.text) field(Quote(in.FixedString(static_cast<size_t>(layout.text))));
        for (int i = 0; i < layout.wordsAfter; ++i) word(w++);
        if (layout.padAfter) in.Skip(4);
      }
      out += line + "\n";
    } catch (const std::exception& e) {
      // Puts the record's index, counted from 0, before the message, whether the error came from
      // the kind check or from the reader.
      throw std::runtime_error("record " + std::to_string(r) + ": " + e.what());
    }
  }
  return out;
}
