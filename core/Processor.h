// The processor description written at start into ".\TXT\CPU.TXT".
#pragma once
#include <cstdint>

class cProcessorInfo {
 public:
  cProcessorInfo();
  ~cProcessorInfo();
  cProcessorInfo(const cProcessorInfo&) = delete;
  cProcessorInfo& operator=(const cProcessorInfo&) = delete;

  // "Processor Infos\r\nID Vendor : ..." in a buffer the record owns.
  const char* GetText();

  char szVendor[13];
  int iVendor;
  int iFamily;
  int iModel;
  int iStepping;
  int iType;
  uint32_t dwFeatures;
  int iTypeIndex;

 private:
  char* lpText;
};

enum { VENDOR_INTEL = 0, VENDOR_CYRIX = 1, VENDOR_AMD = 2, VENDOR_CENTAUR = 3, VENDOR_OTHER = 4 };

// Fills the record from the processor's identification.
void DetectProcessor(cProcessorInfo& info);
// The name-table index for a vendor code, family and model (1 "486" for vendors
// without a table of their own).
int ProcessorTypeIndex(int vendor, int family, int model);
const char* ProcessorTypeName(int typeIndex);
