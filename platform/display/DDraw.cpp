/*
 * Keeps 16-bit DirectDraw surfaces in ordinary memory and does their fills, blits and locks in
 * software. Fills, blits, locks and single-pixel writes pass through Written before any pixel is
 * stored; it settles pending noted writes, breaks the tie to the surface this one was copied from,
 * and has Changed update the version and the rows marked as written. Between BeginRecord and
 * EndRecord, fills, unstretched blits and blocks are noted instead of drawn. If the stretch equals
 * the last one kept, SetBack rewrites just the pixels that differ; otherwise the writes are done
 * and their result is kept. A lock, a stretched blit or use as a blit's source needs real pixels,
 * so it calls DoNotedWrites first, which ends noting for that stretch.
 */
#include "platform/display/DDraw.h"

#include <algorithm>
#include <cstring>

namespace {

bool ValidRect(const RECT& r, int width, int height) {
  // Right and bottom are exclusive, so they may equal the width and height; an empty or inverted
  // rectangle fails.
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
    // With low = 10 and span = 5, p = 12 gives 2 and the destination stays; p = 9 wraps to 65535
    // and is copied.
    dst[i] = static_cast<WORD>(p - low) <= span ? dst[i] : p;
  }
}

}  // namespace

IDirectDrawSurface::~IDirectDrawSurface() {
  BeforeChange();
  if (recording) {
    // Doing the writes also clears the notedBy of their sources, which would otherwise keep
    // pointing at this destroyed surface.
    DoNotedWrites();
    recording.reset();
  }
  // A surface can be both the source of one pair and the copy in another; both ties are cut so
  // that neither partner keeps a pointer to it.
  Unpair();
  if (copyOf) copyOf->Unpair();
}

void IDirectDrawSurface::Unpair() {
  // Both ends are cleared together: copiedTo on the source and copyOf on the copy must name each
  // other or be null.
  if (copiedTo) copiedTo->copyOf = nullptr;
  copiedTo = nullptr;
}

void IDirectDrawSurface::Written(LONG left, LONG top, LONG right, LONG bottom) {
  // A write that is not noted comes after those that were.
  if (Noting()) DoNotedWrites();
  BeforeChange();
  // Once written on its own, this surface no longer matches its source outside the source's
  // written rows, so the next CopyPixels between them must copy everything.
  if (copyOf) copyOf->Unpair();
  Changed(left, top, right, bottom);
}

void IDirectDrawSurface::Changed(LONG left, LONG top, LONG right, LONG bottom) {
  // Versions drawn from the owner's counter are unique among its surfaces, which lets noted blits
  // be compared by source and version without looking at pixels. A surface without an owner counts
  // by itself.
  version = owner ? ++owner->versions : version + 1;
  opaqueKnown = false;
  if (recording && recording->lastKept) {
    // What a recording set back may differ from what it set only where written since.
    Recording& r = *recording;
    // Only rows inside the kept area have a dirty entry. The columns are not clamped here; SetBack
    // does that when it uses them.
    for (LONG y = std::max(top, r.kept.top); y < std::min(bottom, r.kept.bottom); ++y) {
      WrittenRow& row = r.dirty[static_cast<size_t>(y - r.kept.top)];
      // Each row keeps one enclosing range: writes at 10 to 20 and then 50 to 60 give 10 to 60. It
      // may take in unwritten pixels but misses no written one.
      row = row.left >= row.right ? WrittenRow{left, right}
                                  : WrittenRow{std::min(row.left, left), std::max(row.right, right)};
    }
  }
  keyedBlitsSinceWrite = 0;
  // Written rows matter just while a copy is paired. CopyPixels sizes writtenRows when it makes
  // the pair, so the index below is valid only then.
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
  // The cache holds one key range at a time; a blit with another range replaces it, and Changed
  // drops it on any write.
  if (opaqueKnown && opaqueLow == low && opaqueHigh == high) return opaqueRows.data();
  // The first keyed blit after a write gets null and tests every pixel; the second pays for
  // scanning the whole surface, and later ones reuse the result.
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
    // Opaque pixels at 3, 4 and 7 give first = 3, end = 8 and a count of 3 against a width of 5,
    // so the row has holes. A fully keyed row gives the empty range 0 to 0.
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
  // Called before the store, so that noted writes land first and this pixel ends up on top of
  // them.
  Written(x, y, x + 1, y + 1);
  Row(y)[x] = value;
}

void IDirectDrawSurface::CopyPixels(IDirectDrawSurface* to, IDirectDrawSurface* from) {
  // The pitch must match as well as the size, since the first copy takes the whole buffer, padding
  // included.
  if (!to || !from || to == from || to->width != from->width || to->height != from->height || to->pitch != from->pitch)
    return;
  // The source's noted writes must be in its pixels before they are copied, and the destination's
  // are older than the copy, so they must not land on top of it.
  if (from->Noting()) from->DoNotedWrites();
  if (to->Noting()) to->DoNotedWrites();
  to->BeforeChange();
  // The pair still stands only if the destination was not written on its own since the last copy;
  // then the two differ at most in the source's written rows.
  if (from->copiedTo == to) {
    // What the copy receives is a change of its own, for its keyed blits and its copy.
    for (int y = 0; y < from->height; ++y) {
      const WrittenRow row = from->writtenRows[static_cast<size_t>(y)];
      if (row.left >= row.right) continue;
      std::memcpy(to->Row(y) + row.left, from->Row(y) + row.left, static_cast<size_t>(row.right - row.left) * 2);
      // Changed is called rather than Written, because Written would break the very pair this
      // branch relies on.
      to->Changed(row.left, y, row.right, y + 1);
    }
  } else {
    to->bits = from->bits;
    // The whole buffer was replaced without marking any dirty row, so SetBack could no longer tell
    // what differs; the kept recording is given up.
    if (to->recording) to->recording->lastKept = false;
    to->Changed(0, 0, 0, 0);
    // The old ties of both surfaces go before the new one is made: each surface has at most one
    // copy and one source.
    to->Unpair();
    from->Unpair();
    if (to->copyOf) to->copyOf->Unpair();
    from->copiedTo = to;
    to->copyOf = from;
  }
  // Empties the ranges after either kind of copy, and gives the vector one entry per row, which
  // Changed needs while the pair lasts.
  from->writtenRows.assign(static_cast<size_t>(from->height), WrittenRow{0, 0});
}

HRESULT IDirectDrawSurface::Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE) {
  if (!desc) return DDERR_INVALIDPARAMS;
  if (lost) return DDERR_SURFACELOST;
  if (locked) return DDERR_SURFACEBUSY;
  if (rect && !ValidRect(*rect, width, height)) return DDERR_INVALIDRECT;
  // Whoever locks may read: the noted writes are done first.
  if (Noting()) DoNotedWrites();
  // Comes before the pointer and its flag are filled in, since it zeroes the whole descriptor.
  GetSurfaceDesc(desc);
  // Whoever locks may write anywhere in the rectangle, unless they said they only read.
  if (!(flags & DDLOCK_READONLY)) {
    if (rect)
      Written(rect->left, rect->top, rect->right, rect->bottom);
    else
      Written(0, 0, width, height);
  }
  uint8_t* p = bits.data();
  // The pitch is in bytes and a pixel takes two: with a pitch of 1312, left = 3 and top = 2 start
  // at byte 2630.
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
  // Refusing an empty destination also keeps dw and dh, the divisors of the scaling below, above
  // zero.
  if (d.left >= d.right || d.top >= d.bottom) return DDERR_INVALIDRECT;
  // Only the clipped part is written, but the scaling still uses the unclipped rectangle, so a
  // picture partly off the surface keeps its proportions.
  RECT clip{std::max<LONG>(d.left, 0), std::max<LONG>(d.top, 0), std::min<LONG>(d.right, width),
            std::min<LONG>(d.bottom, height)};
  if (flags & DDBLT_COLORFILL) {
    if (!fx) return DDERR_INVALIDPARAMS;
    // Pixels are left alone but the caller is told it worked; errors in the arguments were
    // reported before this.
    if (discardWrites) return DD_OK;
    NotedWrite fill{};
    fill.fill = clip;
    fill.colour = static_cast<WORD>(fx->dwFillColor);
    if (Noting())
      Note(NOTED_FILL, std::move(fill), clip);
    else
      DoWrite(NOTED_FILL, fill);
    return DD_OK;
  }
  if (!source) return DDERR_INVALIDPARAMS;
  if (source->lost) return DDERR_SURFACELOST;
  if (source->locked) return DDERR_SURFACEBUSY;
  RECT s = sourceRect ? *sourceRect : RECT{0, 0, source->width, source->height};
  if (!ValidRect(s, source->width, source->height)) return DDERR_INVALIDRECT;
  // A stretched blit is never noted: it is done at once, so earlier noted writes of both surfaces
  // have to be in place.
  if (Noting()) DoNotedWrites();
  if (source->Noting()) source->DoNotedWrites();
  if (discardWrites) return DD_OK;
  bool keyed = (flags & DDBLT_KEYSRC) && source->hasKey;
  const LONG dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
  // Read every source pixel before writing, so that a blit within one surface is sound.
  std::vector<WORD> out;
  out.reserve(static_cast<size_t>(std::max<LONG>(0, clip.right - clip.left)) *
              static_cast<size_t>(std::max<LONG>(0, clip.bottom - clip.top)));
  for (LONG y = clip.top; y < clip.bottom; ++y) {
    LONG sy = s.top + (y - d.top) * sh / dh;
    // Nearest-pixel scaling: from 4 source pixels to 8, offset 5 reads 5 * 4 / 8 = 2. The offset
    // stays below dw, so the result stays inside the source rectangle.
    for (LONG x = clip.left; x < clip.right; ++x) out.push_back(source->Row(sy)[s.left + (x - d.left) * sw / dw]);
  }
  // Walks the gathered pixels in the order they were pushed; it advances on keyed pixels too, or
  // the rest of the picture would shift.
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
  // Unlike Blt, nothing is clipped: the whole rectangle must fit. The unsigned tests come first so
  // that a negative position, passed as a huge DWORD, is refused before the casts.
  if (x > static_cast<DWORD>(width) || y > static_cast<DWORD>(height) || static_cast<LONG>(x) + w > width ||
      static_cast<LONG>(y) + h > height)
    return DDERR_INVALIDRECT;
  bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) && source->hasKey;
  // A key range that holds no 16-bit pixel keys nothing; one past them keys up to 0xFFFF.
  const DWORD low = source->key.dwColorSpaceLowValue, high = std::min<DWORD>(source->key.dwColorSpaceHighValue, 0xFFFF);
  // An inverted range would wrap the span: low = 5 and high = 3 give 65534, which would key nearly
  // every pixel instead of none.
  if (keyed && low > high) keyed = false;
  // When the source is this same surface, this ends its noting, so a blit onto itself is done
  // directly. It also comes before the version is read below, as doing those writes changes it.
  if (source->Noting()) source->DoNotedWrites();
  if (discardWrites) return DD_OK;
  NotedWrite blit{};
  blit.source = source;
  blit.sourceVersion = source->version;
  blit.from = s;
  blit.x = static_cast<LONG>(x);
  blit.y = static_cast<LONG>(y);
  blit.keyed = keyed;
  // An unkeyed blit carries zeros, so that a changed key on its source does not make two equal
  // blits compare as different.
  blit.low = keyed ? static_cast<WORD>(low) : 0;
  blit.high = keyed ? static_cast<WORD>(high) : 0;
  // Only sources of the same DirectDraw object have versions that tell them apart.
  if (Noting() && source->owner != owner) DoNotedWrites();
  // Still noting only if the owners matched; DoNotedWrites has otherwise switched it off and the
  // blit is done directly.
  if (Noting()) {
    const RECT area{blit.x, blit.y, blit.x + w, blit.y + h};
    Note(NOTED_BLIT, std::move(blit), area);
    return DD_OK;
  }
  DoWrite(NOTED_BLIT, blit);
  return DD_OK;
}

void IDirectDrawSurface::DoWrite(int kind, const NotedWrite& write) {
  if (kind == NOTED_FILL) {
    const RECT& clip = write.fill;
    Written(clip.left, clip.top, clip.right, clip.bottom);
    for (LONG y = clip.top; y < clip.bottom; ++y)
      for (LONG x = clip.left; x < clip.right; ++x) Row(y)[x] = write.colour;
    return;
  }
  if (kind == NOTED_BLOCK) {
    // A noted block was packed without gaps, so its stride is its own width.
    WriteRows(write.fill, write.block.data(), write.fill.right - write.fill.left);
    return;
  }
  // Noted blits come from other surfaces, alive and unchanged until they are done.
  auto* source = const_cast<IDirectDrawSurface*>(write.source);
  const RECT s = write.from;
  const DWORD x = static_cast<DWORD>(write.x), y = static_cast<DWORD>(write.y);
  const LONG w = s.right - s.left, h = s.bottom - s.top;
  const bool keyed = write.keyed;
  const DWORD low = write.low, high = write.high;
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
  // Comes after the overlapping source was saved and before the first pixel is stored.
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
      // Row ranges count from the source's left edge, while src starts at s.left. A range of 3 to
      // 8 with s.left = 5 and s.right = 12 gives a = 0 and b = 3.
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
}

HRESULT IDirectDrawSurface::WriteBlock(LONG x, LONG y, LONG w, LONG h, const WORD* pixels, LONG stride) {
  // The stride counts pixels, not bytes, and may exceed w when the block is part of a wider
  // picture.
  if (!pixels || w <= 0 || h <= 0 || stride < w) return DDERR_INVALIDPARAMS;
  if (lost) return DDERR_SURFACELOST;
  if (locked) return DDERR_SURFACEBUSY;
  const RECT r{x, y, x + w, y + h};
  if (!ValidRect(r, width, height)) return DDERR_INVALIDRECT;
  if (discardWrites) return DD_OK;
  if (!Noting()) {
    WriteRows(r, pixels, stride);
    return DD_OK;
  }
  NotedWrite block{};
  block.fill = r;
  // The pixels are copied now, because the caller may reuse its buffer before the noted write is
  // done.
  block.block.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (LONG j = 0; j < h; ++j)
    std::memcpy(&block.block[static_cast<size_t>(j) * w], pixels + static_cast<size_t>(j) * stride,
                static_cast<size_t>(w) * 2);
  Note(NOTED_BLOCK, std::move(block), r);
  return DD_OK;
}

void IDirectDrawSurface::WriteRows(const RECT& r, const WORD* pixels, LONG stride) {
  Written(r.left, r.top, r.right, r.bottom);
  for (LONG y = r.top; y < r.bottom; ++y)
    std::memcpy(Row(y) + r.left, pixels + static_cast<size_t>(y - r.top) * stride,
                static_cast<size_t>(r.right - r.left) * 2);
}

bool IDirectDrawSurface::NotedWrite::operator==(const NotedWrite& o) const {
  // Blits compare the source's address and version, not its pixels. CreateSurface also draws a new
  // version, so a new surface at a freed one's address does not pass for it. Blocks have no
  // version and compare their pixels.
  return source == o.source && sourceVersion == o.sourceVersion && EqualRect(&from, &o.from) && x == o.x && y == o.y &&
         keyed == o.keyed && low == o.low && high == o.high && EqualRect(&fill, &o.fill) && colour == o.colour &&
         block == o.block;
}

void IDirectDrawSurface::BeginRecord() {
  if (!recording) recording = std::make_unique<Recording>();
  Recording& r = *recording;
  // Stretches nest: only the outermost call starts one, and each BeginRecord needs its own
  // EndRecord.
  if (r.depth++ > 0) return;
  // A lost or locked surface is not noted; its writes take the direct path and report their errors
  // there.
  r.noting = !lost && !locked;
  r.writes.clear();
  r.bounds = RECT{0, 0, 0, 0};
}

void IDirectDrawSurface::Note(int kind, NotedWrite write, const RECT& area) {
  Recording& r = *recording;
  if (kind == NOTED_BLIT) {
    auto* source = const_cast<IDirectDrawSurface*>(write.source);
    // A source belongs to one noting surface at a time, since notedBy holds a single pointer; the
    // earlier one does its writes before this one takes over.
    if (source->notedBy && source->notedBy != this) source->notedBy->DoNotedWrites();
    if (source->notedBy != this) r.sources.push_back(source);
    source->notedBy = this;
  }
  // A fill clipped to nothing is still noted, so the comparison sees it, but its inverted edges
  // must not widen the bounds.
  if (area.left < area.right && area.top < area.bottom) {
    if (r.bounds.left >= r.bounds.right) {
      r.bounds = area;
    } else {
      r.bounds.left = std::min(r.bounds.left, area.left);
      r.bounds.top = std::min(r.bounds.top, area.top);
      r.bounds.right = std::max(r.bounds.right, area.right);
      r.bounds.bottom = std::max(r.bounds.bottom, area.bottom);
    }
  }
  r.writes.emplace_back(kind, std::move(write));
}

void IDirectDrawSurface::DoNotedWrites() {
  if (!Noting()) return;
  Recording& r = *recording;
  // Switched off before the writes run: DoWrite calls Written, which would otherwise come back
  // here. It stays off for the rest of the stretch.
  r.noting = false;
  // The list is now incomplete, so this stretch cannot serve as the one the next is compared with.
  r.lastKept = false;
  ForgetSources();
  const auto writes = std::move(r.writes);
  r.writes.clear();
  for (const auto& [kind, write] : writes) DoWrite(kind, write);
}

void IDirectDrawSurface::ForgetSources() {
  for (IDirectDrawSurface* source : recording->sources) {
    source->notedBy = nullptr;
  }
  recording->sources.clear();
}

void IDirectDrawSurface::EndRecord() {
  // Returns for an unmatched call and for an inner level; only the outermost end goes on.
  if (!recording || recording->depth == 0 || --recording->depth > 0) return;
  Recording& r = *recording;
  // Something needed the pixels midway, so the writes are already done and there is nothing to
  // compare or keep.
  if (!r.noting) {
    r.lastKept = false;
    return;
  }
  const bool same = r.lastKept && r.writes == r.last && !lost;
  if (same) {
    // Must precede SetBack, whose calls to Written would otherwise perform the noted writes after
    // all.
    r.noting = false;
    ForgetSources();
    r.writes.clear();
    SetBack();
    ++recordsReused;
    return;
  }
  // Done now; what they cover and the values they set are kept for the next stretch.
  const RECT b = r.bounds;
  auto writes = std::move(r.writes);
  r.writes.clear();
  r.noting = false;
  // Keeps Changed from marking these writes in the dirty rows of the old recording, whose area may
  // differ.
  r.lastKept = false;
  ForgetSources();
  for (const auto& [kind, write] : writes) DoWrite(kind, write);
  const LONG bw = std::max<LONG>(b.right - b.left, 0), bh = std::max<LONG>(b.bottom - b.top, 0);
  // Writes that differ from the last ones only by the pixels of their blocks (the
  // minimap's picture) cover the same pixels: only the values they set are read again.
  const bool sameCover =
      r.last.size() == writes.size() && r.covered.size() == static_cast<size_t>(bw) * bh &&
      std::equal(writes.begin(), writes.end(), r.last.begin(), [](const auto& a, const auto& c) {
        // A block covers its whole rectangle whatever its pixels, so the rectangle is enough; a
        // blit or fill must be equal in full, as a changed source may have other transparent
        // pixels.
        return a.first == c.first &&
               (a.first == NOTED_BLOCK ? EqualRect(&a.second.fill, &c.second.fill) : a.second == c.second);
      });
  if (sameCover) {
    // Read back from the surface after the writes, so overlapping ones leave just their final
    // value; the mask and spans stay valid.
    for (LONG y = 0; y < bh; ++y)
      std::memcpy(&r.values[static_cast<size_t>(y) * bw], Row(b.top + y) + b.left, static_cast<size_t>(bw) * 2);
    r.last = std::move(writes);
    r.kept = b;
    std::fill(r.dirty.begin(), r.dirty.end(), WrittenRow{0, 0});
    r.lastKept = !lost;
    return;
  }
  // One mask word per pixel of the bounds: 0xFFFF where some write set it, 0 where none did.
  r.covered.assign(static_cast<size_t>(bw) * static_cast<size_t>(bh), 0);
  for (const auto& [kind, write] : writes) {
    const RECT area = kind == NOTED_BLIT ? RECT{write.x, write.y, write.x + (write.from.right - write.from.left),
                                                write.y + (write.from.bottom - write.from.top)}
                                         : write.fill;
    if (area.left >= area.right) continue;
    for (LONG y = area.top; y < area.bottom; ++y) {
      WORD* covered = &r.covered[static_cast<size_t>(y - b.top) * bw + static_cast<size_t>(area.left - b.left)];
      if (kind != NOTED_BLIT || !write.keyed) {
        std::fill(covered, covered + (area.right - area.left), WORD{0xFFFF});
        continue;
      }
      // The source still has the pixels that were just blitted, since DoWrite wrote only to this
      // surface.
      const WORD* src = write.source->Row(write.from.top + (y - area.top)) + write.from.left;
      const WORD span = static_cast<WORD>(write.high - write.low);
      // Negating the comparison turns 1 into 0xFFFF and leaves 0 as it is. Or-ing it in keeps a
      // pixel covered by an earlier write even where this blit is transparent.
      for (LONG i = 0; i < area.right - area.left; ++i)
        covered[i] |= static_cast<WORD>(-static_cast<WORD>(static_cast<WORD>(src[i] - write.low) > span));
    }
  }
  r.values.assign(r.covered.size(), 0);
  r.spans.assign(static_cast<size_t>(bh), OpaqueRow{0, 0, false});
  for (LONG y = 0; y < bh; ++y) {
    // Copies uncovered pixels too; the mask keeps SetBack from ever using them.
    std::memcpy(&r.values[static_cast<size_t>(y) * bw], Row(b.top + y) + b.left, static_cast<size_t>(bw) * 2);
    const WORD* covered = &r.covered[static_cast<size_t>(y) * bw];
    const LONG first = static_cast<LONG>(std::find(covered, covered + bw, WORD{0xFFFF}) - covered);
    // A row without a covered pixel keeps its empty span, and skipping it here guarantees that the
    // backward search below stops.
    if (first == bw) continue;
    LONG end = bw;
    while (!covered[end - 1]) --end;
    const auto count = std::count(covered + first, covered + end, WORD{0xFFFF});
    r.spans[static_cast<size_t>(y)] = {first, end, count != end - first};
  }
  r.last = std::move(writes);
  r.kept = b;
  // The surface holds exactly the kept values at this point, so no row is dirty.
  r.dirty.assign(static_cast<size_t>(bh), WrittenRow{0, 0});
  r.lastKept = !lost;
}

void IDirectDrawSurface::SetBack() {
  Recording& r = *recording;
  const RECT b = r.kept;
  const LONG bw = b.right - b.left;
  for (LONG y = b.top; y < b.bottom; ++y) {
    // Only the pixels written since the recording last set them may differ.
    WrittenRow& dirty = r.dirty[static_cast<size_t>(y - b.top)];
    const OpaqueRow span = r.spans[static_cast<size_t>(y - b.top)];
    // Dirty ranges use surface columns, spans count from the kept area's left edge. With b.left =
    // 100, a span of 5 to 50 and dirty columns 90 to 120 leave 5 to 20. A clean row gives an empty
    // range and is skipped.
    LONG first = std::max(span.first, dirty.left - b.left), end = std::min(span.end, dirty.right - b.left);
    dirty = {0, 0};
    if (first >= end) continue;
    WORD* row = Row(y) + b.left;
    const WORD* covered = &r.covered[static_cast<size_t>(y - b.top) * bw];
    const WORD* value = &r.values[static_cast<size_t>(y - b.top) * bw];
    // Whether a covered pixel differs, found without a branch a pixel.
    WORD differs = 0;
    for (LONG i = first; i < end; ++i) differs |= static_cast<WORD>(covered[i] & (row[i] ^ value[i]));
    // A row that already has its values is not reported as written, so the version, the opaque
    // rows and the paired copy are left undisturbed.
    if (!differs) continue;
    // Only the part of the row from its first to its last differing pixel is written.
    while (!(covered[first] && row[first] != value[first])) ++first;
    while (!(covered[end - 1] && row[end - 1] != value[end - 1])) --end;
    // Reports the trimmed range only, so a paired copy later takes over no more than that.
    Written(b.left + first, y, b.left + end, y + 1);
    // The mask picks the kept value for covered pixels and the present one for holes, which may
    // have been drawn by others since.
    for (LONG i = first; i < end; ++i) row[i] = static_cast<WORD>((value[i] & covered[i]) | (row[i] & ~covered[i]));
  }
  // The writes just made set the pixels back: nothing differs now.
  std::fill(r.dirty.begin(), r.dirty.end(), WrittenRow{0, 0});
}

HRESULT IDirectDrawSurface::SetColorKey(DWORD flags, DDCOLORKEY* k) {
  if (!(flags & DDCKEY_SRCBLT)) return DDERR_INVALIDPARAMS;
  if (lost) return DDERR_SURFACELOST;
  // A null key removes the present one. Blits already noted carry their own range, and the opaque
  // rows remember theirs, so neither has to be dropped.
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
  // A surface without an owner reports an all-zero pixel format.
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
  // Only the flag is cleared; the pixels stay as they were, and nothing is redrawn.
  lost = false;
  return DD_OK;
}

ULONG IDirectDrawSurface::AddRef() { return ++refs; }

ULONG IDirectDrawSurface::Release() {
  ULONG left = --refs;
  if (left == 0) {
    IDirectDraw* dd = owner;
    if (dd) {
      // The video memory is given back before dd is released, because that release may delete it.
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
  // Five bits for each colour in the first layout; in the second, green has six and red moves up
  // one bit.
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
  // Counts the padding: 640 by 480 has a pitch of 1280 + 32 = 1312, so 629760 bytes.
  const DWORD bytes = static_cast<DWORD>(pitch) * h;
  bool video = !(wanted & DDSCAPS_SYSTEMMEMORY);
  if (video && videoUsed + bytes > videoTotal) {
    // Only a caller that insisted on video memory is refused; the others get system memory, and
    // the caps below tell them so.
    if (wanted & DDSCAPS_VIDEOMEMORY) return DDERR_OUTOFVIDEOMEMORY;
    video = false;
  }
  auto* s = new IDirectDrawSurface;
  s->owner = this;
  s->width = static_cast<int>(w);
  s->height = static_cast<int>(h);
  s->pitch = pitch;
  s->bits.assign(bytes, 0);
  // The requested placement bits are replaced by where the surface really went; the other
  // requested bits pass unchanged.
  s->caps = (wanted & ~(DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY | DDSCAPS_LOCALVIDMEM)) |
            (video ? DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM : DDSCAPS_SYSTEMMEMORY);
  if (video) {
    s->videoBytes = bytes;
    videoUsed += bytes;
  }
  s->version = ++versions;
  // Each surface holds a reference to its DirectDraw object, given back in the surface's last
  // Release.
  AddRef();
  *surface = s;
  return DD_OK;
}

HRESULT IDirectDraw::GetAvailableVidMem(DDSCAPS*, DWORD* total, DWORD* free) {
  if (vidMemFailure != DD_OK) {
    HRESULT code = vidMemFailure;
    // A failure set here is reported once; the next call answers normally again.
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
