#include <gtest/gtest.h>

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
