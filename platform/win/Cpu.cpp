/*
 * Answers from the build's processor type: 64-bit x86 reports both known flag bits as changeable,
 * CPUID runs on any x86, and other machines get zeroed registers and false.
 */
#include "platform/win/Cpu.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

bool CanToggleFlagsBit(unsigned bit) {
#if defined(__x86_64__)
  return bit == 18 || bit == 21;
#else
  (void)bit;
  return false;
#endif
}

bool CpuId(uint32_t leaf, uint32_t regs[4]) {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a, b, c, d;
  __cpuid(leaf, a, b, c, d);
  regs[0] = a;
  regs[1] = b;
  regs[2] = c;
  regs[3] = d;
  return true;
#else
  (void)leaf;
  regs[0] = regs[1] = regs[2] = regs[3] = 0;
  return false;
#endif
}
