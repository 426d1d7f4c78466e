// makesce <text> <file.SCE>: a scenario script from its text, one element a line.
// makesce -d <file.SCE> <text>: the text of a script file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/lib/SceText.h"

namespace {

// The whole file is read as raw bytes, since binary mode keeps line ends and zero bytes as they
// are. The message omits the path because main puts the input's name before it.
std::string ReadAll(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read");
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteAll(const char* path, const void* data, size_t size) {
  std::FILE* file = std::fopen(path, "wb");
  // An empty output counts as written, because fwrite then returns 0, which equals size.
  const bool written = file && std::fwrite(data, 1, size, file) == size;
  // Buffered bytes may reach the disk only at fclose, so its result counts as well. The test on
  // file keeps fclose from being called with null.
  const bool closed = file && std::fclose(file) == 0;
  if (!written || !closed) throw std::runtime_error(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char** argv) {
  const bool back = argc == 4 && std::string(argv[1]) == "-d";
  if (argc != 3 && !back) {
    std::fprintf(stderr, "usage: makesce <text> <file.SCE> | makesce -d <file.SCE> <text>\n");
    return 2;
  }
  const char* from = argv[back ? 2 : 1];
  const char* to = argv[back ? 3 : 2];
  try {
    // Reading and conversion finish before WriteAll truncates the output, so an exception from
    // either leaves an existing file untouched.
    const std::string input = ReadAll(from);
    if (back) {
      const std::string text = SceToText(std::vector<uint8_t>(input.begin(), input.end()));
      WriteAll(to, text.data(), text.size());
    } else {
      const std::vector<uint8_t> bytes = SceFromText(input);
      WriteAll(to, bytes.data(), bytes.size());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "makesce: %s: %s\n", from, e.what());
    return 1;
  }
  return 0;
}
