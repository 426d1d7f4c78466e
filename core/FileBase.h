// The stream over a file or a memory buffer that packed and chunked files build on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/Fichier.h"

// A value whose bytes in memory are exactly its bytes in a file, so that it may be
// moved whole: a number, or a record that states its size in files (FILE_BYTES),
// is trivially copyable, has no padding, and has that size here. A record holding
// a pointer fails the last test on this machine (a slot {next, prev, pointer} is
// 16 bytes here, 12 in files): it is written field by field through a ByteWriter.
template <class T>
concept RawFileValue = std::is_arithmetic_v<T> ||
    (std::is_class_v<T>&& std::is_trivially_copyable_v<T>&& std::has_unique_object_representations_v<T>&& requires {
      T::FILE_BYTES;
    } &&
     sizeof(T) == static_cast<size_t>(T::FILE_BYTES));

// How a stream is opened. With neither of the first two bits set the stream has no
// target and only counts the bytes written through it. A named file written with
// REPLACE_WHOLE is written beside its place and takes it only at Commit. A stream
// opened with BOXES_TO_TRACE writes its boxes' captions and texts to the trace
// instead of showing them: its owner tells the player of the failure itself, in the
// menus' language, so that one fault gives one box.
struct S_FILE_OPEN {
  enum { NAMED_FILE = 1, MEMORY_BUFFER = 2, REPLACE_WHOLE = 4, BOXES_TO_TRACE = 8 };
  DWORD dwFlags = 0;
  char szName[256] = {};
  int iMode = 0;  // 0 read, 1 write
  BYTE* lpBuffer = nullptr;
  DWORD dwBufferSize = 0;
};

// One transfer: size bytes from or to the buffer.
struct S_FILE_IO {
  DWORD dwSize;
  void* lpBuffer;
};

class C_FILE_BASE {
 public:
  explicit C_FILE_BASE(const S_FILE_OPEN& descriptor);
  virtual void ShowError(const char* text);
  virtual ~C_FILE_BASE();
  C_FILE_BASE(const C_FILE_BASE&) = delete;
  C_FILE_BASE& operator=(const C_FILE_BASE&) = delete;

  // Both return the bytes actually moved, so that a caller sees a truncated file or
  // a full buffer: reads stop at the end of the file or of the buffer (the rest of
  // the destination is left as it was), memory writes stop at the buffer's end.
  // The byte count grows by the size asked either way.
  DWORD Read(const S_FILE_IO& request);
  DWORD Write(const S_FILE_IO& request);
  // One value moved whole; only values whose memory is their file form compile.
  template <RawFileValue T>
  DWORD ReadValue(T& value) {
    return Read(S_FILE_IO{sizeof(T), &value});
  }
  template <RawFileValue T>
  DWORD WriteValue(const T& value) {
    return Write(S_FILE_IO{sizeof(T), const_cast<T*>(&value)});
  }
  int Tell();
  // A named file opened with REPLACE_WHOLE takes its place; a failure throws a text
  // naming the file. Nothing for other streams.
  void Commit();
  // origin 0 start (also sets the byte count), 1 current, 2 end.
  void Seek(LONG offset, int origin);

  char szName[256];
  Fichier* lpReader;
  FichierEcriture* lpWriter;
  int32_t iByteCount;
  BYTE* lpCursor;
  BYTE* lpStart;
  DWORD dwMemorySize;
  bool bBoxesToTrace;

 protected:
  // Shows a box with the given caption format (one %s: the stream's name).
  void ShowErrorBox(const char* text, const char* captionFormat);
  // Bytes left between the position and the end of the file or buffer.
  DWORD Remaining();
};
