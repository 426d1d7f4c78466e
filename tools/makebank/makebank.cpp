// makebank <description> <WAV folder> <output>: writes the sound bank. One sound a
// line, in index order from 0:
//   <index> <WAV file in the folder> <play limit> <volume 0..100> <flags>
// flags being "-" or letters among L (looped), V (volume control), P (pan control)
// and H (asked for in hardware).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/DescriptionFile.h"
#include "tools/makebank/Bank.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: makebank <description> <WAV folder> <output>\n");
    return 2;
  }
  std::string text;
  if (!ReadText(argv[1], text)) {
    std::fprintf(stderr, "makebank: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string folder = std::string(argv[2]) + "/";
  std::vector<bank::Entry> entries;
  const bool ok = ForEachStatement("makebank", argv[1], text, [&](const std::string& index, std::istringstream& rest) {
    std::string file, flags;
    bank::Entry entry;
    if (index != std::to_string(entries.size()) || !(rest >> file >> entry.PlayLimit >> entry.Volume >> flags) ||
        entry.Volume > 100)
      return false;
    if (flags != "-") {
      for (char c : flags) {
        if (c == 'L') {
          entry.Loop = 1;
        } else if (c == 'V') {
          entry.VolumeControl = 1;
        } else if (c == 'P') {
          entry.PanControl = 1;
        } else if (c == 'H') {
          entry.Hardware = 1;
        } else {
          return false;
        }
      }
    }
    entry.VolumeControl = flags.find('V') != std::string::npos;
    entry.PanControl = flags.find('P') != std::string::npos;
    std::string image;
    if (!ReadText(folder + file, image)) {
      std::fprintf(stderr, "makebank: cannot read %s%s\n", folder.c_str(), file.c_str());
      return false;
    }
    entry.Image.assign(image.begin(), image.end());
    entries.push_back(std::move(entry));
    return true;
  });
  if (!ok) return 1;
  const std::vector<uint8_t> out = bank::Write(entries);
  std::ofstream file(argv[3], std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!file) {
    std::fprintf(stderr, "makebank: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
