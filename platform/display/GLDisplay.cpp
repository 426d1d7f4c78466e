/*
 * Draws the game's 3D frame and the 16-bit 2D buffer into one picture through OpenGL. A renderer
 * calls BindFrame and draws into one of two frames; Flip then uploads the 2D buffer as a texture,
 * composes the two with a shader, shows the result and moves on to the other frame, cleared to
 * black. Repaint, ComposeLastScene and ReadPicture reuse the same frames and texture, so they
 * depend on which frame is current and on the buffer uploaded last. The free functions at the end
 * tie one such object to a display record, which owns it from open to close.
 */
#include "platform/display/GLDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display/V3a.h"
#include "platform/win/SdlBackend.h"
#include "platform/win/Window.h"

namespace {

// Outlives the failed object, so the reason can still be asked for later. It is emptied at each
// GlDisplay_Open and stays empty when the run wants no OpenGL.
std::string lastError;

// One triangle that covers the viewport.
const char* kComposeVertex = R"(#version 330 core
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The shown buffer's rows are top first; the frame's are bottom first, as GL's.
// A shown pixel of 0 (black) lets the frame through.
const char* kComposeFragment = R"(#version 330 core
uniform sampler2D frame;
uniform sampler2D shown;
uniform int hasShown;
out vec4 colour;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec3 c = texelFetch(frame, p, 0).rgb;
  if (hasShown != 0) {
    ivec2 size = textureSize(shown, 0);
    ivec2 q = ivec2(p.x, size.y - 1 - p.y);
    if (q.x < size.x && q.y >= 0) {
      vec3 s = texelFetch(shown, q, 0).rgb;
      if (any(greaterThan(s, vec3(0.5 / 255.0)))) c = s;
    }
  }
  colour = vec4(c, 1.0);
}
)";

// Returns 0 with the log in `error` when the source does not compile; the failed shader is already
// deleted then. The log buffer starts zeroed, so it is a valid string even if the driver writes
// nothing.
GLuint Compile(GLenum type, const char* source, std::string& error) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
    error = std::string("shader: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Works on the texture bound at the time. The filter has to be set: GL's default one expects
// mipmaps, and a texture with level 0 alone would count as incomplete and not be readable.
void SetTextureDefaults(GLenum filter) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The names are written to the caller's variables before the completeness check, so after a
// failure the destructor still finds and deletes them. A null `depth` gives a colour-only target,
// as the composed picture needs no depth test. The new framebuffer stays bound.
bool MakeColourTarget(GLuint& fbo, GLuint& colour, GLuint* depth, int width, int height) {
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenTextures(1, &colour);
  glBindTexture(GL_TEXTURE_2D, colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  SetTextureDefaults(GL_NEAREST);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  if (depth) {
    glGenRenderbuffers(1, depth);
    glBindRenderbuffer(GL_RENDERBUFFER, *depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, *depth);
  }
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

// Only the exact word counts: an unset variable or any other value gives false.
bool IsOffscreenRenderAsked() {
  const char* render = std::getenv("SARVEK_RENDER");
  return render && std::strcmp(render, "offscreen") == 0;
}

GLuint GlBuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    // Nothing else holds the vertex shader yet, so it has to go here when the fragment shader
    // fails.
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion; GL drops them together with the program, so
  // success and failure need no further clean-up of them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
    error = std::string("program: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

std::unique_ptr<GlDisplay> GlDisplay::Open(SDL_Window* window, int width, int height, bool rgb555, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "no display mode";
    return nullptr;
  }
  // From here on each early return destroys this half-built object. The destructor looks at
  // `context`, `ownWindow` and `window`, so these are set only once the thing they stand for
  // exists.
  std::unique_ptr<GlDisplay> gl(new GlDisplay);
  gl->width = width;
  gl->height = height;
  gl->rgb555 = rgb555;
  if (!window) {
    // Without a display SDL's "offscreen" driver gives a context through EGL.
    // The driver and its OpenGL library stay loaded for the rest of the run: making
    // them again for each display costs more than keeping them.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      // The override priority beats a driver named in the environment, and the hint must be set
      // before the video start, which is when SDL picks its driver.
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("video: ") + SDL_GetError();
        return nullptr;
      }
      if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = std::string("OpenGL library: ") + SDL_GetError();
        return nullptr;
      }
    }
    window = SDL_CreateWindow("", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
      error = std::string("window: ") + SDL_GetError();
      return nullptr;
    }
    gl->ownWindow = true;
  }
  gl->window = window;
  // Only this context asks for 3.3 core; whatever else SDL makes keeps its defaults.
  int major = 0, minor = 0, profile = 0;
  // These attributes are global to SDL and apply to the next context made by anyone, so the old
  // values are read first and put back straight after the creation, whether or not it worked.
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  gl->context = SDL_GL_CreateContext(window);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
  if (!gl->context) {
    error = std::string("OpenGL 3.3 context: ") + SDL_GetError();
    return nullptr;
  }
  if (!gl->MakeCurrent()) {
    error = std::string("OpenGL context: ") + SDL_GetError();
    return nullptr;
  }
  // A picture shown in a window waits for the display's refresh, so that the game
  // does not draw pictures nobody sees (a display that cannot wait just goes on).
  if (!gl->ownWindow) SDL_GL_SetSwapInterval(1);
  // The version is encoded as major times 10 plus minor, so 3.3 reads as 33. It is asked of the
  // current context, hence after MakeCurrent.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is not offered";
    return nullptr;
  }
  if (!gl->CreateObjects(error)) return nullptr;
  return gl;
}

// Needs the context current. It may stop half way: names not yet made are still 0, which the GL
// delete calls ignore, so the destructor can run after any of the returns.
bool GlDisplay::CreateObjects(std::string& error) {
  for (int i = 0; i < 2; ++i)
    if (!MakeColourTarget(frameFbo[i], frameColour[i], &frameDepth[i], width, height)) {
      error = "frame buffer incomplete";
      return false;
    }
  if (!MakeColourTarget(pictureFbo, pictureColour, nullptr, width, height)) {
    error = "picture buffer incomplete";
    return false;
  }
  glGenTextures(1, &shownTexture);
  glBindTexture(GL_TEXTURE_2D, shownTexture);
  SetTextureDefaults(GL_NEAREST);
  composeProgram = GlBuildProgram(kComposeVertex, kComposeFragment, error);
  if (!composeProgram) return false;
  frameUniform = glGetUniformLocation(composeProgram, "frame");
  shownUniform = glGetUniformLocation(composeProgram, "shown");
  hasShownUniform = glGetUniformLocation(composeProgram, "hasShown");
  // A core profile refuses to draw without a vertex array bound, even though the triangle reads no
  // attributes.
  glGenVertexArrays(1, &emptyVao);
  // New texture storage has undefined contents. Both frames and the picture are cleared so that a
  // repaint, ComposeLastScene or ReadPicture before the first flip finds black.
  ClearFrame(0);
  ClearFrame(1);
  glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // GL keeps an error flag until it is read, so this one check covers the calls above it.
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    char text[64];
    std::snprintf(text, sizeof text, "OpenGL error 0x%04X while setting up", e);
    error = text;
    return false;
  }
  return true;
}

GlDisplay::~GlDisplay() {
  // GL names can only be deleted with their own context current. The attachment goes first because
  // its destructor may delete objects of its own there.
  if (context && MakeCurrent()) {
    attachment.reset();
    glDeleteFramebuffers(2, frameFbo);
    glDeleteTextures(2, frameColour);
    glDeleteRenderbuffers(2, frameDepth);
    glDeleteFramebuffers(1, &pictureFbo);
    glDeleteTextures(1, &pictureColour);
    glDeleteTextures(1, &shownTexture);
    glDeleteProgram(composeProgram);
    glDeleteVertexArrays(1, &emptyVao);
  }
  // Does nothing after the block above. When the context could not be made current, it still
  // destroys the attachment before the context goes.
  attachment.reset();
  if (context) SDL_GL_DeleteContext(context);
  // A window passed to Open belongs to the caller and is left alone.
  if (ownWindow && window) SDL_DestroyWindow(window);
}

bool GlDisplay::MakeCurrent() { return SDL_GL_MakeCurrent(window, context) == 0; }

void GlDisplay::BindFrame() {
  // After a flip without a scene, the frame shown and the frame to draw on are the same one, which
  // is the case handled next. Composing changes the program, texture bindings and depth, blend and
  // cull state, so a renderer sets its own state after this call.
  MakeCurrent();
  // The picture shown last was composed from this frame into the window only: its own
  // buffer is composed before the frame is drawn on.
  if (pictureFrame == current) {
    Compose(pictureFrame, false);
    pictureFrame = -1;
  }
  // Set by the binding itself: a bind with nothing drawn after it still counts as a scene at the
  // next flip.
  frameDrawn = true;
  glBindFramebuffer(GL_FRAMEBUFFER, frameFbo[current]);
  glViewport(0, 0, width, height);
}

void GlDisplay::ClearFrame(int frameIndex) {
  glBindFramebuffer(GL_FRAMEBUFFER, frameFbo[frameIndex]);
  glViewport(0, 0, width, height);
  // The scissor box and the depth mask both limit glClear. A renderer may have left either set,
  // and part of the old frame would then survive.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlDisplay::UploadShown(LPDIRECTDRAWSURFACE shown) {
  // Cleared first, so that a null buffer or a failed lock makes the shader show the frame alone.
  hasShown = false;
  if (!shown) return;
  DDSURFACEDESC desc;
  if (shown->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK) return;
  int w = shown->Width(), h = shown->Height();
  const auto* pixels = static_cast<const uint8_t*>(desc.lpSurface);
  const size_t rowBytes = size_t(w) * 2;
  glBindTexture(GL_TEXTURE_2D, shownTexture);
  // Rows are 2-byte pixels, and the row length is counted in pixels, not bytes: a pitch of 1288
  // bytes gives 644, even when only 640 pixels of each row are used.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(desc.lPitch / 2));
  // Both layouts have blue in the low bits. The 5-5-5 one has a spare top bit that lands in alpha,
  // which the shader ignores.
  GLenum format = rgb555 ? GL_BGRA : GL_RGB;
  GLenum type = rgb555 ? GL_UNSIGNED_SHORT_1_5_5_5_REV : GL_UNSIGNED_SHORT_5_6_5;
  // A new size needs new storage, and the kept copy is refilled in full. `shownRows` must always
  // match the texture, or the comparison below would skip rows that are out of date.
  if (w != shownWidth || h != shownHeight) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, format, type, pixels);
    shownWidth = w;
    shownHeight = h;
    shownRows.resize(rowBytes * size_t(h));
    for (int y = 0; y < h; ++y) std::memcpy(&shownRows[rowBytes * size_t(y)], pixels + desc.lPitch * y, rowBytes);
  } else {
    // Most of the buffer is as it was the frame before (the 3D view black, the
    // panels still): only the rows from the first to the last that changed are sent.
    int first = h, last = -1;
    // With 480 rows of which 100 and 250 changed, first is 100 and last is 250, so 151 rows are
    // sent, the unchanged ones between included. With no change first stays 480 and last -1, and
    // nothing is sent.
    for (int y = 0; y < h; ++y) {
      uint8_t* kept = &shownRows[rowBytes * size_t(y)];
      const uint8_t* row = pixels + desc.lPitch * y;
      if (std::memcmp(kept, row, rowBytes) == 0) continue;
      std::memcpy(kept, row, rowBytes);
      first = std::min(first, y);
      last = y;
    }
    if (first <= last)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, w, last + 1 - first, format, type, pixels + desc.lPitch * first);
  }
  // Unpack settings belong to the context, so GL's defaults are restored for other uploads. GL has
  // copied the pixels by the time the upload call returns, so the buffer can be unlocked.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  shown->Unlock(desc.lpSurface);
  hasShown = true;
}

// Uses the texture and `hasShown` as the last UploadShown left them. Picture and frame have the
// same size, so each pixel is fetched by its own position without filtering.
void GlDisplay::Compose(int frameIndex, bool intoWindow) {
  glBindFramebuffer(GL_FRAMEBUFFER, intoWindow ? 0 : pictureFbo);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(composeProgram);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, frameColour[frameIndex]);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shownTexture);
  // A sampler uniform holds the number of a texture unit, not a texture name.
  glUniform1i(frameUniform, 0);
  glUniform1i(shownUniform, 1);
  glUniform1i(hasShownUniform, hasShown ? 1 : 0);
  glBindVertexArray(emptyVao);
  // Vertex numbers 0, 1 and 2 become the corners (-1,-1), (3,-1) and (-1,3), a triangle whose
  // visible part is exactly the viewport.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
}

void GlDisplay::ComposeAndShow(int frameIndex) {
  if (ownWindow) {  // offscreen: the picture is read back, not shown
    Compose(frameIndex, false);
    pictureFrame = -1;
    return;
  }
  int w = 0, h = 0;
  // Size in pixels, which can differ from the window's own size on a high-density screen.
  SDL_GL_GetDrawableSize(window, &w, &h);
  if (w == width && h == height) {
    // Composed straight into the window: the copy of the picture would be a pass over
    // the whole screen for nothing. The picture's own buffer is composed when read.
    Compose(frameIndex, true);
    pictureFrame = frameIndex;
    SDL_GL_SwapWindow(window);
    return;
  }
  Compose(frameIndex, false);
  pictureFrame = -1;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  // Stretches the picture to the whole window with smoothing. A scissor box would clip the copy;
  // Compose has switched it off.
  glBlitFramebuffer(0, 0, width, height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  SDL_GL_SwapWindow(window);
}

// Say frame 0 is current and was drawn: it is shown, frame 1 becomes current and is cleared. If
// the next flip has no scene, black frame 1 is shown and stays current, and frame 0 still holds
// the last scene.
void GlDisplay::Flip(LPDIRECTDRAWSURFACE shown) {
  if (!MakeCurrent()) return;
  UploadShown(shown);
  ComposeAndShow(current);
  lastFlipHadFrame = frameDrawn;
  // Without a scene drawn the frame is still black and the one before keeps the
  // last scene.
  if (frameDrawn) {
    current ^= 1;
    ClearFrame(current);
  }
  frameDrawn = false;
}

void GlDisplay::Repaint(LPDIRECTDRAWSURFACE shown) {
  if (!MakeCurrent()) return;
  UploadShown(shown);
  // After a flip with a scene the shown frame is the other one; after a flip without, it is still
  // the current one.
  ComposeAndShow(lastFlipHadFrame ? current ^ 1 : current);
}

std::vector<uint32_t> GlDisplay::ComposeLastScene(LPDIRECTDRAWSURFACE over) {
  if (!MakeCurrent()) return {};
  UploadShown(over);
  // The frame that is not current holds the last scene already flipped, never one still being
  // drawn. The result replaces the picture's buffer, so a later ReadPicture returns it too.
  Compose(current ^ 1, false);
  pictureFrame = -1;
  return ReadPicture();
}

std::vector<uint32_t> GlDisplay::ReadPicture() {
  std::vector<uint32_t> pixels;
  if (!MakeCurrent()) return pixels;
  if (pictureFrame >= 0) {  // shown in the window only: the buffer's texture still holds what was laid over it
    Compose(pictureFrame, false);
    pictureFrame = -1;
  }
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  pixels.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y) {
    // GL hands rows over bottom first: with a height of 480, output row 0 is read from row 479.
    // Bytes 0x12, 0x34, 0x56 are then packed as 0x123456.
    const uint8_t* row = rgba.data() + size_t(height - 1 - y) * size_t(width) * 4;
    for (int x = 0; x < width; ++x)
      pixels[size_t(y) * size_t(width) + size_t(x)] =
          (uint32_t(row[x * 4]) << 16) | (uint32_t(row[x * 4 + 1]) << 8) | row[x * 4 + 2];
  }
  return pixels;
}

// True does not mean that there is OpenGL: headless runs and displays without an SDL window return
// true with `lpGL` null. The offscreen request is looked at first, so it also works in a headless
// run.
bool GlDisplay_Open(V3A_DISPLAY* display) {
  GlDisplay_Close(display);
  lastError.clear();
  // Offscreen when asked; otherwise on the display's SDL2 window when there is one.
  SDL_Window* window = nullptr;
  bool offscreen = IsOffscreenRenderAsked();
  if (!offscreen) {
    if (IsHeadlessRun()) return true;
    window = GetSdlWindow(display->hWnd);
    if (!window) return true;
  }
  // Mask 0x03E0 is five green bits, so 5-5-5; 5-6-5 has six, 0x07E0.
  bool rgb555 = display->lpDD && display->lpDD->PixelFormat().dwGBitMask == 0x03E0;
  std::unique_ptr<GlDisplay> gl = GlDisplay::Open(window, display->iWidth, display->iHeight, rgb555, lastError);
  if (!gl) {
    std::fprintf(stderr, "OpenGL %s: %s; the 3D scene is not drawn\n", offscreen ? "offscreen" : "window",
                 lastError.c_str());
    // A window can go on with the 2D buffer alone, but a run that asked for offscreen pictures
    // would get none.
    return !offscreen;
  }
  // The record now owns the object through a plain pointer, and GlDisplay_Close deletes it.
  display->lpGL = gl.release();
  return true;
}

// Clears the pointer as well, so closing twice, or closing a display that never had OpenGL, does
// nothing.
void GlDisplay_Close(V3A_DISPLAY* display) {
  if (!display || !display->lpGL) return;
  delete display->lpGL;
  display->lpGL = nullptr;
}

GlDisplay* GlDisplay_Get(const V3A_DISPLAY* display) { return display ? display->lpGL : nullptr; }

const std::string& GlDisplay_LastError() { return lastError; }
