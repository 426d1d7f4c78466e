// Any bytes as the text file of a menu list: at most 256 rows of at most 63
// characters, without backslashes, carriage returns or line feeds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frontend/MenuListFiles.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto rows = ParseListText(reinterpret_cast<const char*>(data), size);
  if (rows.size() > 256) std::abort();
  for (const std::string& row : rows)
    if (row.size() > 63 || row.find_first_of("\\\r\n") != std::string::npos) std::abort();
  return 0;
}
