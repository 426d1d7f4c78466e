// The OpenGL renderer, offscreen: the sample scene drawn and composed with the 2D
// buffer, read back and checked at pixels the engine's own projection and picking
// predict. A machine where the offscreen context cannot be made fails these tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/GLDisplay.h"
#include "platform/engine3d/GLRenderer.h"
#include "tools/lib/GLSampleScene.h"

namespace {

using namespace glsample;

struct Rgb {
  int r, g, b;
};

Rgb Unpack(uint32_t p) { return Rgb{int(p >> 16) & 255, int(p >> 8) & 255, int(p) & 255}; }

// 16-bit pixels to 8 bits a channel, as GL widens normalised values.
Rgb From565(uint16_t p) {
  return Rgb{int(std::lround((p >> 11) * 255.0 / 31.0)), int(std::lround(((p >> 5) & 63) * 255.0 / 63.0)),
             int(std::lround((p & 31) * 255.0 / 31.0))};
}
Rgb From555(uint16_t p) {
  return Rgb{int(std::lround(((p >> 10) & 31) * 255.0 / 31.0)), int(std::lround(((p >> 5) & 31) * 255.0 / 31.0)),
             int(std::lround((p & 31) * 255.0 / 31.0))};
}

::testing::AssertionResult Near(Rgb actual, double r, double g, double b, double tolerance) {
  if (std::fabs(actual.r - r) <= tolerance && std::fabs(actual.g - g) <= tolerance &&
      std::fabs(actual.b - b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b
                                       << "), expected about (" << r << ", " << g << ", " << b << ")";
}

constexpr int kWidth = 640, kHeight = 480;

// Making an OpenGL context costs about a second under the sanitizers, so the tests
// share one offscreen display (and its context) for each pixel layout, opened by the
// first test that needs it and closed when the program's tests end. Each test still
// builds the scene afresh on it, as a level loaded again would be.
struct SharedGlDisplay {
  bool opened = false;
  std::unique_ptr<V3A_DISPLAY> display;
  std::string error;
};

class SharedGlDisplays : public ::testing::Environment {
 public:
  // The display of that layout, or null with the reason.
  static V3A_DISPLAY* Get(bool rgb555, std::string& error) {
    SharedGlDisplay& slot = slots[rgb555 ? 1 : 0];
    if (!slot.opened) {
      slot.opened = true;
      setenv("SARVEK_RENDER", "offscreen", 1);
      auto display = std::make_unique<V3A_DISPLAY>();
      if (!GlSample_OpenDisplay(display.get(), nullptr, kWidth, kHeight, slot.error))
        slot.error = "the offscreen OpenGL display could not be opened: " + slot.error;
      else if (!GlDisplay_Get(display.get()))
        slot.error = "no OpenGL on the offscreen display: " + GlDisplay_LastError();
      else
        slot.display = std::move(display);
      unsetenv("SARVEK_RENDER");
    }
    error = slot.error;
    return slot.display.get();
  }

  void TearDown() override {
    for (SharedGlDisplay& slot : slots) {
      if (slot.display) GlSample_CloseDisplay(slot.display.get());
      slot = SharedGlDisplay{};
    }
  }

 private:
  static inline SharedGlDisplay slots[2];
};

[[maybe_unused]] ::testing::Environment* const sharedGlDisplays =
    ::testing::AddGlobalTestEnvironment(new SharedGlDisplays);

class GlRender : public ::testing::Test {
 protected:
  virtual bool Rgb555() const { return false; }

  void SetUp() override {
    ResetV3aHost();
    GetV3aHost().rgb555 = Rgb555();
    std::string error;
    V3A_DISPLAY* shared = SharedGlDisplays::Get(Rgb555(), error);
    ASSERT_NE(shared, nullptr) << error;
    display = shared;
    sample = GlSample_CreateScene(display, error);
    ASSERT_NE(sample, nullptr) << error;
  }

  void TearDown() override { GlSample_ReleaseScene(sample); }

  // Renders the scene with a clear 2D buffer and reads the picture back.
  std::vector<uint32_t> Render() {
    V3e_Render(sample->scene, nullptr, 0);
    ClearBack();
    V3a_Show_BackBuffer(display);
    return GlDisplay_Get(display)->ReadPicture();
  }

  void ClearBack() {
    DDBLTFX fx{sizeof(DDBLTFX), 0};
    display->lpBackBuffer->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
  }

  // The pixel a world point falls in, through the active camera.
  void PixelOf(const float world[3], int& x, int& y) {
    V3E_VECTOR w{world[0], world[1], world[2], 1.0f}, c;
    V3e_Matrix_Transform(&sample->camera->matrix, &w, &c);
    float fx = -1, fy = -1;
    ASSERT_EQ(V3e_Scene_Convert_Camera_To_2d(sample->scene, &c, &fx, &fy), 1);
    x = int(std::floor(fx));
    y = int(std::floor(fy));
    ASSERT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << x << ", " << y;
  }

  static Rgb At(const std::vector<uint32_t>& picture, int x, int y) {
    return Unpack(picture[size_t(y) * kWidth + size_t(x)]);
  }

  V3A_DISPLAY* display = nullptr;
  GlSampleScene* sample = nullptr;
};

// The sample as the program shows it: background, a lit object, a hidden object, and
// the line of text laid over the scene with black transparent.
TEST_F(GlRender, SampleSceneIsDrawnLitWithoutHiddenObjectsUnderTheOverlay) {
  std::vector<uint32_t> plain = Render();

  // Background: a pixel whose line of sight meets nothing stays black.
  ASSERT_EQ(V3e_Scene_Pick_Object(sample->scene, kWidth / 2.0f + 0.5f, 3.5f, nullptr), nullptr);
  EXPECT_TRUE(Near(At(plain, kWidth / 2, 3), 0, 0, 0, 0));

  // The crate's top, straight under the lamp: its colour × (ambient + lamp).
  const float top[3] = {kCrate[0], kCrate[1], kCrate[2] + kCrateSide / 2};
  int x = 0, y = 0;
  PixelOf(top, x, y);
  ASSERT_EQ(V3e_Scene_Pick_Object(sample->scene, x + 0.5f, y + 0.5f, nullptr), sample->crate);
  double light[3];
  for (int c = 0; c < 3; ++c) light[c] = (kAmbient[c] + kLampColour[c]) / 255.0;
  EXPECT_TRUE(
      Near(At(plain, x, y), kCrateColour[0] * light[0], kCrateColour[1] * light[1], kCrateColour[2] * light[2], 3));

  // The hidden cube leaves no trace: the picture is the one without it in the chain.
  V3e_Scene_Unlink_Object(sample->scene, sample->ghost);
  std::vector<uint32_t> without = Render();
  V3e_Scene_Link_Object(sample->scene, sample->ghost);
  EXPECT_TRUE(without == plain) << "the hidden cube changed the picture";
  // ... and shown, it is there, magenta.
  int gx = 0, gy = 0;
  PixelOf(kGhost, gx, gy);
  V3e_Object_Unhide(sample->ghost, 1);
  Rgb ghost = At(Render(), gx, gy);
  V3e_Object_Hide(sample->ghost, 1);
  EXPECT_GT(ghost.r, 2 * ghost.g + 10);
  EXPECT_GT(ghost.b, 2 * ghost.g + 10);

  // With the text: every lit 2D pixel shows as it is, every black one shows the scene.
  GlSample_Frame(sample, display);
  std::vector<uint32_t> overlaid = GlDisplay_Get(display)->ReadPicture();
  LPDIRECTDRAWSURFACE shown = display->lpFrontBuffer;
  int textPixels = 0, sceneUnderText = 0, mismatches = 0;
  for (int py = 0; py < kHeight; ++py)
    for (int px = 0; px < kWidth; ++px) {
      uint16_t p = shown->GetPixel(px, py);
      uint32_t expected = plain[size_t(py) * kWidth + size_t(px)];
      if (p != 0) {
        ++textPixels;
        Rgb c = From565(p);
        expected = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
      } else if (py >= kHeight - kTextBottom && py < kHeight - kTextBottom + 10 && expected != 0) {
        ++sceneUnderText;  // a transparent pixel between the letters, over the ground
      }
      if (overlaid[size_t(py) * kWidth + size_t(px)] != expected) ++mismatches;
    }
  EXPECT_GT(textPixels, 100);
  EXPECT_GT(sceneUnderText, 100);
  EXPECT_EQ(mismatches, 0);
  EXPECT_TRUE(Near(From565(uint16_t(display->dwRedMask | display->dwGreenMask)), 255, 255, 0, 0));

  // What is written into the front buffer shows once it is unlocked, over the last frame.
  void* address = nullptr;
  LONG pitch = 0;
  ASSERT_EQ(V3a_Lock_FrontBuffer(display, &address, &pitch), 1);
  static_cast<uint16_t*>(address)[size_t(y) * size_t(pitch / 2) + size_t(x)] = 0x001F;  // blue on the crate
  ASSERT_EQ(V3a_Unlock_FrontBuffer(display, address), 1);
  std::vector<uint32_t> repainted = GlDisplay_Get(display)->ReadPicture();
  EXPECT_TRUE(Near(At(repainted, x, y), 0, 0, 255, 0));
  EXPECT_EQ(At(repainted, x + 1, y).r, At(overlaid, x + 1, y).r);
}

// A flip with no scene drawn (the menus opening over a game) shows a black frame and
// keeps the last scene: the game can still be read as it stood, under what the 2D
// buffer shows now.
TEST_F(GlRender, TheLastSceneOutlivesAFlipWithoutOne) {
  const std::vector<uint32_t> plain = Render();
  ClearBack();
  V3a_Show_BackBuffer(display);
  const std::vector<uint32_t> shown = GlDisplay_Get(display)->ReadPicture();
  EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](uint32_t c) { return c == 0; }));
  EXPECT_TRUE(V3a_Read_Last_Scene(display, display->lpFrontBuffer) == plain);
  ClearBack();
  V3a_Show_BackBuffer(display);
  EXPECT_TRUE(V3a_Read_Last_Scene(display, display->lpFrontBuffer) == plain) << "nor after a second one";
}

// Whatever rows of the shown buffer change between two pictures, far apart or next to
// each other, the picture shows the buffer as it now is over the scene.
TEST_F(GlRender, EveryChangeOfTheShownBufferShows) {
  const std::vector<uint32_t> plain = Render();
  struct Pixel {
    int x, y;
    uint16_t colour;  // 0 lets the scene through
  };
  const std::vector<std::vector<Pixel>> steps = {
      {{5, 0, 0xF800}},                                        // the top row
      {{7, kHeight - 1, 0x07E0}},                              // the bottom row, the top one kept
      {{5, 0, 0}, {kWidth - 1, kHeight / 2, 0x001F}},          // the top one gone, the middle
      {{9, 200, 0xFFFF}, {9, 201, 0xFFFF}, {9, 202, 0x0001}},  // rows side by side
      {{7, kHeight - 1, 0}, {kWidth - 1, kHeight / 2, 0}, {9, 200, 0}, {9, 201, 0}, {9, 202, 0}},
  };
  LPDIRECTDRAWSURFACE front = display->lpFrontBuffer;
  for (size_t step = 0; step < steps.size(); ++step) {
    SCOPED_TRACE(step);
    void* address = nullptr;
    LONG pitch = 0;
    ASSERT_EQ(V3a_Lock_FrontBuffer(display, &address, &pitch), 1);
    for (const Pixel& p : steps[step])
      static_cast<uint16_t*>(address)[size_t(p.y) * size_t(pitch / 2) + size_t(p.x)] = p.colour;
    ASSERT_EQ(V3a_Unlock_FrontBuffer(display, address), 1);
    const std::vector<uint32_t> picture = GlDisplay_Get(display)->ReadPicture();
    int overlaid = 0, wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint16_t p = front->GetPixel(x, y);
        uint32_t expected = plain[size_t(y) * kWidth + size_t(x)];
        if (p != 0) {
          ++overlaid;
          const Rgb c = From565(p);
          expected = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
        }
        wrong += picture[size_t(y) * kWidth + size_t(x)] != expected;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(overlaid, step == 0 ? 1 : step == 1 ? 2 : step == 2 ? 2 : step == 3 ? 5 : 0);
  }
}

// Drawing the scene stands for painting its viewport: whatever the 2D buffer held there
// from the frame before (a band, a marker) is gone and the picture shows through; the 2D
// buffer outside the viewport keeps what was drawn.
TEST_F(GlRender, DrawingTheSceneClearsTheTwoDimensionalBufferInItsViewport) {
  V3E_SCENE* scene = sample->scene;
  const float oldY = scene->viewY, oldHeight = scene->viewHeight;
  scene->viewY = 0.0f;
  scene->viewHeight = kHeight - 100.0f;  // a panel's rows below the view
  LPDIRECTDRAWSURFACE back = display->lpBackBuffer;
  ClearBack();
  RECT mark{10, 10, 60, 60}, panel{10, kHeight - 60, 60, kHeight - 10};
  DDBLTFX white{sizeof(DDBLTFX), 0xFFFF};
  back->Blt(&mark, nullptr, nullptr, DDBLT_COLORFILL, &white);
  back->Blt(&panel, nullptr, nullptr, DDBLT_COLORFILL, &white);
  V3e_Render(scene, back, 0);
  EXPECT_EQ(back->GetPixel(30, 30), 0) << "the mark inside the view is painted over";
  EXPECT_EQ(back->GetPixel(30, kHeight - 30), 0xFFFF) << "the panel below the view stays";
  V3e_Render(scene, nullptr, 0);  // no 2D buffer given: nothing to paint
  scene->viewY = oldY;
  scene->viewHeight = oldHeight;
}

// The lamp over the crate's top (32 units above it) in every way a light can reach it
// or not: the top's colour is crate × (ambient + k × lamp).
TEST_F(GlRender, LightsReachAsTheirRangesConesAndListsSay) {
  V3e_Light_Hide(sample->spot);
  const float top[3] = {kCrate[0], kCrate[1], kCrate[2] + kCrateSide / 2};
  V3E_LIGHT* lamp = sample->lamp;
  const double pi = 3.14159265358979;
  // A spot aimed 15 degrees off the top lies between half its hotspot (10) and half
  // its falloff (20): linear in the cosine.
  const double offset15 = 32.0 * std::tan(15.0 * pi / 180.0);
  const double between = (std::cos(15.0 * pi / 180.0) - std::cos(20.0 * pi / 180.0)) /
                         (std::cos(10.0 * pi / 180.0) - std::cos(20.0 * pi / 180.0));
  auto spot = [&](double offset) {
    V3e_Light_Create_Spot(lamp);
    V3e_Light_Set_Hotspot(lamp, 20);
    V3e_Light_Set_Falloff(lamp, 40);
    V3e_Light_Set_Target(lamp, top[0] + float(offset), top[1], top[2]);
  };
  struct Case {
    const char* name;
    std::function<void()> set;
    double k;
  };
  const Case cases[] = {
      {"shown", [] {}, 1.0},
      {"hidden", [&] { V3e_Light_Hide(lamp); }, 0.0},
      {"half multiplier", [&] { V3e_Light_Set_Multiplier(lamp, 0.5f); }, 0.5},
      {"crate excluded", [&] { V3e_Light_Exclude_Object(lamp, sample->crate, 1); }, 0.0},
      {"only the crate included",
       [&] {
         V3e_Light_Exclude_Scene_All_Object(lamp);
         V3e_Light_Include_Object(lamp, sample->crate, 1);
       },
       1.0},
      {"beyond the outer range", [&] { V3e_Light_Set_Range(lamp, 10, 30); }, 0.0},
      {"within the outer range, no attenuation", [&] { V3e_Light_Set_Range(lamp, 16, 48); }, 1.0},
      {"attenuated halfway",
       [&] {
         V3e_Light_Set_Range(lamp, 16, 48);
         V3e_Light_Set_Attenuation(lamp, 1);
       },
       0.5},
      {"attenuated inside the inner range",
       [&] {
         V3e_Light_Set_Range(lamp, 40, 80);
         V3e_Light_Set_Attenuation(lamp, 1);
       },
       1.0},
      {"spot aimed at it", [&] { spot(0); }, 1.0},
      {"spot 15 degrees off", [&] { spot(offset15); }, between},
      {"spot aimed away", [&] { spot(32.0 * std::tan(25.0 * pi / 180.0)); }, 0.0},
  };
  int x = 0, y = 0;
  PixelOf(top, x, y);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh point lamp over the crate, lighting everything.
    lamp->type = V3E_LIGHT_POINT;
    V3e_Light_Set_Multiplier(lamp, 1.0f);
    V3e_Light_Set_Range(lamp, 0, 1000000.0f);
    V3e_Light_Set_Attenuation(lamp, 0);
    V3e_Light_Include_Scene_All_Object(lamp);
    V3e_Light_Unhide(lamp);
    c.set();
    Rgb p = At(Render(), x, y);
    double e[3];
    for (int ch = 0; ch < 3; ++ch) e[ch] = kCrateColour[ch] * (kAmbient[ch] + c.k * kLampColour[ch]) / 255.0;
    EXPECT_TRUE(Near(p, e[0], e[1], e[2], 3));
  }
}

// A face shows the light on the side the camera sees, whichever way its corners turn
// and whether or not its node's matrix mirrors it: the crate's top with the lamp over
// it is lit, with the lamp inside the crate (under the top) it has the ambient light
// only.
TEST_F(GlRender, FacesAreLitOnTheSideTheyShow) {
  V3e_Light_Hide(sample->spot);
  const float top[3] = {kCrate[0], kCrate[1], kCrate[2] + kCrateSide / 2};
  int x = 0, y = 0;
  PixelOf(top, x, y);
  V3E_FACE* faces = V3e_Object_Get_Faces(sample->crate);
  const int faceCount = V3e_Object_Get_Face_Count(sample->crate);
  auto turnFaces = [&] {
    for (int i = 0; i < faceCount; ++i) {
      std::swap(faces[i].vertex[1], faces[i].vertex[2]);
      std::swap(faces[i].uv[1], faces[i].uv[2]);
    }
  };
  struct Case {
    const char* name;
    bool turned, mirrored;
  };
  const Case cases[] = {
      {"as made", false, false},
      {"corners turned round", true, false},
      {"mirrored", false, true},
      {"mirrored, corners turned round", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.turned) turnFaces();
    V3e_Object_Set_Local_Scale(sample->crate, c.mirrored ? -1.0f : 1.0f, 1.0f, 1.0f);
    for (const bool over : {true, false}) {
      SCOPED_TRACE(over ? "lamp over the top" : "lamp inside the crate");
      V3e_Light_Set_Global_Position(sample->lamp, top[0], top[1], over ? kLamp[2] : kCrate[2]);
      const double k = over ? 1.0 : 0.0;
      Rgb p = At(Render(), x, y);
      double e[3];
      for (int ch = 0; ch < 3; ++ch) e[ch] = kCrateColour[ch] * (kAmbient[ch] + k * kLampColour[ch]) / 255.0;
      EXPECT_TRUE(Near(p, e[0], e[1], e[2], 3));
    }
    if (c.turned) turnFaces();
  }
}

// A light whose range ends, whose light fades or whose cone ends within one large face
// (the ground is two triangles a side) keeps its shape there: the point under it is
// lit as the lamp's distance and cone say, a point beyond has the ambient light only,
// though every corner of the face lies beyond the light's reach.
TEST_F(GlRender, LightEndingWithinAFaceKeepsItsShape) {
  V3e_Light_Hide(sample->spot);
  V3E_LIGHT* lamp = sample->lamp;
  const float under[3] = {20.0f, -20.0f, 0.0f}, beyond[3] = {-25.0f, -30.0f, 0.0f};
  int ux = 0, uy = 0, bx = 0, by = 0;
  PixelOf(under, ux, uy);
  PixelOf(beyond, bx, by);
  ASSERT_EQ(V3e_Scene_Pick_Object(sample->scene, ux + 0.5f, uy + 0.5f, nullptr), sample->ground);
  ASSERT_EQ(V3e_Scene_Pick_Object(sample->scene, bx + 0.5f, by + 0.5f, nullptr), sample->ground);
  V3e_Light_Hide(lamp);
  const std::vector<uint32_t> unlit = Render();
  V3e_Light_Set_Global_Position(lamp, under[0], under[1], 10.0f);
  struct Case {
    const char* name;
    std::function<void()> set;
    double k;  // under the lamp
  };
  const Case cases[] = {
      {"range ending at 20", [&] { V3e_Light_Set_Range(lamp, 0, 20); }, 1.0},
      {"fading from 5 to 20",
       [&] {
         V3e_Light_Set_Range(lamp, 5, 20);
         V3e_Light_Set_Attenuation(lamp, 1);
       },
       2.0 / 3.0},
      {"spot aimed at it",
       [&] {
         V3e_Light_Create_Spot(lamp);
         V3e_Light_Set_Hotspot(lamp, 20);
         V3e_Light_Set_Falloff(lamp, 40);
         V3e_Light_Set_Target(lamp, under[0], under[1], under[2]);
       },
       1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lamp->type = V3E_LIGHT_POINT;
    V3e_Light_Set_Range(lamp, 0, 1000000.0f);
    V3e_Light_Set_Attenuation(lamp, 0);
    V3e_Light_Unhide(lamp);
    c.set();
    const std::vector<uint32_t> lit = Render();
    const Rgb dark = At(unlit, ux, uy);
    double e[3] = {double(dark.r), double(dark.g), double(dark.b)};
    for (int ch = 0; ch < 3; ++ch) e[ch] *= (kAmbient[ch] + c.k * kLampColour[ch]) / kAmbient[ch];
    EXPECT_TRUE(Near(At(lit, ux, uy), e[0], e[1], e[2], 5));
    const Rgb far = At(unlit, bx, by);
    EXPECT_TRUE(Near(At(lit, bx, by), far.r, far.g, far.b, 1));
  }
}

// What the program writes in place is drawn: texture coordinates and vertices without
// any call, a texture map after V3e_Map_Update.
TEST_F(GlRender, InPlaceEditsAndMapUpdatesAreDrawn) {
  // Full white ambient light and no lamps: a pixel is the material × its texel.
  V3e_Light_Hide(sample->lamp);
  V3e_Light_Hide(sample->spot);
  V3e_Scene_Set_Ambient_Light(sample->scene, 255, 255, 255);
  const float ground[3] = {-20.0f, -30.0f, 0.0f};
  int gx = 0, gy = 0;
  PixelOf(ground, gx, gy);
  ASSERT_EQ(V3e_Scene_Pick_Object(sample->scene, gx + 0.5f, gy + 0.5f, nullptr), sample->ground);

  // Every texture coordinate on the middle of the checker's first texel.
  V3E_MAP* map = V3e_Material_Get_Texture_Map(V3e_Object_Find_First_Material(sample->ground));
  ASSERT_NE(map, nullptr);
  V3E_UV* uvs = V3e_Object_Get_Uvs(sample->ground);
  for (int i = 0; i < V3e_Object_Get_Uv_Count(sample->ground); ++i)
    uvs[i] = V3E_UV{0.5f / float(map->width), 0.5f / float(map->height)};
  std::vector<uint32_t> picture = Render();
  Rgb texel = From565(map->pixels[0]);
  EXPECT_TRUE(Near(At(picture, gx, gy), texel.r, texel.g, texel.b, 1));
  EXPECT_TRUE(Near(At(picture, gx + 40, gy - 20), texel.r, texel.g, texel.b, 1));

  // New pixels in the map, announced.
  uint16_t* pixels = V3e_Map_Get_Ptr(map);
  for (int i = 0; i < map->width * map->height; ++i) pixels[i] = 0x001F;  // blue
  V3e_Map_Update(sample->scene, map, 0);
  EXPECT_TRUE(Near(At(Render(), gx, gy), 0, 0, 255, 1));

  // The crate's vertices lifted 12 units: its top is drawn where it now is.
  const float lifted[3] = {kCrate[0], kCrate[1], kCrate[2] + kCrateSide / 2 + 12.0f};
  V3E_VECTOR* vertices = V3e_Object_Get_Vertices(sample->crate);
  for (int i = 0; i < V3e_Object_Get_Vertex_Count(sample->crate); ++i) vertices[i].z += 12.0f;
  int x = 0, y = 0;
  PixelOf(lifted, x, y);
  ASSERT_EQ(V3e_Scene_Pick_Object(sample->scene, x + 0.5f, y + 0.5f, nullptr), sample->crate);
  EXPECT_TRUE(Near(At(Render(), x, y), kCrateColour[0], kCrateColour[1], kCrateColour[2], 1));
}

// Vertices moved in place a few at a time (a plant swaying) are drawn as the same
// arrays sent whole would be: the corners that moved and their neighbours' shading.
TEST_F(GlRender, MovedVerticesAreDrawnAsIfSentWhole) {
  struct Case {
    const char* name;
    V3E_OBJECT* node;
    std::vector<int> moved;  // indices from the array's end when negative
    float lift;
  };
  // A vertex of the crate's top, from the middle of its array: one the camera sees.
  const V3E_VECTOR* crate = V3e_Object_Get_Vertices(sample->crate);
  const int crateCount = V3e_Object_Get_Vertex_Count(sample->crate);
  int middleTop = -1;
  for (int i = crateCount / 4; i < crateCount * 3 / 4 && middleTop < 0; ++i)
    if (crate[i].z == std::max_element(crate, crate + crateCount, [](auto& a, auto& b) { return a.z < b.z; })->z)
      middleTop = i;
  ASSERT_GE(middleTop, 0);
  const Case cases[] = {
      {"one vertex in the middle of the crate", sample->crate, {middleTop}, 5.0f},
      {"the crate's first and last vertices", sample->crate, {0, -1}, -3.0f},
      {"two vertices of the ground far apart", sample->ground, {1, -2}, 20.0f},
      {"the same ones back down", sample->ground, {1, -2}, -20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    V3E_VECTOR* vertices = V3e_Object_Get_Vertices(c.node);
    const int count = V3e_Object_Get_Vertex_Count(c.node);
    ASSERT_GT(count, 12);
    const std::vector<uint32_t> before = Render();
    for (int i : c.moved) vertices[i < 0 ? count + i : i].z += c.lift;
    const std::vector<uint32_t> moved = Render();
    // The same faces at another address: the node is sent whole again.
    V3E_FACE* faces = c.node->faces;
    std::vector<V3E_FACE> copy(faces, faces + c.node->faceCount);
    c.node->faces = copy.data();
    const std::vector<uint32_t> whole = Render();
    c.node->faces = faces;
    EXPECT_TRUE(moved != before) << "the move does not show";
    size_t differ = 0;
    for (size_t i = 0; i < moved.size(); ++i) differ += moved[i] != whole[i];
    EXPECT_EQ(differ, 0u);
  }
}

// A node none of whose vertices can reach the picture is not sent to be drawn; one
// that reaches it by a corner is, and shows there. Placed by the screen point its
// centre falls on (x in pixels, at the crate's height) or by a world point.
TEST_F(GlRender, OnlyWhatTheViewReachesIsSent) {
  // Full white ambient light and no lamps: the crate is drawn in its own colour.
  V3e_Light_Hide(sample->lamp);
  V3e_Light_Hide(sample->spot);
  V3e_Scene_Set_Ambient_Light(sample->scene, 255, 255, 255);
  Render();
  const GlRenderStats all = GlLastRenderStats();
  ASSERT_EQ(all.culled, 0);
  ASSERT_GT(all.nodes, 1);

  struct Case {
    const char* where;
    bool byPixel;
    float x, y, z;  // a pixel (x, y) at height z, or a world point
    bool sent;
  };
  const float row = kHeight / 2.0f, height = kCrate[2];
  const Case cases[] = {
      {"in the middle of the view", true, kWidth / 2.0f, row, height, true},
      {"straddling the left edge", true, -12.0f, row, height, true},
      {"straddling the right edge", true, kWidth + 12.0f, row, height, true},
      {"wholly left of the view", true, -400.0f, row, height, false},
      {"wholly right of the view", true, kWidth + 400.0f, row, height, false},
      {"behind the eye", false, kCameraPosition[0], kCameraPosition[1] - 40.0f, kCameraPosition[2], false},
      {"beyond the far plane", false, 0.0f, 2000000.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    V3E_VECTOR at{c.x, c.y, c.z, 1.0f};
    if (c.byPixel) {
      ASSERT_EQ(V3e_Scene_Convert_2d_To_3d_z(sample->scene, c.x, c.y, c.z, &at), 1);
    }
    V3e_Object_Set_Local_Position(sample->crate, at.x, at.y, at.z);
    const std::vector<uint32_t> picture = Render();
    const GlRenderStats stats = GlLastRenderStats();
    EXPECT_EQ(stats.nodes, c.sent ? all.nodes : all.nodes - 1);
    EXPECT_EQ(stats.culled, c.sent ? 0 : 1);
    EXPECT_LE(stats.draws, all.draws);
    if (c.sent && c.byPixel) {
      const int edge = std::clamp(int(c.x), 1, kWidth - 2);
      EXPECT_TRUE(Near(At(picture, edge, int(row)), kCrateColour[0], kCrateColour[1], kCrateColour[2], 1));
    }
  }
}

// On a 5-5-5 screen (kernel depth 15) the 2D buffer and the texture maps are read in
// that layout.
class GlRender555 : public GlRender {
 protected:
  bool Rgb555() const override { return true; }
};

TEST_F(GlRender555, BufferAndMapsAreReadAsFiveFiveFive) {
  ASSERT_EQ(display->dwGreenMask, 0x03E0u);
  ASSERT_EQ(V3e_Get_Kernel_Depth(), 15);
  V3e_Light_Hide(sample->lamp);
  V3e_Light_Hide(sample->spot);
  V3e_Scene_Set_Ambient_Light(sample->scene, 255, 255, 255);
  GlSample_Frame(sample, display);
  std::vector<uint32_t> picture = GlDisplay_Get(display)->ReadPicture();

  const float ground[3] = {-20.0f, -30.0f, 0.0f};
  int gx = 0, gy = 0;
  PixelOf(ground, gx, gy);
  V3E_MAP* map = V3e_Material_Get_Texture_Map(V3e_Object_Find_First_Material(sample->ground));
  ASSERT_NE(map, nullptr);
  // The pixel is one of the checker's two colours (the squares are 8 texels wide).
  Rgb light = From555(map->pixels[0]), dark = From555(map->pixels[8]);
  Rgb p = At(picture, gx, gy);
  EXPECT_TRUE(Near(p, light.r, light.g, light.b, 1) || Near(p, dark.r, dark.g, dark.b, 1))
      << p.r << ", " << p.g << ", " << p.b;

  int text = 0, notYellow = 0;
  for (int py = 0; py < kHeight; ++py)
    for (int px = 0; px < kWidth; ++px)
      if (display->lpFrontBuffer->GetPixel(px, py) != 0) {
        ++text;
        if (!Near(At(picture, px, py), 255, 255, 0, 0)) ++notYellow;
      }
  EXPECT_GT(text, 100);
  EXPECT_EQ(notYellow, 0);
}

// A headless run without SARVEK_RENDER keeps the engine's model and draws nothing.
TEST(GlHeadless, NoContextUnlessOffscreenIsAsked) {
  unsetenv("SARVEK_RENDER");
  ResetV3aHost();
  V3A_DISPLAY display{};
  std::string error;
  ASSERT_TRUE(GlSample_OpenDisplay(&display, nullptr, 640, 480, error)) << error;
  EXPECT_EQ(GlDisplay_Get(&display), nullptr);
  GlSampleScene* sample = GlSample_CreateScene(&display, error);
  ASSERT_NE(sample, nullptr) << error;
  GlSample_Frame(sample, &display);
  EXPECT_EQ(sample->scene->renders, 1);
  EXPECT_EQ(sample->scene->renderedObjects, 5);
  EXPECT_EQ(GetV3aHost().flips, 1);
  GlSample_ReleaseScene(sample);
  GlSample_CloseDisplay(&display);
}

}  // namespace
