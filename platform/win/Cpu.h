// The processor identification instructions.
#pragma once
#include <cstdint>

// Whether bit `bit` of the flags register can be toggled (18: alignment check, which
// a 386 lacks; 21: ID, which tells that CPUID exists). Every 64-bit x86 processor
// has both.
bool CanToggleFlagsBit(unsigned bit);
// Runs CPUID for `leaf` into eax, ebx, ecx, edx; false where the machine has none.
bool CpuId(uint32_t leaf, uint32_t regs[4]);
