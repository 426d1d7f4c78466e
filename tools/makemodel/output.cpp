/*
 * Saves a byte vector in one binary write; an empty one still truncates the file, then returns
 * false.
 */
#include "tools/makemodel/output.h"

#include <fstream>

bool WriteToolOutput(const char* path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out) && !bytes.empty();
}
