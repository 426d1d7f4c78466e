// Any bytes as the resource catalogue: at most 88 records, every model name ending
// inside its field, and the values go into the zone list's type table.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "surface/ResourceFiles.h"
#include "surface/ZRList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<S_RESOURCE_RECORD> records = ReadResourceRecords({data, size});
  if (records.size() > NB_RESOURCE_TYPES || records.size() * 152 > size) std::abort();
  for (const S_RESOURCE_RECORD& r : records)
    for (const auto& name : r.Models)
      if (std::memchr(name, 0, sizeof name) == nullptr) std::abort();
  cZRList list(records);
  for (int32_t t = 0; t < NB_RESOURCE_TYPES; ++t) (void)list.GetTypeValues(t);
  return 0;
}
