/*
 * Turns an INI file into an index of positions within its own text. The constructor loads the
 * bytes, decodes them if scrambled, removes the comments, then indexes sections and keys; this
 * order matters because the index holds offsets into the final text. The typed getters go through
 * Lookup, which finds the section's index, then the key under that index, and copies the value
 * out. FindValue and ListSections share one scratch buffer, so each overwrites what the other left
 * there.
 */
#include "core/IniFile.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/Erreur.h"
#include "core/File.h"

BYTE bSkirmish = 0;

BYTE GetIniScrambleKey() {
  const char* setting = std::getenv("SARVEK_CRK_KEY");
  if (setting && *setting) {
    char* end = nullptr;
    // Base 0 lets strtol take 165 or 0xA5 alike. Trailing characters, zero and values above 255
    // are refused, and the built-in key is used.
    long v = std::strtol(setting, &end, 0);
    if (end && *end == 0 && v > 0 && v < 256) return static_cast<BYTE>(v);
  }
  return 0xA5;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Names and keys match whatever their case, letter case being that of ASCII.
std::string Folded(const char* s, size_t length) {
  std::string out(s, length);
  // Folding by hand keeps the result independent of the locale; bytes outside A to Z, accented
  // letters included, must match exactly.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string ValueKey(int section, const char* key, size_t length) {
  // The section index in front keeps equal keys of different sections apart: key "Vie" in section
  // 3 becomes "3:vie".
  return std::to_string(section) + ':' + Folded(key, length);
}

void CopyCut(char* destination, int capacity, const char* value, size_t length) {
  if (!destination || capacity <= 0) return;
  // One byte is kept for the final zero: 10 characters into a capacity of 4 give 3 characters and
  // the zero. A capacity of 1 gives an empty string.
  size_t n = length < static_cast<size_t>(capacity - 1) ? length : static_cast<size_t>(capacity - 1);
  if (n) std::memcpy(destination, value, n);
  destination[n] = 0;
}

// The leading part of a text that the C run-time's atof reads: blanks, a sign,
// decimal digits with an optional fraction and exponent.
std::string DecimalPrefix(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  // Without a digit on either side of the point there is no number, so "-" or "." reads as 0.
  if (!digits) return "0";
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    // The exponent is taken only if a digit follows it: "2e+3x" gives "2e+3", but "2e+" gives "2".
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      i = j;
    }
  }
  return s.substr(start, i - start);
}

}  // namespace

cIniFile::cIniFile(const char* fileName, void*, int sectionCapacity) : name(fileName ? fileName : "") {
  std::string path;
  // A skirmish alone is not enough: the name must also contain one of these two spellings, so
  // other INI files still come from the INI folder during a skirmish.
  if (bSkirmish && (name.find("Niveaux") != std::string::npos || name.find("NIVEAUX") != std::string::npos))
    path = name;
  else
    path = ".\\INI\\" + name;

  BYTE* data = nullptr;
  DWORD size = 0;
  if (!ReadWholeFile(path.c_str(), &data, &size)) {
    size_t dot = path.rfind('.');
    std::string fallback = (dot == std::string::npos ? path : path.substr(0, dot)) + ".crk";
    // Returning here leaves the text empty, which is what IsLoaded tests and what makes look-ups
    // fall back to their defaults.
    if (!ReadWholeFile(fallback.c_str(), &data, &size)) return;
  }

  // The file's bytes, then zero bytes up to a multiple of 8 with at least one.
  size_t length = ((static_cast<size_t>(size) + 1) & ~static_cast<size_t>(7)) + 8;
  // The size is always at least two bytes more than the file: 6 bytes give 8, and 7 bytes give 16.
  // The assign also supplies the zeros after the copied bytes.
  text.assign(length, 0);
  if (size) std::memcpy(text.data(), data, size);
  // The buffer filled by ReadWholeFile belongs to this constructor, which frees it once copied.
  delete[] data;

  // The content decides, not the extension, so either file name may hold scrambled text. With key
  // 0xA5 an opening "[" (0x5B) is stored as 0xFE, whose high bit is set.
  if (static_cast<unsigned char>(text[0]) & 0x80) {
    BYTE key = GetIniScrambleKey();
    for (char& c : text) c = static_cast<char>(static_cast<BYTE>(c) ^ key);
    // The padding decoded into the key itself: give it back its zeros.
    for (size_t i = text.size(); i > 0 && static_cast<BYTE>(text[i - 1]) == key; --i) text[i - 1] = 0;
  }

  // The capacity only reserves room; the table still grows beyond it.
  if (sectionCapacity > 0) sections.reserve(static_cast<size_t>(sectionCapacity));
  RemoveComments();
  BuildSections();
  // As large as the text, so a value found in the file fits without the buffer growing.
  scratch.assign(text.size(), 0);
}

cIniFile::~cIniFile() = default;

void cIniFile::RemoveComments() {
  const size_t len = text.size();
  size_t r = 0, w = 0;
  while (r < len) {
    char c = text[r];
    // Quotes are not considered here, so a ";" or "//" inside a quoted value also starts a
    // comment.
    if (c == ';' || (c == '/' && r + 1 < len && text[r + 1] == '/')) {
      // The comment runs to the end of its line, carriage return included; the line
      // feed that ends it comes back as a full CR LF. This never writes ahead of the
      // reading point: the comment's first character alone pays for the CR.
      while (r < len && text[r] != '\n' && text[r] != 0) ++r;
      if (r < len && text[r] == '\n') {
        text[w++] = '\r';
        text[w++] = '\n';
        ++r;
      }
      continue;
    }
    text[w++] = c;
    ++r;
  }
  // Shortening the text in place leaves old characters behind the writing point; they are zeroed
  // so that BuildSections does not read them as further lines.
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(w), text.end(), 0);
}

void cIniFile::Line(size_t pos, size_t& end, size_t& next) const {
  const size_t len = text.size();
  end = pos;
  while (end < len && text[end] != '\r' && text[end] != '\n' && text[end] != 0) ++end;
  if (end >= len)
    next = len;
  else if (text[end] == '\r' && end + 1 < len && text[end + 1] == '\n')
    next = end + 2;
  else if (text[end] == 0)
    next = end + 2;
  else
    next = end + 1;
}

void cIniFile::BuildSections() {
  int current = -1;  // the section whose keys the lines give, -1 for none
  size_t pos = 0, end = 0, next = 0;
  while (pos < text.size()) {
    Line(pos, end, next);
    const char* line = text.data() + pos;
    const size_t n = end - pos;
    // Moved on before the tests below, because their continue statements must go on to the next
    // line.
    pos = next;
    if (n == 0) continue;
    const void* open = std::memchr(line, '[', n);
    if (open) {
      // Any "[" ends the keys of the section above, header or not.
      current = -1;
      const char* o = static_cast<const char*>(open) + 1;
      const void* close = std::memchr(o, ']', static_cast<size_t>(line + n - o));
      // With no "]" the line opens no section, and the keys under it are skipped until the next
      // header.
      if (!close) continue;
      const char* c = static_cast<const char*>(close);
      current = static_cast<int>(sections.size());
      sections.push_back(Section{std::string(o, c), next});
      // emplace keeps the first index of a repeated name. A later section of that name still
      // enters the table and is listed, but its keys, stored under its own index, are not reached
      // by name.
      sectionByName.emplace(Folded(o, static_cast<size_t>(c - o)), current);
      continue;
    }
    // Lines before the first header belong to no section and are ignored.
    if (current < 0) continue;

    // The key is the text before the first "=" without its blanks; a line without
    // "=" has an empty key and an empty value.
    const char* eq = static_cast<const char*>(std::memchr(line, '=', n));
    size_t keyStart = 0, keyEnd = 0;
    Value value{static_cast<size_t>(line - text.data()), 0};
    if (eq) {
      keyEnd = static_cast<size_t>(eq - line);
      while (keyStart < keyEnd && IsBlank(line[keyStart])) ++keyStart;
      while (keyEnd > keyStart && IsBlank(line[keyEnd - 1])) --keyEnd;
      const char* from;
      const char* to;
      const char* quote = static_cast<const char*>(std::memchr(line, '"', n));
      if (quote) {
        // Everything up to the next quote, blanks included; with no closing quote the
        // value runs to the end of the line.
        from = quote + 1;
        to = static_cast<const char*>(std::memchr(from, '"', static_cast<size_t>(line + n - from)));
        if (!to) to = line + n;
      } else {
        // An unquoted value is a single word: "Nom = 12 34" gives the key "Nom" and the value
        // "12". A value containing blanks needs quotes.
        from = eq + 1;
        while (from < line + n && IsBlank(*from)) ++from;
        to = from;
        while (to < line + n && !IsBlank(*to)) ++to;
      }
      // Offsets are stored rather than pointers; they stay right because the text is not changed
      // after indexing.
      value = Value{static_cast<size_t>(from - text.data()), static_cast<size_t>(to - from)};
    }
    // emplace leaves an existing entry alone, which is how the first line of a key wins.
    values.emplace(ValueKey(current, line + keyStart, keyEnd - keyStart), value);
  }
}

bool cIniFile::Lookup(const char* section, const char* key, std::string& value) const {
  if (!section || !key || text.empty()) return false;
  const int index = FindSection(section);
  if (index < 0) return false;
  const auto found = values.find(ValueKey(index, key, std::strlen(key)));
  if (found == values.end()) return false;
  // The copy gives the number readers a terminated string; in the text a value is followed by
  // whatever comes next on its line.
  value.assign(text.data() + found->second.start, found->second.length);
  return true;
}

int cIniFile::GetString(const char* section, const char* key, const char* defaultValue, char* destination,
                        int capacity) {
  const char* def = defaultValue ? defaultValue : "";
  // An unloaded file returns 0 with the default, so a result of 0 does not prove that the key was
  // found.
  if (IsNotLoaded()) {
    CopyCut(destination, capacity, def, std::strlen(def));
    return 0;
  }
  std::string value;
  if (Lookup(section, key, value)) {
    CopyCut(destination, capacity, value.data(), value.size());
    return 0;
  }
  CopyCut(destination, capacity, def, std::strlen(def));
  return -1;
}

const char* cIniFile::FindValue(const char* section, const char* key, const char* defaultValue) {
  std::string value;
  // The default is copied before Scratch is called, so it may itself be the result of an earlier
  // FindValue.
  if (!Lookup(section, key, value)) value = defaultValue ? defaultValue : "";
  char* out = Scratch(value.size() + 1);
  std::memcpy(out, value.c_str(), value.size() + 1);
  return out;
}

int cIniFile::GetInt(const char* section, const char* key, int defaultValue) const {
  std::string value;
  if (!Lookup(section, key, value)) return defaultValue;
  errno = 0;
  // strtoll stops at the first character that is not part of the number: "12abc" gives 12. A key
  // that is present without a number gives 0, not the default. Overlong numbers end at the bounds
  // of int through the tests below.
  long long v = std::strtoll(value.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

float cIniFile::GetFloat(const char* section, const char* key, float defaultValue) const {
  std::string value;
  if (!Lookup(section, key, value)) return defaultValue;
  // The prefix keeps strtod from accepting hexadecimal, "inf" or "nan": "0x10" reads as 0.
  return static_cast<float>(std::strtod(DecimalPrefix(value).c_str(), nullptr));
}

int cIniFile::GetIntDirect(const char* section, const char* key, int defaultValue) const {
  return GetInt(section, key, defaultValue);
}

std::string cIniFile::Where(const char* section, const char* key) const {
  return name + " : [" + (section ? section : "") + "] " + (key ? key : "");
}

int cIniFile::GetIntWithin(const char* section, const char* key, int defaultValue, int lo, int hi) const {
  const int v = GetInt(section, key, defaultValue);
  // The default is not held to the range: if it lies outside lo..hi it is still returned, after
  // the trace line.
  if (v >= lo && v <= hi) return v;
  WriteLog((Where(section, key) + " = " + std::to_string(v) + " hors de " + std::to_string(lo) + ".." +
            std::to_string(hi) + ", " + std::to_string(defaultValue) + " pris\n")
               .c_str());
  return defaultValue;
}

int cIniFile::GetIntChecked(const char* section, const char* key, int defaultValue, int lo, int hi) const {
  const int v = GetInt(section, key, defaultValue);
  // The default goes through the same test, so a missing key also throws when its default lies
  // outside lo..hi.
  if (v >= lo && v <= hi) return v;
  throw NamedText(
      ("valeur " + std::to_string(v) + " hors de " + std::to_string(lo) + ".." + std::to_string(hi)).c_str(),
      Where(section, key));
}

float cIniFile::GetFloatWithin(const char* section, const char* key, float defaultValue, float lo, float hi) const {
  const float v = GetFloat(section, key, defaultValue);
  if (v >= lo && v <= hi) return v;
  WriteLog((Where(section, key) + " = " + std::to_string(v) + " hors de " + std::to_string(lo) + ".." +
            std::to_string(hi) + ", " + std::to_string(defaultValue) + " pris\n")
               .c_str());
  return defaultValue;
}

float cIniFile::GetFloatChecked(const char* section, const char* key, float defaultValue, float lo, float hi) const {
  const float v = GetFloat(section, key, defaultValue);
  if (v >= lo && v <= hi) return v;
  throw NamedText(
      ("valeur " + std::to_string(v) + " hors de " + std::to_string(lo) + ".." + std::to_string(hi)).c_str(),
      Where(section, key));
}

int cIniFile::FindSection(const char* sectionName) const {
  if (!sectionName) return -1;
  const auto found = sectionByName.find(Folded(sectionName, std::strlen(sectionName)));
  return found == sectionByName.end() ? -1 : found->second;
}

char* cIniFile::Scratch(size_t size) {
  // Growing may move the buffer, which invalidates pointers returned earlier.
  if (scratch.size() < size) scratch.resize(size);
  return scratch.data();
}

int cIniFile::ListSections(char* destination, int size) {
  size_t needed = 1;
  for (const Section& s : sections) needed += s.name.size() + 1;
  char* out = Scratch(needed);
  // Clearing the whole buffer supplies the final zero byte after the last name.
  std::fill(scratch.begin(), scratch.end(), 0);
  for (const Section& s : sections) {
    std::memcpy(out, s.name.c_str(), s.name.size() + 1);
    out += s.name.size() + 1;
  }
  if (destination && size > 0) {
    size_t n = scratch.size() < static_cast<size_t>(size) ? scratch.size() : static_cast<size_t>(size);
    std::memcpy(destination, scratch.data(), n);
    // True only for a destination that is too small. Sections "A" and "BC" need 6 bytes; with 5,
    // the last two bytes become zero and the list reads "A", "B", then an empty item. The count
    // returned still includes every section.
    if (n < needed) {
      destination[n - 1] = 0;
      if (n >= 2) destination[n - 2] = 0;
    }
  }
  return static_cast<int>(sections.size());
}

int cIniFile::GetListItem(const char* list, char* destination, int position, int capacity) {
  const char* item = list + position;
  size_t n = std::strlen(item);
  CopyCut(destination, capacity, item, n);
  // Steps over the full item even when the copy was cut, so a small destination does not upset the
  // walk: in the list "A", "BC", position 0 returns 2 and position 2 returns 5. The caller must
  // stop at the end of the list.
  return position + static_cast<int>(n) + 1;
}
