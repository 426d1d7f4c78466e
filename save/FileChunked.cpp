/*
 * Reads and writes a stream of nested chunks, each a header word, a size and a body made of plain
 * data, a routine's output or both. Writing to a file gathers everything in memory first, because
 * a chunk's size is filled in after its body, and Close sends the result out. Reading keeps a
 * stack of end positions, so that a read cannot run past the innermost open chunk. The first
 * failure is remembered, and the read and write methods then refuse further work.
 */
#include "save/FileChunked.h"

#include <cstdio>
#include <cstring>

namespace {
const char kSignature[8] = {'C', 'H', 'U', 'N', 'K', 'E', 'D', 0};
const char kVersion[8] = {'V', '1', '.', '0', 0, 0, 0, 0};

const char* const kNotChunked = "Probleme Fichier non File-Chunked!\n";
const char* const kOldVersion = "Probleme Mauvaise version de fichier, le fichier charge est plus ancien!\n";
const char* const kNoChunkHere = "Probleme: on devrait etre en debut de chunk, et ce n'est pas le cas!";
const char* const kReserved = "Probleme: Tentative d'ecriture d'un chunk reserve!\n";
const char* const kNoRoutine =
    "Probleme Tentative d'appel de fonction chunk Lecture ou Ecriture, pointeur non initialise!\n";

// Compares a field of 8 bytes as a text of at most 8 characters.
bool SameText(const char* field, const char* expected) { return std::strncmp(field, expected, 8) == 0; }

// Pads to four hex digits: 31 becomes 0x001F.
std::string Hex(uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", id);
  return text;
}
}  // namespace

C_FILE_CHUNKED::C_FILE_CHUNKED(const S_FILE_OPEN& d) : C_FILE_BASE(d) {
  // A memory stream may carry the name of the file it came from, for its boxes.
  if (!szName[0]) std::memcpy(szName, d.szName, sizeof szName - 1);
  bWriting = d.iMode != 0;
  if (bWriting) {
    // A stream that has a file writer is switched to the memory buffer before the signature goes
    // out, so the signature is part of what Close writes.
    if (lpWriter) BuildInMemory();
    WriteBytes(kSignature, 8);
    WriteBytes(kVersion, 8);
    return;
  }
  if (lpReader) {
    // The whole file, then the base stream reads from memory.
    Contents.resize(lpReader->GetSize());
    if (!Contents.empty()) lpReader->Lecture(Contents.data(), static_cast<DWORD>(Contents.size()));
    delete lpReader;
    lpReader = nullptr;
    lpStart = lpCursor = Contents.data();
    dwMemorySize = static_cast<DWORD>(Contents.size());
  }
  const uint64_t size = lpStart ? dwMemorySize : 0;
  // The bottom entry is the end of the whole stream. It has to be there before the first
  // ReadBytes, which checks against the limit.
  ChunkEnds.push_back(size);
  char signature[8] = {}, version[8] = {};
  if (!ReadBytes(signature, 8)) return;
  if (!SameText(signature, kSignature)) {
    Fail(kNotChunked);
    return;
  }
  if (!ReadBytes(version, 8)) return;
  // Only the one version exists; another is read as this one, after a warning.
  if (!SameText(version, kVersion)) ShowError(kOldVersion);
}

C_FILE_CHUNKED::~C_FILE_CHUNKED() {
  // The base stream closes the file; one never given its bytes is dropped there.
  if (lpTarget) lpWriter = lpTarget;
}

void C_FILE_CHUNKED::BuildInMemory() {
  // With the writer set aside, the base stream's writes go to the memory buffer; a non-null
  // lpTarget marks this state.
  lpTarget = lpWriter;
  lpWriter = nullptr;
}

void C_FILE_CHUNKED::MakeRoom(uint32_t size) {
  const size_t at = static_cast<size_t>(Tell());
  // Going back to patch a size field stays inside the buffer and needs no growth.
  if (at + size <= Contents.size()) return;
  Contents.resize(at + size);
  lpStart = Contents.data();
  // The resize may move the buffer, so both pointers are rebuilt from the offset taken beforehand.
  lpCursor = lpStart + at;
  dwMemorySize = static_cast<DWORD>(Contents.size());
}

void C_FILE_CHUNKED::ShowError(const char* text) { ShowErrorBox(text, "CHUNK FILE ERROR: %s"); }

void C_FILE_CHUNKED::Close() {
  if (!bWriting || bClosed) return;
  bClosed = true;
  // The marker must go out while the memory buffer is still the target, or it would be absent from
  // the block written below.
  WriteU32(CHUNK_END_MARKER);
  if (!lpTarget) return;
  lpWriter = lpTarget;
  lpTarget = nullptr;
  lpStart = lpCursor = nullptr;
  dwMemorySize = 0;
  // After a failure the gathered bytes are not sent to the file.
  if (!bFailed) lpWriter->Ecriture(Contents.data(), static_cast<DWORD>(Contents.size()));
}

void C_FILE_CHUNKED::Fail(const std::string& reason) {
  // Later failures are usually consequences of the first, so only the first reason is kept and
  // shown.
  if (bFailed) return;
  bFailed = true;
  szReason = reason;
  ShowError(reason.c_str());
}

// Lets a routine leave a chunk it has not fully read; ReadChunk would otherwise fail it for the
// unread bytes.
bool C_FILE_CHUNKED::SkipRestOfChunk() {
  if (bFailed || bWriting) return false;
  const uint64_t at = Position(), end = Limit();
  if (at >= end) return true;
  Seek(static_cast<LONG>(end - at), 1);
  if (Position() != end) {
    Fail("Probleme: fin de fichier atteinte au milieu des donnees!\n");
    return false;
  }
  return true;
}

bool C_FILE_CHUNKED::ReadBytes(void* data, uint32_t size) {
  if (bFailed || bWriting) return false;
  // In a chunk of 12 bytes with 10 already read, a read of 4 is refused even if the stream goes
  // on.
  if (Position() + size > Limit()) {
    // A single entry on the stack means no chunk is open, so the limit hit is the end of the
    // stream.
    Fail(ChunkEnds.size() == 1 ? "Probleme: fin de fichier atteinte au milieu des donnees!\n"
                               : "Probleme: lecture au-dela de la fin du chunk!\n");
    return false;
  }
  if (Read(S_FILE_IO{size, data}) != size) {
    Fail("Probleme: fin de fichier atteinte au milieu des donnees!\n");
    return false;
  }
  return true;
}

bool C_FILE_CHUNKED::WriteBytes(const void* data, uint32_t size) {
  if (bFailed || !bWriting) return false;
  if (lpTarget) MakeRoom(size);
  if (Write(S_FILE_IO{size, const_cast<void*>(data)}) != size) {
    Fail("Probleme: le tampon est trop petit pour les donnees!\n");
    return false;
  }
  return true;
}

bool C_FILE_CHUNKED::ReadU32(uint32_t& value) {
  uint8_t b[4];
  if (!ReadBytes(b, 4)) return false;
  // The lowest byte comes first whatever the machine's own order: bytes 1, 2, 0, 0 give 1 + 2 *
  // 256 = 513.
  value = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
          static_cast<uint32_t>(b[3]) << 24;
  return true;
}

bool C_FILE_CHUNKED::WriteU32(uint32_t value) {
  const uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return WriteBytes(b, 4);
}

// Plain data goes before the routine's output, the order in which ReadChunkBody takes them back.
// The routine must return exactly the bytes it wrote, nested chunks with their headers included,
// since WriteChunk compares the sum.
int C_FILE_CHUNKED::WriteChunkBody(S_CHUNK_DESCRIPTOR& d) {
  int bytes = 0;
  if (d.dwFlags & S_CHUNK_DESCRIPTOR::DATA) {
    if (!WriteBytes(d.lpData, d.dwSize)) return 0;
    bytes += static_cast<int>(d.dwSize);
  }
  if (d.dwFlags & S_CHUNK_DESCRIPTOR::ROUTINE) {
    if (!d.lpRoutine) {
      Fail(kNoRoutine);
      return 0;
    }
    bytes += d.lpRoutine(this, (d.dwFlags & S_CHUNK_DESCRIPTOR::USER) ? d.lpUser : nullptr);
  }
  return bytes;
}

int C_FILE_CHUNKED::WriteChunk(S_CHUNK_DESCRIPTOR& d) {
  if (bFailed || !bWriting) return 0;
  const uint32_t id = d.dwId & 0xFFFF;
  if ((d.dwFlags & S_CHUNK_DESCRIPTOR::CHECK_ID) && (id == CHUNK__RESERVED || id == CHUNK__END)) {
    Fail(kReserved);
    return 0;
  }
  // The id fills the high half of the word and the magic the low half, so a reader can tell a
  // chunk start before looking at the id.
  const uint32_t header = id << 16 | CHUNK_MAGIC;
  if (!WriteU32(header)) return 0;
  const int sizePosition = Tell();
  // The header is written again only to hold the place of the size, which is not known yet.
  if (!WriteU32(header)) return 0;
  const int body = WriteChunkBody(d);
  if (bFailed) return 0;
  const int end = Tell();
  // The size stored is what the body's writers report: a routine that miscounts
  // would make a file that no reader can follow.
  if (end - sizePosition - 4 != body) {
    Fail("Probleme: la taille annoncee du chunk " + Hex(id) + " ne correspond pas aux octets ecrits!\n");
    return 0;
  }
  Seek(sizePosition, 0);
  WriteU32(static_cast<uint32_t>(body));
  // Back to the end, so that the next write follows the body instead of overwriting it.
  Seek(end, 0);
  return bFailed ? 0 : CHUNK_HEADER_SIZE + body;
}

bool C_FILE_CHUNKED::ReadChunkBody(S_CHUNK_DESCRIPTOR& d) {
  if (d.dwFlags & S_CHUNK_DESCRIPTOR::DATA) {
    if (!ReadBytes(d.lpData, d.dwSize)) return false;
  }
  if (d.dwFlags & S_CHUNK_DESCRIPTOR::ROUTINE) {
    if (!d.lpRoutine) {
      Fail(kNoRoutine);
      return false;
    }
    // The routine's return value plays no part in loading; success is judged by the failed state.
    d.lpRoutine(this, (d.dwFlags & S_CHUNK_DESCRIPTOR::USER) ? d.lpUser : nullptr);
  }
  return !bFailed;
}

bool C_FILE_CHUNKED::ReadChunk(S_CHUNK_DESCRIPTOR& d) {
  if (bFailed || bWriting) return false;
  const uint32_t wanted = (d.dwId & 0xFFFF) << 16 | CHUNK_MAGIC;
  uint32_t header = 0, size = 0;
  if (!ReadU32(header)) return false;
  if ((header & 0xFFFF) != CHUNK_MAGIC) {
    Fail(kNoChunkHere);
    return false;
  }
  // Without CHECK_ID a chunk of another id is accepted too, as long as the magic matches.
  if (d.dwFlags & S_CHUNK_DESCRIPTOR::CHECK_ID) {
    d.dwId = wanted;
    if (header != wanted) {
      Fail(std::string("Probleme: on est bien sur un chunk, mais ce n'est pas le bon! (") + Hex(header >> 16) +
           (header == CHUNK_END_MARKER ? ", la fin du fichier" : "") + " au lieu de " + Hex(wanted >> 16) + ")\n");
      return false;
    }
  }
  if (!ReadU32(size)) return false;
  const uint64_t end = Position() + size;
  if (end > Limit()) {
    Fail("Probleme: le chunk " + Hex(header >> 16) + " depasse la fin de son contenant!\n");
    return false;
  }
  // From here the body's reads are bounded by this chunk; the entry is popped on failure as well,
  // which keeps the stack level.
  ChunkEnds.push_back(end);
  bool ok = ReadChunkBody(d);
  if (ok && Position() != end) Fail("Probleme: le chunk " + Hex(header >> 16) + " n'a pas ete lu en entier!\n");
  ChunkEnds.pop_back();
  return !bFailed;
}

// Looks for a chunk among those from the cursor to the current limit, stepping over bodies without
// entering them. A chunk that is not there gives 0 without failing the stream; the cursor has then
// moved past the chunks searched.
int C_FILE_CHUNKED::SeekChunk(const S_CHUNK_DESCRIPTOR& d) {
  if (bFailed || bWriting || !(d.dwFlags & S_CHUNK_DESCRIPTOR::DATA)) return 0;
  const uint32_t wanted = (d.dwId & 0xFFFF) << 16 | CHUNK_MAGIC;
  for (;;) {
    if (Position() + CHUNK_HEADER_SIZE > Limit()) return 0;
    uint32_t header = 0, size = 0;
    if (!ReadU32(header)) return 0;
    if ((header & 0xFFFF) != CHUNK_MAGIC) {
      Fail(kNoChunkHere);
      return 0;
    }
    if (header == wanted || header == CHUNK_END_MARKER) {
      // Steps back over the header word, so that ReadChunk can read the found chunk, or
      // ReadEndMarker the marker, from its start.
      Seek(-4, 1);
      return header == wanted ? 1 : 0;
    }
    if (!ReadU32(size)) return 0;
    if (Position() + size > Limit()) {
      Fail("Probleme: le chunk " + Hex(header >> 16) + " depasse la fin de son contenant!\n");
      return 0;
    }
    Seek(static_cast<LONG>(size), 1);
  }
}

int C_FILE_CHUNKED::ReadChunkHeader() {
  uint32_t header = 0, size = 0;
  if (!ReadU32(header)) return 0;
  // The end marker stands alone with no size after it, so it cannot open a chunk.
  if ((header & 0xFFFF) != CHUNK_MAGIC || header == CHUNK_END_MARKER) {
    Fail(kNoChunkHere);
    return 0;
  }
  if (!ReadU32(size)) return 0;
  const uint64_t end = Position() + size;
  if (end > Limit()) {
    Fail("Probleme: le chunk " + Hex(header >> 16) + " depasse la fin de son contenant!\n");
    return 0;
  }
  // Unlike in ReadChunk, this limit is still on the stack on return, so the reads that follow stay
  // bounded by the chunk.
  ChunkEnds.push_back(end);
  return 1;
}

// Opens a chunk whose body the caller writes itself. The position handed back must be kept for
// EndChunk, which fills in the size there.
int C_FILE_CHUNKED::BeginChunk(const S_CHUNK_DESCRIPTOR& d, int* sizePosition) {
  const uint32_t header = (d.dwId & 0xFFFF) << 16 | CHUNK_MAGIC;
  if (!WriteU32(header)) return 0;
  *sizePosition = Tell();
  if (!WriteU32(header)) return 0;
  return CHUNK_HEADER_SIZE;
}

void C_FILE_CHUNKED::EndChunk(int size, int sizePosition) {
  const int end = Tell();
  Seek(sizePosition, 0);
  // The size is stored as given: the caller passes the body's bytes without the chunk header.
  WriteU32(static_cast<uint32_t>(size));
  Seek(end, 0);
}

bool C_FILE_CHUNKED::ReadEndMarker() {
  uint32_t marker = 0;
  if (!ReadU32(marker)) return false;
  if (marker != CHUNK_END_MARKER) {
    Fail("Probleme: le marqueur de fin de fichier manque!\n");
    return false;
  }
  return true;
}
