// The file callbacks the 3D engine's loader reads every model, animation and
// texture through (its write callback stays null).
#pragma once
#include "core/Service.h"
#include "platform/win/Win.h"

// What Open_File hands the engine.
struct S_ENGINE_FILE {
  HANDLE hFile;
  BYTE* lpData;
  BYTE bDMF;
  const BYTE* lpMemory;
  DWORD dwDMFSize;  // the texture's length as its cache knows it, 0 when unknown
};

// Set by a data pack around the creation of one object from memory: the loader then
// reads length-prefixed blocks {u32 length; u32 unused; bytes} from here. The end,
// when set, bounds those blocks.
extern const BYTE* lpEngineMemorySource;
extern const BYTE* lpEngineMemorySourceEnd;

// Where texture bytes come from: the texture file cache, which lies above this layer.
// GetDMFData returns null when it has no such texture; otherwise the bytes, with
// their length in *size (left alone when not known).
class IDMFSource {
 public:
  virtual ~IDMFSource() = default;
  virtual BYTE* GetDMFData(const char* name, DWORD* size) = 0;
};
extern cServiceSlot<IDMFSource> DMFSource;

// Packed-read mode: every Open_File hands out this handle, owned by the pack reader.
void SetPackedFileMode(bool on, HANDLE handle);

S_ENGINE_FILE* Open_File(const char* name, const char* mode);
// 1 with the bytes and their size, 0 when they could not all be read (the record
// is then freed).
int Read_File(S_ENGINE_FILE* record, BYTE** bytes, DWORD* size);
void Close_File(S_ENGINE_FILE* record);
