// The display side of the 3D engine's libraries (`V3a_` calls): DirectDraw drivers
// and Direct3D devices, the video mode, the front and back buffers, the window
// procedure, and the kernel start of the maths library.
//
// One driver with one device is offered, with the 16-bit modes 640 x 480, 800 x 600
// and 1024 x 768. The buffers are memory (platform/display/DDraw.h). Without a
// display nothing is shown and tests read the buffers back; with the SDL2 window
// backend the buffer shown by each flip is presented in the window, scaled to it:
// through OpenGL, over the 3D frame drawn since the last flip with black transparent
// (GLDisplay.h), or, when the window cannot have OpenGL, alone through the window's
// surface. The Direct3D device step opens OpenGL.
#pragma once
#include <vector>

#include "platform/display/DDraw.h"
#include "platform/win/Win.h"

#define V3A_MAX_DDDRIVERS 8
#define V3A_MAX_D3DDEVICES 8
#define V3A_MAX_MODES 64

// A Direct3D device as the library describes it.
struct V3A_D3DDEVICE {
  int iHardware;         // first flag: 1 for a device the program can use
  int iWindowed;         // second flag: 1 when the device also runs in a window
  DWORD dwRenderDepths;  // DDBD_ flags of the depths it renders to
  DWORD dwCaps;          // capability word
};

// A mode of the DirectDraw driver's own list.
struct V3A_VIDEOMODE {
  int iWidth;
  int iHeight;
  int iBpp;
};

typedef void* (*V3A_ALLOC)(size_t size);
typedef void* (*V3A_CALLOC)(size_t count, size_t size);
typedef void* (*V3A_REALLOC)(void* block, size_t size);
typedef void* (*V3A_FREE)(void* block);

class GlDisplay;

// The display record handed to every call.
struct V3A_DISPLAY {
  // The four words kept when the record is cleared: the memory callbacks.
  V3A_ALLOC lpAlloc;
  V3A_CALLOC lpCalloc;
  V3A_REALLOC lpRealloc;
  V3A_FREE lpFree;

  HWND hWnd;
  LPDIRECTDRAW lpDD;
  LPDIRECTDRAWSURFACE lpFrontBuffer;
  LPDIRECTDRAWSURFACE lpBackBuffer;
  LONG lBackPitch;
  DWORD dwRedMask, dwGreenMask, dwBlueMask;
  int iDeviceReady;

  int nDDDrivers;
  int iDDDriver;  // the driver initialised, -1 none
  int nD3DDevices;
  V3A_D3DDEVICE D3DDevices[V3A_MAX_D3DDEVICES];
  int nModes;
  V3A_VIDEOMODE Modes[V3A_MAX_MODES];
  int iWidth, iHeight;  // the mode set
  int iFullscreen;
  GlDisplay* lpGL;  // OpenGL, from the device step to V3a_Destroy; null without it
};

// The host the library runs on; tests change it before the display is created.
struct V3aHost {
  int nDrivers = 1;
  std::vector<V3A_VIDEOMODE> modes{{640, 480, 16}, {800, 600, 16}, {1024, 768, 16}};
  std::vector<V3A_D3DDEVICE> devices{{1, 1, DDBD_16 | DDBD_32, 0x4}};
  bool rgb555 = false;
  DWORD videoMemory = 32u * 1024 * 1024;
  int flips = 0;  // flips done, for tests
  // Nobody looks at the pictures: the program's own start sets this for a headless run
  // that asks for no drawing (neither SARVEK_RENDER=offscreen nor =buffer). The back
  // buffer made then takes no writes, and the layers above skip the drawing that only
  // makes pictures. Tests that read pictures back leave it unset.
  bool unwatched = false;
};
V3aHost& GetV3aHost();
void ResetV3aHost();
// Whether nobody looks at the display's pictures (the host's `unwatched`).
bool IsDisplayUnwatched();
// Whether the run asks for its pictures drawn offscreen (SARVEK_RENDER=offscreen).
bool IsOffscreenRenderAsked();

int V3a_Init_Io(V3A_DISPLAY* display, V3A_ALLOC alloc, V3A_CALLOC calloc, V3A_REALLOC realloc, V3A_FREE free);
DWORD V3a_Convert_Bpp_To_DDBpp(int bpp);
int V3a_Destroy(V3A_DISPLAY* display, int full);
int V3a_DDDriver_Get_List(V3A_DISPLAY* display);
int V3a_DDDriver_Init(V3A_DISPLAY* display, int driver);
int V3a_D3DDriver_Init(V3A_DISPLAY* display);
int V3a_D3DDriver_Get_Device_List(V3A_DISPLAY* display);
int V3a_DDDriver_Init_D3DDriver_And_Video_Mode(V3A_DISPLAY* display, int device, int mode, int fullscreen, int flag);
int V3a_DDDriver_Create_Buffer(V3A_DISPLAY* display);
int V3a_DDDriver_Clear_Buffer(V3A_DISPLAY* display);
int V3a_DDDriver_Create_Zbuffer(V3A_DISPLAY* display);
int V3a_D3DDriver_Create_Device(V3A_DISPLAY* display);
int V3a_D3DDriver_Texture_Init(V3A_DISPLAY* display);
int V3a_D3DDriver_Create_Viewport(V3A_DISPLAY* display);
int V3a_D3DDriver_Set_Default_Render_State(V3A_DISPLAY* display);
int V3a_D3DDriver_Create_Material(V3A_DISPLAY* display);
// Restores the buffers when they were lost; 1 when they are usable.
int V3a_Check_Lost_Surface(V3A_DISPLAY* display);
int V3a_Lock_BackBuffer(V3A_DISPLAY* display, void** address, LONG* pitch);
int V3a_Unlock_BackBuffer(V3A_DISPLAY* display, void* address);
int V3a_Lock_FrontBuffer(V3A_DISPLAY* display, void** address, LONG* pitch);
// The front buffer is shown again once unlocked: what was written into it appears.
int V3a_Unlock_FrontBuffer(V3A_DISPLAY* display, void* address);
// The flip: the back buffer becomes the one shown.
int V3a_Show_BackBuffer(V3A_DISPLAY* display);
// With OpenGL, the last 3D scene drawn with `over` laid on it (black transparent),
// rows top first, 0xRRGGBB a pixel, the display's size; empty without OpenGL, where
// the 2D buffers hold the whole picture.
std::vector<uint32_t> V3a_Read_Last_Scene(V3A_DISPLAY* display, LPDIRECTDRAWSURFACE over);
// Sees every window message first; true when it handled the message (with its result).
bool V3a_WindowProc(V3A_DISPLAY* display, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// The engine kernel's maths library, started before the kernel.
#include "platform/engine3d/V3e.h"
