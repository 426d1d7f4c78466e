#include "core/EngineFile.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/Erreur.h"
#include "core/Fichier.h"

const BYTE* lpEngineMemorySource = nullptr;
const BYTE* lpEngineMemorySourceEnd = nullptr;
BYTE* (*lpfnGetDMFData)(const char* name, DWORD* size) = nullptr;

namespace {
bool bPackedFileMode = false;
HANDLE hPackedFile = INVALID_HANDLE_VALUE;

uint32_t U32(const BYTE* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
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
    r->lpData = lpfnGetDMFData ? lpfnGetDMFData(name, &r->dwDMFSize) : nullptr;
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
    const char* text = ThrowText("Open_File : ERREUR OUVERTURE FICHIER");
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
    const BYTE* p = r->lpMemory;
    bool fits = !lpEngineMemorySourceEnd || (p <= lpEngineMemorySourceEnd && lpEngineMemorySourceEnd - p >= 8 &&
                                             static_cast<uint64_t>(lpEngineMemorySourceEnd - p) - 8 >= U32(p));
    if (!fits) {
      delete r;
      return 0;
    }
    uint32_t length = U32(p);
    *bytes = const_cast<BYTE*>(p + 8);
    *size = length;
    r->lpMemory = p + 8 + length;
    return 1;
  }
  DWORD length = 0;
  uint64_t left = 0;
  if (bPackedFileMode && r->hFile == hPackedFile) {
    BYTE prefix[8];
    DWORD got = 0;
    if (!ReadFile(r->hFile, prefix, 8, &got, nullptr) || got != 8) goto fail;
    length = U32(prefix);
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
