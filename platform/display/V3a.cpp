/*
 * Sets up a display record step by step and shows its 2D buffers. The steps run in order: driver
 * list, driver, device list, mode, buffers, then the device step that opens OpenGL; each checks
 * what the earlier ones stored and returns 0 when it is missing. What is offered comes from one
 * shared host record. A flip copies the back buffer to the front one and shows that through OpenGL
 * or, without OpenGL on the window, through the window's surface.
 */
#include "platform/display/V3a.h"

#include <SDL.h>

#include <cstring>

#include "platform/display/GLDisplay.h"
#include "platform/win/SdlBackend.h"
#include "platform/win/Window.h"

namespace {

// Shared by all display records. Each step reads it when called, so a change only affects the
// steps that come after it.
V3aHost g_host;

// Nulls the pointers too, so it can run again on a record without buffers, as it does in the first
// driver start.
void ReleaseBuffers(V3A_DISPLAY* d) {
  if (d->lpBackBuffer) d->lpBackBuffer->Release();
  if (d->lpFrontBuffer) d->lpFrontBuffer->Release();
  d->lpBackBuffer = d->lpFrontBuffer = nullptr;
}

// Shows the front buffer in the window through its surface, scaled to the window's size.
void PresentSurface(V3A_DISPLAY* d) {
  SDL_Window* window = GetSdlWindow(d->hWnd);
  LPDIRECTDRAWSURFACE front = d->lpFrontBuffer;
  if (!window || !front) return;
  // SDL does not allow a window surface and OpenGL on the same window, so the callers come here
  // only when OpenGL is not on it.
  SDL_Surface* dst = SDL_GetWindowSurface(window);
  if (!dst) return;
  DDSURFACEDESC desc;
  if (front->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK) return;
  Uint32 format = g_host.rgb555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
  // Wraps the locked pixels without copying them, so the surface must be used and freed before the
  // unlock below.
  SDL_Surface* src =
      SDL_CreateRGBSurfaceWithFormatFrom(desc.lpSurface, front->Width(), front->Height(), 16, desc.lPitch, format);
  if (src) {
    SDL_BlitScaled(src, nullptr, dst, nullptr);
    SDL_FreeSurface(src);
    SDL_UpdateWindowSurface(window);
  }
  front->Unlock(desc.lpSurface);
}

// Shows the front buffer again: over the last 3D frame when OpenGL is on the window.
void Present(V3A_DISPLAY* d) {
  GlDisplay* gl = d->lpGL;
  if (gl) gl->Repaint(d->lpFrontBuffer);
  if (!gl || !gl->OnWindow()) PresentSurface(d);
}

// The outputs are written only on success. The buffer then stays locked until the matching unlock,
// and V3a_Show_BackBuffer refuses to flip meanwhile.
int LockBuffer(LPDIRECTDRAWSURFACE s, void** address, LONG* pitch) {
  if (!s || !address || !pitch) return 0;
  DDSURFACEDESC desc;
  if (s->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_SURFACEMEMORYPTR, nullptr) != DD_OK) return 0;
  *address = desc.lpSurface;
  *pitch = desc.lPitch;
  return 1;
}

}  // namespace

V3aHost& GetV3aHost() { return g_host; }
// Also sets the flip count back to 0. Lists already copied into a display record are not touched.
void ResetV3aHost() { g_host = V3aHost{}; }
bool IsDisplayUnwatched() { return g_host.unwatched; }

// Sets only the callbacks and the driver number. The rest of the record must already be zero,
// because later steps release any pointer they find in it.
int V3a_Init_Io(V3A_DISPLAY* d, V3A_ALLOC alloc, V3A_CALLOC calloc, V3A_REALLOC realloc, V3A_FREE free) {
  if (!d) return 0;
  d->lpAlloc = alloc;
  d->lpCalloc = calloc;
  d->lpRealloc = realloc;
  d->lpFree = free;
  d->iDDDriver = -1;
  return 1;
}

// Gives 0 for a depth without a flag, such as 15.
DWORD V3a_Convert_Bpp_To_DDBpp(int bpp) {
  switch (bpp) {
    case 8: return DDBD_8;
    case 16: return DDBD_16;
    case 24: return DDBD_24;
    case 32: return DDBD_32;
  }
  return 0;
}

// Takes things down in the reverse order of their making: OpenGL, buffers, DirectDraw. The
// callbacks, the window and the lists stay in the record, and a second call finds only nulls to
// skip.
int V3a_Destroy(V3A_DISPLAY* d, int) {
  if (!d) return 0;
  GlDisplay_Close(d);
  ReleaseBuffers(d);
  if (d->lpDD) d->lpDD->Release();
  d->lpDD = nullptr;
  d->iDeviceReady = 0;
  d->iDDDriver = -1;
  return 1;
}

// Must come before V3a_DDDriver_Init, which checks its driver number against this count. A host
// with 10 drivers is cut to the 8 the record allows.
int V3a_DDDriver_Get_List(V3A_DISPLAY* d) {
  if (!d || g_host.nDrivers <= 0) return 0;
  d->nDDDrivers = g_host.nDrivers > V3A_MAX_DDDRIVERS ? V3A_MAX_DDDRIVERS : g_host.nDrivers;
  return 1;
}

// Also serves to change drivers: OpenGL and the buffers of the earlier one are dropped first, so
// the mode, buffer and device steps have to follow again.
int V3a_DDDriver_Init(V3A_DISPLAY* d, int driver) {
  if (!d || driver < 0 || driver >= d->nDDDrivers) return 0;
  GlDisplay_Close(d);
  ReleaseBuffers(d);
  if (d->lpDD) d->lpDD->Release();
  d->lpDD = new IDirectDraw(g_host.videoMemory, g_host.rgb555);
  d->iDDDriver = driver;
  d->nModes = 0;
  // Modes past the record's fixed array are left out.
  for (const V3A_VIDEOMODE& m : g_host.modes)
    if (d->nModes < V3A_MAX_MODES) d->Modes[d->nModes++] = m;
  return 1;
}

int V3a_D3DDriver_Init(V3A_DISPLAY* d) { return d && d->lpDD ? 1 : 0; }

int V3a_D3DDriver_Get_Device_List(V3A_DISPLAY* d) {
  if (!d || !d->lpDD) return 0;
  d->nD3DDevices = 0;
  for (const V3A_D3DDEVICE& dev : g_host.devices)
    if (d->nD3DDevices < V3A_MAX_D3DDEVICES) d->D3DDevices[d->nD3DDevices++] = dev;
  return 1;
}

// Device and mode are indexes into the lists filled by the earlier steps. All checks come before
// the first write, so a refused call leaves the old mode in place. The device number is checked
// but not stored.
int V3a_DDDriver_Init_D3DDriver_And_Video_Mode(V3A_DISPLAY* d, int device, int mode, int fullscreen, int) {
  if (!d || !d->lpDD || device < 0 || device >= d->nD3DDevices || mode < 0 || mode >= d->nModes) return 0;
  const V3A_VIDEOMODE& m = d->Modes[mode];
  if (m.iBpp != 16) return 0;
  d->iWidth = m.iWidth;
  d->iHeight = m.iHeight;
  d->iFullscreen = fullscreen;
  if (HWND h = d->hWnd) {
    h->x = 0;
    h->y = 0;
    h->width = m.iWidth;
    h->height = m.iHeight;
    // The window takes the mode's size; mouse positions stay in mode pixels when the
    // player resizes it afterwards.
    if (SDL_Window* w = GetSdlWindow(h)) {
      SDL_SetWindowSize(w, m.iWidth, m.iHeight);
      SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SetSdlLogicalSize(h, m.iWidth, m.iHeight);
  }
  return 1;
}

int V3a_DDDriver_Create_Buffer(V3A_DISPLAY* d) {
  if (!d || !d->lpDD || d->iWidth <= 0 || d->iHeight <= 0) return 0;
  // Called again after a mode change, this replaces the old buffers instead of leaking them.
  ReleaseBuffers(d);
  DDSURFACEDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = static_cast<DWORD>(d->iWidth);
  desc.dwHeight = static_cast<DWORD>(d->iHeight);
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER;
  if (d->lpDD->CreateSurface(&desc, &d->lpFrontBuffer, nullptr) != DD_OK) return 0;
  // Only the kind changes; the size stays, since the flip copies one buffer onto the other.
  desc.ddsCaps.dwCaps = DDSCAPS_BACKBUFFER;
  if (d->lpDD->CreateSurface(&desc, &d->lpBackBuffer, nullptr) != DD_OK) {
    ReleaseBuffers(d);
    return 0;
  }
  if (g_host.unwatched) d->lpBackBuffer->DiscardWrites();
  DDPIXELFORMAT pf = d->lpDD->PixelFormat();
  d->lBackPitch = d->lpBackBuffer->Pitch();
  // Tells code that writes pixels where each colour sits in the 16-bit word, 5-6-5 or 5-5-5.
  d->dwRedMask = pf.dwRBitMask;
  d->dwGreenMask = pf.dwGBitMask;
  d->dwBlueMask = pf.dwBBitMask;
  return 1;
}

int V3a_DDDriver_Clear_Buffer(V3A_DISPLAY* d) {
  if (!d || !d->lpBackBuffer || !d->lpFrontBuffer) return 0;
  // Members not listed are zero as well, so the fill value is 0: black, which lets the 3D frame
  // through when composed.
  DDBLTFX fx{sizeof(DDBLTFX), 0};
  if (d->lpBackBuffer->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx) != DD_OK) return 0;
  if (d->lpFrontBuffer->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx) != DD_OK) return 0;
  return 1;
}

// Makes nothing and only confirms that the buffers exist; the depth buffers are made with the
// OpenGL frames. The texture, viewport, render state and material steps below are the same check.
int V3a_DDDriver_Create_Zbuffer(V3A_DISPLAY* d) { return d && d->lpBackBuffer ? 1 : 0; }
// Comes after the buffers, whose pixel format may be needed for the upload. It also succeeds
// without OpenGL, and fails on it only when offscreen drawing was asked for.
int V3a_D3DDriver_Create_Device(V3A_DISPLAY* d) {
  if (!d || !d->lpBackBuffer) return 0;
  return GlDisplay_Open(d) ? 1 : 0;
}
int V3a_D3DDriver_Texture_Init(V3A_DISPLAY* d) { return d && d->lpBackBuffer ? 1 : 0; }
int V3a_D3DDriver_Create_Viewport(V3A_DISPLAY* d) { return d && d->lpBackBuffer ? 1 : 0; }
int V3a_D3DDriver_Set_Default_Render_State(V3A_DISPLAY* d) { return d && d->lpBackBuffer ? 1 : 0; }
int V3a_D3DDriver_Create_Material(V3A_DISPLAY* d) { return d && d->lpBackBuffer ? 1 : 0; }

// Each buffer is restored only when it reports itself lost, and one that cannot be restored fails
// the call.
int V3a_Check_Lost_Surface(V3A_DISPLAY* d) {
  if (!d || !d->lpBackBuffer || !d->lpFrontBuffer) return 0;
  if (d->lpFrontBuffer->IsLost() != DD_OK && d->lpFrontBuffer->Restore() != DD_OK) return 0;
  if (d->lpBackBuffer->IsLost() != DD_OK && d->lpBackBuffer->Restore() != DD_OK) return 0;
  return 1;
}

int V3a_Lock_BackBuffer(V3A_DISPLAY* d, void** address, LONG* pitch) {
  return d ? LockBuffer(d->lpBackBuffer, address, pitch) : 0;
}

int V3a_Unlock_BackBuffer(V3A_DISPLAY* d, void* address) {
  return d && d->lpBackBuffer && d->lpBackBuffer->Unlock(address) == DD_OK ? 1 : 0;
}

int V3a_Lock_FrontBuffer(V3A_DISPLAY* d, void** address, LONG* pitch) {
  return d ? LockBuffer(d->lpFrontBuffer, address, pitch) : 0;
}

int V3a_Unlock_FrontBuffer(V3A_DISPLAY* d, void* address) {
  // Unlocked before it is shown, because both ways of presenting lock the front buffer again.
  if (!d || !d->lpFrontBuffer || d->lpFrontBuffer->Unlock(address) != DD_OK) return 0;
  if (d->iDeviceReady) Present(d);
  return 1;
}

int V3a_Show_BackBuffer(V3A_DISPLAY* d) {
  if (!d || !d->lpBackBuffer || !d->lpFrontBuffer) return 0;
  if (d->lpBackBuffer->IsLost() != DD_OK || d->lpFrontBuffer->IsLost() != DD_OK) return 0;
  if (d->lpBackBuffer->IsLocked() || d->lpFrontBuffer->IsLocked()) return 0;
  // A copy, not an exchange of pointers: each buffer keeps its role, and the back buffer still
  // holds the picture for the next frame to change in part.
  IDirectDrawSurface::CopyPixels(d->lpFrontBuffer, d->lpBackBuffer);
  ++g_host.flips;
  GlDisplay* gl = d->lpGL;
  if (gl) gl->Flip(d->lpFrontBuffer);
  // With OpenGL on the window the flip above has already shown the picture; otherwise the front
  // buffer goes out through the window's surface.
  if (!gl || !gl->OnWindow()) PresentSurface(d);
  return 1;
}

std::vector<uint32_t> V3a_Read_Last_Scene(V3A_DISPLAY* d, LPDIRECTDRAWSURFACE over) {
  if (!d || !d->lpGL) return {};
  return d->lpGL->ComposeLastScene(over);
}

bool V3a_WindowProc(V3A_DISPLAY* d, HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
  // The shown buffer is repainted when the window was uncovered; the message still
  // goes on to the program.
  if (d && message == WM_PAINT && d->iDeviceReady) Present(d);
  return false;
}
