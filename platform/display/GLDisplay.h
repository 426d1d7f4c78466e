// The OpenGL side of the display.
//
// When the display's window is an SDL2 window, the display draws through an OpenGL 3.3
// core context on it. A headless run has no context unless SARVEK_RENDER=offscreen
// asks for one: it then lives on a hidden window of SDL's "offscreen" video driver
// (Mesa's software rasteriser without a display) and its pictures are read back.
//
// Each frame the 3D engine draws its scenes into the display's frame (the mode's size,
// with a depth buffer). The flip composes that frame with the 16-bit buffer it shows,
// black being transparent, into the picture, shows the picture scaled to the window,
// and starts the next frame black. A repaint composes the last frame again with the
// shown buffer as it is now.
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DDraw.h"

struct SDL_Window;
struct V3A_DISPLAY;

// What a renderer keeps in a context (programs, buffers, textures). Destroyed before
// the context, while it is current.
class GlDisplayAttachment {
 public:
  virtual ~GlDisplayAttachment() = default;
};

class GlDisplay {
 public:
  // A context on `window`, or on a hidden window of its own when `window` is null.
  // Null, with the reason in `error`, when OpenGL 3.3 cannot be had.
  static std::unique_ptr<GlDisplay> Open(SDL_Window* window, int width, int height, bool rgb555, std::string& error);
  ~GlDisplay();
  GlDisplay(const GlDisplay&) = delete;
  GlDisplay& operator=(const GlDisplay&) = delete;

  bool MakeCurrent();
  int Width() const { return width; }
  int Height() const { return height; }
  // True when the pictures are shown in the game's window (not offscreen).
  bool OnWindow() const { return !ownWindow; }

  // Makes the context current and binds the frame for drawing, its viewport whole.
  void BindFrame();
  // The flip: composes the frame with the buffer now shown, shows the picture and
  // starts a black frame. A flip with no 3D drawn since the last one (menus, loading
  // pages) shows the black frame and keeps the last scene drawn.
  void Flip(LPDIRECTDRAWSURFACE shown);
  // Composes the last frame with the shown buffer again and shows it.
  void Repaint(LPDIRECTDRAWSURFACE shown);
  // The last 3D scene drawn with `over` laid on it (black transparent), rows top
  // first, 0xRRGGBB a pixel: the game as it stood, for a picture frozen under the
  // menus. Nothing is shown.
  std::vector<uint32_t> ComposeLastScene(LPDIRECTDRAWSURFACE over);
  // The last picture composed, rows top first, 0xRRGGBB a pixel.
  std::vector<uint32_t> ReadPicture();

  GlDisplayAttachment* Attachment() const { return attachment.get(); }
  void SetAttachment(std::unique_ptr<GlDisplayAttachment> a) { attachment = std::move(a); }

 private:
  GlDisplay() = default;
  bool CreateObjects(std::string& error);
  void UploadShown(LPDIRECTDRAWSURFACE shown);
  void Compose(int frameIndex, bool intoWindow);
  // Composes the frame with the buffer's texture and shows the picture in the window.
  void ComposeAndShow(int frameIndex);
  void ClearFrame(int frameIndex);

  SDL_Window* window = nullptr;
  bool ownWindow = false;
  void* context = nullptr;
  int width = 0, height = 0;
  bool rgb555 = false;

  GLuint frameFbo[2] = {0, 0}, frameColour[2] = {0, 0}, frameDepth[2] = {0, 0};
  int current = 0;                // the frame being drawn; the other is the one shown
  bool frameDrawn = false;        // 3D was drawn into the current frame since the last flip
  bool lastFlipHadFrame = false;  // the last flip showed a drawn frame
  GLuint pictureFbo = 0, pictureColour = 0;
  int pictureFrame = -1;  // the frame composed into the window only, not yet into the picture's buffer
  GLuint shownTexture = 0;
  int shownWidth = 0, shownHeight = 0;
  std::vector<uint8_t> shownRows;  // the buffer's pixels as the texture holds them, row after row
  GLuint composeProgram = 0, emptyVao = 0;
  GLint frameUniform = -1, shownUniform = -1, hasShownUniform = -1;
  bool hasShown = false;
  std::unique_ptr<GlDisplayAttachment> attachment;
};

// Opens OpenGL for a display whose buffers exist, as the run asks: on the display's
// SDL2 window, offscreen with SARVEK_RENDER=offscreen, or not at all (headless).
// False when offscreen drawing was asked for and could not be had. When a window
// cannot have OpenGL the display goes on without it (the 2D buffer only, as before)
// and says so on stderr.
bool GlDisplay_Open(V3A_DISPLAY* display);
void GlDisplay_Close(V3A_DISPLAY* display);
GlDisplay* GlDisplay_Get(const V3A_DISPLAY* display);
// Why the last GlDisplay_Open failed.
const std::string& GlDisplay_LastError();

// Compiles and links a program from a vertex and a fragment shader; 0 with the log in `error`.
GLuint GlBuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);
