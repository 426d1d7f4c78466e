/*
 * Checks how GRK sprite packs are read, from raw bytes up to positioned and blinking sprites.
 * Packs come from the build's tool, from the built data folder or from bytes assembled in place. A
 * PakGraf is opened on one, and a Unit made from it takes images from the current offset until one
 * that announces no follower. Units share one global frame table, TabAtomesGlobale, searched from
 * iProchainAtomeLibre, so a test that alters either must leave it usable. Each test opens a screen
 * before loading, since the screen's pixel format decides the stored colours.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "core/Globals.h"
#include "platform/win/Bitmap.h"
#include "platform/win/MessageBox.h"
#include "render/PakGraf.h"
#include "render/Sprite.h"
#include "tests/render/DisplayFixture.h"

namespace {

std::string ToolPath() { return std::string(SARVEK_DATA_DIR) + "/../tools/makegrk"; }

// Writes a pack with the build's tool; true when it succeeded.
bool RunMakeGrk(const std::string& description, const std::string& output) {
  // Each path is quoted so that a folder name with spaces stays one argument. The tool's error
  // output is dropped, so only its exit status tells of a failure.
  std::string cmd = "\"" + ToolPath() + "\" \"" + description + "\" \"" + output + "\" 2>/dev/null";
  return std::system(cmd.c_str()) == 0;
}

}  // namespace

class PakGrafTest : public DisplayTest {};

TEST_F(PakGrafTest, ToolPacksReadBackFrameByFrameInBothFormats) {
  // A 9 x 3 picture: a red frame with a magenta (key) corner and a black pixel, a green
  // frame, and a blue frame kept in memory in a sprite of its own.
  Bitmap bmp;
  bmp.width = 9;
  bmp.height = 3;
  bmp.pixels.assign(27, 0);
  // Pixels are 0xAARRGGBB, row after row: columns 0 to 2 are red, 3 to 5 green and 6 to 8 blue.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 9; ++x) bmp.pixels[y * 9 + x] = x < 3 ? 0xFFFF0000u : x < 6 ? 0xFF00FF00u : 0xFF0000FFu;
  bmp.pixels[0] = 0xFFFF00FFu;
  bmp.pixels[1] = 0xFF000000u;
  ASSERT_TRUE(WriteBmpFile((folder.Path() + "/pic.bmp").c_str(), bmp));
  // A frame line gives x, y, width, height, hot spot x and y, then the flags. Flag 4 asks for the
  // colour key, 0x20 adds scaling and 2 keeps the pixels in memory without a surface.
  folder.Write("pic.txt",
               "# test pack\npicture pic.bmp\nkey 255 0 255\nsprite\nframe 0 0 3 3 1 2 4\n"
               "frame 3 0 3 3 0 0 0x24\nsprite\nframe 6 0 3 3 2 2 2\n");
  folder.Write("GRK/README", "");
  ASSERT_TRUE(RunMakeGrk(folder.Path() + "/pic.txt", folder.Path() + "/GRK/TEST.GRK"));
  // A file header of 16 bytes, then three images of 48: a 24-byte image header and 3 x 3 x 2 = 18
  // bytes of pixels, padded to 24.
  EXPECT_EQ(folder.Read("GRK/TEST.GRK").size(), 16u + 3 * 48);

  struct Case {
    bool rgb555;
    // Pure red, green and blue as the screen stores them: 5-6-5 bits in the first row, 5-5-5 in
    // the second.
    WORD red, green, blue;
  } cases[] = {{false, 0xF800, 0x07E0, 0x001F}, {true, 0x7C00, 0x03E0, 0x001F}};
  for (const Case& c : cases) {
    OpenScreen(0, c.rgb555);
    // The file was written as GRK/TEST.GRK, so opening it must cope with both the backslashes and
    // the lower case.
    PakGraf pack(".\\grk\\test.grk");
    Unit first(&pack);
    ASSERT_EQ(first.iNbAtomes, 2);
    AtomGraf* a = first.TabAtomes[0];
    EXPECT_EQ(a->Header.iHotX, 1);
    EXPECT_EQ(a->Header.iHotY, 2);
    EXPECT_EQ(a->dwAttributs, static_cast<DWORD>(AFFICHE_COLORKEY));
    ASSERT_NE(a->lpSurface, nullptr);
    // Key pixels are stored as 0. A real black would then vanish too, so it is stored as 1, the
    // darkest blue.
    EXPECT_EQ(a->lpSurface->lpSurface->GetPixel(0, 0), 0);       // the key colour
    EXPECT_EQ(a->lpSurface->lpSurface->GetPixel(1, 0), 0x0001);  // black that must show
    EXPECT_EQ(a->lpSurface->lpSurface->GetPixel(2, 2), c.red);
    AtomGraf* b = first.TabAtomes[1];
    EXPECT_EQ(b->dwAttributs, static_cast<DWORD>(AFFICHE_COLORKEY | AFFICHE_SCALE));
    EXPECT_EQ(b->lpSurface->lpSurface->GetPixel(1, 1), c.green);
    Unit second(&pack);
    ASSERT_EQ(second.iNbAtomes, 1);
    AtomGraf* m = second.TabAtomes[0];
    EXPECT_EQ(m->lpSurface, nullptr);
    ASSERT_NE(m->lpPixels, nullptr);
    // Index 8 is the last pixel of the 3 x 3 frame, row 2, column 2.
    EXPECT_EQ(m->lpPixels[8], c.blue);
    // Both sprites take consecutive entries of the global table: the first used two, so the second
    // starts two further on.
    EXPECT_EQ(second.TabAtomes, first.TabAtomes + 2);
    // The pack is at its end: a third sprite is an error, not a read past it.
    EXPECT_THROW(Unit{&pack}, const char*);
    // The screen is closed so that the next pass can open one in the other pixel format. The
    // sprites and the pack are still alive here and are destroyed just after, at the end of the
    // loop body.
    ClosePackScreen();
  }
}

TEST_F(PakGrafTest, TheGamePacksHoldTheirSprites) {
  OpenScreen(1);
  const std::string data = BuiltDataFolder();
  PakGraf cursors((data + "/GRK/CURSORS.GRK").c_str());
  Unit shapes(&cursors);
  EXPECT_EQ(shapes.iNbAtomes, 15);
  EXPECT_EQ(shapes.iMaxWidth, 32);
  EXPECT_EQ(shapes.TabAtomes[0]->Header.iHotX, 2);
  // One sprite uses up the whole pack: no bytes are left behind its fifteenth frame.
  EXPECT_EQ(cursors.iOffset, cursors.Data.size());

  PakGraf loading((data + "/GRK/LOADING.GRK").c_str());
  // The construction order matters: each Unit takes the next sprite of the pack, so swapping these
  // two lines would swap the sprites.
  Unit end(&loading);
  Unit piece(&loading);
  EXPECT_EQ(end.iNbAtomes, 1);
  EXPECT_EQ(piece.iNbAtomes, 1);
  EXPECT_EQ(piece.iMaxWidth, 20);
  EXPECT_EQ(piece.iMaxHeight, 12);

  // The control panel's tab block draws the frame of its current tab: the panel stands
  // under the anthill's tab as under the units' one.
  PakGraf panel((data + "/IHMGRK/PANNEAU/panneau.grk").c_str());
  Unit frames(&panel);
  EXPECT_EQ(frames.iNbAtomes, 2);
  EXPECT_EQ(frames.iMaxWidth, 640);
}

TEST_F(PakGrafTest, ImagesArePaddedToEightBytes) {
  OpenScreen(0);
  folder.Write("a.grk", PackBytes({Solid(3, 3, 0x1234, 1), Solid(2, 1, 0x4321)}));
  PakGraf pack("a.grk");
  // GetNextAtomGraf hands over a frame that the caller must delete; no Unit owns it here.
  std::unique_ptr<AtomGraf> a(pack.GetNextAtomGraf());
  // The offset counts from the end of the file header. The first image takes 24 + 18 bytes padded
  // to 24 = 48; the second has 2 x 1 x 2 = 4 bytes padded to 8, hence 24 + 8 = 32.
  EXPECT_EQ(pack.iOffset, 48u);
  std::unique_ptr<AtomGraf> b(pack.GetNextAtomGraf());
  EXPECT_EQ(pack.iOffset, 48u + 32u);
  EXPECT_EQ(b->lpSurface->lpSurface->GetPixel(1, 0), 0x4321);
}

TEST_F(PakGrafTest, FlagsGiveTheDrawingAttributes) {
  OpenScreen(0);
  // Each flag bit maps to its own attribute, except 2, which only removes the surface. In the last
  // row 4 and 0x20 give 5 and 8 gives 2, so the attributes are 7, and 2 leaves the pixels in
  // memory.
  struct Case {
    uint32_t flags;
    DWORD attributes;
    bool surface;
  } cases[] = {{0, 0, true}, {2, 0, false}, {4 | 0x20, 5, true}, {8, 2, true}, {2 | 4 | 8 | 0x20, 7, false}};
  for (const Case& c : cases) {
    GRK_IMAGE_HEADER h{4, 4, 0, 0, c.flags, 16, 0, 0, 0};
    AtomGraf a(&h, nullptr);
    EXPECT_EQ(a.dwAttributs, c.attributes) << c.flags;
    EXPECT_EQ(a.lpSurface != nullptr, c.surface) << c.flags;
    if (!c.surface) {
      // Without source pixels the memory copy is filled with zeros; index 15 is the last of its 4
      // x 4 pixels.
      EXPECT_EQ(a.lpPixels[15], 0);
    }
  }
  // The header is refused when both of its last two fields are set; one of them alone is accepted.
  GRK_IMAGE_HEADER bad{4, 4, 0, 0, 0, 16, 0, 1, 1};
  EXPECT_THROW(AtomGraf(&bad, nullptr), const char*);
  GRK_IMAGE_HEADER oneReserved{4, 4, 0, 0, 0, 16, 0, 1, 0};
  EXPECT_NO_THROW(AtomGraf(&oneReserved, nullptr));
}

TEST_F(PakGrafTest, BrokenPacksAreRefused) {
  OpenScreen(0);
  // The pack is 104 bytes long: a header of 16, a first image of 48 and a second of 24 + 16 = 40.
  // The cuts below fall in the file header, right after it, in the first image, in the second
  // image's header and one byte before the end.
  const std::string good = PackBytes({Solid(3, 3, 0x1111, 1), Solid(4, 2, 0x2222)});
  // Cut anywhere, the pack is refused when opened or when the cut image is taken.
  for (size_t cut :
       {size_t{0}, size_t{3}, size_t{12}, size_t{16}, size_t{30}, size_t{40}, size_t{70}, good.size() - 1}) {
    folder.Write("cut.grk", good.substr(0, cut));
    EXPECT_THROW(
        {
          PakGraf pack("cut.grk");
          Unit u(&pack);
        },
        const char*)
        << cut;
  }
  // Data sizes that agree with the file but cut an image short.
  for (uint32_t size : {4u, 24u, 40u, 60u}) {
    // The data size sits in bytes 8 to 11, low byte first. It is patched to match the shortened
    // file, so opening succeeds and the error must come from taking the images. With 60, the first
    // image is whole (48) and only 12 bytes of the second header remain.
    std::string bytes = good.substr(0, 16 + size);
    bytes[8] = static_cast<char>(size);
    bytes[9] = bytes[10] = bytes[11] = 0;
    folder.Write("short.grk", bytes);
    PakGraf pack("short.grk");
    EXPECT_THROW(Unit{&pack}, const char*) << size;
  }
  // An image larger than the pack.
  std::string huge = PackBytes({Solid(3, 3, 0x1111)});
  // Bytes 16 and 17 open the first image header, right behind the file header.
  huge[16] = static_cast<char>(0xff);
  huge[17] = static_cast<char>(0xff);
  folder.Write("huge.grk", huge);
  {
    PakGraf pack("huge.grk");
    EXPECT_THROW(pack.GetNextAtomGraf(), const char*);
  }
  std::string magic = good;
  magic[3] = 'X';
  folder.Write("magic.grk", magic);
  EXPECT_THROW(PakGraf("magic.grk"), const char*);
  EXPECT_THROW(PakGraf("missing.grk"), const char*);
  // The whole good pack still reads.
  folder.Write("good.grk", good);
  PakGraf pack("good.grk");
  Unit u(&pack);
  EXPECT_EQ(u.iNbAtomes, 2);
}

// ---------------------------------------------------------------------------------
// Sprites

class SpriteTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    OpenScreen(0);
  }
  // The fixture owns the pack and replaces it on the next call, so a pointer returned earlier must
  // not be used after that. Units already made keep their frames.
  PakGraf* Pack(const std::vector<PackImage>& images) {
    folder.Write("s.grk", PackBytes(images));
    pack = std::make_unique<PakGraf>("s.grk");
    return pack.get();
  }
  // Index in the global table of the sprite's first frame.
  int Entry(const Unit& u) const { return static_cast<int>(u.TabAtomes - TabAtomesGlobale); }
  std::unique_ptr<PakGraf> pack;
};

TEST_F(SpriteTest, MoreBytesSplitThePackIntoSprites) {
  // The last argument of Solid is the more byte: 1 announces another frame of the same sprite, 0
  // ends it. The runs here are 3 and 2 frames long.
  PakGraf* p = Pack({Solid(2, 2, 1, 1), Solid(5, 2, 1, 1), Solid(2, 7, 1, 0), Solid(1, 1, 1, 1), Solid(1, 1, 1, 0)});
  Unit a(p);
  Unit b(p);
  EXPECT_EQ(a.iNbAtomes, 3);
  // The largest width and height may come from different frames: 5 from the second, 7 from the
  // third.
  EXPECT_EQ(a.iMaxWidth, 5);
  EXPECT_EQ(a.iMaxHeight, 7);
  EXPECT_EQ(b.iNbAtomes, 2);
  EXPECT_EQ(Entry(a), 0);
  EXPECT_EQ(Entry(b), 3);
  EXPECT_EQ(iProchainAtomeLibre, 5);
}

TEST_F(SpriteTest, FramesTakeTheFirstLongEnoughRunAndAreGivenBack) {
  std::vector<PackImage> ones(4, Solid(1, 1, 1));
  PakGraf* p = Pack(ones);
  auto u0 = std::make_unique<Unit>(p);
  auto u1 = std::make_unique<Unit>(p);
  auto u2 = std::make_unique<Unit>(p);
  auto u3 = std::make_unique<Unit>(p);
  u2.reset();  // entries 0, 1 and 3 used
  // The search restarts at the beginning so that it meets the hole at entry 2. That hole is one
  // entry long, too short for three frames, so the sprite lands at 4, behind entry 3.
  iProchainAtomeLibre = 0;
  PakGraf* q = Pack({Solid(1, 1, 1, 1), Solid(1, 1, 1, 1), Solid(1, 1, 1, 0), Solid(1, 1, 1, 1), Solid(1, 1, 1, 1),
                     Solid(1, 1, 1, 0)});
  auto three = std::make_unique<Unit>(q);
  EXPECT_EQ(Entry(*three), 4);
  EXPECT_EQ(iProchainAtomeLibre, 7);
  three.reset();
  // Giving the frames back moves the search start down to 3. Entry 3 is still used, so the next
  // three-frame sprite lands at 4 again.
  EXPECT_EQ(iProchainAtomeLibre, 3);
  Unit again(q);
  EXPECT_EQ(Entry(again), 4);
}

TEST_F(SpriteTest, AFullTableIsAnError) {
  // A non-null, aligned address that marks an entry as used. It points to no frame and must never
  // be followed or deleted.
  static AtomGraf* const taken = reinterpret_cast<AtomGraf*>(alignof(AtomGraf));
  for (int i = 0; i < NB_ATOMES_MAX; ++i)
    if (i != 100) TabAtomesGlobale[i] = taken;
  iProchainAtomeLibre = 0;
  // Only entry 100 is free and the sprite needs two entries in a row.
  PakGraf* p = Pack({Solid(1, 1, 1, 1), Solid(1, 1, 1, 0)});
  EXPECT_THROW(Unit{p}, const char*);
  // The false pointers must leave the table before anything treats them as frames, and
  // InitPackSprite then resets the sprite state for later tests.
  for (AtomGraf*& a : TabAtomesGlobale) a = nullptr;
  InitPackSprite();
}

TEST_F(SpriteTest, PositionsFollowTheHotSpot) {
  PackImage im = Solid(8, 8, 0x1234);
  im.hotX = 3;
  im.hotY = 5;
  Unit u(Pack({im}));
  u.InitPosition(100, 50);
  // The corner is the position minus the hot spot: 100 - 3 = 97 and 50 - 5 = 45. InitPosition
  // gives the old corner the same value, while SetPosition first keeps the previous position as
  // the old one.
  EXPECT_EQ(u.iCoinX, 97);
  EXPECT_EQ(u.iCoinY, 45);
  EXPECT_EQ(u.iOldCoinX, 97);
  u.SetPosition(10, 10);
  EXPECT_EQ(u.iOldX, 100);
  EXPECT_EQ(u.iOldCoinY, 45);
  EXPECT_EQ(u.iCoinX, 7);

  ClearMessageBoxRecords();
  AtomGraf* frame = u.TabAtomes[0];
  // Without a current frame InitPosition reports the error and leaves the position at 10. The
  // frame is put back at once so that the sprite can release it.
  u.TabAtomes[0] = nullptr;
  u.InitPosition(300, 300);
  u.TabAtomes[0] = frame;
  ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
  EXPECT_EQ(GetMessageBoxRecords()[0].text, "TabAtomes[AtomCourant] = NULL !");
  EXPECT_EQ(GetMessageBoxRecords()[0].caption, "sprite, Unit::InitPosition");
  EXPECT_EQ(u.iX, 10);
}

TEST_F(SpriteTest, HotSpotsFarOutsideTheirImageAreCutBack) {
  struct Case {
    // The rows try the extreme integers, one step past the limit on each side, and values within
    // it, which are kept as they are.
    int32_t hotX, hotY, keptX, keptY;
  } cases[] = {
      {INT32_MIN, INT32_MAX, -GRK_HOT_SPOT_MAX, GRK_HOT_SPOT_MAX},
      {GRK_HOT_SPOT_MAX + 1, -GRK_HOT_SPOT_MAX - 1, GRK_HOT_SPOT_MAX, -GRK_HOT_SPOT_MAX},
      {-GRK_HOT_SPOT_MAX, 7, -GRK_HOT_SPOT_MAX, 7},
  };
  for (const Case& c : cases) {
    PackImage im = Solid(2, 2, 0x1234);
    im.hotX = c.hotX;
    im.hotY = c.hotY;
    Unit u(Pack({im}));
    EXPECT_EQ(u.TabAtomes[0]->Header.iHotX, c.keptX);
    EXPECT_EQ(u.TabAtomes[0]->Header.iHotY, c.keptY);
    // Positions anywhere on a screen give corners without overflow.
    u.InitPosition(INT32_MAX - GRK_HOT_SPOT_MAX, INT32_MIN + GRK_HOT_SPOT_MAX);
    u.SetPosition(-5, 5);
    EXPECT_EQ(u.iCoinX, -5 - c.keptX);
    EXPECT_EQ(u.iCoinY, 5 - c.keptY);
    UnitClignotant(&u).Affiche(100, 100);
  }
}

TEST_F(SpriteTest, ABlinkingSpriteSkipsOneFrameEvery500Ms) {
  PackImage im = Solid(4, 4, 0x5555);
  im.hotX = 2;
  im.hotY = 2;
  Unit u(Pack({im}));
  UnitClignotant blink(&u);
  EXPECT_EQ(blink.lpPremierAtome, u.TabAtomes[0]);
  cGlobals globals;
  // Ten frames of 50 ms make up the 500 ms, so the eleventh is the one skipped.
  globals.iElapsed = 50;
  lpGlobals = &globals;
  int drawn = 0;
  for (int frame = 0; frame < 11; ++frame) {
    // Clearing before each draw makes the tested pixel tell of this frame alone. The hot spot (2,
    // 2) puts the corner of a sprite drawn at (20, 20) on (18, 18).
    lpScreen->ClearScreen();
    blink.bClignote = 1;
    blink.Affiche(20, 20);
    drawn += Back()->GetPixel(18, 18) == 0x5555;
  }
  // The global points to a local object and must not outlive it.
  lpGlobals = nullptr;
  EXPECT_EQ(drawn, 10);
  // The eleventh frame is the one left out.
  EXPECT_EQ(CountNot(Back(), 0), 0);
}
