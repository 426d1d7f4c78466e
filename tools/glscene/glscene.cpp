// glscene: shows the renderer's sample scene (tools/lib/GLSampleScene.h) in a
// window, drawn through OpenGL with its line of text over it, the ant walking. Escape
// or closing the window ends it. Without a display (a headless run, or SDL finding
// none and falling back on a driver that shows nothing) it draws offscreen when
// SARVEK_RENDER=offscreen or a picture is asked for, and writes the last picture to
// the PNG file; with neither it says so and stops. With --ants, run in a data folder,
// it shows the game's six ants instead (tools/glscene/ants.h).
//   glscene [--ants] [--frames N] [--picture file.png]
#include <SDL.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/GLDisplay.h"
#include "platform/win/Window.h"
#include "tools/glscene/ants.h"
#include "tools/lib/GLSampleScene.h"

namespace {

bool WritePicture(GlDisplay* gl, const char* path) {
  std::vector<uint32_t> picture = gl->ReadPicture();
  std::vector<uint8_t> rgb(picture.size() * 3);
  for (size_t i = 0; i < picture.size(); ++i) {
    rgb[i * 3] = uint8_t(picture[i] >> 16);
    rgb[i * 3 + 1] = uint8_t(picture[i] >> 8);
    rgb[i * 3 + 2] = uint8_t(picture[i]);
  }
  return stbi_write_png(path, gl->Width(), gl->Height(), 3, rgb.data(), gl->Width() * 3) != 0;
}

// A window the user can see: a display named in the environment, not a headless run,
// and SDL on a real display's driver (without one it may settle on its "offscreen" or
// "dummy" driver, whose windows nobody sees or closes). Without a display named, SDL
// is not asked at all: its search for one prints errors and leaves memory behind.
bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x11 && *x11) && !(wayland && *wayland)) return false;
  if (IsHeadlessRun()) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// The window's messages: false once the user asked to stop.
bool Pump(V3A_DISPLAY* display) {
  bool running = true;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_CLOSE || msg.message == WM_QUIT || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
      running = false;
    if (msg.message == WM_PAINT && msg.hwnd) {
      msg.hwnd->invalid = false;
      LRESULT result = 0;
      V3a_WindowProc(display, msg.hwnd, msg.message, msg.wParam, msg.lParam, &result);
    }
  }
  return running;
}

// The game's ants, 60 frames a second of 16 ms of game time each.
int RunAnts(V3A_DISPLAY* display, HWND hwnd, long frames, const char* picture) {
  std::string error;
  AntsScene* scene = Ants_Create(display, error);
  if (!scene) {
    std::fprintf(stderr, "glscene: %s\n", error.c_str());
    GlSample_CloseDisplay(display);
    if (hwnd) DestroyWindowHandle(hwnd);
    return 1;
  }
  for (long frame = 0; Pump(display) && (frames <= 0 || frame < frames); ++frame) {
    Ants_Animate(scene, 16);
    Ants_Frame(scene, display);
    if (hwnd) std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  int status = 0;
  if (picture) {
    GlDisplay* gl = GlDisplay_Get(display);
    if (!gl || !WritePicture(gl, picture)) {
      std::fprintf(stderr, "glscene: cannot write %s\n", picture);
      status = 1;
    }
  }
  Ants_Release(scene);
  GlSample_CloseDisplay(display);
  if (hwnd) DestroyWindowHandle(hwnd);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  long frames = 0;  // 0: until the window is closed
  const char* picture = nullptr;
  bool ants = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--ants") == 0)
      ants = true;
    else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
      frames = std::strtol(argv[++i], nullptr, 10);
    else if (std::strcmp(argv[i], "--picture") == 0 && i + 1 < argc)
      picture = argv[++i];
    else {
      std::fprintf(stderr, "usage: glscene [--ants] [--frames N] [--picture file.png]\n");
      return 2;
    }
  }
  const char* render = std::getenv("SARVEK_RENDER");
  bool offscreen = render && std::strcmp(render, "offscreen") == 0;
  HWND hwnd = nullptr;
  if (!offscreen && HasDisplay()) {
    hwnd = CreateWindowHandle(nullptr, 0, "Sarvek - OpenGL sample scene", 0, 0, 0, 640, 480);
    if (!hwnd) {
      std::fprintf(stderr, "glscene: cannot open a window\n");
      return 1;
    }
    ShowWindow(hwnd, SW_SHOW);
  } else if (!offscreen && !picture) {
    std::fprintf(stderr, "glscene: no display; --picture file.png or SARVEK_RENDER=offscreen draws without one\n");
    return 1;
  } else {
    // No window could show the frames: they are drawn offscreen, one unless asked,
    // and the run is headless if SDL was not already asked for a display.
    setenv("SARVEK_RENDER", "offscreen", 1);
    setenv("SARVEK_HEADLESS", "1", 0);
    if (frames <= 0) frames = 1;
  }

  V3A_DISPLAY display{};
  std::string error;
  if (!GlSample_OpenDisplay(&display, hwnd, 640, 480, error)) {
    std::fprintf(stderr, "glscene: %s\n", error.c_str());
    return 1;
  }
  if (ants) return RunAnts(&display, hwnd, frames, picture);
  GlSampleScene* sample = GlSample_CreateScene(&display, error);
  if (!sample) {
    std::fprintf(stderr, "glscene: %s\n", error.c_str());
    GlSample_CloseDisplay(&display);
    return 1;
  }

  bool running = true;
  for (long frame = 0; running && (frames <= 0 || frame < frames); ++frame) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_CLOSE || msg.message == WM_QUIT || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
        running = false;
      if (msg.message == WM_PAINT && msg.hwnd) {
        msg.hwnd->invalid = false;
        LRESULT result = 0;
        V3a_WindowProc(&display, msg.hwnd, msg.message, msg.wParam, msg.lParam, &result);
      }
    }
    GlSample_Animate(sample, float(frame) * 0.5f);  // a 60 Hz frame is half an animation frame
    GlSample_Frame(sample, &display);
    if (hwnd) std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }

  int status = 0;
  if (picture) {
    GlDisplay* gl = GlDisplay_Get(&display);
    if (!gl || !WritePicture(gl, picture)) {
      std::fprintf(stderr, "glscene: cannot write %s\n", picture);
      status = 1;
    }
  }
  GlSample_ReleaseScene(sample);
  GlSample_CloseDisplay(&display);
  if (hwnd) DestroyWindowHandle(hwnd);
  return status;
}
