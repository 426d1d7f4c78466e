#include "render/PakGraf.h"

#include <cstring>

#include "core/Erreur.h"
#include "core/Fichier.h"

namespace {

DWORD ReadU32(const uint8_t* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

}  // namespace

// ---------------------------------------------------------------------------------
// AtomGraf

AtomGraf::AtomGraf(const GRK_IMAGE_HEADER* header, const WORD* pixels)
    : Header(*header), dwAttributs(0), lpPixels(nullptr), lpSurface(nullptr) {
  try {
    if (Header.bReserved1 != 0 && Header.bReserved2 != 0) throw ThrowText("AtomGraf::AtomGraf : Header inconnu ");
    if (Header.iWidth <= 0 || Header.iHeight <= 0) throw ThrowText("AtomGraf::AtomGraf : Header inconnu ");
    const size_t count = static_cast<size_t>(Header.iWidth) * static_cast<size_t>(Header.iHeight);
    if (Header.dwFlags & GRK_EN_MEMOIRE) {
      lpPixels = new WORD[count]();
      if (pixels) std::memcpy(lpPixels, pixels, count * 2);
    } else {
      ATOM_SURFACE_CREATION c{lpScreen, Header.iWidth, Header.iHeight, 0};
      lpSurface = new AtomSurface(&c);
      if (pixels) lpSurface->SetSurfaceData(pixels);
    }
    if (Header.dwFlags & GRK_COLORKEY) dwAttributs |= AFFICHE_COLORKEY;
    if (Header.dwFlags & GRK_FRONT) dwAttributs |= AFFICHE_FRONT;
    if (Header.dwFlags & GRK_ECHELLE) dwAttributs |= AFFICHE_SCALE;
  } catch (const char* text) {
    LogException(text);
    delete[] lpPixels;
    delete lpSurface;
    throw;
  }
}

AtomGraf::~AtomGraf() {
  delete[] lpPixels;
  delete lpSurface;
}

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

HRESULT AtomGraf::AfficheRect(const RECT* source, int x, int y) {
  if (!lpSurface) return DDERR_INVALIDOBJECT;
  return lpSurface->AfficheRect(source, x - Header.iHotX, y - Header.iHotY);
}

// ---------------------------------------------------------------------------------
// PakGraf

PakGraf::PakGraf(const char* path) : Header{}, iOffset(0) {
  Fichier file(path);
  const DWORD fileSize = file.GetSize();
  uint8_t h[GRK_HEADER_SIZE];
  if (fileSize < GRK_HEADER_SIZE) throw ThrowText("PakGraf::PakGraf : Header inconnu");
  file.Lecture(h, GRK_HEADER_SIZE);
  std::memcpy(Header.Magic, h, 4);
  Header.dwUnused1 = ReadU32(h + 4);
  Header.dwDataSize = ReadU32(h + 8);
  Header.dwUnused2 = ReadU32(h + 12);
  if (std::memcmp(Header.Magic, "GRK ", 4) != 0) throw ThrowText("PakGraf::PakGraf : Header inconnu");
  // The image data must be in the file whole: a pack cut short is refused before
  // anything is allocated for it.
  if (Header.dwDataSize > fileSize - GRK_HEADER_SIZE) throw ThrowText("PakGraf::PakGraf : pack tronque");
  Data.resize(Header.dwDataSize);
  if (Header.dwDataSize) file.Lecture(Data.data(), Header.dwDataSize);
  file.Close();
}

PakGraf::~PakGraf() = default;

AtomGraf* PakGraf::GetNextAtomGraf() {
  // Every image must lie inside the image data: its header, then its pixels.
  const size_t size = Data.size();
  if (iOffset > size || size - iOffset < GRK_IMAGE_HEADER_SIZE)
    throw ThrowText("PakGraf::GetNextAtomGraf : image hors du pack");
  const uint8_t* p = Data.data() + iOffset;
  GRK_IMAGE_HEADER h;
  h.iWidth = static_cast<int32_t>(ReadU32(p));
  h.iHeight = static_cast<int32_t>(ReadU32(p + 4));
  h.iHotX = static_cast<int32_t>(ReadU32(p + 8));
  h.iHotY = static_cast<int32_t>(ReadU32(p + 12));
  h.dwFlags = ReadU32(p + 16);
  h.bBpp = p[20];
  h.bMore = p[21];
  h.bReserved1 = p[22];
  h.bReserved2 = p[23];
  if (h.iWidth <= 0 || h.iHeight <= 0 || h.bBpp != 16) throw ThrowText("PakGraf::GetNextAtomGraf : image hors du pack");
  const uint64_t pixelBytes = static_cast<uint64_t>(h.iWidth) * static_cast<uint64_t>(h.iHeight) * h.bBpp / 8;
  const uint64_t padded = (pixelBytes + 7) & ~static_cast<uint64_t>(7);
  const size_t available = size - iOffset - GRK_IMAGE_HEADER_SIZE;
  if (pixelBytes > available) throw ThrowText("PakGraf::GetNextAtomGraf : image hors du pack");
  uint8_t* pixels = Data.data() + iOffset + GRK_IMAGE_HEADER_SIZE;
  // The pixels are little-endian words; they are converted in place to the screen's format.
  std::vector<WORD> words(static_cast<size_t>(pixelBytes / 2));
  for (size_t i = 0; i < words.size(); ++i)
    words[i] = static_cast<WORD>(pixels[2 * i] | (pixels[2 * i + 1] << 8));
  if (lpScreen) lpScreen->AdapteDataFormatEcran(words.data(), static_cast<int>(pixelBytes));
  for (size_t i = 0; i < words.size(); ++i) {
    pixels[2 * i] = static_cast<uint8_t>(words[i] & 0xff);
    pixels[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
  }
  AtomGraf* atom = new AtomGraf(&h, words.data());
  // The last image's padding may be missing from the end of the data.
  iOffset += GRK_IMAGE_HEADER_SIZE + static_cast<size_t>(padded > available ? available : padded);
  return atom;
}
