#include <gtest/gtest.h>

#include <vector>

#include "platform/display/DDraw.h"

namespace {

LPDIRECTDRAWSURFACE Make(LPDIRECTDRAW dd, int w, int h, DWORD caps = DDSCAPS_SYSTEMMEMORY) {
  DDSURFACEDESC d{};
  d.dwSize = sizeof(d);
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.dwWidth = static_cast<DWORD>(w);
  d.dwHeight = static_cast<DWORD>(h);
  d.ddsCaps.dwCaps = caps;
  LPDIRECTDRAWSURFACE s = nullptr;
  EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), DD_OK);
  return s;
}

}  // namespace

TEST(DirectDraw, SurfacesReportBusyLostAndBadRectangles) {
  LPDIRECTDRAW dd = new IDirectDraw(1024 * 1024, false);
  LPDIRECTDRAWSURFACE a = Make(dd, 10, 10), b = Make(dd, 4, 4);
  DDSURFACEDESC desc;
  ASSERT_EQ(a->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_GE(desc.lPitch, 20);
  EXPECT_EQ(a->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  EXPECT_EQ(a->BltFast(0, 0, b, nullptr, DDBLTFAST_WAIT), DDERR_SURFACEBUSY);
  EXPECT_EQ(a->Unlock(desc.lpSurface), DD_OK);
  EXPECT_EQ(a->Unlock(nullptr), DDERR_NOTLOCKED);

  // A fast blit must fit; a stretch blit is clipped to the destination.
  EXPECT_EQ(a->BltFast(7, 7, b, nullptr, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
  RECT outside{2, 2, 6, 6};
  EXPECT_EQ(a->BltFast(0, 0, b, &outside, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
  DDBLTFX fx{sizeof(DDBLTFX), 0x1234};
  ASSERT_EQ(b->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
  RECT wide{6, 6, 14, 14};
  EXPECT_EQ(a->Blt(&wide, b, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(a->GetPixel(9, 9), 0x1234);
  EXPECT_EQ(a->GetPixel(5, 9), 0);

  b->Lose();
  EXPECT_EQ(a->BltFast(0, 0, b, nullptr, DDBLTFAST_WAIT), DDERR_SURFACELOST);
  EXPECT_EQ(b->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(b->Restore(), DD_OK);
  EXPECT_EQ(a->BltFast(6, 6, b, nullptr, DDBLTFAST_WAIT), DD_OK);

  // Surfaces keep their DirectDraw object alive.
  dd->Release();
  EXPECT_EQ(a->Release(), 0u);
  EXPECT_EQ(b->Release(), 0u);
}

// One row of pixels around a key's edges, repeated over a width that a copy done by
// blocks of pixels must also finish by one pixel at a time.
TEST(DirectDraw, FastBlitLeavesTheDestinationUnderKeyedPixels) {
  const WORD pattern[6] = {0x000F, 0x0010, 0x0018, 0x0020, 0x0021, 0xFFFF};
  const WORD under = 0x7777;
  struct Case {
    const char* name;
    bool hasKey;
    DDCOLORKEY key;
    DWORD flags;
    bool kept[6];  // true where the destination's pixel stays
  };
  const Case cases[] = {
      {"no key on the source", false, {0, 0}, DDBLTFAST_SRCCOLORKEY, {false, false, false, false, false, false}},
      {"key not asked for", true, {0x10, 0x20}, DDBLTFAST_WAIT, {false, false, false, false, false, false}},
      {"one colour", true, {0x18, 0x18}, DDBLTFAST_SRCCOLORKEY, {false, false, true, false, false, false}},
      {"a range, both ends in", true, {0x10, 0x20}, DDBLTFAST_SRCCOLORKEY, {false, true, true, true, false, false}},
      {"high end past 16 bits", true, {0x21, 0x1FFFF}, DDBLTFAST_SRCCOLORKEY, {false, false, false, false, true, true}},
      {"low end above high end", true, {0x20, 0x10}, DDBLTFAST_SRCCOLORKEY, {false, false, false, false, false, false}},
      {"low end past 16 bits",
       true,
       {0x10000, 0x1FFFF},
       DDBLTFAST_SRCCOLORKEY,
       {false, false, false, false, false, false}},
  };
  const int width = 37;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LPDIRECTDRAW dd = new IDirectDraw(1024 * 1024, false);
    LPDIRECTDRAWSURFACE src = Make(dd, width, 2), dst = Make(dd, width + 3, 4);
    for (int x = 0; x < width; ++x) src->SetPixel(x, 1, pattern[x % 6]);
    DDBLTFX fx{sizeof(DDBLTFX), under};
    ASSERT_EQ(dst->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    DDCOLORKEY key = c.key;
    if (c.hasKey) {
      ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    }
    RECT row{0, 1, width, 2};
    ASSERT_EQ(dst->BltFast(2, 3, src, &row, c.flags), DD_OK);
    for (int x = 0; x < width; ++x) {
      ASSERT_EQ(dst->GetPixel(x + 2, 3), c.kept[x % 6] ? under : pattern[x % 6]) << "pixel " << x;
    }
    EXPECT_EQ(dst->GetPixel(1, 3), under);
    EXPECT_EQ(dst->GetPixel(2, 2), under);
    src->Release();
    dst->Release();
    dd->Release();
  }
}

// A blit within one surface reads its whole source before writing, whichever way the
// rectangles overlap.
TEST(DirectDraw, FastBlitWithinOneSurfaceReadsTheSourceFirst) {
  struct Case {
    const char* name;
    RECT from;
    DWORD x, y;
    bool keyed;
  };
  const Case cases[] = {
      {"right and down", {0, 0, 20, 6}, 3, 2, false},
      {"left and up", {3, 2, 23, 8}, 0, 0, false},
      {"right and down, keyed", {0, 0, 20, 6}, 3, 2, true},
      {"left and up, keyed", {3, 2, 23, 8}, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LPDIRECTDRAW dd = new IDirectDraw(1024 * 1024, false);
    LPDIRECTDRAWSURFACE s = Make(dd, 24, 10);
    auto value = [](int x, int y) { return static_cast<WORD>(x % 5 == 0 ? 0xF81F : 0x100 * y + x + 1); };
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 24; ++x) s->SetPixel(x, y, value(x, y));
    DDCOLORKEY key{0xF81F, 0xF81F};
    if (c.keyed) {
      ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    }
    RECT from = c.from;
    ASSERT_EQ(s->BltFast(c.x, c.y, s, &from, c.keyed ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_WAIT), DD_OK);
    for (LONG j = 0; j < from.bottom - from.top; ++j) {
      for (LONG i = 0; i < from.right - from.left; ++i) {
        const int dx = static_cast<int>(c.x) + i, dy = static_cast<int>(c.y) + j;
        const WORD was = value(from.left + i, from.top + j);
        const WORD want = c.keyed && was == 0xF81F ? value(dx, dy) : was;
        ASSERT_EQ(s->GetPixel(dx, dy), want) << "at " << dx << "," << dy;
      }
    }
    s->Release();
    dd->Release();
  }
}

TEST(DirectDraw, VideoMemoryIsABudget) {
  LPDIRECTDRAW dd = new IDirectDraw(64 * 1024, true);
  DWORD total = 0, free = 0;
  ASSERT_EQ(dd->GetAvailableVidMem(nullptr, &total, &free), DD_OK);
  EXPECT_EQ(free, total);
  LPDIRECTDRAWSURFACE v = Make(dd, 100, 100, DDSCAPS_VIDEOMEMORY);
  dd->GetAvailableVidMem(nullptr, &total, &free);
  EXPECT_LT(free, total);
  DDSURFACEDESC d{};
  d.dwSize = sizeof(d);
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.dwWidth = d.dwHeight = 200;
  d.ddsCaps.dwCaps = DDSCAPS_VIDEOMEMORY;
  LPDIRECTDRAWSURFACE s = nullptr;
  EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), DDERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(s, nullptr);
  DDSURFACEDESC got;
  v->GetSurfaceDesc(&got);
  EXPECT_EQ(got.ddpfPixelFormat.dwRBitMask, 0x7C00u);
  v->Release();
  dd->GetAvailableVidMem(nullptr, &total, &free);
  EXPECT_EQ(free, total);
  dd->Release();
}

// A copy repeated onto the same surface takes only the rows written since the last
// one: whatever changed either surface in between, the copy equals its source after.
TEST(DirectDraw, RepeatedCopyEqualsItsSourceWhateverChangedInBetween) {
  struct Case {
    const char* name;
    // Changes the surfaces between two copies of `back` onto `front`; `other` is a
    // third surface of the same size.
    void (*change)(LPDIRECTDRAWSURFACE back, LPDIRECTDRAWSURFACE front, LPDIRECTDRAWSURFACE other);
  };
  const Case cases[] = {
      {"nothing", [](LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE) {}},
      {"a pixel of the source",
       [](LPDIRECTDRAWSURFACE back, LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE) { back->SetPixel(3, 4, 0xABCD); }},
      {"two writes far apart on one row of the source",
       [](LPDIRECTDRAWSURFACE back, LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE) {
         back->SetPixel(12, 3, 0x0A0A);
         back->SetPixel(1, 3, 0x0B0B);
         back->SetPixel(6, 3, 0x0C0C);
       }},
      {"a fast blit onto the source",
       [](LPDIRECTDRAWSURFACE back, LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE other) {
         RECT r{0, 0, 4, 2};
         back->BltFast(5, 6, other, &r, DDBLTFAST_WAIT);
       }},
      {"a colour fill of the source",
       [](LPDIRECTDRAWSURFACE back, LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE) {
         RECT r{-3, 7, 40, 9};
         DDBLTFX fx{sizeof(DDBLTFX), 0x0F0F};
         back->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx);
       }},
      {"a stretch blit onto the source",
       [](LPDIRECTDRAWSURFACE back, LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE other) {
         RECT r{2, 1, 9, 3};
         back->Blt(&r, other, nullptr, DDBLT_WAIT, nullptr);
       }},
      {"a write through a lock of part of the source",
       [](LPDIRECTDRAWSURFACE back, LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE) {
         RECT r{1, 8, 3, 10};
         DDSURFACEDESC d;
         ASSERT_EQ(back->Lock(&r, &d, DDLOCK_WAIT, nullptr), DD_OK);
         static_cast<WORD*>(d.lpSurface)[0] = 0x4321;
         reinterpret_cast<WORD*>(static_cast<uint8_t*>(d.lpSurface) + d.lPitch)[1] = 0x1234;
         back->Unlock(d.lpSurface);
       }},
      {"a write through a lock of the whole source",
       [](LPDIRECTDRAWSURFACE back, LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE) {
         DDSURFACEDESC d;
         ASSERT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
         reinterpret_cast<WORD*>(static_cast<uint8_t*>(d.lpSurface) + 11 * d.lPitch)[15] = 0x5555;
         back->Unlock(d.lpSurface);
       }},
      {"a copy of another surface onto the source",
       [](LPDIRECTDRAWSURFACE back, LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE other) {
         IDirectDrawSurface::CopyPixels(back, other);
       }},
      {"a read-only lock of the copy, then a pixel of the source",
       [](LPDIRECTDRAWSURFACE back, LPDIRECTDRAWSURFACE front, LPDIRECTDRAWSURFACE) {
         DDSURFACEDESC d;
         ASSERT_EQ(front->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
         front->Unlock(d.lpSurface);
         back->SetPixel(9, 5, 0x2468);
       }},
      {"a pixel of the copy",
       [](LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE front, LPDIRECTDRAWSURFACE) { front->SetPixel(0, 0, 0xFFFF); }},
      {"a fast blit onto the copy",
       [](LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE front, LPDIRECTDRAWSURFACE other) {
         front->BltFast(0, 0, other, nullptr, DDBLTFAST_WAIT);
       }},
      {"the copy copied back onto the source after a change",
       [](LPDIRECTDRAWSURFACE back, LPDIRECTDRAWSURFACE front, LPDIRECTDRAWSURFACE) {
         front->SetPixel(7, 7, 0x2222);
         IDirectDrawSurface::CopyPixels(back, front);
         back->SetPixel(8, 2, 0x3333);
       }},
      {"the source copied onto another surface",
       [](LPDIRECTDRAWSURFACE back, LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE other) {
         back->SetPixel(1, 1, 0x6666);
         IDirectDrawSurface::CopyPixels(other, back);
         back->SetPixel(2, 2, 0x7777);
       }},
  };
  const int w = 16, h = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LPDIRECTDRAW dd = new IDirectDraw(1024 * 1024, false);
    LPDIRECTDRAWSURFACE back = Make(dd, w, h), front = Make(dd, w, h), other = Make(dd, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        back->SetPixel(x, y, static_cast<WORD>(0x100 * y + x + 1));
        other->SetPixel(x, y, static_cast<WORD>(0x8000 + 0x100 * x + y));
      }
    IDirectDrawSurface::CopyPixels(front, back);
    c.change(back, front, other);
    IDirectDrawSurface::CopyPixels(front, back);
    // Twice: a second copy with nothing written since must keep the picture too.
    for (int round = 0; round < 2; ++round) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(front->GetPixel(x, y), back->GetPixel(x, y)) << "at " << x << "," << y;
      IDirectDrawSurface::CopyPixels(front, back);
    }
    other->Release();
    back->Release();
    front->Release();
    dd->Release();
  }
}

// The surface a copy went to may be destroyed: the next copy goes whole to its successor.
TEST(DirectDraw, CopyAfterItsTargetWasDestroyedIsWhole) {
  LPDIRECTDRAW dd = new IDirectDraw(1024 * 1024, false);
  LPDIRECTDRAWSURFACE back = Make(dd, 6, 5), front = Make(dd, 6, 5);
  back->SetPixel(2, 3, 0x1111);
  IDirectDrawSurface::CopyPixels(front, back);
  front->Release();
  LPDIRECTDRAWSURFACE next = Make(dd, 6, 5);
  IDirectDrawSurface::CopyPixels(next, back);
  EXPECT_EQ(next->GetPixel(2, 3), 0x1111);
  back->Release();
  IDirectDrawSurface::CopyPixels(next, next);
  next->Release();
  dd->Release();
}

// A keyed blit repeated from the same source gives what one keyed blit gives, for every
// part of its rows, also after the source was drawn on or took another key.
TEST(DirectDraw, RepeatedKeyedBlitsFollowTheSourceAndItsKey) {
  const int w = 12;
  const WORD k = 0x0000, o = 0x1234;  // a keyed and an opaque pixel
  const WORD rows[][w] = {
      {k, k, k, k, k, k, k, k, k, k, k, k},  // nothing to copy
      {o, o, o, o, o, o, o, o, o, o, o, o},  // all to copy
      {o, k, o, k, k, o, o, k, o, o, k, o},  // holes from edge to edge
      {k, k, k, o, o, o, o, o, k, k, k, k},  // one run in the middle
      {o, k, k, k, k, k, k, k, k, k, k, o},  // one pixel at each end
      {k, k, 0x0001, o, o, k, 0x0001, o, k, k, k, k},
  };
  const int h = static_cast<int>(sizeof rows / sizeof rows[0]);
  const RECT parts[] = {{0, 0, w, h}, {0, 1, 4, h}, {4, 0, 9, 5}, {9, 2, w, h}, {1, 4, 2, 5}, {5, 0, 11, 6}};
  LPDIRECTDRAW dd = new IDirectDraw(1024 * 1024, false);
  LPDIRECTDRAWSURFACE src = Make(dd, w, h), dst = Make(dd, w + 2, h + 2), other = Make(dd, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      src->SetPixel(x, y, static_cast<WORD>(rows[y][x] ? rows[y][x] + x : 0));
      other->SetPixel(x, y, static_cast<WORD>(rows[h - 1 - y][x] ? 0x0001 : 0x5000 + x));
    }
  DDCOLORKEY key{0, 0};
  ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  // Rounds of blits; between rounds the source is drawn on or its key changes.
  for (int round = 0; round < 7; ++round) {
    SCOPED_TRACE(round);
    if (round == 2) {
      src->SetPixel(6, 0, 0x4444);  // a pixel appears on a clear row
      src->SetPixel(4, 1, 0);       // a hole opens in an opaque row
    }
    if (round == 3) {
      key = {0x0001, 0x0001};  // the zero pixels show and the ones are keyed
      ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    }
    if (round == 4) {
      DDSURFACEDESC d;
      ASSERT_EQ(src->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
      reinterpret_cast<WORD*>(static_cast<uint8_t*>(d.lpSurface) + 3 * d.lPitch)[0] = 0x0001;
      src->Unlock(d.lpSurface);
    }
    if (round == 5) IDirectDrawSurface::CopyPixels(src, other);  // whole
    if (round == 6) {
      other->SetPixel(5, 1, 0x0001);               // a hole in a row without any
      other->SetPixel(0, 1, 0x6000);               // a pixel shown before the row's first
      IDirectDrawSurface::CopyPixels(src, other);  // the rows written since
    }
    for (const RECT& part : parts) {
      DDBLTFX fx{sizeof(DDBLTFX), 0x7777};
      ASSERT_EQ(dst->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
      RECT r = part;
      ASSERT_EQ(dst->BltFast(1, 1, src, &r, DDBLTFAST_SRCCOLORKEY), DD_OK);
      for (int y = 0; y < h + 2; ++y)
        for (int x = 0; x < w + 2; ++x) {
          const int sx = x - 1 + part.left, sy = y - 1 + part.top;
          const bool inside = x >= 1 && y >= 1 && sx < part.right && sy < part.bottom;
          const WORD p = inside ? src->GetPixel(sx, sy) : 0;
          const bool shown = inside && (p < key.dwColorSpaceLowValue || p > key.dwColorSpaceHighValue);
          ASSERT_EQ(dst->GetPixel(x, y), shown ? p : 0x7777)
              << "part " << part.left << "," << part.top << " at " << x << "," << y;
        }
    }
  }
  other->Release();
  src->Release();
  dst->Release();
  dd->Release();
}

// A recorded stretch of drawing (a panel drawn every frame) gives, frame after frame,
// the picture that drawing it plainly gives, whatever happens around it: two back
// buffers, one drawing the panel recorded and one plainly, each with its own copies
// of the panel's pictures, go through the same frames and are compared pixel for
// pixel, and so are the buffers their flips copy to.
TEST(DirectDraw, ARecordedStretchGivesThePictureDrawingItWouldGive) {
  struct World {
    LPDIRECTDRAWSURFACE back, front, sprite, other;
    std::vector<WORD> block;
  };
  struct Case {
    const char* name;
    // Before the panel, and in its middle (after its first writes), in frame `f`.
    void (*before)(World& w, int f);
    void (*during)(World& w, int f);
    bool reused;  // whether some frames must have been set back rather than drawn
  };
  auto none = [](World&, int) {};
  const Case cases[] = {
      {"nothing", none, none, true},
      {"a write under a hole of the panel", [](World& w, int f) { w.back->SetPixel(20, 9, static_cast<WORD>(f + 1)); },
       none, true},
      {"a write over the panel", [](World& w, int f) { w.back->SetPixel(12 + f, 12, 0x0BAD); }, none, true},
      {"a pixel of a picture the panel shows",
       [](World& w, int f) {
         if (f == 3) w.sprite->SetPixel(2, 2, 0x1357);
       },
       none, true},
      {"the key of a picture the panel shows",
       [](World& w, int f) {
         DDCOLORKEY key{static_cast<DWORD>(f == 3 ? 0x0101 : 0), static_cast<DWORD>(f == 3 ? 0x0101 : 0)};
         w.sprite->SetColorKey(DDCKEY_SRCBLT, &key);
       },
       none, true},
      {"a block the panel writes, and a write over it",
       [](World& w, int f) {
         if (f == 2) w.block[7] = 0x7E7E;  // (25, 17)
         if (f >= 3) w.back->SetPixel(25, 17, 0x0BAD);
       },
       none, true},
      {"the whole back buffer copied from another surface",
       [](World& w, int f) {
         if (f == 2) IDirectDrawSurface::CopyPixels(w.back, w.other);
       },
       none, true},
      {"a lock of the back buffer in the panel's middle", none,
       [](World& w, int) {
         DDSURFACEDESC d;
         ASSERT_EQ(w.back->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
         w.back->Unlock(d.lpSurface);
       },
       false},
      {"a picture drawn into after the panel showed it", none,
       [](World& w, int f) { w.sprite->SetPixel(1, 1, static_cast<WORD>(0x2000 + f)); }, false},
      {"a stretched blit in the panel's middle", none,
       [](World& w, int) {
         RECT d{30, 2, 38, 6};
         w.back->Blt(&d, w.other, nullptr, DDBLT_WAIT, nullptr);
       },
       false},
      {"the back buffer read by a blit in the panel's middle", none,
       [](World& w, int) {
         RECT r{10, 10, 20, 14};
         w.other->BltFast(0, 0, w.back, &r, DDBLTFAST_WAIT);
       },
       false},
  };
  const int W = 40, H = 24;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LPDIRECTDRAW dd = new IDirectDraw(1024 * 1024, false);
    World worlds[2];
    for (World& w : worlds) {
      w.back = Make(dd, W, H);
      w.front = Make(dd, W, H);
      w.other = Make(dd, W, H);
      w.sprite = Make(dd, 8, 6);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) w.other->SetPixel(x, y, static_cast<WORD>(0x4000 + 0x40 * y + x));
      // The picture: a frame of colour around keyed (0) holes.
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
          w.sprite->SetPixel(x, y, (x + y) % 3 == 0 ? 0 : static_cast<WORD>(0x0800 + 0x10 * y + x));
      DDCOLORKEY key{0, 0};
      w.sprite->SetColorKey(DDCKEY_SRCBLT, &key);
      w.block.assign(6 * 3, 0);
      for (size_t i = 0; i < w.block.size(); ++i) w.block[i] = static_cast<WORD>(0x6000 + i);
    }
    for (int f = 0; f < 6; ++f) {
      for (int k = 0; k < 2; ++k) {
        World& w = worlds[k];
        c.before(w, f);
        if (k == 0) w.back->BeginRecord();
        RECT panel{10, 10, 30, 20};
        DDBLTFX fx{sizeof(DDBLTFX), 0x0F0F};
        w.back->Blt(&panel, nullptr, nullptr, DDBLT_COLORFILL, &fx);
        w.back->BltFast(12, 11, w.sprite, nullptr, DDBLTFAST_SRCCOLORKEY);
        w.back->BltFast(18, 8, w.sprite, nullptr, DDBLTFAST_SRCCOLORKEY);  // over the panel's edge
        c.during(w, f);
        w.back->WriteBlock(24, 16, 6, 3, w.block.data(), 6);
        RECT part{0, 0, 4, 2};
        w.back->BltFast(2, 20, w.sprite, &part, DDBLTFAST_NOCOLORKEY);
        w.back->BltFast(12, 11, w.sprite, nullptr, DDBLTFAST_SRCCOLORKEY);
        if (k == 0) w.back->EndRecord();
        // A text over the panel, moving every other frame.
        w.back->BltFast(static_cast<DWORD>(14 + f / 2), 14, w.sprite, nullptr, DDBLTFAST_SRCCOLORKEY);
        IDirectDrawSurface::CopyPixels(w.front, w.back);
      }
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          ASSERT_EQ(worlds[0].back->GetPixel(x, y), worlds[1].back->GetPixel(x, y))
              << "frame " << f << " at " << x << "," << y;
          ASSERT_EQ(worlds[0].front->GetPixel(x, y), worlds[1].front->GetPixel(x, y))
              << "frame " << f << " at " << x << "," << y;
        }
    }
    EXPECT_EQ(worlds[0].back->RecordsReused() > 0, c.reused);
    for (World& w : worlds)
      for (LPDIRECTDRAWSURFACE s : {w.back, w.front, w.other, w.sprite}) s->Release();
    dd->Release();
  }
}

// The back buffer of a display nobody looks at: every write is checked and answered as
// before, no pixel of it changes, and a recording of the surface it reads from is still
// done first, so that the source has the pixels it would have had.
TEST(DirectDraw, ASurfaceDiscardingWritesAnswersAsBeforeAndKeepsItsPixels) {
  LPDIRECTDRAW dd = new IDirectDraw(1024 * 1024, false);
  LPDIRECTDRAWSURFACE back = Make(dd, 10, 10), sprite = Make(dd, 4, 4), panel = Make(dd, 4, 4);
  back->SetPixel(3, 3, 0x0042);
  back->DiscardWrites();
  DDBLTFX fx{sizeof(DDBLTFX), 0x1234};
  ASSERT_EQ(sprite->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
  // The panel's writes are noted while it records; the blit from it has them done.
  panel->BeginRecord();
  ASSERT_EQ(panel->BltFast(0, 0, sprite, nullptr, DDBLTFAST_WAIT), DD_OK);
  RECT whole{0, 0, 10, 10}, outside{2, 2, 6, 6};
  const WORD block[4] = {1, 2, 3, 4};
  EXPECT_EQ(back->BltFast(3, 3, panel, nullptr, DDBLTFAST_WAIT), DD_OK);
  EXPECT_EQ(panel->GetPixel(3, 3), 0x1234);
  panel->EndRecord();
  EXPECT_EQ(back->Blt(&whole, sprite, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(back->Blt(&whole, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
  EXPECT_EQ(back->WriteBlock(2, 2, 2, 2, block, 2), DD_OK);
  EXPECT_EQ(back->GetPixel(3, 3), 0x0042);
  EXPECT_EQ(back->GetPixel(0, 0), 0);
  // Wrong calls fail as they did.
  EXPECT_EQ(back->BltFast(7, 7, sprite, nullptr, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
  EXPECT_EQ(back->BltFast(0, 0, sprite, &outside, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
  EXPECT_EQ(back->Blt(&whole, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(back->WriteBlock(9, 9, 2, 2, block, 2), DDERR_INVALIDRECT);
  sprite->Lose();
  EXPECT_EQ(back->BltFast(0, 0, sprite, nullptr, DDBLTFAST_WAIT), DDERR_SURFACELOST);
  dd->Release();
  for (LPDIRECTDRAWSURFACE s : {back, sprite, panel}) s->Release();
}
