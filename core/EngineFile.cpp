#include "core/EngineFile.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "core/Erreur.h"
#include "core/Fichier.h"
#include "platform/ByteStream.h"

const BYTE* lpEngineMemorySource = nullptr;
const BYTE* lpEngineMemorySourceEnd = nullptr;
cServiceSlot<IDMFSource> DMFSource("texture files");

namespace {
bool bPackedFileMode = false;
HANDLE hPackedFile = INVALID_HANDLE_VALUE;

// The next block {u32 length; u32 unused; length bytes} of a memory source, or an
// empty span when it does not lie whole before the source's end. Without an end
// the block is taken as it says.
bool NextMemoryBlock(const BYTE* p, std::span<const uint8_t>* block) {
  if (!lpEngineMemorySourceEnd) {
    *block = {p + 8, ByteReader::Load32(p)};
    return true;
  }
  if (p > lpEngineMemorySourceEnd) return false;
  ByteReader r(p, static_cast<size_t>(lpEngineMemorySourceEnd - p), "memory source");
  try {
    const uint32_t length = r.U32();
    r.Skip(4);
    *block = r.View(length);
    return true;
  } catch (const ByteStreamError&) {
    return false;
  }
}
}  // namespace

void SetPackedFileMode(bool on, HANDLE handle) {
  bPackedFileMode = on;
  hPackedFile = handle;
}

S_ENGINE_FILE* Open_File(const char* name, const char* mode) {
  // Held until it is handed out: the texture cache's lookup may throw.
  auto r = std::make_unique<S_ENGINE_FILE>(S_ENGINE_FILE{INVALID_HANDLE_VALUE, nullptr, 0, nullptr, 0});
  size_t len = name ? std::strlen(name) : 0;
  if (len >= 3 && strcasecmp(name + len - 3, "DMF") == 0) {
    r->bDMF = 1;
    r->lpData = DMFSource->GetDMFData(name, &r->dwDMFSize);
    if (r->lpData) return r.release();
  } else if (lpEngineMemorySource) {
    r->lpMemory = lpEngineMemorySource;
    return r.release();
  } else if (bPackedFileMode) {
    r->hFile = hPackedFile;
  } else if (!mode || mode[0] != 'w') {
    Fichier f(name, FILE_FLAG_SEQUENTIAL_SCAN, true);
    if (f.bOpen) {
      r->hFile = f.hFile;
      f.hFile = INVALID_HANDLE_VALUE;  // the record keeps the handle
      f.bOpen = 0;
    }
  } else {
    r->hFile = CreateFile(name, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  if (r->hFile == INVALID_HANDLE_VALUE) {
    const char* text = name && *name ? NamedText("Open_File : ERREUR OUVERTURE FICHIER", name)
                                     : ThrowText("Open_File : ERREUR OUVERTURE FICHIER");
    LogException(text);
    throw text;
  }
  return r.release();
}

int Read_File(S_ENGINE_FILE* r, BYTE** bytes, DWORD* size) {
  if (!r) return 0;
  if (r->bDMF) {
    *bytes = r->lpData;
    // A known length keeps the engine from reading a broken texture past its end.
    if (r->dwDMFSize) *size = r->dwDMFSize;
    return 1;
  }
  if (r->lpMemory) {
    std::span<const uint8_t> block;
    if (!NextMemoryBlock(r->lpMemory, &block)) {
      delete r;
      return 0;
    }
    *bytes = const_cast<BYTE*>(block.data());
    *size = static_cast<DWORD>(block.size());
    r->lpMemory = block.data() + block.size();
    return 1;
  }
  DWORD length = 0;
  uint64_t left = 0;
  if (bPackedFileMode && r->hFile == hPackedFile) {
    BYTE prefix[8];
    DWORD got = 0;
    if (!ReadFile(r->hFile, prefix, 8, &got, nullptr) || got != 8) goto fail;
    length = ByteReader(prefix, sizeof(prefix)).U32();
    DWORD pos = SetFilePointer(r->hFile, 0, nullptr, FILE_CURRENT);
    DWORD total = GetFileSize(r->hFile, nullptr);
    left = pos <= total ? total - pos : 0;
  } else {
    length = SetFilePointer(r->hFile, 0, nullptr, FILE_END);
    if (length == INVALID_SET_FILE_POINTER || SetFilePointer(r->hFile, 0, nullptr, FILE_BEGIN) != 0) goto fail;
    left = length;
  }
  // A length beyond what the file still holds is a broken model, not an allocation.
  if (length > left) goto fail;
  {
    BYTE* data = new BYTE[length ? length : 1];
    DWORD got = 0;
    if (!ReadFile(r->hFile, data, length, &got, nullptr) || got != length) {
      delete[] data;
      goto fail;
    }
    delete[] r->lpData;
    r->lpData = data;
    *bytes = data;
    *size = length;
    return 1;
  }
fail:
  if (!(bPackedFileMode && r->hFile == hPackedFile)) CloseHandle(r->hFile);
  delete[] r->lpData;
  delete r;
  return 0;
}

void Close_File(S_ENGINE_FILE* r) {
  if (!r) return;
  if (!r->bDMF && !r->lpMemory) {
    if (!(bPackedFileMode && r->hFile == hPackedFile)) CloseHandle(r->hFile);
    delete[] r->lpData;
  }
  delete r;
}
