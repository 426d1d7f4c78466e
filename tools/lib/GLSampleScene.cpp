/*
 * Builds a small lit scene from models described in text, and draws it with a line of text on top.
 * The descriptions are turned into model files in memory, kept in the shared map "files", and the
 * kernel reads them back through the Serve callbacks. GlSample_OpenDisplay comes first, then
 * GlSample_CreateScene, then GlSample_Animate and GlSample_Frame for each picture. The scene is
 * released before the display is closed.
 */
#include "tools/lib/GLSampleScene.h"

#include <stb/stb_image_write.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "platform/display/GLDisplay.h"
#include "tools/lib/ModelWriter.h"

using namespace glsample;

namespace {

// The models, as the model maker reads them.
const char* kGround = R"(material ground 255 255 255 checker.dmf
box ground - ground 0 0 0 100 100 1
)";
// The colour and the side of 8 repeat kCrateColour and kCrateSide in the header; change them
// together.
const char* kCrateModel = R"(material crate 200 60 40
box crate - crate 0 0 0 8 8 8
)";
// A prism stands on its origin, so this one reaches from z 0 to 16 when placed at z 0.
const char* kTower = R"(material tower 60 90 200
prism tower - tower 0 0 0 4 16 8
)";
// Six legs on a body of length 12, with a walk of 24 frames swinging 25 degrees each way.
// Materials come before the items that name them, as the parser looks only at earlier lines.
const char* kAnt = R"(material shell 120 60 30
material legs 60 30 15
node ant - 0 0 0
insect body ant shell legs 0 0 0 12 6
walk 24 25
)";
// Colour and side repeat kGhostColour and the side of 6 noted at kGhost.
const char* kGhostModel = R"(material ghost 255 0 255
box ghost - ghost 0 0 0 6 6 6
)";

// Files served to the kernel while the models load.
std::map<std::string, std::vector<uint8_t>> files;

// What the kernel holds as an S_ENGINE_FILE while a file is open. It points into the map "files"
// and owns no bytes, so an entry must not be changed or erased before ServeClose.
struct ServedFile {
  const std::vector<uint8_t>* bytes;
};

S_ENGINE_FILE* ServeOpen(const char* name, const char*) {
  auto it = files.find(name);
  if (it == files.end()) return nullptr;
  return reinterpret_cast<S_ENGINE_FILE*>(new ServedFile{&it->second});
}

// Hands out the map's own buffer without a copy; it stays valid until the entry changes or the map
// is cleared.
int ServeRead(S_ENGINE_FILE* record, uint8_t** bytes, uint32_t* size) {
  auto* f = reinterpret_cast<ServedFile*>(record);
  *bytes = const_cast<uint8_t*>(f->bytes->data());
  *size = uint32_t(f->bytes->size());
  return 1;
}

void ServeClose(S_ENGINE_FILE* record) { delete reinterpret_cast<ServedFile*>(record); }

// A checker of two greens, 8 × 8 squares of 8 texels.
std::vector<uint8_t> CheckerPng() {
  constexpr int kSide = 64;
  std::vector<uint8_t> rgba(kSide * kSide * 4);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      uint8_t* p = rgba.data() + (y * kSide + x) * 4;
      // Squares alternate by parity: texel (8, 0) gives 1 + 0 and is dark, (8, 8) gives 1 + 1 and
      // is light.
      bool dark = (((x / 8) + (y / 8)) & 1) != 0;
      p[0] = dark ? 70 : 110;
      p[1] = dark ? 120 : 170;
      p[2] = dark ? 50 : 80;
      p[3] = 255;
    }
  std::vector<uint8_t> bytes;
  // The callback appends, so the picture comes out whole even if it is delivered in several
  // pieces.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &bytes, kSide, kSide, 4, rgba.data(), kSide * 4);
  return bytes;
}

// The animation name may be null for a model that does not move. On a parse failure nothing is
// added to the map and the parser's reason is left in error.
bool AddModel(const char* name, const char* text, const char* animation, std::string& error) {
  ModelDescription model;
  if (!ParseModelDescription(text, model, error)) return false;
  files[name] = WriteModelFile(model);
  if (animation) files[animation] = WriteAnimationFile(model);
  return true;
}

V3E_OBJECT* Place(V3E_SCENE* scene, const char* name, float x, float y, float z, std::string& error) {
  V3E_OBJECT* o = V3e_Load_Sdk_o3d(scene, name);
  if (!o) {
    error = std::string("cannot load ") + name;
    return nullptr;
  }
  V3e_Object_Set_Local_Position(o, x, y, z);
  return o;
}

}  // namespace

bool GlSample_OpenDisplay(V3A_DISPLAY* d, HWND hwnd, int width, int height, std::string& error) {
  *d = V3A_DISPLAY{};
  V3a_Init_Io(d, nullptr, nullptr, nullptr, nullptr);
  d->hWnd = hwnd;
  if (!V3a_DDDriver_Get_List(d) || !V3a_DDDriver_Init(d, 0) || !V3a_D3DDriver_Init(d) ||
      !V3a_D3DDriver_Get_Device_List(d)) {
    error = "no display driver";
    return false;
  }
  // With several matching modes the last one wins; -1 means that none matched.
  int mode = -1;
  for (int i = 0; i < d->nModes; ++i)
    if (d->Modes[i].iWidth == width && d->Modes[i].iHeight == height && d->Modes[i].iBpp == 16) mode = i;
  if (mode < 0) {
    error = "no 16-bit mode of that size";
    V3a_Destroy(d, 1);
    return false;
  }
  if (!V3a_DDDriver_Init_D3DDriver_And_Video_Mode(d, 0, mode, 0, 1) || !V3a_DDDriver_Create_Buffer(d) ||
      !V3a_DDDriver_Clear_Buffer(d) || !V3a_DDDriver_Create_Zbuffer(d)) {
    error = "cannot set the mode";
    V3a_Destroy(d, 1);
    return false;
  }
  if (!V3a_D3DDriver_Create_Device(d)) {
    error = "OpenGL: " + GlDisplay_LastError();
    V3a_Destroy(d, 1);
    return false;
  }
  if (!V3a_D3DDriver_Texture_Init(d) || !V3a_D3DDriver_Create_Viewport(d) ||
      !V3a_D3DDriver_Set_Default_Render_State(d) || !V3a_D3DDriver_Create_Material(d)) {
    error = "cannot make the device";
    V3a_Destroy(d, 1);
    return false;
  }
  // Set last, so a display is marked ready only once every step has succeeded.
  d->iDeviceReady = 1;
  return true;
}

void GlSample_CloseDisplay(V3A_DISPLAY* display) { V3a_Destroy(display, 1); }

GlSampleScene* GlSample_CreateScene(V3A_DISPLAY* d, std::string& error) {
  // The models are made before the kernel starts, so a mistake in a description returns with
  // nothing to release.
  files.clear();
  files["checker.dmf"] = CheckerPng();
  if (!AddModel("ground.o3d", kGround, nullptr, error) || !AddModel("crate.o3d", kCrateModel, nullptr, error) ||
      !AddModel("tower.o3d", kTower, nullptr, error) || !AddModel("ant.o3d", kAnt, "ant.a3d", error) ||
      !AddModel("ghost.o3d", kGhostModel, nullptr, error))
    return nullptr;

  bool rgb555 = d->dwGreenMask == 0x03E0;
  if (!V3e_Init_Mathlib(0) || !V3e_Init_Kernel(rgb555 ? 15 : 16) || !V3e_Init_Vtbl(0)) {
    error = "cannot start the kernel";
    return nullptr;
  }
  auto* s = new GlSampleScene;
  s->scene = V3e_Scene_Create();
  // The pitch is in bytes and a pixel takes two, hence the division.
  V3e_Scene_Set_Resolution(s->scene, 0, 0, float(d->iWidth), float(d->iHeight), int(d->lBackPitch / 2), 1.0f, 1.0f,
                           1000000.0f);
  V3e_Scene_Init_Render(s->scene, d, 0);
  V3e_Scene_Set_Ambient_Light(s->scene, kAmbient[0], kAmbient[1], kAmbient[2]);

  V3e_Init_Ptr(ServeOpen, ServeRead, nullptr, ServeClose, nullptr, nullptr, nullptr, nullptr);
  // The chain stops at the first model that fails, leaving the later pointers null. The heights
  // rest things on z 0: the ground is 1 thick and centred at -0.5, the crate has half its side, 4,
  // below its centre.
  bool loaded = (s->ground = Place(s->scene, "ground.o3d", 0, 0, -0.5f, error)) &&
                (s->crate = Place(s->scene, "crate.o3d", kCrate[0], kCrate[1], kCrate[2], error)) &&
                (s->tower = Place(s->scene, "tower.o3d", 12, 6, 0, error)) &&
                (s->ant = Place(s->scene, "ant.o3d", 0, -10, 0, error)) &&
                (s->ghost = Place(s->scene, "ghost.o3d", kGhost[0], kGhost[1], kGhost[2], error));
  if (loaded) {
    s->walk = V3e_Load_Sdk_a3d(s->scene, "ant.a3d");
    if (!s->walk) {
      error = "cannot load ant.a3d";
      loaded = false;
    }
  }
  // Reached on success and on failure alike. The callbacks are taken away before the map is
  // emptied, so the kernel cannot ask for files that have gone.
  V3e_Init_Ptr(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  files.clear();
  if (!loaded) {
    GlSample_ReleaseScene(s);
    return nullptr;
  }
  V3e_Object_Hide(s->ghost, 1);

  s->camera = V3e_Scene_Create_Camera(s->scene);
  V3e_Camera_Set_Type(s->camera, V3E_CAMERA_OUTDOOR);
  V3e_Camera_Set_Fov(s->camera, kCameraFov);
  V3E_VECTOR eye{kCameraPosition[0], kCameraPosition[1], kCameraPosition[2], 1.0f};
  V3E_VECTOR target{kCameraTarget[0], kCameraTarget[1], kCameraTarget[2], 1.0f};
  V3e_Camera_Set_Position(s->camera, &eye);
  V3e_Camera_Set_Target(s->camera, &target);
  V3e_Camera_Make_Matrix(s->camera);
  V3e_Scene_Set_Active_Camera(s->scene, s->camera);

  s->lamp = V3e_Scene_Create_Light(s->scene);
  V3e_Light_Set_Color(s->lamp, kLampColour[0], kLampColour[1], kLampColour[2]);
  V3e_Light_Set_Global_Position(s->lamp, kLamp[0], kLamp[1], kLamp[2]);
  V3e_Light_Include_Scene_All_Object(s->lamp);
  V3e_Light_Unhide(s->lamp);

  // A warm spot on the tower, fading between 30 and 60 units away.
  s->spot = V3e_Scene_Create_Light(s->scene);
  V3e_Light_Create_Spot(s->spot);
  V3e_Light_Set_Color(s->spot, 255, 170, 60);
  V3e_Light_Set_Global_Position(s->spot, 14, -14, 30);
  V3e_Light_Set_Target(s->spot, 12, 6, 0);
  V3e_Light_Set_Hotspot(s->spot, 20);
  V3e_Light_Set_Falloff(s->spot, 40);
  // The spot is about 36 units from the tower's foot (2, 20 and 30 along the axes), inside the
  // fading range, and about 24.5 from the centre of its top, nearer than where fading starts.
  V3e_Light_Set_Range(s->spot, 30, 60);
  V3e_Light_Set_Attenuation(s->spot, 1);
  V3e_Light_Include_Scene_All_Object(s->spot);
  V3e_Light_Unhide(s->spot);
  return s;
}

// Also serves a scene whose loading failed, where walk is still null. The kernel is released last,
// after the animation and the scene that live in it.
void GlSample_ReleaseScene(GlSampleScene* s) {
  if (!s) return;
  if (s->walk) V3e_Animation_Release(s->walk);
  V3e_Scene_Release(s->scene);
  V3e_Release_Kernel();
  delete s;
}

void GlSample_Animate(GlSampleScene* s, float frame) {
  int frames = V3e_Animation_Get_Frame_Count(s->walk);
  // Without frames, fmod would divide by zero and give NaN. With a count of 24, frame 30.5 wraps
  // to 6.5.
  if (frames <= 0) return;
  V3e_Object_Set_Frame(s->ant, s->walk, std::fmod(frame, float(frames)));
}

void GlSample_DrawOverlay(V3A_DISPLAY* d) {
  void* address = nullptr;
  LONG pitch = 0;
  if (!V3a_Lock_BackBuffer(d, &address, &pitch)) return;
  auto* pixels = static_cast<uint16_t*>(address);
  std::memset(pixels, 0, size_t(pitch) * size_t(d->iHeight));
  // Full red and green from the display's own masks give yellow in either layout: 0xFFE0 with six
  // green bits, 0x7FE0 with five.
  uint16_t yellow = uint16_t(d->dwRedMask | d->dwGreenMask);
  V3e_Print(kText, kTextX, d->iHeight - kTextBottom, int(pitch / 2), yellow, pixels);
  V3a_Unlock_BackBuffer(d, address);
}

void GlSample_Frame(GlSampleScene* s, V3A_DISPLAY* d) {
  V3e_Render(s->scene, nullptr, 0);
  GlSample_DrawOverlay(d);
  V3a_Show_BackBuffer(d);
}
