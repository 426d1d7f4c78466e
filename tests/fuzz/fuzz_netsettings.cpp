// Any bytes as messages from the members of a network game into one machine, every one of type 17
// (see FuzzNetwork.h).
#include "FuzzNetwork.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzznet::Run(data, size, 17); }
