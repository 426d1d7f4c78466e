/*
 * Loads a "GRK " image pack into memory and hands its images out one by one as drawable objects.
 * The PakGraf constructor checks the header and reads the rest into Data; each GetNextAtomGraf
 * call parses the image at iOffset, converts its pixels to the screen's format, builds an AtomGraf
 * and moves iOffset to the next image. An AtomGraf keeps its pixels either in plain memory or in a
 * surface, and its lock and draw methods act only on a surface. A malformed pack is logged and
 * ends in a throw through Refuse.
 */
#include "render/PakGraf.h"

#include <cstring>
#include <memory>
#include <string>

#include "core/Erreur.h"
#include "core/Fichier.h"
#include "platform/ByteStream.h"

namespace {

const char* const kHeaderInconnu = "PakGraf::PakGraf : Header inconnu";
const char* const kPackTronque = "PakGraf::PakGraf : pack tronque";
const char* const kHorsDuPack = "PakGraf::GetNextAtomGraf : image hors du pack";

// Logs what is wrong with which pack, then throws the reader's own text.
[[noreturn]] void Refuse(const char* text, const std::string& path, const std::string& detail) {
  LogException((std::string(text) + " : " + path + (detail.empty() ? "" : " (" + detail + ")")).c_str());
  throw ThrowText(text);
}

int32_t ClampHotSpot(int32_t v) {
  return v < -GRK_HOT_SPOT_MAX ? -GRK_HOT_SPOT_MAX : v > GRK_HOT_SPOT_MAX ? GRK_HOT_SPOT_MAX : v;
}

}  // namespace

// ---------------------------------------------------------------------------------
// AtomGraf

AtomGraf::AtomGraf(const GRK_IMAGE_HEADER* header, const WORD* pixels)
    : Header(*header), dwAttributs(0), lpPixels(nullptr), lpSurface(nullptr) {
  Header.iHotX = ClampHotSpot(Header.iHotX);
  Header.iHotY = ClampHotSpot(Header.iHotY);
  // Both buffers stay in local owners until nothing below can throw: a constructor that throws
  // never runs its class's destructor, so raw members filled early would leak.
  std::unique_ptr<WORD[]> memory;
  std::unique_ptr<AtomSurface> surface;
  try {
    if (Header.bReserved1 != 0 && Header.bReserved2 != 0) throw ThrowText("AtomGraf::AtomGraf : Header inconnu ");
    if (Header.iWidth <= 0 || Header.iHeight <= 0) throw ThrowText("AtomGraf::AtomGraf : Header inconnu ");
    const size_t count = static_cast<size_t>(Header.iWidth) * static_cast<size_t>(Header.iHeight);
    // The flag picks one store, so just one of lpPixels and lpSurface ends up non-null; the lock
    // and draw methods test lpSurface to tell which.
    if (Header.dwFlags & GRK_EN_MEMOIRE) {
      memory.reset(new WORD[count]());
      if (pixels) std::memcpy(memory.get(), pixels, count * 2);
    } else {
      ATOM_SURFACE_CREATION c{lpScreen, Header.iWidth, Header.iHeight, 0};
      surface = std::make_unique<AtomSurface>(&c);
      if (pixels) surface->SetSurfaceData(pixels);
    }
  } catch (const char* text) {
    LogException(text);
    throw;
  }
  lpPixels = memory.release();
  lpSurface = surface.release();
  if (Header.dwFlags & GRK_COLORKEY) dwAttributs |= AFFICHE_COLORKEY;
  if (Header.dwFlags & GRK_FRONT) dwAttributs |= AFFICHE_FRONT;
  if (Header.dwFlags & GRK_ECHELLE) dwAttributs |= AFFICHE_SCALE;
}

AtomGraf::~AtomGraf() {
  delete[] lpPixels;
  delete lpSurface;
}

// Leaves desc untouched for an image without a surface and zeroed when the lock fails, so a caller
// that clears desc first can test its lpSurface in both cases.
void AtomGraf::LockSurface(DDSURFACEDESC* desc) {
  if (!lpSurface || !desc) return;
  void* address = nullptr;
  LONG pitch = 0;
  std::memset(desc, 0, sizeof(*desc));
  if (!lpSurface->Lock(&address, &pitch)) return;
  lpSurface->lpSurface->GetSurfaceDesc(desc);
  desc->lpSurface = address;
  desc->lPitch = pitch;
}

void AtomGraf::UnlockSurface(void* address) {
  if (lpSurface) lpSurface->Unlock(address);
}

// The hot spot is the point of the image that lands on (x, y): drawing at (100, 50) with hot spot
// (10, 20) passes (90, 30) on to the surface.
HRESULT AtomGraf::AfficheRect(const RECT* source, int x, int y) {
  if (!lpSurface) return DDERR_INVALIDOBJECT;
  return lpSurface->AfficheRect(source, x - Header.iHotX, y - Header.iHotY);
}

// ---------------------------------------------------------------------------------
// PakGraf

PakGraf::PakGraf(const char* path) : Header{}, iOffset(0), Path(path ? path : "") {
  Fichier file(path);
  const DWORD fileSize = file.GetSize();
  // This test must come before GRK_HEADER_SIZE is subtracted from fileSize below: the result is
  // unsigned, so a shorter file would wrap round to a huge size.
  if (fileSize < GRK_HEADER_SIZE) Refuse(kHeaderInconnu, Path, "shorter than its header");
  uint8_t bytes[GRK_HEADER_SIZE];
  file.Lecture(bytes, GRK_HEADER_SIZE);
  ByteReader header(bytes, sizeof(bytes), Path);
  header.Bytes(Header.Magic, 4);
  Header.dwUnused1 = header.U32();
  Header.dwDataSize = header.U32();
  Header.dwUnused2 = header.U32();
  if (std::memcmp(Header.Magic, "GRK ", 4) != 0) Refuse(kHeaderInconnu, Path, "");
  // The image data must be in the file whole: a pack cut short is refused before
  // anything is allocated for it.
  if (Header.dwDataSize > fileSize - GRK_HEADER_SIZE)
    Refuse(kPackTronque, Path, std::to_string(Header.dwDataSize) + " bytes of images announced");
  Data.resize(Header.dwDataSize);
  if (Header.dwDataSize) file.Lecture(Data.data(), Header.dwDataSize);
  file.Close();
}

PakGraf::~PakGraf() = default;

// Returns a new AtomGraf that the caller must delete, or throws; it never returns null. iOffset
// moves only at the end, so a throw leaves it on the same image.
AtomGraf* PakGraf::GetNextAtomGraf() {
  // Every image must lie inside the image data: its header, then its pixels.
  ByteReader image(Data.data(), Data.size(), Path);
  GRK_IMAGE_HEADER h{};
  uint64_t pixelBytes = 0;
  try {
    image.Seek(iOffset);
    h.iWidth = image.I32();
    h.iHeight = image.I32();
    h.iHotX = image.I32();
    h.iHotY = image.I32();
    h.dwFlags = image.U32();
    h.bBpp = image.U8();
    h.bMore = image.U8();
    h.bReserved1 = image.U8();
    h.bReserved2 = image.U8();
    if (h.iWidth <= 0 || h.iHeight <= 0 || h.bBpp != 16)
      throw ByteStreamError(Path + ": image of " + std::to_string(h.iWidth) + " x " + std::to_string(h.iHeight) +
                            " at " + std::to_string(h.bBpp) + " bits");
    pixelBytes = static_cast<uint64_t>(h.iWidth) * static_cast<uint64_t>(h.iHeight) * h.bBpp / 8;
    image.Count(pixelBytes, 1, SIZE_MAX);
  } catch (const ByteStreamError& e) {
    Refuse(kHorsDuPack, Path, e.what());
  }
  // Only the log line is made here; the cut itself happens in the AtomGraf constructor, which
  // clamps any header it is given.
  if (ClampHotSpot(h.iHotX) != h.iHotX || ClampHotSpot(h.iHotY) != h.iHotY) {
    const std::string line = "PakGraf::GetNextAtomGraf : point chaud " + std::to_string(h.iHotX) + ", " +
                             std::to_string(h.iHotY) + " ramene a " + std::to_string(ClampHotSpot(h.iHotX)) + ", " +
                             std::to_string(ClampHotSpot(h.iHotY)) + " : " + Path + "\n";
    WriteLog(line.c_str());
  }
  const size_t available = image.Remaining();
  // Rounds the pixel size up to a multiple of 8. A 5 x 3 image takes 5 * 3 * 16 / 8 = 30 bytes,
  // padded to 32; if just 30 remain, iOffset advances by 30 and stops at the end of Data.
  const uint64_t padded = (pixelBytes + 7) & ~static_cast<uint64_t>(7);
  uint8_t* pixels = Data.data() + image.Tell();
  // The pixels are little-endian words; they are converted in place to the screen's format.
  std::vector<WORD> words(static_cast<size_t>(pixelBytes / 2));
  for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<WORD>(pixels[2 * i] | (pixels[2 * i + 1] << 8));
  if (lpScreen) lpScreen->AdapteDataFormatEcran(words.data(), static_cast<int>(pixelBytes));
  for (size_t i = 0; i < words.size(); ++i) {
    pixels[2 * i] = static_cast<uint8_t>(words[i] & 0xff);
    pixels[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
  }
  AtomGraf* atom = new AtomGraf(&h, words.data());
  // The last image's padding may be missing from the end of the data.
  iOffset = image.Tell() + static_cast<size_t>(padded > available ? available : padded);
  return atom;
}
