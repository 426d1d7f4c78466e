/*
 * Checks mode selection, drawing, flipping and off-screen surfaces against a display host whose
 * modes, devices and video memory the tests set themselves. Host settings go in before the screen
 * is opened, because the mode and device lists and the buffers are made from them. A test then
 * draws through the global lpScreen or an AtomSurface and reads the result pixel by pixel from
 * Back() or Front(). Tests that need a second mode or configuration call ClosePackScreen before
 * opening again, since they all work on that one global.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Options.h"
#include "platform/win/MessageBox.h"
#include "render/Screen.h"
#include "tests/render/DisplayFixture.h"

using ScreenTest = DisplayTest;

TEST_F(ScreenTest, ListsOnlyFourThirdsModesOfAtLeast640) {
  // Three of the six modes stay: 1280 x 1024 is 5:4 (1280 x 3 = 3840 but 1024 x 4 = 4096), 512 x
  // 384 is 4:3 but too narrow, and the second 800 x 600 is 32 bits deep.
  GetV3aHost().modes = {{640, 480, 16},   {800, 600, 16}, {1024, 768, 16},
                        {1280, 1024, 16}, {512, 384, 16}, {800, 600, 32}};
  InitPackScreen(nullptr);
  ASSERT_EQ(lpScreen->nDriverDevices, 1);
  ASSERT_EQ(lpScreen->nModes, 3);
  EXPECT_EQ(lpScreen->Modes[0].iWidth, 640);
  EXPECT_EQ(lpScreen->Modes[1].iWidth, 800);
  EXPECT_EQ(lpScreen->Modes[2].iWidth, 1024);
  EXPECT_EQ(lpScreen->Modes[2].iDriverMode, 2);
  EXPECT_EQ(lpScreen->DriverDevices[0].iNbModes, 3);
}

TEST_F(ScreenTest, AcceptsDevicesByTheirFlags) {
  // {hardware, windowed, depths, caps}: only the first and the last can be used, and the
  // last only when the program runs full screen.
  GetV3aHost().devices = {
      {1, 1, DDBD_16, 0x4}, {0, 1, DDBD_16, 0x4}, {1, 1, DDBD_32, 0x4}, {1, 1, DDBD_16, 0x2}, {1, 0, DDBD_16, 0x4}};
  // The second device fails for its hardware flag, the third for offering 32 bits alone, the
  // fourth for its caps. The fifth differs from the first by its windowed flag only, so this
  // setting decides whether it is listed.
  folder.Write("INI/ZEDI.INI", "[Application]\nFullscreen=0\n");
  InitPackScreen(nullptr);
  ASSERT_EQ(lpScreen->nDriverDevices, 1);
  EXPECT_EQ(lpScreen->DriverDevices[0].iD3DDevice, 0);
  ClosePackScreen();

  folder.Write("INI/ZEDI.INI", "[Application]\nFullscreen=1\n");
  InitPackScreen(nullptr);
  ASSERT_EQ(lpScreen->nDriverDevices, 2);
  // iD3DDevice is the index in the host's own list, not the position in DriverDevices: entry 1
  // here is the host's device 4.
  EXPECT_EQ(lpScreen->DriverDevices[1].iD3DDevice, 4);
  // Each device lists its driver's modes again.
  EXPECT_EQ(lpScreen->DriverDevices[1].iFirstMode, 3);
  EXPECT_EQ(lpScreen->nModes, 6);
}

TEST_F(ScreenTest, SettingAModeSizesTheScreenAndItsFormat) {
  struct Case {
    int resolution;
    bool rgb555;
    int width, height, kind;
  } cases[] = {{0, false, 640, 480, 1}, {1, true, 800, 600, 0}, {2, false, 1024, 768, 1}};
  for (const Case& c : cases) {
    OpenScreen(c.resolution, c.rgb555);
    EXPECT_EQ(lpScreen->iWidth, c.width);
    EXPECT_EQ(lpScreen->iHeight, c.height);
    EXPECT_EQ(Back()->Width(), c.width);
    // Kind 0 goes with the 555 layout and kind 1 with 565.
    EXPECT_EQ(lpScreen->GetFormatPixel().iKind, c.kind);
    EXPECT_EQ(iScreenWidth, c.width);
    // The view is 90 rows shorter than the screen whatever the mode: 390, 510 and 678 rows here.
    EXPECT_EQ(iViewHeight, c.height - 90);
    EXPECT_TRUE(lpScreen->dwEtat & SCREEN_MODE_SET);
    ClosePackScreen();
  }
}

TEST_F(ScreenTest, AModeTheListDoesNotHoldIsRefused) {
  InitPackScreen(nullptr);
  // Both numbers come from ZEDI.INI: the error names the file and the key.
  const struct {
    // The list holds entries 0 to 2, so 3 is the first index past its end. The largest int would
    // overflow in a bound check that added to the index before comparing it.
    int driver, resolution;
    const char* named;
  } cases[] = {{0, 3, "ZEDI.INI : [VIDEO] RESOLUTION=3"},
               {0, -1, "ZEDI.INI : [VIDEO] RESOLUTION=-1"},
               {-1, 0, "ZEDI.INI : [VIDEO] DRIVER=-1"},
               {2147483647, 0, "ZEDI.INI : [VIDEO] DRIVER=2147483647"}};
  for (const auto& c : cases) {
    lpScreen->iDriver = c.driver;
    lpScreen->iResolution = c.resolution;
    // Stays empty when nothing is thrown, so a mode accepted by mistake fails the search below as
    // well.
    std::string error;
    try {
      lpScreen->InitModeEcran();
    } catch (const char* text) {
      error = text;
    }
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
  // The last case left iDriver at 2147483647; a valid index goes back before the mode is asked for
  // by its size.
  lpScreen->iDriver = 0;
  EXPECT_THROW(lpScreen->InitModeEcran(0, 1280, 1024), const char*);
  lpScreen->InitModeEcran(0, 800, 600);
  // A mode chosen by size stores its index in the list, as if RESOLUTION had named it.
  EXPECT_EQ(lpScreen->iResolution, 1);
}

TEST_F(ScreenTest, BufferOperationsNeedAMode) {
  InitPackScreen(nullptr);
  EXPECT_THROW(lpScreen->LockBack(), const char*);
  EXPECT_THROW(lpScreen->SwapScreen(), const char*);
  EXPECT_THROW(lpScreen->ClearScreen(), const char*);
  // Even a block with nothing to draw must throw, so the missing mode is noticed before any early
  // return for empty input.
  BLOCK_BUFFER b{nullptr, 0, 0, 0, 0};
  EXPECT_THROW(lpScreen->AfficheBuffer(&b), const char*);
  FORMAT_PIXEL f;
  EXPECT_THROW(lpScreen->ScreenGetFormatPixel(&f), const char*);
}

TEST_F(ScreenTest, ColoursAndConversionInBothFormats) {
  OpenScreen(0, false);
  lpScreen->SetCouleur(255, 255, 255);
  EXPECT_EQ(lpScreen->wCouleur, 0xFFFF);
  // Pure red, green and blue in 565, the layout the conversion starts from. On a 565 screen the
  // data stays as it is; the size passed is in bytes, 6 for these three pixels.
  WORD px[3] = {0xF800, 0x07E0, 0x001F};
  lpScreen->AdapteDataFormatEcran(px, sizeof(px));
  EXPECT_EQ(px[0], 0xF800);
  ClosePackScreen();

  OpenScreen(0, true);
  lpScreen->SetCouleur(255, 255, 255);
  EXPECT_EQ(lpScreen->wCouleur, 0x7FFF);
  lpScreen->SetCouleur(255, 0, 0);
  EXPECT_EQ(lpScreen->wCouleur, 0x7C00);
  // An odd number of pixels: the last one is converted too.
  WORD odd[3] = {0xF800, 0x07E0, 0xF800};
  lpScreen->AdapteDataFormatEcran(odd, sizeof(odd));
  EXPECT_EQ(odd[0], 0x7C00);
  // Green drops from six bits to five: 0x07E0 is 63 << 5 and becomes 31 << 5, which is 0x03E0.
  EXPECT_EQ(odd[1], 0x03E0);
  EXPECT_EQ(odd[2], 0x7C00);
  // Blue takes the low five bits in both layouts, so its value does not change.
  WORD one = 0x001F;
  lpScreen->AdapteDataFormatEcran(&one, 2);
  EXPECT_EQ(one, 0x001F);
}

TEST_F(ScreenTest, FillsStayOnTheBackBuffer) {
  OpenScreen(0);
  lpScreen->SetCouleur(255, 255, 255);
  // Right and bottom are exclusive and the rectangle runs off the screen: columns 630 to 639 and
  // rows 470 to 479 remain, 100 pixels.
  RECT corner{630, 470, 650, 490};
  lpScreen->AfficheBlockCouleur(&corner);
  EXPECT_EQ(CountNot(Back(), 0), 100);
  EXPECT_EQ(Back()->GetPixel(639, 479), 0xFFFF);
  EXPECT_EQ(Back()->GetPixel(629, 479), 0);

  lpScreen->ClearScreen();
  EXPECT_EQ(CountNot(Back(), 0), 0);
  RECT r{10, 20, 14, 25};
  lpScreen->AfficheRectangle(&r);
  // A 4 x 5 outline: 4 + 4 + 3 + 3 pixels, the inside left alone.
  EXPECT_EQ(CountNot(Back(), 0), 14);
  // The last corner drawn is (13, 24); column 14 is the exclusive right edge and stays black.
  EXPECT_EQ(Back()->GetPixel(13, 24), 0xFFFF);
  EXPECT_EQ(Back()->GetPixel(11, 21), 0);
  EXPECT_EQ(Back()->GetPixel(14, 20), 0);

  // A lost back buffer is restored and the fill done again.
  Back()->Lose();
  lpScreen->AfficheLigneHorizontale(0, 0, 640);
  EXPECT_EQ(Back()->GetPixel(639, 0), 0xFFFF);
}

TEST_F(ScreenTest, AfficheBufferClipsToTheScreen) {
  OpenScreen(0);
  std::vector<WORD> block(16 * 8);
  // Values run from 1 to 128: none is 0, so counting non-black pixels counts the copied ones, and
  // each value tells which place in the block it came from.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<WORD>(i + 1);
  struct Case {
    int x, y, visible;
  } cases[] = {{-4, -2, 12 * 6}, {636, 476, 4 * 4}, {640, 0, 0}, {-16, 10, 0}, {100, 100, 128}};
  for (const Case& c : cases) {
    lpScreen->ClearScreen();
    BLOCK_BUFFER b{block.data(), 16, 8, c.x, c.y};
    lpScreen->AfficheBuffer(&b);
    EXPECT_EQ(CountNot(Back(), 0), c.visible) << c.x << "," << c.y;
    // The lock is given back even when the block lies wholly off the screen.
    EXPECT_EQ(lpScreen->iLock, 0);
  }
  lpScreen->ClearScreen();
  BLOCK_BUFFER b{block.data(), 16, 8, -4, -2};
  lpScreen->AfficheBuffer(&b);
  // Row 2 column 4 of the block lands at (0, 0).
  EXPECT_EQ(Back()->GetPixel(0, 0), block[2 * 16 + 4]);
  EXPECT_EQ(Back()->GetPixel(11, 5), block[7 * 16 + 15]);
  // Nothing is copied while a buffer is locked.
  ASSERT_TRUE(lpScreen->LockBack());
  // Locks do not nest: the second request is refused while the first is held, and a single
  // UnlockBack ends it.
  EXPECT_FALSE(lpScreen->LockBack());
  lpScreen->UnlockBack();
}

TEST_F(ScreenTest, LockGivesTheBufferAndItsPitch) {
  OpenScreen(1);
  ASSERT_TRUE(lpScreen->LockBack());
  // The pitch counts bytes and may exceed 1600, so rows are reached through a byte pointer and
  // only then indexed as 16-bit pixels.
  auto* base = static_cast<uint8_t*>(lpScreen->GetBuffer());
  const LONG pitch = lpScreen->GetPitch();
  EXPECT_GE(pitch, 800 * 2);
  reinterpret_cast<WORD*>(base + 599 * pitch)[799] = 0x1234;
  lpScreen->UnlockBack();
  EXPECT_EQ(Back()->GetPixel(799, 599), 0x1234);
}

namespace {
// Records the order in which SwapScreen calls the cursor. The surface in back is borrowed and must
// be set before the first swap, because DrawBeforeFlip uses it unchecked.
struct RecordingCursor : cCurseurEcran {
  std::vector<std::string> calls;
  LPDIRECTDRAWSURFACE back = nullptr;
  void DrawBeforeFlip() override {
    calls.push_back("draw");
    // Finding this pixel on the front buffer proves the cursor was drawn before the flip, not
    // after it.
    back->SetPixel(5, 5, 0xABCD);
  }
  void RestoreAfterFlip() override { calls.push_back("restore"); }
};
}  // namespace

TEST_F(ScreenTest, SwapShowsTheBackBufferWithTheCursorOnIt) {
  OpenScreen(0);
  RecordingCursor cursor;
  cursor.back = Back();
  lpScreen->SetCurseur(&cursor);
  lpScreen->SetCouleur(0, 255, 0);
  lpScreen->AfficheLigneVerticale(3, 0, 480);
  // Only the difference matters, as opening the screen may already have flipped.
  const int flips = GetV3aHost().flips;
  EXPECT_EQ(lpScreen->SwapScreen(), 1);
  EXPECT_EQ(GetV3aHost().flips, flips + 1);
  EXPECT_EQ(cursor.calls, (std::vector<std::string>{"draw", "restore"}));
  EXPECT_EQ(Front()->GetPixel(3, 479), 0x07E0);
  EXPECT_EQ(Front()->GetPixel(5, 5), 0xABCD);
  // The cursor lives on this test's stack, so the screen must let go of it before it is destroyed.
  lpScreen->SetCurseur(nullptr);
}

// Frame after frame, whatever drew on the back buffer, the flip shows all of it.
TEST_F(ScreenTest, EveryFlipShowsTheWholeBackBuffer) {
  OpenScreen(0);
  std::vector<WORD> block(16 * 8);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<WORD>(0x100 + i);
  struct Frame {
    const char* name;
    // A plain function pointer takes only lambdas without captures, which is why the pixels arrive
    // as an argument.
    void (*draw)(const std::vector<WORD>& pixels);
  } frames[] = {
      {"nothing", [](const std::vector<WORD>&) {}},
      {"a block",
       [](const std::vector<WORD>& pixels) {
         BLOCK_BUFFER b{pixels.data(), 16, 8, 100, 100};
         lpScreen->AfficheBuffer(&b);
       }},
      {"a cleared screen and a block across its corner",
       [](const std::vector<WORD>& pixels) {
         lpScreen->ClearScreen();
         BLOCK_BUFFER b{pixels.data(), 16, 8, 630, 476};
         lpScreen->AfficheBuffer(&b);
       }},
      {"pixels through the lock",
       [](const std::vector<WORD>&) {
         // A fatal assertion leaves only this lambda, not the test, and needs it to return void.
         ASSERT_TRUE(lpScreen->LockBack());
         auto* row = static_cast<uint8_t*>(lpScreen->GetBuffer()) + 300 * lpScreen->GetPitch();
         // These two writes go straight to memory, past the screen's drawing methods, and far
         // apart on the row, so the flip cannot rely on those methods to know what changed.
         reinterpret_cast<WORD*>(row)[7] = 0x1234;
         reinterpret_cast<WORD*>(row)[600] = 0x4321;
         lpScreen->UnlockBack();
       }},
      {"lines",
       [](const std::vector<WORD>&) {
         lpScreen->SetCouleur(255, 0, 0);
         lpScreen->AfficheLigneHorizontale(0, 200, 640);
         lpScreen->AfficheLigneVerticale(320, 0, 480);
       }},
      {"nothing again", [](const std::vector<WORD>&) {}},
  };
  for (const Frame& frame : frames) {
    SCOPED_TRACE(frame.name);
    frame.draw(block);
    ASSERT_EQ(lpScreen->SwapScreen(), 1);
    // The back buffer must keep its picture through the swap: if the two were merely exchanged, it
    // could hold an older frame and differ here.
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) ASSERT_EQ(Front()->GetPixel(x, y), Back()->GetPixel(x, y)) << x << "," << y;
  }
}

TEST_F(ScreenTest, FreeVideoMemoryAndItsErrorBoxes) {
  OpenScreen(0);
  const DWORD before = GetFreeVideoMemory(DDSCAPS_LOCALVIDMEM);
  EXPECT_GT(before, 0u);
  ATOM_SURFACE_CREATION c{lpScreen, 100, 100, 1};
  {
    // The inner scope destroys the surface before the last measurement, which must find all its
    // memory returned.
    AtomSurface s(&c);
    EXPECT_EQ(s.bVideoMemory, 1);
    EXPECT_LT(GetFreeVideoMemory(DDSCAPS_LOCALVIDMEM), before);
  }
  EXPECT_EQ(GetFreeVideoMemory(DDSCAPS_LOCALVIDMEM), before);

  ClearMessageBoxRecords();
  // A failed query gives 0 and two boxes, the first naming the call and the second the error.
  lpScreen->Display.lpDD->FailNextVidMemQuery(DDERR_INVALIDPARAMS);
  EXPECT_EQ(GetFreeVideoMemory(DDSCAPS_TEXTURE), 0u);
  const auto& boxes = GetMessageBoxRecords();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "DX ERROR ON GETAVAILABLEVIDMEM");
  EXPECT_EQ(boxes[0].caption, "DX ERROR");
  EXPECT_EQ(boxes[1].text, "INVALID PARAMS\n");
}

// ---------------------------------------------------------------------------------
// AtomSurface

class AtomSurfaceTest : public DisplayTest {
 protected:
  // A surface whose every pixel is `colour`, with a black column at x = 0.
  std::unique_ptr<AtomSurface> Make(int w, int h, WORD colour, int video = 0) {
    ATOM_SURFACE_CREATION c{lpScreen, w, h, video};
    auto s = std::make_unique<AtomSurface>(&c);
    std::vector<WORD> px(static_cast<size_t>(w) * h, colour);
    // The black column makes the colour key visible, and takes one column off every count of
    // non-black pixels in which it is on the screen.
    for (int y = 0; y < h; ++y) px[static_cast<size_t>(y) * w] = 0;
    s->SetSurfaceData(px.data());
    return s;
  }
};

TEST_F(AtomSurfaceTest, UnscaledBlitsDrawOnlyWhatIsOnTheScreen) {
  OpenScreen(1);
  auto s = Make(32, 32, 0x1111);
  // Row 600 is the first below the screen; drawing nothing is still a success.
  EXPECT_EQ(s->AfficheSurface(nullptr, -8, 600, 0), DD_OK);
  EXPECT_EQ(CountNot(Back(), 0), 0);
  s->AfficheSurface(nullptr, -8, 10, 0);
  // Eight source columns are cut off at the left, the black one among them, leaving 24 x 32.
  EXPECT_EQ(CountNot(Back(), 0), 24 * 32);
  EXPECT_EQ(Back()->GetPixel(0, 10), 0x1111);
  EXPECT_EQ(Back()->GetPixel(23, 41), 0x1111);
  EXPECT_EQ(Back()->GetPixel(24, 10), 0);
  lpScreen->ClearScreen();
  s->AfficheSurface(nullptr, 790, 590, 0);
  // Of the 10 x 10 pixels on the screen, the first column is black, hence 9 x 10.
  EXPECT_EQ(CountNot(Back(), 0), 9 * 10);
}

TEST_F(AtomSurfaceTest, ColourKeyKeepsWhatIsUnderBlack) {
  OpenScreen(0);
  auto s = Make(8, 8, 0x2222);
  lpScreen->SetCouleur(255, 0, 0);
  // A red ground is needed because on black a skipped pixel and a drawn black one would look
  // alike.
  RECT all{0, 0, 640, 480};
  lpScreen->AfficheBlockCouleur(&all);
  s->AfficheSurface(nullptr, 10, 10, AFFICHE_COLORKEY);
  EXPECT_EQ(Back()->GetPixel(10, 10), 0xF800);  // black column: transparent
  EXPECT_EQ(Back()->GetPixel(11, 10), 0x2222);
  s->AfficheSurface(nullptr, 30, 10, 0);
  EXPECT_EQ(Back()->GetPixel(30, 10), 0);  // without the key black is drawn
  s->AfficheSurface(nullptr, 50, 10, AFFICHE_FRONT);
  EXPECT_EQ(Front()->GetPixel(51, 10), 0x2222);
}

TEST_F(AtomSurfaceTest, ScaledBlitsStretchFrom640By480) {
  OpenScreen(1);
  auto s = Make(64, 48, 0x3333);
  // The factor is 800 / 640 = 1.25: 100 becomes 125, the width 64 becomes 80 and the height 48
  // becomes 60, which gives the exclusive edges 205 and 185.
  s->AfficheSurface(nullptr, 100, 100, AFFICHE_SCALE | AFFICHE_COLORKEY);
  // (125, 125) to (205, 185), the first source column (black, keyed) spread over one
  // or two destination columns.
  EXPECT_EQ(Back()->GetPixel(204, 184), 0x3333);
  EXPECT_EQ(Back()->GetPixel(205, 150), 0);
  EXPECT_EQ(Back()->GetPixel(150, 185), 0);
  EXPECT_EQ(Back()->GetPixel(150, 124), 0);
  EXPECT_EQ(Back()->GetPixel(125, 150), 0);
  EXPECT_EQ(Back()->GetPixel(127, 150), 0x3333);
  ClosePackScreen();

  // At 640 x 480 no scaling is needed.
  OpenScreen(0);
  auto t = Make(64, 48, 0x3333);
  t->AfficheSurface(nullptr, 100, 100, AFFICHE_SCALE);
  EXPECT_EQ(CountNot(Back(), 0), 63 * 48);
}

TEST_F(AtomSurfaceTest, LostSurfacesAreRestored) {
  OpenScreen(0);
  auto s = Make(4, 4, 0x4444);
  // Source and destination are lost together, so one call has to recover both and still draw.
  s->lpSurface->Lose();
  Back()->Lose();
  EXPECT_EQ(s->AfficheSurface(nullptr, 0, 0, 0), DD_OK);
  EXPECT_EQ(Back()->GetPixel(1, 1), 0x4444);
  s->lpSurface->Lose();
  void* address = nullptr;
  LONG pitch = 0;
  EXPECT_TRUE(s->Lock(&address, &pitch));
  EXPECT_TRUE(s->Unlock(address));
}

TEST_F(AtomSurfaceTest, FallsBackToSystemMemoryWhenVideoMemoryIsShort) {
  // The two 640 x 480 buffers take 1,228,800 of the 3,145,728 bytes, leaving at most 1,916,928.
  // The first surface needs 480,000 and fits; the second needs 2,000,000 and cannot.
  GetV3aHost().videoMemory = 3u * 1024 * 1024;  // the two buffers and little more
  OpenScreen(0);
  auto a = Make(600, 400, 0x1, 1);
  EXPECT_EQ(a->bVideoMemory, 1);
  auto b = Make(1000, 1000, 0x1, 1);
  EXPECT_EQ(b->bVideoMemory, 0);
  // This global forces system memory even for 128 bytes that would fit. It is cleared right after
  // use so that it does not reach later surfaces.
  bSurfacesEnMemoireSysteme = 1;
  auto c = Make(8, 8, 0x1, 1);
  bSurfacesEnMemoireSysteme = 0;
  EXPECT_EQ(c->bVideoMemory, 0);
  ATOM_SURFACE_CREATION bad{lpScreen, 0, 8, 0};
  EXPECT_THROW(AtomSurface{&bad}, const char*);
}

TEST_F(AtomSurfaceTest, AfficheRectClipsGlyphsToTheScreen) {
  OpenScreen(0);
  auto s = Make(16, 16, 0x5555);
  RECT cell{0, 0, 16, 16};
  // At (-4, -4) the black column is clipped away, leaving a full 12 x 12; at (10, 10) it is on the
  // screen, so 15 x 16 are counted.
  struct Case {
    int x, y, visible;
  } cases[] = {{-4, -4, 12 * 12}, {630, 470, 9 * 10}, {640, 10, 0}, {10, -16, 0}, {10, 10, 15 * 16}};
  for (const Case& c : cases) {
    lpScreen->ClearScreen();
    EXPECT_EQ(s->AfficheRect(&cell, c.x, c.y), DD_OK);
    EXPECT_EQ(CountNot(Back(), 0), c.visible) << c.x << "," << c.y;
  }
}

TEST_F(AtomSurfaceTest, GetSurfaceDataCopiesTheClippedArea) {
  OpenScreen(0);
  Back()->SetPixel(0, 0, 0x0101);
  Back()->SetPixel(639, 479, 0x0202);
  // The fill marks pixels the copy must not touch; the checks keep away from column 0, which Make
  // leaves black.
  auto save = Make(8, 8, 0x7777);
  save->GetSurfaceData(Back(), -3, -2);
  // (0, 0) of the screen lands at (3, 2); what lies off the screen is left alone.
  EXPECT_EQ(save->lpSurface->GetPixel(3, 2), 0x0101);
  EXPECT_EQ(save->lpSurface->GetPixel(1, 1), 0x7777);
  save->GetSurfaceData(Back(), 636, 476);
  EXPECT_EQ(save->lpSurface->GetPixel(3, 3), 0x0202);
  // Column 4 would be screen column 640 in this copy, and row 1 was above the screen in the first,
  // so neither call may write here.
  EXPECT_EQ(save->lpSurface->GetPixel(4, 1), 0x7777);
}
