// The kernel: its pixel depth and the callbacks through which it allocates memory
// and reads files.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ByteStream.h"
#include "platform/engine3d/Internal.h"
#include "platform/win/Path.h"

using namespace v3e;

namespace {

// Until the program gives its own, files come from the current folder and memory
// from the C heap.
struct DefaultFile {
  FILE* file;
  std::vector<uint8_t> bytes;
};

S_ENGINE_FILE* DefaultOpen(const char* name, const char* mode) {
  std::string path = ResolvePath(name);
  FILE* f = std::fopen(path.c_str(), mode[0] == 'w' ? "wb" : "rb");
  if (!f) return nullptr;
  return reinterpret_cast<S_ENGINE_FILE*>(new DefaultFile{f, {}});
}

void DefaultClose(S_ENGINE_FILE* record) {
  auto* rec = reinterpret_cast<DefaultFile*>(record);
  std::fclose(rec->file);
  delete rec;
}

int DefaultRead(S_ENGINE_FILE* record, uint8_t** bytes, uint32_t* size) {
  auto* rec = reinterpret_cast<DefaultFile*>(record);
  long length = -1;
  if (std::fseek(rec->file, 0, SEEK_END) == 0) length = std::ftell(rec->file);
  if (length < 0 || length > 0x7FFFFFFF || std::fseek(rec->file, 0, SEEK_SET) != 0) {
    DefaultClose(record);
    return 0;
  }
  rec->bytes.resize(static_cast<size_t>(length));
  if (length > 0 && std::fread(rec->bytes.data(), 1, rec->bytes.size(), rec->file) != rec->bytes.size()) {
    DefaultClose(record);
    return 0;
  }
  *bytes = rec->bytes.data();
  *size = static_cast<uint32_t>(rec->bytes.size());
  return 1;
}

struct Kernel {
  int depth = 16;
  bool started = false;
  V3E_OPEN_FN open = DefaultOpen;
  V3E_READ_FN read = DefaultRead;
  V3E_WRITE_FN write = nullptr;
  V3E_CLOSE_FN close = DefaultClose;
  V3E_ALLOC_FN alloc = std::malloc;
  V3E_CALLOC_FN calloc = std::calloc;
  V3E_REALLOC_FN realloc = std::realloc;
  V3E_FREE_FN free = std::free;
};

Kernel kernel;

// Closes a file record whatever happens to the read.
struct OpenFile {
  S_ENGINE_FILE* record;
  ~OpenFile() {
    if (record) kernel.close(record);
  }
};

// Length of a PNG held in memory whose reader gave no size, walking its chunks up to
// IEND; 0 when the bytes are not a PNG. Nothing bounds these bytes but the reader's
// word that they hold a whole PNG: the walk stops at the largest texture file the
// engine takes.
size_t PngLength(const uint8_t* bytes) {
  try {
    ByteReader png(bytes, kMaxTextureFileBytes, "texture");
    if (!IsPngSignature(png.View(8).data())) return 0;
    for (;;) {
      uint32_t length = BigEndian32(png.View(4).data());
      bool end = std::memcmp(png.View(4).data(), "IEND", 4) == 0;
      png.Skip(size_t(length) + 4);  // the data and its CRC
      if (end) return png.Tell();
    }
  } catch (const ByteStreamError&) {
    return 0;
  }
}

}  // namespace

namespace v3e {

void* Alloc(size_t bytes) {
  void* block = kernel.calloc(1, bytes);
  if (!block) throw std::bad_alloc();
  return block;
}

void Free(void* block) {
  if (block) kernel.free(block);
}

bool ReadFile(const char* name, std::vector<uint8_t>& out, bool texture) {
  OpenFile file{kernel.open(name, "rb")};
  if (!file.record) return false;
  uint8_t* bytes = nullptr;
  uint32_t size = kSizeUnknown;
  if (!kernel.read(file.record, &bytes, &size)) {
    file.record = nullptr;  // a failed read has freed the record
    return false;
  }
  if (!bytes) return false;
  size_t length = size;
  if (size == kSizeUnknown) length = texture ? PngLength(bytes) : 0;
  // An empty file (or a block of length 0) is never a model, an animation or a texture.
  if (length == 0) return false;
  out.assign(bytes, bytes + length);
  return true;
}

void CopyName(char (&dest)[64], const char* source) {
  std::memset(dest, 0, sizeof dest);
  if (source) std::strncpy(dest, source, sizeof dest - 1);
}

}  // namespace v3e

int V3e_Init_Mathlib(int) { return 1; }

int V3e_Init_Kernel(int depth) {
  if (depth != 15 && depth != 16) return 0;
  kernel.depth = depth;
  kernel.started = true;
  return 1;
}

int V3e_Init_Ptr(V3E_OPEN_FN open, V3E_READ_FN read, V3E_WRITE_FN write, V3E_CLOSE_FN close, V3E_ALLOC_FN alloc,
                 V3E_CALLOC_FN calloc, V3E_REALLOC_FN realloc, V3E_FREE_FN free) {
  // The file callbacks go together, and so do the memory ones; a null set gives the
  // kernel's own back.
  if ((open != nullptr) != (read != nullptr) || (open != nullptr) != (close != nullptr)) return 0;
  bool memory = alloc && calloc && realloc && free;
  if (!memory && (alloc || calloc || realloc || free)) return 0;
  kernel.open = open ? open : DefaultOpen;
  kernel.read = read ? read : DefaultRead;
  kernel.close = close ? close : DefaultClose;
  kernel.write = write;
  kernel.alloc = memory ? alloc : std::malloc;
  kernel.calloc = memory ? calloc : std::calloc;
  kernel.realloc = memory ? realloc : std::realloc;
  kernel.free = memory ? free : std::free;
  return 1;
}

int V3e_Init_Vtbl(int) { return 1; }

void V3e_Release_Kernel() { kernel.started = false; }

int V3e_Get_Kernel_Depth() { return kernel.depth; }
