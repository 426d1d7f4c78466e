#include "platform/display/DDraw.h"

#include <algorithm>
#include <cstring>

namespace {

bool ValidRect(const RECT& r, int width, int height) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width && r.bottom <= height;
}

bool Keyed(const DDCOLORKEY& key, WORD p) { return p >= key.dwColorSpaceLowValue && p <= key.dwColorSpaceHighValue; }

// Copies one row of `n` pixels, leaving the destination's pixel wherever the source's
// lies in the key's range. A pixel p is keyed when (WORD)(p - low) <= span: one
// unsigned compare without a branch, which the compiler turns into vector blends (the
// sprites' transparent pixels are scattered, so a branch each mispredicts often).
void CopyKeyedRow(WORD* dst, const WORD* src, LONG n, WORD low, WORD span) {
  for (LONG i = 0; i < n; ++i) {
    const WORD p = src[i];
    dst[i] = static_cast<WORD>(p - low) <= span ? dst[i] : p;
  }
}

}  // namespace

IDirectDrawSurface::~IDirectDrawSurface() {
  Unpair();
  if (copyOf) copyOf->Unpair();
}

void IDirectDrawSurface::Unpair() {
  if (copiedTo) copiedTo->copyOf = nullptr;
  copiedTo = nullptr;
}

void IDirectDrawSurface::Written(LONG left, LONG top, LONG right, LONG bottom) {
  if (copyOf) copyOf->Unpair();
  Changed(left, top, right, bottom);
}

void IDirectDrawSurface::Changed(LONG left, LONG top, LONG right, LONG bottom) {
  opaqueKnown = false;
  keyedBlitsSinceWrite = 0;
  if (!copiedTo || left >= right) return;
  for (LONG y = top; y < bottom; ++y) {
    WrittenRow& row = writtenRows[static_cast<size_t>(y)];
    if (row.left >= row.right) {
      row = {left, right};
    } else {
      row.left = std::min(row.left, left);
      row.right = std::max(row.right, right);
    }
  }
}

const IDirectDrawSurface::OpaqueRow* IDirectDrawSurface::OpaqueRows(WORD low, WORD high) {
  if (opaqueKnown && opaqueLow == low && opaqueHigh == high) return opaqueRows.data();
  if (++keyedBlitsSinceWrite < 2) return nullptr;
  opaqueRows.resize(static_cast<size_t>(height));
  const WORD span = static_cast<WORD>(high - low);
  for (int y = 0; y < height; ++y) {
    const WORD* row = Row(y);
    LONG first = 0, end = 0, opaque = 0;
    for (LONG x = 0; x < width; ++x)
      if (static_cast<WORD>(row[x] - low) > span) {
        if (opaque++ == 0) first = x;
        end = x + 1;
      }
    opaqueRows[static_cast<size_t>(y)] = {first, end, opaque != end - first};
  }
  opaqueLow = low;
  opaqueHigh = high;
  opaqueKnown = true;
  return opaqueRows.data();
}

WORD IDirectDrawSurface::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return Row(y)[x];
}

void IDirectDrawSurface::SetPixel(int x, int y, WORD value) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  Written(x, y, x + 1, y + 1);
  Row(y)[x] = value;
}

void IDirectDrawSurface::CopyPixels(IDirectDrawSurface* to, IDirectDrawSurface* from) {
  if (!to || !from || to == from || to->width != from->width || to->height != from->height || to->pitch != from->pitch)
    return;
  if (from->copiedTo == to) {
    // What the copy receives is a change of its own, for its keyed blits and its copy.
    for (int y = 0; y < from->height; ++y) {
      const WrittenRow row = from->writtenRows[static_cast<size_t>(y)];
      if (row.left >= row.right) continue;
      std::memcpy(to->Row(y) + row.left, from->Row(y) + row.left, static_cast<size_t>(row.right - row.left) * 2);
      to->Changed(row.left, y, row.right, y + 1);
    }
  } else {
    to->bits = from->bits;
    to->Changed(0, 0, 0, 0);
    to->Unpair();
    from->Unpair();
    if (to->copyOf) to->copyOf->Unpair();
    from->copiedTo = to;
    to->copyOf = from;
  }
  from->writtenRows.assign(static_cast<size_t>(from->height), WrittenRow{0, 0});
}

HRESULT IDirectDrawSurface::Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE) {
  if (!desc) return DDERR_INVALIDPARAMS;
  if (lost) return DDERR_SURFACELOST;
  if (locked) return DDERR_SURFACEBUSY;
  if (rect && !ValidRect(*rect, width, height)) return DDERR_INVALIDRECT;
  GetSurfaceDesc(desc);
  // Whoever locks may write anywhere in the rectangle, unless they said they only read.
  if (!(flags & DDLOCK_READONLY)) {
    if (rect)
      Written(rect->left, rect->top, rect->right, rect->bottom);
    else
      Written(0, 0, width, height);
  }
  uint8_t* p = bits.data();
  if (rect) p += static_cast<size_t>(rect->top) * pitch + static_cast<size_t>(rect->left) * 2;
  desc->lpSurface = p;
  desc->dwFlags |= DDSD_LPSURFACE;
  locked = true;
  return DD_OK;
}

HRESULT IDirectDrawSurface::Unlock(LPVOID) {
  if (!locked) return DDERR_NOTLOCKED;
  locked = false;
  return DD_OK;
}

HRESULT IDirectDrawSurface::Blt(RECT* destRect, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags,
                                DDBLTFX* fx) {
  if (lost) return DDERR_SURFACELOST;
  if (locked) return DDERR_SURFACEBUSY;
  RECT d = destRect ? *destRect : RECT{0, 0, width, height};
  if (d.left >= d.right || d.top >= d.bottom) return DDERR_INVALIDRECT;
  RECT clip{std::max<LONG>(d.left, 0), std::max<LONG>(d.top, 0), std::min<LONG>(d.right, width),
            std::min<LONG>(d.bottom, height)};
  if (flags & DDBLT_COLORFILL) {
    if (!fx) return DDERR_INVALIDPARAMS;
    WORD c = static_cast<WORD>(fx->dwFillColor);
    Written(clip.left, clip.top, clip.right, clip.bottom);
    for (LONG y = clip.top; y < clip.bottom; ++y)
      for (LONG x = clip.left; x < clip.right; ++x) Row(y)[x] = c;
    return DD_OK;
  }
  if (!source) return DDERR_INVALIDPARAMS;
  if (source->lost) return DDERR_SURFACELOST;
  if (source->locked) return DDERR_SURFACEBUSY;
  RECT s = sourceRect ? *sourceRect : RECT{0, 0, source->width, source->height};
  if (!ValidRect(s, source->width, source->height)) return DDERR_INVALIDRECT;
  bool keyed = (flags & DDBLT_KEYSRC) && source->hasKey;
  const LONG dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
  // Read every source pixel before writing, so that a blit within one surface is sound.
  std::vector<WORD> out;
  out.reserve(static_cast<size_t>(std::max<LONG>(0, clip.right - clip.left)) *
              static_cast<size_t>(std::max<LONG>(0, clip.bottom - clip.top)));
  for (LONG y = clip.top; y < clip.bottom; ++y) {
    LONG sy = s.top + (y - d.top) * sh / dh;
    for (LONG x = clip.left; x < clip.right; ++x) out.push_back(source->Row(sy)[s.left + (x - d.left) * sw / dw]);
  }
  size_t i = 0;
  Written(clip.left, clip.top, clip.right, clip.bottom);
  for (LONG y = clip.top; y < clip.bottom; ++y)
    for (LONG x = clip.left; x < clip.right; ++x, ++i)
      if (!keyed || !Keyed(source->key, out[i])) Row(y)[x] = out[i];
  return DD_OK;
}

HRESULT IDirectDrawSurface::BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags) {
  if (!source) return DDERR_INVALIDPARAMS;
  if (lost || source->lost) return DDERR_SURFACELOST;
  if (locked || source->locked) return DDERR_SURFACEBUSY;
  RECT s = sourceRect ? *sourceRect : RECT{0, 0, source->width, source->height};
  if (!ValidRect(s, source->width, source->height)) return DDERR_INVALIDRECT;
  const LONG w = s.right - s.left, h = s.bottom - s.top;
  if (x > static_cast<DWORD>(width) || y > static_cast<DWORD>(height) || static_cast<LONG>(x) + w > width ||
      static_cast<LONG>(y) + h > height)
    return DDERR_INVALIDRECT;
  bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) && source->hasKey;
  // A key range that holds no 16-bit pixel keys nothing; one past them keys up to 0xFFFF.
  const DWORD low = source->key.dwColorSpaceLowValue, high = std::min<DWORD>(source->key.dwColorSpaceHighValue, 0xFFFF);
  if (keyed && low > high) keyed = false;
  // Within one surface the rectangles may overlap: the source is read whole before
  // anything is written, as a copy through a second buffer would.
  std::vector<WORD> copy;
  const WORD* from = source->Row(s.top) + s.left;
  size_t fromPitch = static_cast<size_t>(source->pitch) / 2;
  if (source == this) {
    copy.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (LONG j = 0; j < h; ++j) std::memcpy(&copy[static_cast<size_t>(j) * w], from + j * fromPitch, w * 2);
    from = copy.data();
    fromPitch = static_cast<size_t>(w);
  }
  Written(static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x) + w, static_cast<LONG>(y) + h);
  // A source blitted again and again (the panels, the icons) is copied only where its
  // rows have pixels, and without the key's test where they have no holes.
  const OpaqueRow* opaque =
      keyed && source != this ? source->OpaqueRows(static_cast<WORD>(low), static_cast<WORD>(high)) : nullptr;
  for (LONG j = 0; j < h; ++j) {
    WORD* dst = Row(static_cast<int>(y) + j) + x;
    const WORD* src = from + j * fromPitch;
    if (opaque) {
      const OpaqueRow& r = opaque[s.top + j];
      const LONG a = std::max(r.first, s.left) - s.left, b = std::min(r.end, s.right) - s.left;
      if (a >= b) continue;
      if (r.holes)
        CopyKeyedRow(dst + a, src + a, b - a, static_cast<WORD>(low), static_cast<WORD>(high - low));
      else
        std::memcpy(dst + a, src + a, static_cast<size_t>(b - a) * 2);
    } else if (keyed) {
      CopyKeyedRow(dst, src, w, static_cast<WORD>(low), static_cast<WORD>(high - low));
    } else {
      std::memcpy(dst, src, static_cast<size_t>(w) * 2);
    }
  }
  return DD_OK;
}

HRESULT IDirectDrawSurface::SetColorKey(DWORD flags, DDCOLORKEY* k) {
  if (!(flags & DDCKEY_SRCBLT)) return DDERR_INVALIDPARAMS;
  if (lost) return DDERR_SURFACELOST;
  hasKey = k != nullptr;
  if (k) key = *k;
  return DD_OK;
}

HRESULT IDirectDrawSurface::GetSurfaceDesc(DDSURFACEDESC* desc) {
  if (!desc) return DDERR_INVALIDPARAMS;
  std::memset(desc, 0, sizeof(*desc));
  desc->dwSize = sizeof(*desc);
  desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  desc->dwWidth = static_cast<DWORD>(width);
  desc->dwHeight = static_cast<DWORD>(height);
  desc->lPitch = pitch;
  desc->ddpfPixelFormat = owner ? owner->format : DDPIXELFORMAT{};
  desc->ddsCaps.dwCaps = caps;
  return DD_OK;
}

HRESULT IDirectDrawSurface::GetCaps(DDSCAPS* c) {
  if (!c) return DDERR_INVALIDPARAMS;
  c->dwCaps = caps;
  return DD_OK;
}

HRESULT IDirectDrawSurface::IsLost() { return lost ? DDERR_SURFACELOST : DD_OK; }

HRESULT IDirectDrawSurface::Restore() {
  lost = false;
  return DD_OK;
}

ULONG IDirectDrawSurface::AddRef() { return ++refs; }

ULONG IDirectDrawSurface::Release() {
  ULONG left = --refs;
  if (left == 0) {
    IDirectDraw* dd = owner;
    if (dd) {
      dd->videoUsed -= videoBytes;
      dd->Release();
    }
    delete this;
  }
  return left;
}

IDirectDraw::IDirectDraw(DWORD videoMemory, bool rgb555) : videoTotal(videoMemory) {
  format.dwSize = sizeof(format);
  format.dwFlags = DDPF_RGB;
  format.dwRGBBitCount = 16;
  if (rgb555) {
    format.dwRBitMask = 0x7C00;
    format.dwGBitMask = 0x03E0;
    format.dwBBitMask = 0x001F;
  } else {
    format.dwRBitMask = 0xF800;
    format.dwGBitMask = 0x07E0;
    format.dwBBitMask = 0x001F;
  }
}

HRESULT IDirectDraw::CreateSurface(DDSURFACEDESC* desc, LPDIRECTDRAWSURFACE* surface, void*) {
  if (!desc || !surface) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  if (!(desc->dwFlags & DDSD_WIDTH) || !(desc->dwFlags & DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
  const DWORD w = desc->dwWidth, h = desc->dwHeight;
  // Surfaces larger than any display mode are refused as the hardware would.
  if (w == 0 || h == 0 || w > 4096 || h > 4096) return DDERR_INVALIDPARAMS;
  DWORD wanted = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : 0;
  // Rows are padded so that code which assumes pitch = width * 2 shows its fault.
  const LONG pitch = static_cast<LONG>(((w * 2 + 31) & ~31u) + 32);
  const DWORD bytes = static_cast<DWORD>(pitch) * h;
  bool video = !(wanted & DDSCAPS_SYSTEMMEMORY);
  if (video && videoUsed + bytes > videoTotal) {
    if (wanted & DDSCAPS_VIDEOMEMORY) return DDERR_OUTOFVIDEOMEMORY;
    video = false;
  }
  auto* s = new IDirectDrawSurface;
  s->owner = this;
  s->width = static_cast<int>(w);
  s->height = static_cast<int>(h);
  s->pitch = pitch;
  s->bits.assign(bytes, 0);
  s->caps = (wanted & ~(DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY | DDSCAPS_LOCALVIDMEM)) |
            (video ? DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM : DDSCAPS_SYSTEMMEMORY);
  if (video) {
    s->videoBytes = bytes;
    videoUsed += bytes;
  }
  AddRef();
  *surface = s;
  return DD_OK;
}

HRESULT IDirectDraw::GetAvailableVidMem(DDSCAPS*, DWORD* total, DWORD* free) {
  if (vidMemFailure != DD_OK) {
    HRESULT code = vidMemFailure;
    vidMemFailure = DD_OK;
    return code;
  }
  if (total) *total = videoTotal;
  if (free) *free = videoTotal - videoUsed;
  return DD_OK;
}

ULONG IDirectDraw::AddRef() { return ++refs; }

ULONG IDirectDraw::Release() {
  ULONG left = --refs;
  if (left == 0) delete this;
  return left;
}
