// "GRK " image packs and the images they hand out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/Win.h"
#include "render/Screen.h"

// Image flags of a pack.
#define GRK_EN_MEMOIRE 0x2  // pixels kept in memory, no surface
#define GRK_COLORKEY 0x4    // drawn with black transparent
#define GRK_FRONT 0x8       // drawn onto the front buffer
#define GRK_ECHELLE 0x20    // positions and size scaled from 640 x 480

#define GRK_HEADER_SIZE 16
#define GRK_IMAGE_HEADER_SIZE 24

// A hot spot lies near its image: one further out than this is cut back to it, so
// that drawing positions never leave the range of an int.
#define GRK_HOT_SPOT_MAX 65536

struct GRK_HEADER {
  char Magic[4];
  DWORD dwUnused1;
  DWORD dwDataSize;
  DWORD dwUnused2;
};

struct GRK_IMAGE_HEADER {
  int32_t iWidth;
  int32_t iHeight;
  int32_t iHotX;
  int32_t iHotY;
  DWORD dwFlags;
  BYTE bBpp;
  BYTE bMore;  // non-zero: the next image belongs to the same sprite
  BYTE bReserved1;
  BYTE bReserved2;
};

class AtomGraf {
 public:
  AtomGraf(const GRK_IMAGE_HEADER* header, const WORD* pixels);
  ~AtomGraf();
  AtomGraf(const AtomGraf&) = delete;
  AtomGraf& operator=(const AtomGraf&) = delete;

  void LockSurface(DDSURFACEDESC* desc);
  void UnlockSurface(void* address);
  HRESULT AfficheRect(const RECT* source, int x, int y);

  GRK_IMAGE_HEADER Header;
  DWORD dwAttributs;  // flags of AtomSurface::AfficheSurface
  WORD* lpPixels;
  AtomSurface* lpSurface;
};

class PakGraf {
 public:
  explicit PakGraf(const char* path);
  ~PakGraf();
  PakGraf(const PakGraf&) = delete;
  PakGraf& operator=(const PakGraf&) = delete;

  AtomGraf* GetNextAtomGraf();

  GRK_HEADER Header;
  std::vector<uint8_t> Data;
  size_t iOffset;
  std::string Path;  // for the messages about a broken pack
};
