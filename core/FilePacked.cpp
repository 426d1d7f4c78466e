/*
 * Reads files made of a header, with two 16-byte texts and two 32-bit sizes, followed by a zlib
 * stream. The constructor looks at the header to set bPacked and rewinds a packed file, because
 * Unpack reads the header again before it checks the sizes and inflates the data. The unpacked
 * bytes belong to the object. CompressBuffer and UncompressBuffer do the same kind of work between
 * buffers of the caller, in a single zlib call.
 */
#include "core/FilePacked.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/ByteStream.h"

namespace {
// Deflate cannot shrink data by more than about 1032 to 1: an uncompressed size
// beyond this for the compressed block at hand is a forged header.
constexpr uint64_t kMaxRatio = 1032;
// Added to the ratio's limit so that very small blocks are not refused: 10 compressed bytes may
// announce up to 11344.
constexpr uint64_t kSlack = 1024;

// Inflates into a buffer that grows with what the stream really gives, so that a
// header announcing a huge size costs nothing until the data is there; the result
// is a new buffer of exactly `expected` bytes, or null.
std::unique_ptr<BYTE[]> Inflate(const BYTE* source, DWORD length, DWORD expected) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return nullptr;
  std::vector<BYTE> out;
  BYTE none = 0;
  z.next_in = const_cast<Bytef*>(source);
  z.avail_in = length;
  int ret = Z_OK;
  while (ret == Z_OK) {
    size_t have = out.size();
    // Grows by 64 KB, then doubles, never beyond the announced size: 200000 bytes come in steps of
    // 65536, 65536 and 68928.
    size_t step = std::min<size_t>(expected - have, have < 65536 ? 65536 : have);
    out.resize(have + step);
    // With the output full, one more round without room lets zlib read the stream's end; it
    // refuses a null next_out, hence the spare byte.
    z.next_out = step ? out.data() + have : &none;
    z.avail_out = static_cast<uInt>(step);
    ret = inflate(&z, Z_NO_FLUSH);
    out.resize(have + step - z.avail_out);
    if (ret == Z_OK && step == 0) break;               // more output than announced
    if (ret == Z_BUF_ERROR && z.avail_in == 0) break;  // the stream stops short
  }
  inflateEnd(&z);
  // The end mark shows that the stream is complete and its checksum right; the size test refuses
  // one that gives less than announced.
  if (ret != Z_STREAM_END || out.size() != expected) return nullptr;
  std::unique_ptr<BYTE[]> result(new BYTE[expected ? expected : 1]);
  if (expected) std::memcpy(result.get(), out.data(), expected);
  return result;
}

}  // namespace

bool CompressBuffer(const BYTE* source, DWORD length, BYTE* destination, DWORD* destinationLength) {
  z_stream z{};
  if (deflateInit(&z, 9) != Z_OK) return false;
  BYTE none = 0;
  z.next_in = const_cast<Bytef*>(source ? source : &none);
  z.avail_in = source ? length : 0;
  z.next_out = destination ? destination : &none;
  z.avail_out = destination ? *destinationLength : 0;
  // Z_FINISH in one call needs room for the whole result. When it does not fit, the end is not
  // reached and *destinationLength keeps its value.
  int ret = deflate(&z, Z_FINISH);
  deflateEnd(&z);
  if (ret != Z_STREAM_END) return false;
  *destinationLength = static_cast<DWORD>(z.total_out);
  return true;
}

bool UncompressBuffer(const BYTE* source, DWORD length, BYTE* destination, DWORD expectedLength) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  BYTE none = 0;
  // The spare byte stands for a null pointer with length 0, so zlib gets a valid address.
  z.next_in = const_cast<Bytef*>(source ? source : &none);
  z.avail_in = source ? length : 0;
  z.next_out = destination ? destination : &none;
  z.avail_out = destination ? expectedLength : 0;
  int ret = inflate(&z, Z_FINISH);
  inflateEnd(&z);
  // A longer stream does not reach its end in the room given, and a shorter one fails the count.
  return ret == Z_STREAM_END && z.total_out == expectedLength;
}

C_FILE_PACKED::C_FILE_PACKED(const S_FILE_OPEN& d)
    : C_FILE_BASE(d),
      dwUncompressedSize(0),
      lpContents(nullptr),
      dwCompressedSize(0),
      lpCompressed(nullptr),
      bPacked(1) {
  if (d.iMode != 0) return;
  char signature[17], version[17];
  ReadHeader(signature, version);
  // A file shorter than the signature fails here too, since ReadHeader starts from a zeroed block.
  if (std::strcmp(signature, "PACKED") != 0) {
    bPacked = 0;
    return;
  }
  if (std::strcmp(version, "V1.0") != 0)
    ShowError("Probleme Mauvaise version de fichier, le fichier charge est plus ancien!\n");
  // Back to the header, which Unpack reads itself.
  Seek(0, 0);
}

C_FILE_PACKED::~C_FILE_PACKED() { delete[] lpContents; }

void C_FILE_PACKED::ShowError(const char* text) { ShowErrorBox(text, "PACKED FILE ERROR: %s"); }

bool C_FILE_PACKED::ReadHeader(char* signature, char* version) {
  BYTE header[HEADER_SIZE] = {};
  DWORD got = Read(S_FILE_IO{HEADER_SIZE, header});
  ByteReader r(header, sizeof(header), szName);
  r.Bytes(signature, 16);
  signature[16] = 0;
  r.Bytes(version, 16);
  version[16] = 0;
  dwCompressedSize = r.U32();
  dwUncompressedSize = r.U32();
  return got == HEADER_SIZE;
}

bool C_FILE_PACKED::Unpack(S_FILE_IO& out) {
  out.dwSize = 0;
  out.lpBuffer = nullptr;
  // A second Unpack frees the buffer handed out by the first, even if it then fails.
  delete[] lpContents;
  lpContents = nullptr;
  char signature[17], version[17];
  bool ok = ReadHeader(signature, version);
  uint64_t left = ok ? Remaining() : 0;
  // The product is taken in 64 bits, as 5000000 compressed bytes already pass the 32-bit range.
  // Both sizes are checked before anything is allocated from them.
  ok = ok && dwCompressedSize <= left &&
       dwUncompressedSize <= static_cast<uint64_t>(dwCompressedSize) * kMaxRatio + kSlack;
  std::unique_ptr<BYTE[]> contents;
  if (ok) {
    std::vector<BYTE> compressed(dwCompressedSize ? dwCompressedSize : 1);
    lpCompressed = compressed.data();
    ok = Read(S_FILE_IO{dwCompressedSize, lpCompressed}) == dwCompressedSize;
    if (ok) contents = Inflate(lpCompressed, dwCompressedSize, dwUncompressedSize);
    ok = ok && contents;
    // It pointed into the local vector, which ends with this block.
    lpCompressed = nullptr;
  }
  if (!ok) {
    ShowError("Probleme fichier compresse illisible!\n");
    return false;
  }
  // The object keeps ownership; the caller's pointer lasts until the next Unpack or the
  // destructor.
  lpContents = contents.release();
  out.dwSize = dwUncompressedSize;
  out.lpBuffer = lpContents;
  return true;
}
