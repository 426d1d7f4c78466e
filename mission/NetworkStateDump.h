// The network state of `world` at a step written out for the comparison of two
// machines, when SARVEK_NET_STATE_DUMP asks for that step.
#pragma once
#include <cstdint>

struct S_SAVED_PARTS;

void DumpNetworkStateIfAsked(const S_SAVED_PARTS& world, int32_t step);
