// The INI reader: loads one file whole, drops its comments, indexes its sections and
// their keys, and answers look-ups of a key in a section with a default.
#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/Win.h"

// Set by the front end while a skirmish game is chosen or played: level folders are
// then named by their own path instead of through ".\INI\".
extern BYTE bSkirmish;

class cIniFile {
 public:
  // The file is ".\INI\" + name, or the name itself for a level folder in a skirmish.
  // A missing file is replaced by the same path with the extension ".crk"; when that
  // is missing too every look-up gives its default.
  cIniFile(const char* name, void* unused, int sectionCapacity);
  ~cIniFile();
  cIniFile(const cIniFile&) = delete;
  cIniFile& operator=(const cIniFile&) = delete;

  // Copies the value, cut to capacity - 1 characters, or the default. Returns 0, or
  // -1 when a loaded file lacks the section or key.
  int GetString(const char* section, const char* key, const char* defaultValue, char* destination, int capacity);
  template <size_t N>
  int GetString(const char* section, const char* key, const char* defaultValue, char (&destination)[N]) {
    return GetString(section, key, defaultValue, destination, static_cast<int>(N));
  }
  // The value as the C run-time's atoi / atof read it, or the default.
  int GetInt(const char* section, const char* key, int defaultValue) const;
  float GetFloat(const char* section, const char* key, float defaultValue) const;
  int GetIntDirect(const char* section, const char* key, int defaultValue) const;
  // A number held to the range where it is used. Within: the value when it lies in
  // lo..hi, else the default, with a trace line that names the file, the section and
  // the key. Checked: the value, or an error naming them when it lies outside lo..hi.
  // A missing key gives the default either way.
  int GetIntWithin(const char* section, const char* key, int defaultValue, int lo, int hi) const;
  int GetIntChecked(const char* section, const char* key, int defaultValue, int lo, int hi) const;
  float GetFloatWithin(const char* section, const char* key, float defaultValue, float lo, float hi) const;
  float GetFloatChecked(const char* section, const char* key, float defaultValue, float lo, float hi) const;
  // "<file> : [<section>] <key>", as the messages above name a value.
  std::string Where(const char* section, const char* key) const;
  // The value or the default in the reader's scratch text, valid until the next query.
  const char* FindValue(const char* section, const char* key, const char* defaultValue);

  // Index of the first section of that name (any case), or -1.
  int FindSection(const char* name) const;
  // Puts every section name, each followed by a zero byte, and a final zero byte in
  // the scratch text and copies up to `size` bytes of it to the destination (a cut
  // list still ends with an empty item). Returns the number of sections.
  int ListSections(char* destination, int size);
  // Copies the item of such a list that starts at `position` (cut to capacity - 1
  // characters) and returns the position of the next item.
  int GetListItem(const char* list, char* destination, int position, int capacity);
  template <size_t N>
  int GetListItem(const char* list, char (&destination)[N], int position) {
    return GetListItem(list, destination, position, static_cast<int>(N));
  }

  bool IsLoaded() const { return !text.empty(); }
  bool IsNotLoaded() const { return !IsLoaded(); }
  int GetNbSections() const { return static_cast<int>(sections.size()); }

 private:
  struct Section {
    std::string name;
    size_t offset;  // of the line after the section's header line
  };
  // Where a value lies in the text.
  struct Value {
    size_t start;
    size_t length;
  };

  bool Lookup(const char* section, const char* key, std::string& value) const;
  void RemoveComments();
  // Builds the section table and the index of the keys: the keys of a section are
  // those of the lines between its header and the next line holding a "[", and the
  // first line of a key wins.
  void BuildSections();
  // The line starting at `pos`: its end (exclusive) and the start of the next line.
  void Line(size_t pos, size_t& end, size_t& next) const;
  char* Scratch(size_t size);

  std::string name;
  std::vector<char> text;  // the file's bytes and at least one zero byte
  std::vector<Section> sections;
  // Section names and keys folded to lower case: the first section of each name, and
  // the value of each key of a section ("<section index>:<key>").
  std::unordered_map<std::string, int> sectionByName;
  std::unordered_map<std::string, Value> values;
  std::vector<char> scratch;
};

// The byte key of scrambled ".crk" files: decoding is an exclusive-or of every byte
// with it. 0xA5 unless the environment variable SARVEK_CRK_KEY gives another value
// (decimal, or hexadecimal with 0x); it needs its high bit set, since a text is known
// to be scrambled by the high bit of its first byte.
BYTE GetIniScrambleKey();
