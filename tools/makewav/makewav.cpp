// makewav <description> <output folder>: synthesises every WAV file the description
// lists. One file a line:
//   <file name> <rate> <bits> <channels> <ms> <amplitude 0..1> <attack ms> <release ms> <voice>...
// a voice being "tone F", "square F", "saw F", "chirp F1 F2" or "noise". A name
// with blanks is written in double quotes.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/DescriptionFile.h"
#include "tools/makewav/Wav.h"

namespace {

bool ReadVoices(std::istringstream& rest, wav::Sound& sound) {
  std::string kind;
  while (rest >> kind) {
    wav::Voice voice{kind, 0, 0};
    if (kind == "tone" || kind == "square" || kind == "saw") {
      if (!(rest >> voice.From)) return false;
      voice.To = voice.From;
    } else if (kind == "chirp") {
      if (!(rest >> voice.From >> voice.To)) return false;
    } else if (kind != "noise") {
      return false;
    }
    sound.Voices.push_back(voice);
  }
  return !sound.Voices.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: makewav <description> <output folder>\n");
    return 2;
  }
  std::string text;
  if (!ReadText(argv[1], text)) {
    std::fprintf(stderr, "makewav: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string folder = std::string(argv[2]) + "/";
  const bool ok = ForEachStatement("makewav", argv[1], text, [&](const std::string& first, std::istringstream& rest) {
    std::string name = first;
    if (name.front() == '"') {
      std::string word;
      while ((name.size() < 2 || name.back() != '"') && rest >> word) name += " " + word;
      if (name.size() < 2 || name.back() != '"') return false;
      name = name.substr(1, name.size() - 2);
    }
    wav::Sound sound;
    int bits = 0, channels = 0;
    if (!(rest >> sound.Shape.Rate >> bits >> channels >> sound.Ms >> sound.Amplitude >> sound.AttackMs >>
          sound.ReleaseMs))
      return false;
    if ((bits != 8 && bits != 16) || (channels != 1 && channels != 2) || sound.Shape.Rate < 1000 ||
        sound.Shape.Rate > 192000 || sound.Ms <= 0 || sound.Ms > 600000 || sound.Amplitude < 0 || sound.Amplitude > 1 ||
        !ReadVoices(rest, sound))
      return false;
    sound.Shape.Bits = static_cast<uint16_t>(bits);
    sound.Shape.Channels = static_cast<uint16_t>(channels);
    const std::vector<uint8_t> file = wav::File(sound.Shape, wav::Synthesise(sound));
    std::ofstream out(folder + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out) {
      std::fprintf(stderr, "makewav: cannot write %s%s\n", folder.c_str(), name.c_str());
      return false;
    }
    return true;
  });
  return ok ? 0 : 1;
}
