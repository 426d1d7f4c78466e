// The display of the program: display modes, the back and front buffers, flips, colour
// fills, the conversion of 5-6-5 pixels to the screen's format, and the off-screen
// surfaces (`AtomSurface`) blitted onto the buffers.
#pragma once
#include "platform/display/DDraw.h"
#include "platform/display/V3a.h"
#include "platform/win/Win.h"

// What the screen asks of the software mouse cursor registered with it: draw itself on
// the back buffer before each flip and put back what it covered after.
class cCurseurEcran {
 public:
  virtual void DrawBeforeFlip() = 0;
  virtual void RestoreAfterFlip() = 0;
  // The picture under the cursor was drawn anew (the 3D view paints its viewport).
  virtual void PictureRedrawn() {}

 protected:
  ~cCurseurEcran() = default;
};

// The screen's pixel layout: kind 0 is 5-5-5, 1 is 5-6-5, 2 any other.
struct FORMAT_PIXEL {
  int iRedShift, iGreenShift, iBlueShift;
  int iRedBits, iGreenBits, iBlueBits;
  int iKind;
};

// One entry of the driver/device list.
struct DRIVER_DEVICE {
  int iDDDriver;
  int iD3DDevice;
  WORD wReserved;
  int iFirstMode;
  int iNbModes;
};

struct MODE_ECRAN {
  int iWidth;
  int iHeight;
  int iDriverMode;  // the mode's number in the driver's own list
};

// 16-bit pixels to put on the back buffer at (x, y); rows are packed.
struct BLOCK_BUFFER {
  const WORD* lpPixels;
  int iWidth;
  int iHeight;
  int iX;
  int iY;
};

#define SCREEN_MODE_SET 0x1
#define SCREEN_MAX_DRIVERS 16
#define SCREEN_MAX_MODES 256

class Screen {
 public:
  explicit Screen(HWND hwnd);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  bool EnumereModes();
  void InitModeEcran();
  void InitModeEcran(int driver, int width, int height);
  bool InitDevice();
  void ScreenGetFormatPixel(FORMAT_PIXEL* format);
  void AdapteDataFormatEcran(void* pixels, int byteCount);

  bool LockBack();
  void UnlockBack();
  bool LockFront();
  void UnlockFront();
  void* GetBuffer();
  LONG GetPitch();
  void AfficheBuffer(const BLOCK_BUFFER* block);
  // Returns the result of the flip.
  int SwapScreen();

  void ClearScreen();
  void SetCouleur(int red, int green, int blue);
  void AfficheBlockCouleur(const RECT* rect);
  void AfficheLigneHorizontale(int x, int y, int length);
  void AfficheLigneVerticale(int x, int y, int length);
  void AfficheRectangle(const RECT* rect);

  // The software cursor drawn around each flip, or null.
  void SetCurseur(cCurseurEcran* cursor) { lpCurseur = cursor; }
  cCurseurEcran* GetCurseur() const { return lpCurseur; }

  int GetWidth() const { return iWidth; }
  int GetHeight() const { return iHeight; }
  LPDIRECTDRAW GetDirectDraw() const { return Display.lpDD; }
  LPDIRECTDRAWSURFACE GetBackBuffer() const { return Display.lpBackBuffer; }
  LPDIRECTDRAWSURFACE GetFrontBuffer() const { return Display.lpFrontBuffer; }
  V3A_DISPLAY* GetDisplay() { return &Display; }
  const FORMAT_PIXEL& GetFormatPixel() const { return FormatPixel; }

  DWORD dwEtat;
  void* lpBuffer;
  LONG lPitch;
  cCurseurEcran* lpCurseur;
  int iLock;
  WORD wCouleur;
  int iWidth, iHeight;
  int iFullscreen;
  int iDriver;
  int iResolution;
  DRIVER_DEVICE DriverDevices[SCREEN_MAX_DRIVERS];
  int nDriverDevices;
  MODE_ECRAN Modes[SCREEN_MAX_MODES];
  int nModes;
  V3A_DISPLAY Display;
  WORD wReserved[2];
  FORMAT_PIXEL FormatPixel;

 private:
  void RequireMode(const char* text) const;
  void Fill(const RECT* rect, WORD colour);
};

extern Screen* lpScreen;

void InitPackScreen(HWND hwnd);
void ClosePackScreen();
// Hands a window message to the 3D engine's window procedure with the screen's
// display record; true when the engine handled it, with its result.
bool Screen_WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Free video memory for surfaces with the given capabilities, in bytes; 0 when the
// display cannot tell.
DWORD GetFreeVideoMemory(DWORD caps);

struct ATOM_SURFACE_CREATION {
  Screen* lpScreen;
  int iWidth;
  int iHeight;
  int bVideoMemory;
};

// Drawing flags of AtomSurface::AfficheSurface.
#define AFFICHE_COLORKEY 0x1
#define AFFICHE_FRONT 0x2
#define AFFICHE_SCALE 0x4

// While set, new surfaces go to system memory whatever they ask (the fonts' glyph sheets).
extern BYTE bSurfacesEnMemoireSysteme;

class AtomSurface {
 public:
  explicit AtomSurface(const ATOM_SURFACE_CREATION* creation);
  ~AtomSurface();
  AtomSurface(const AtomSurface&) = delete;
  AtomSurface& operator=(const AtomSurface&) = delete;

  bool Lock(void** address, LONG* pitch);
  bool Unlock(void* address);
  void SetSurfaceData(const WORD* pixels);
  HRESULT AfficheSurface(LPDIRECTDRAWSURFACE destination, int x, int y, DWORD flags);
  HRESULT AfficheRect(const RECT* source, int x, int y);
  void GetSurfaceData(LPDIRECTDRAWSURFACE source, int x, int y);

  LPDIRECTDRAWSURFACE lpSurface;
  Screen* lpScreen;
  int iWidth;
  int iHeight;
  int bVideoMemory;
};
