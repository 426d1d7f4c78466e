// The renderer's sample: a few models made by the model writer, lit by the ambient
// light, a lamp and a spot, seen from a camera, with a line of text on the 2D buffer.
// The program "glscene" shows it in a window, a test renders it offscreen and checks
// the picture, and a benchmark measures its frame rate.
#pragma once
#include <string>

#include "platform/display/V3a.h"
#include "platform/engine3d/V3e.h"

namespace glsample {

// Where things are and what they are made of (world units, z up, colours 0-255).
constexpr float kCrate[3] = {-10.0f, 0.0f, 4.0f};  // centre of a cube of side 8
constexpr float kCrateSide = 8.0f;
constexpr int kCrateColour[3] = {200, 60, 40};
constexpr float kGhost[3] = {10.0f, -18.0f, 3.0f};  // centre of a hidden cube of side 6
constexpr int kGhostColour[3] = {255, 0, 255};
constexpr int kAmbient[3] = {50, 50, 50};
constexpr float kLamp[3] = {-10.0f, 0.0f, 40.0f};  // a point light straight above the crate
constexpr int kLampColour[3] = {200, 200, 200};
constexpr float kCameraPosition[3] = {0.0f, -60.0f, 45.0f};
constexpr float kCameraTarget[3] = {0.0f, 0.0f, 2.0f};
constexpr float kCameraFov = 60.0f;
constexpr const char* kText = "Sarvek - OpenGL sample scene";
constexpr int kTextX = 8;
constexpr int kTextBottom = 24;  // the text's top row is this far above the bottom

}  // namespace glsample

struct GlSampleScene {
  V3E_SCENE* scene = nullptr;
  V3E_CAMERA* camera = nullptr;
  V3E_OBJECT* ground = nullptr;
  V3E_OBJECT* crate = nullptr;
  V3E_OBJECT* tower = nullptr;
  V3E_OBJECT* ant = nullptr;
  V3E_OBJECT* ghost = nullptr;  // hidden
  V3E_ANIMATION* walk = nullptr;
  V3E_LIGHT* lamp = nullptr;
  V3E_LIGHT* spot = nullptr;
};

// Sets a display up as the screen does: the 16-bit mode of that size, its buffers and
// its device (where OpenGL opens). `hwnd` is null for a display without a window.
// False, with the reason, when a step fails.
bool GlSample_OpenDisplay(V3A_DISPLAY* display, HWND hwnd, int width, int height, std::string& error);
void GlSample_CloseDisplay(V3A_DISPLAY* display);

// Starts the kernel and builds the scene for the display. The models are served to
// the kernel from memory while they load; the kernel then gets its own file
// callbacks back. Null, with the reason, on failure.
GlSampleScene* GlSample_CreateScene(V3A_DISPLAY* display, std::string& error);
void GlSample_ReleaseScene(GlSampleScene* sample);

// The ant's walk at a frame (wrapping).
void GlSample_Animate(GlSampleScene* sample, float frame);
// The line of text on the back buffer, cleared to black (transparent) first, over the
// ground near the bottom-left corner.
void GlSample_DrawOverlay(V3A_DISPLAY* display);
// One frame: the render, the overlay, the flip.
void GlSample_Frame(GlSampleScene* sample, V3A_DISPLAY* display);
