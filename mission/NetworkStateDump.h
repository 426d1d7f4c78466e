// The network state of a step written out for the comparison of two machines, when
// SARVEK_NET_STATE_DUMP asks for that step.
#pragma once
#include <cstdint>

void DumpNetworkStateIfAsked(int32_t step);
