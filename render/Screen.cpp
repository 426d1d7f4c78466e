/*
 * Runs the DirectDraw and Direct3D display through one Display record and draws 16-bit pictures on
 * its buffers. Building a Screen lists the hardware devices and their 4:3-like 16-bit modes.
 * InitModeEcran then opens the chosen pair, sets SCREEN_MODE_SET and reads the pixel layout.
 * Locks, flips and most fills throw until that flag is set. Colours and pixels start as 5-6-5 and
 * pass through AdapteDataFormatEcran before they are drawn. AtomSurface holds off-screen pictures,
 * clips or scales them onto a buffer, and restores lost surfaces on the way.
 */
#include "render/Screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Erreur.h"
#include "core/IniFile.h"
#include "core/Memoire.h"
#include "core/Options.h"
#include "platform/win/WindowPos.h"

Screen* lpScreen = nullptr;
BYTE bSurfacesEnMemoireSysteme = 0;

namespace {

// Number of zero bits below the mask and number of one bits from there.
void MaskShape(DWORD mask, int& shift, int& bits) {
  // A mask of 0x07e0 gives shift 5 and bits 6. A zero mask runs the first loop to its end and
  // gives shift 32 with no bits, which is why ScreenGetFormatPixel refuses zero masks before
  // calling this.
  shift = 0;
  bits = 0;
  while (shift < 32 && !(mask & (1u << shift))) ++shift;
  while (shift + bits < 32 && (mask & (1u << (shift + bits)))) ++bits;
}

// Blue stays in bits 0 to 4, while red and green move down one place and the mask drops green's
// lowest bit. White 0xffff becomes 0x7fff.
WORD Convert565To555(WORD p) { return static_cast<WORD>((p & 0x1f) | ((p >> 1) & 0x7fe0)); }

}  // namespace

Screen::Screen(HWND hwnd)
    : dwEtat(0),
      lpBuffer(nullptr),
      lPitch(0),
      lpCurseur(nullptr),
      iLock(0),
      wCouleur(0),
      iWidth(0),
      iHeight(0),
      iFullscreen(0),
      iDriver(0),
      iResolution(0),
      DriverDevices{},
      nDriverDevices(0),
      Modes{},
      nModes(0),
      Display{},
      wReserved{0, 0},
      FormatPixel{} {
  // The memory functions go into Display first, because EnumereModes below already works through
  // that record.
  V3a_Init_Io(&Display, AlloueMemoire, AlloueMemoireZero, RealloueMemoire, LibereBlocMemoire);
  if (V3e_Init_Mathlib(0) == 0) throw ThrowText("Screen::Screen : V3e_Init_Mathlib");
  Display.hWnd = hwnd;
  EnumereModes();
}

Screen::~Screen() {
  if (Display.lpDD) V3a_Destroy(&Display, 1);
}

// Rebuilds both lists from nothing. It destroys the display first, so calling it while a mode is
// in use drops that device. A driver that fails part of the way returns false and leaves the
// entries gathered so far in the lists.
bool Screen::EnumereModes() {
  const DWORD depth16 = V3a_Convert_Bpp_To_DDBpp(16);
  nDriverDevices = 0;
  nModes = 0;
  V3a_Destroy(&Display, 1);
  if (!V3a_DDDriver_Get_List(&Display)) return false;
  {
    cIniFile ini("ZEDI.INI", nullptr, 0);
    // Read before the loop because the device test below depends on it: a device that cannot draw
    // in a window is accepted only in full screen.
    iFullscreen = ini.GetInt("Application", "Fullscreen", 1);
  }
  for (int driver = 0; driver < Display.nDDDrivers; ++driver) {
    if (!V3a_DDDriver_Init(&Display, driver)) return false;
    if (!V3a_D3DDriver_Init(&Display)) return false;
    if (!V3a_D3DDriver_Get_Device_List(&Display)) return false;
    for (int device = 0; device < Display.nD3DDevices; ++device) {
      const V3A_D3DDEVICE& d = Display.D3DDevices[device];
      bool accepted = d.iHardware == 1 && (d.dwRenderDepths & depth16) && (d.dwCaps & 0x4) &&
                      (d.iWindowed == 1 || iFullscreen == 1);
      // Once the list is full, further devices are passed over without an error.
      if (!accepted || nDriverDevices >= SCREEN_MAX_DRIVERS) continue;
      DRIVER_DEVICE& entry = DriverDevices[nDriverDevices++];
      // The entry starts at the current end of Modes, and its modes are appended right after. Each
      // device therefore owns one unbroken range, from iFirstMode up to but not including
      // iFirstMode + iNbModes.
      entry = DRIVER_DEVICE{driver, device, 0, nModes, 0};
      for (int m = 0; m < Display.nModes; ++m) {
        const V3A_VIDEOMODE& mode = Display.Modes[m];
        // The height test must come before the division. The quotient is an integer, so ratios
        // from 4:3 up to just under 5:3 pass: 640x480 gives 1920 / 480 = 4 and is kept, while
        // 1280x1024 gives 3840 / 1024 = 3 and is dropped.
        if (mode.iBpp != 16 || mode.iWidth < 640 || mode.iHeight <= 0 || mode.iWidth * 3 / mode.iHeight != 4) continue;
        if (nModes >= SCREEN_MAX_MODES) break;
        // Keeps m because InitDevice must give the driver its own mode number, which differs from
        // the index in this filtered list.
        Modes[nModes++] = MODE_ECRAN{mode.iWidth, mode.iHeight, m};
        ++entry.iNbModes;
      }
    }
  }
  return true;
}

// Opens the pair already chosen in iDriver and iResolution, which are indexes into DriverDevices
// and Modes and not the driver's own numbers.
void Screen::InitModeEcran() {
  // A driver or mode number that the lists do not hold is a failed device set-up.
  // Both numbers come from ZEDI.INI's [VIDEO], which the message names.
  if (iDriver < 0 || iDriver >= nDriverDevices)
    throw NamedText("Screen::InitModeEcran : V3e Create", "ZEDI.INI : [VIDEO] DRIVER=" + std::to_string(iDriver));
  if (iResolution < 0 || iResolution >= nModes)
    throw NamedText("Screen::InitModeEcran : V3e Create",
                    "ZEDI.INI : [VIDEO] RESOLUTION=" + std::to_string(iResolution));
  iWidth = Modes[iResolution].iWidth;
  iHeight = Modes[iResolution].iHeight;
  char trace[64];
  std::snprintf(trace, sizeof(trace), "(%i, %i)\n", iWidth, iHeight);
  WriteLog(trace);
  if (!InitDevice()) throw ThrowText("Screen::InitModeEcran : V3e Create");
  SetScreenSize(iWidth, iHeight);
  SetFocus(Display.hWnd);
  // The flag must be set before the next call, since ScreenGetFormatPixel throws without it. It is
  // set only after InitDevice has succeeded, because the colour masks come from the opened
  // display.
  dwEtat |= SCREEN_MODE_SET;
  ScreenGetFormatPixel(&FormatPixel);
  wReserved[0] = wReserved[1] = 0;
}

// Turns a size into an index in Modes by searching only the range that belongs to the given
// device. iDriver and iResolution change only when a match is found; otherwise it throws and they
// keep their old values.
void Screen::InitModeEcran(int driver, int width, int height) {
  if (driver >= 0 && driver < nDriverDevices) {
    const DRIVER_DEVICE& entry = DriverDevices[driver];
    for (int i = entry.iFirstMode; i < entry.iFirstMode + entry.iNbModes; ++i)
      if (Modes[i].iWidth == width && Modes[i].iHeight == height) {
        iDriver = driver;
        iResolution = i;
        InitModeEcran();
        return;
      }
  }
  throw ThrowText("Screen::InitModeEcran : DIRECTDRAWCREATE");
}

// Builds the device again from an empty record, each step using what the one before it set up. The
// first failure returns false and leaves the display partly built.
bool Screen::InitDevice() {
  V3a_Destroy(&Display, 1);
  HWND hwnd = Display.hWnd;
  // Only the four memory functions and the window handle outlive the reset; everything else in
  // Display is cleared and filled again by the calls below.
  V3A_DISPLAY kept = Display;
  Display = V3A_DISPLAY{};
  Display.lpAlloc = kept.lpAlloc;
  Display.lpCalloc = kept.lpCalloc;
  Display.lpRealloc = kept.lpRealloc;
  Display.lpFree = kept.lpFree;
  Display.hWnd = hwnd;
  MoveWindow(hwnd, 0, 0, 0, 0, FALSE);
  if (!V3a_DDDriver_Get_List(&Display)) return false;
  if (!V3a_DDDriver_Init(&Display, iDriver)) return false;
  if (!V3a_D3DDriver_Init(&Display)) return false;
  if (!V3a_D3DDriver_Get_Device_List(&Display)) return false;
  // The device and mode numbers were noted by EnumereModes, so they are right only as long as the
  // driver lists its devices and modes in the same order again.
  if (!V3a_DDDriver_Init_D3DDriver_And_Video_Mode(&Display, DriverDevices[iDriver].iD3DDevice,
                                                  Modes[iResolution].iDriverMode, iFullscreen, 1))
    return false;
  if (!V3a_DDDriver_Create_Buffer(&Display)) return false;
  if (!V3a_DDDriver_Clear_Buffer(&Display)) return false;
  if (!V3a_DDDriver_Create_Zbuffer(&Display)) return false;
  if (!V3a_D3DDriver_Create_Device(&Display)) return false;
  if (!V3a_D3DDriver_Texture_Init(&Display)) return false;
  if (!V3a_D3DDriver_Create_Viewport(&Display)) return false;
  if (!V3a_D3DDriver_Set_Default_Render_State(&Display)) return false;
  if (!V3a_D3DDriver_Create_Material(&Display)) return false;
  // Set last, so that the record is marked ready only when every step has succeeded.
  Display.iDeviceReady = 1;
  return true;
}

void Screen::ScreenGetFormatPixel(FORMAT_PIXEL* f) {
  if (!(dwEtat & SCREEN_MODE_SET)) throw ThrowText("Screen::ScreenGetFormatPixel : MODE NON INITIALISE");
  if (Display.dwRedMask == 0) throw ThrowText("Screen::ScreenGetFormatPixel : MASQUE ROUGE A ZERO");
  if (Display.dwGreenMask == 0) throw ThrowText("Screen::ScreenGetFormatPixel : MASQUE VERT A ZERO");
  if (Display.dwBlueMask == 0) throw ThrowText("Screen::ScreenGetFormatPixel : MASQUE BLEU A ZERO");
  // For a 5-6-5 screen the red mask 0xf800 gives shift 11 and 5 bits, green 0x07e0 gives 5 and 6,
  // and blue 0x001f gives 0 and 5, which is kind 1.
  MaskShape(Display.dwRedMask, f->iRedShift, f->iRedBits);
  MaskShape(Display.dwGreenMask, f->iGreenShift, f->iGreenBits);
  MaskShape(Display.dwBlueMask, f->iBlueShift, f->iBlueBits);
  bool blue5 = f->iBlueShift == 0 && f->iBlueBits == 5;
  if (blue5 && f->iGreenShift == 5 && f->iGreenBits == 5 && f->iRedShift == 10 && f->iRedBits == 5)
    f->iKind = 0;
  else if (blue5 && f->iGreenShift == 5 && f->iGreenBits == 6 && f->iRedShift == 11 && f->iRedBits == 5)
    f->iKind = 1;
  else
    f->iKind = 2;
}

// Converts 5-6-5 pixels in place. The size is in bytes, not pixels. Running it twice over the same
// data spoils the colours unless the screen is 5-6-5, where nothing changes.
void Screen::AdapteDataFormatEcran(void* pixels, int byteCount) {
  if (!pixels || byteCount <= 0) {
    if (FormatPixel.iKind < 0 || FormatPixel.iKind > 2)
      throw ThrowText("Screen::AdapteDataFormatEcran : ERREUR_FORMAT_PIXEL");
    return;
  }
  uint8_t* bytes = static_cast<uint8_t*>(pixels);
  switch (FormatPixel.iKind) {
    case 1: return;
    case 0: {
      const int words = byteCount / 4;
      for (int i = 0; i < words; ++i) {
        uint32_t w;
        std::memcpy(&w, bytes + i * 4, 4);
        // Converts two pixels at once. The shift pushes the lowest bit of the upper pixel into the
        // top of the lower one, and the mask clears it there: 0xffffffff becomes 0x7fff7fff.
        w = (w & 0x1f001fu) | ((w >> 1) & 0x7fe07fe0u);
        std::memcpy(bytes + i * 4, &w, 4);
      }
      // A row of an odd number of pixels ends with half a word: its pixel is converted too.
      if (byteCount - words * 4 >= 2) {
        WORD p;
        std::memcpy(&p, bytes + words * 4, 2);
        p = Convert565To555(p);
        std::memcpy(bytes + words * 4, &p, 2);
      }
      return;
    }
    case 2: {
      const FORMAT_PIXEL& f = FormatPixel;
      // Maps the full range of one width onto the full range of another, so white stays white: 31
      // in 5 bits becomes 31 * 255 / 31 = 255 in 8 bits, and 16 becomes 131. A channel without
      // bits gives 0.
      auto scale = [](uint32_t v, int from, int to) -> uint32_t {
        if (to <= 0) return 0;
        return v * ((1u << to) - 1) / ((1u << from) - 1);
      };
      const int count = byteCount / 2;
      for (int i = 0; i < count; ++i) {
        WORD p;
        std::memcpy(&p, bytes + i * 2, 2);
        uint32_t r = scale(p >> 11, 5, f.iRedBits), g = scale((p >> 5) & 0x3f, 6, f.iGreenBits),
                 b = scale(p & 0x1f, 5, f.iBlueBits);
        uint32_t out = (r << f.iRedShift) | (g << f.iGreenShift) | (b << f.iBlueShift);
        // Only the low 16 bits are kept, as each pixel is written back over its own two bytes.
        p = static_cast<WORD>(out);
        std::memcpy(bytes + i * 2, &p, 2);
      }
      return;
    }
  }
  throw ThrowText("Screen::AdapteDataFormatEcran : ERREUR_FORMAT_PIXEL");
}

void Screen::RequireMode(const char* name) const {
  if (dwEtat & SCREEN_MODE_SET) return;
  // The string is static so that the pointer given to ThrowText stays valid after this function is
  // left. Each thread has its own, and its next failing call overwrites the text.
  static thread_local std::string text;
  text = std::string(name) + " : MODE NON INITIALISE";
  throw ThrowText(text.data());
}

// Both buffers share the one iLock, so a second lock of either returns false instead of nesting.
// On success lpBuffer and lPitch describe the locked buffer until the matching unlock.
bool Screen::LockBack() {
  RequireMode("Screen::LockBack");
  if (iLock) return false;
  V3a_Check_Lost_Surface(&Display);
  if (V3a_Lock_BackBuffer(&Display, &lpBuffer, &lPitch) != 1) return false;
  iLock = 1;
  return true;
}

// iLock does not record which buffer is held, so the caller must pair LockBack with UnlockBack and
// LockFront with UnlockFront. Without a lock this does nothing.
void Screen::UnlockBack() {
  RequireMode("Screen::UnlockBack");
  if (!iLock) return;
  V3a_Unlock_BackBuffer(&Display, lpBuffer);
  iLock = 0;
}

bool Screen::LockFront() {
  RequireMode("Screen::LockFront");
  if (iLock) return false;
  V3a_Check_Lost_Surface(&Display);
  if (V3a_Lock_FrontBuffer(&Display, &lpBuffer, &lPitch) != 1) return false;
  iLock = 1;
  return true;
}

void Screen::UnlockFront() {
  RequireMode("Screen::UnlockFront");
  if (!iLock) return;
  V3a_Unlock_FrontBuffer(&Display, lpBuffer);
  iLock = 0;
}

// The address is meant for use between a lock and its unlock; unlocking does not clear it, so a
// non-null result does not prove that a lock is held.
void* Screen::GetBuffer() {
  RequireMode("Screen::GetBuffer");
  return lpBuffer;
}

LONG Screen::GetPitch() {
  RequireMode("Screen::GetPitch");
  // This is the back buffer's pitch from the display record, not the lPitch that the last lock
  // filled in.
  return Display.lBackPitch;
}

void Screen::AfficheBuffer(const BLOCK_BUFFER* block) {
  RequireMode("Screen::AfficheBuffer");
  // While a buffer is locked the block is dropped silently, so callers must unlock first.
  if (iLock || !block || !block->lpPixels || block->iWidth <= 0 || block->iHeight <= 0) return;
  LPDIRECTDRAWSURFACE back = Display.lpBackBuffer;
  if (!back) return;
  // Only the part of the block that lies on the screen is copied; only that part is
  // locked, so that the flip copies only its rows.
  const int x0 = std::max(block->iX, 0), y0 = std::max(block->iY, 0);
  const int x1 = std::min(block->iX + block->iWidth, iWidth), y1 = std::min(block->iY + block->iHeight, iHeight);
  if (x0 >= x1 || y0 >= y1) return;
  V3a_Check_Lost_Surface(&Display);
  // Skips the rows and pixels cut off at the top and left. A block 100 wide at x = -10 is copied
  // to columns 0 to 89, starting 10 pixels into its row. The full block width still goes along as
  // the row step.
  const WORD* first = block->lpPixels + static_cast<size_t>(y0 - block->iY) * block->iWidth + (x0 - block->iX);
  back->WriteBlock(x0, y0, x1 - x0, y1 - y0, first, block->iWidth);
}

int Screen::SwapScreen() {
  RequireMode("Screen::SwapScreen");
  if (lpCurseur) lpCurseur->DrawBeforeFlip();
  // The result is held back until the cursor has restored the pixels it covered, so the next frame
  // does not start with an old cursor in the picture.
  int result = V3a_Show_BackBuffer(&Display);
  if (lpCurseur) lpCurseur->RestoreAfterFlip();
  return result;
}

// Fills the whole back buffer when the rectangle is null. The colour must already be in the
// screen's format. A lost surface is restored and the fill tried once more; other failures are
// ignored.
void Screen::Fill(const RECT* rect, WORD colour) {
  LPDIRECTDRAWSURFACE back = Display.lpBackBuffer;
  if (!back) return;
  DDBLTFX fx{sizeof(DDBLTFX), colour};
  RECT r;
  RECT* pr = nullptr;
  if (rect) {
    // Blt takes a pointer to a non-const rectangle, so it gets a copy.
    r = *rect;
    pr = &r;
  }
  HRESULT hr = back->Blt(pr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  if (hr == DDERR_SURFACELOST && back->Restore() == DD_OK)
    back->Blt(pr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

void Screen::ClearScreen() {
  RequireMode("Screen::ClearScreen");
  Fill(nullptr, 0);
}

// Packs components from 0 to 255 as 5-6-5, then converts them: (255, 128, 0) gives 31 * 2048 + 32
// * 32 + 0 = 0xfc00. Call it once the mode is set, because the layout is still zeroed before that
// and counts as kind 0. A later mode change does not convert the stored colour again.
void Screen::SetCouleur(int red, int green, int blue) {
  WORD c = static_cast<WORD>((red / 8) * 2048 + (green / 4) * 32 + blue / 8);
  AdapteDataFormatEcran(&c, 2);
  wCouleur = c;
}

void Screen::AfficheBlockCouleur(const RECT* rect) {
  RequireMode("Screen::AfficheBlockCouleur");
  if (rect) Fill(rect, wCouleur);
}

void Screen::AfficheLigneHorizontale(int x, int y, int length) {
  RequireMode("Screen::AfficheLigneHorizontale");
  // Right and bottom are exclusive: x = 10 with length 5 covers columns 10 to 14 of a single row.
  RECT r{x, y, x + length, y + 1};
  Fill(&r, wCouleur);
}

void Screen::AfficheLigneVerticale(int x, int y, int length) {
  RequireMode("Screen::AfficheLigneVerticale");
  RECT r{x, y, x + 1, y + length};
  Fill(&r, wCouleur);
}

void Screen::AfficheRectangle(const RECT* rect) {
  RequireMode("AfficheRectangle");
  if (!rect) return;
  const LONG w = rect->right - rect->left, h = rect->bottom - rect->top;
  AfficheLigneHorizontale(rect->left, rect->top, w);
  // The rectangle's right and bottom lie just outside it, so the last row and column are one less.
  // A rectangle from 0 to 10 has its lower edge on row 9.
  AfficheLigneHorizontale(rect->left, rect->bottom - 1, w);
  AfficheLigneVerticale(rect->left, rect->top, h);
  AfficheLigneVerticale(rect->right - 1, rect->top, h);
}

// The pointer is assigned only after the constructor has finished. Messages that arrive while the
// screen is being built find it null, and Screen_WindowProc leaves them unhandled.
void InitPackScreen(HWND hwnd) {
  lpScreen = new Screen(hwnd);
  WriteLog("InitPackScreen : OK\n");
}

// Clears the pointer after the deletion, so a second call does nothing and later window messages
// no longer reach the display.
void ClosePackScreen() {
  if (!lpScreen) return;
  if (lpScreen->dwEtat & SCREEN_MODE_SET) V3a_Destroy(&lpScreen->Display, 1);
  delete lpScreen;
  lpScreen = nullptr;
}

bool Screen_WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (!lpScreen) return false;
  return V3a_WindowProc(&lpScreen->Display, hwnd, message, wParam, lParam, result);
}

DWORD GetFreeVideoMemory(DWORD caps) {
  if (!lpScreen || !lpScreen->Display.lpDD) return 0;
  DDSCAPS c{caps};
  DWORD total = 0, free = 0;
  HRESULT hr = lpScreen->Display.lpDD->GetAvailableVidMem(&c, &total, &free);
  if (FAILED(hr)) {
    ShowDirectDrawError(4, hr);
    return 0;
  }
  return free;
}

// ---------------------------------------------------------------------------------
// AtomSurface

namespace {

// Runs a surface call, restoring the surface and calling once more when it was lost.
template <typename Call>
HRESULT WithRestore(LPDIRECTDRAWSURFACE s, Call call) {
  // Restoring gives a lost surface its memory back but not its picture, so a retried call works on
  // undefined pixels. There is one retry at most; if the restore fails, the caller gets the
  // original DDERR_SURFACELOST.
  HRESULT hr = call();
  if (hr == DDERR_SURFACELOST && s->Restore() == DD_OK) hr = call();
  return hr;
}

HRESULT CheckLost(LPDIRECTDRAWSURFACE s) {
  if (s->IsLost() == DDERR_SURFACELOST) return s->Restore();
  return DD_OK;
}

}  // namespace

AtomSurface::AtomSurface(const ATOM_SURFACE_CREATION* c)
    : lpSurface(nullptr),
      lpScreen(c ? c->lpScreen : nullptr),
      iWidth(c ? c->iWidth : 0),
      iHeight(c ? c->iHeight : 0),
      bVideoMemory(0) {
  LPDIRECTDRAW dd = lpScreen ? lpScreen->Display.lpDD : nullptr;
  // A null creation record ends here too, because it leaves the screen null. The code below may
  // therefore read c without testing it.
  if (!dd || iWidth <= 0 || iHeight <= 0) throw ThrowText("AtomSurface::AtomSurface : CREATION SURFACE");
  DDSURFACEDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = static_cast<DWORD>(iWidth);
  desc.dwHeight = static_cast<DWORD>(iHeight);
  bool video = c->bVideoMemory && !bSurfacesEnMemoireSysteme;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | (video ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
  HRESULT hr = dd->CreateSurface(&desc, &lpSurface, nullptr);
  // When video memory is full the surface is made in system memory instead; other errors are not
  // retried.
  if (hr == DDERR_OUTOFVIDEOMEMORY) {
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    hr = dd->CreateSurface(&desc, &lpSurface, nullptr);
  }
  if (hr != DD_OK || !lpSurface) throw ThrowText("AtomSurface::AtomSurface : CREATION SURFACE");
  DDSCAPS caps{0};
  // Asks the surface where it really lies, since the request may have been overridden or have
  // fallen back to system memory.
  lpSurface->GetCaps(&caps);
  bVideoMemory = (caps.dwCaps & DDSCAPS_VIDEOMEMORY) ? 1 : 0;
}

AtomSurface::~AtomSurface() {
  if (lpSurface) lpSurface->Release();
}

// Locks the whole surface. The two outputs are written only on success, and the address must be
// handed back to Unlock.
bool AtomSurface::Lock(void** address, LONG* pitch) {
  if (!address || !pitch) return false;
  DDSURFACEDESC desc;
  HRESULT hr = WithRestore(lpSurface, [&] { return lpSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr); });
  if (hr != DD_OK) return false;
  *address = desc.lpSurface;
  *pitch = desc.lPitch;
  return true;
}

bool AtomSurface::Unlock(void* address) {
  return WithRestore(lpSurface, [&] { return lpSurface->Unlock(address); }) == DD_OK;
}

void AtomSurface::SetSurfaceData(const WORD* pixels) {
  if (!pixels) return;
  void* address = nullptr;
  LONG pitch = 0;
  if (!Lock(&address, &pitch)) return;
  // Source rows are packed at iWidth pixels, while surface rows lie pitch bytes apart and may be
  // padded, so each row is copied by itself. No colour conversion is done: the pixels must already
  // be in the screen's format.
  for (int y = 0; y < iHeight; ++y)
    std::memcpy(static_cast<uint8_t*>(address) + static_cast<size_t>(y) * pitch,
                pixels + static_cast<size_t>(y) * iWidth, static_cast<size_t>(iWidth) * 2);
  Unlock(address);
}

// Draws the whole surface at (x, y). With a null destination the flags choose the screen's front
// or back buffer.
HRESULT AtomSurface::AfficheSurface(LPDIRECTDRAWSURFACE destination, int x, int y, DWORD flags) {
  if (!destination)
    destination = (flags & AFFICHE_FRONT) ? lpScreen->Display.lpFrontBuffer : lpScreen->Display.lpBackBuffer;
  if (!destination) return DDERR_INVALIDOBJECT;
  // Onto a buffer nobody looks at the picture would land nowhere: its key is not set either.
  if (destination->DiscardsWrites()) return DD_OK;
  DDSURFACEDESC desc;
  if (destination->GetSurfaceDesc(&desc) != DD_OK) throw ThrowText("AtomSurface::AfficheSurface : GETSURFACE");
  const int W = lpScreen->iWidth, H = lpScreen->iHeight;
  // Scaling treats positions as laid out for 640x480. At exactly that size it would change
  // nothing, so the clipped copy below is used.
  const bool scale = (flags & AFFICHE_SCALE) && !(W == 640 && H == 480);
  const bool key = (flags & AFFICHE_COLORKEY) != 0;
  if (key) {
    // The key range runs from 0 to 0, so pixels of value 0, black, are left out of the copy.
    DDCOLORKEY k{0, 0};
    lpSurface->SetColorKey(DDCKEY_SRCBLT, &k);
  }
  HRESULT hr = CheckLost(lpSurface);
  if (hr != DD_OK) return hr;
  hr = CheckLost(destination);
  if (hr != DD_OK) return hr;
  if (scale) {
    // Both edges are scaled separately, so pieces that touch at 640x480 still touch afterwards. At
    // 800x600, x = 320 with width 64 covers columns 400 to 479.
    RECT d{x * W / 640, y * H / 480, (x + iWidth) * W / 640, (y + iHeight) * H / 480};
    return destination->Blt(&d, lpSurface, nullptr, DDBLT_WAIT | (key ? DDBLT_KEYSRC : 0), nullptr);
  }
  const int dw = static_cast<int>(desc.dwWidth), dh = static_cast<int>(desc.dwHeight);
  // BltFast does no clipping, so the source is cut to the destination's own size, which may differ
  // from the screen's. At x = -10 the copy starts at source column 10 and lands on column 0.
  RECT s{x < 0 ? -x : 0, y < 0 ? -y : 0, iWidth - std::max(0, x + iWidth - dw),
         iHeight - std::max(0, y + iHeight - dh)};
  if (s.right <= s.left || s.bottom <= s.top) return DD_OK;
  return destination->BltFast(static_cast<DWORD>(std::max(x, 0)), static_cast<DWORD>(std::max(y, 0)), lpSurface, &s,
                              DDBLTFAST_WAIT | (key ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_NOCOLORKEY));
}

// Draws part of the surface, given in the surface's own coordinates, on the back buffer, with
// black always transparent.
HRESULT AtomSurface::AfficheRect(const RECT* source, int x, int y) {
  LPDIRECTDRAWSURFACE back = lpScreen->Display.lpBackBuffer;
  if (!source || !back) return DDERR_INVALIDPARAMS;
  if (back->DiscardsWrites()) return DD_OK;
  DDCOLORKEY k{0, 0};
  HRESULT hr = lpSurface->SetColorKey(DDCKEY_SRCBLT, &k);
  if (hr != DD_OK) return hr;
  // The part of the rectangle that falls off the back buffer is cut away.
  RECT s = *source;
  if (x < 0) {
    s.left -= x;
    x = 0;
  }
  if (y < 0) {
    s.top -= y;
    y = 0;
  }
  // Measured after the left and top cuts, so the width is already the shortened one. On a buffer
  // 640 wide, 64 pixels at x = 600 reach 24 too far and lose 24 on the right.
  const LONG overX = x + (s.right - s.left) - back->Width(), overY = y + (s.bottom - s.top) - back->Height();
  if (overX > 0) s.right -= overX;
  if (overY > 0) s.bottom -= overY;
  if (s.right <= s.left || s.bottom <= s.top) return DD_OK;
  return back->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y), lpSurface, &s,
                       DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
}

// Works the other way round: it copies the area of the source at (x, y) into this surface. Parts
// that lie outside the source leave the pixels already here unchanged.
void AtomSurface::GetSurfaceData(LPDIRECTDRAWSURFACE source, int x, int y) {
  if (!source) return;
  if (CheckLost(source) != DD_OK || CheckLost(lpSurface) != DD_OK) return;
  DDSURFACEDESC desc;
  if (source->GetSurfaceDesc(&desc) != DD_OK) throw ThrowText("AtomSurface::GetSurfaceData : GETSURFACE");
  RECT s{std::max(x, 0), std::max(y, 0), std::min<LONG>(x + iWidth, static_cast<LONG>(desc.dwWidth)),
         std::min<LONG>(y + iHeight, static_cast<LONG>(desc.dwHeight))};
  if (s.right <= s.left || s.bottom <= s.top) return;
  // The destination moves by what was cut off: with x = -10 the source is read from column 0 and
  // written from column 10.
  lpSurface->BltFast(static_cast<DWORD>(s.left - x), static_cast<DWORD>(s.top - y), source, &s, DDBLTFAST_WAIT);
}
