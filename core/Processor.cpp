/*
 * Identifies the processor in steps, from flag bits to the CPUID vendor and signature, and turns
 * the result into a printable description. Each step that fails leaves the later fields at their
 * constructor values, so the text can be produced whatever was detected.
 */
#include "core/Processor.h"

#include <cstdio>
#include <cstring>

#include "platform/win/Cpu.h"

namespace {
// The order is fixed by the indices that ProcessorTypeIndex and DetectProcessor return; a new name
// needs matching changes there and in the bound of ProcessorTypeName.
const char* const kTypeNames[17] = {"386",
                                    "486",
                                    "Unknown Intel",
                                    "Intel 486",
                                    "Intel Pentium",
                                    "Intel Pentium Pro",
                                    "Intel Pentium II",
                                    "Unknown Amd",
                                    "Amd K5",
                                    "Amd K6",
                                    "Amd K6-2",
                                    "Amd K6-3",
                                    "Unknown Cyrix",
                                    "Cyrix 6x86",
                                    "Cyrix MediaGX",
                                    "Cyrix MediaGXm",
                                    "Cyrix 6x86MX"};
const int kTextSize = 4096;
}  // namespace

cProcessorInfo::cProcessorInfo()
    : szVendor{},
      iVendor(-1),
      iFamily(-1),
      iModel(-1),
      iStepping(-1),
      iType(-1),
      dwFeatures(0),
      iTypeIndex(0),
      lpText(nullptr) {}

cProcessorInfo::~cProcessorInfo() { delete[] lpText; }

// The buffer is reused, so a second call overwrites the text returned by the first, and the
// pointer dies with the record.
const char* cProcessorInfo::GetText() {
  if (!lpText) lpText = new char[kTextSize];
  std::snprintf(lpText, kTextSize,
                "Processor Infos\r\nID Vendor : %s\r\nFamily : %d\r\nModel : %d\r\nStep : %d\r\nType : %s\r\n",
                szVendor, iFamily, iModel, iStepping, ProcessorTypeName(iTypeIndex));
  return lpText;
}

// Unmatched models fall back to their vendor's "Unknown" entry: Intel family 6 model 5 gives 2.
int ProcessorTypeIndex(int vendor, int family, int model) {
  switch (vendor) {
    case VENDOR_INTEL:
      if (family == 4) return 3;
      if (family == 5) return 4;
      if (family == 6 && model == 1) return 5;
      if (family == 6 && model == 3) return 6;
      return 2;
    case VENDOR_AMD:
      if (family == 5) {
        if (model >= 0 && model <= 3) return 8;
        if (model == 6 || model == 7) return 9;
        if (model == 8) return 10;
        if (model == 9) return 11;
      }
      return 7;
    case VENDOR_CYRIX:
      if (family == 4 && model == 4) return 14;
      if (family == 5 && model == 2) return 13;
      if (family == 5 && model == 4) return 15;
      if (family == 6 && model == 0) return 16;
      return 12;
  }
  return 1;
}

const char* ProcessorTypeName(int typeIndex) {
  return typeIndex >= 0 && typeIndex < 17 ? kTypeNames[typeIndex] : kTypeNames[1];
}

void DetectProcessor(cProcessorInfo& info) {
  if (!CanToggleFlagsBit(18)) {
    info.iTypeIndex = 0;
    return;
  }
  info.iTypeIndex = 1;
  uint32_t r[4];
  // Bit 21 can be toggled only where CPUID exists; without it the type stays 1, "486", with an
  // empty vendor.
  if (!CanToggleFlagsBit(21) || !CpuId(0, r)) return;
  uint32_t highest = r[0];
  // CPUID returns the vendor text in EBX, EDX, ECX order, hence words 1, 3, 2.
  std::memcpy(info.szVendor, &r[1], 4);
  std::memcpy(info.szVendor + 4, &r[3], 4);
  std::memcpy(info.szVendor + 8, &r[2], 4);
  info.szVendor[12] = 0;
  if (std::strcmp(info.szVendor, "GenuineIntel") == 0)
    info.iVendor = VENDOR_INTEL;
  else if (std::strcmp(info.szVendor, "CyrixInstead") == 0)
    info.iVendor = VENDOR_CYRIX;
  else if (std::strcmp(info.szVendor, "AuthenticAMD") == 0)
    info.iVendor = VENDOR_AMD;
  else if (std::strcmp(info.szVendor, "CentaurHauls") == 0)
    info.iVendor = VENDOR_CENTAUR;
  else
    info.iVendor = VENDOR_OTHER;
  if (highest >= 1 && CpuId(1, r)) {
    // A signature of 0x633 gives stepping 3, model 3, family 6 and type 0, which for Intel becomes
    // index 6, "Intel Pentium II".
    info.dwFeatures = r[3];
    info.iStepping = r[0] & 0xF;
    info.iModel = (r[0] >> 4) & 0xF;
    info.iFamily = (r[0] >> 8) & 0xF;
    info.iType = (r[0] >> 12) & 0x3;
  }
  // If leaf 1 was not read, family and model are still -1 and select the vendor's fallback.
  info.iTypeIndex = ProcessorTypeIndex(info.iVendor, info.iFamily, info.iModel);
}
