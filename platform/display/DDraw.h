// The DirectDraw subset the 2D layer uses: one DirectDraw object per display, 16-bit
// surfaces in "video" or system memory, lock and unlock with pitch, colour fills,
// fast and stretch blits with a source colour key, lost and restored surfaces and
// the DirectDraw error codes.
//
// Surfaces are buffers in memory. Video memory is a budget that the DirectDraw
// object counts down; a surface that does not fit gets DDERR_OUTOFVIDEOMEMORY.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/Win.h"

typedef uint32_t ULONG;

#define DD_OK ((HRESULT)0)
#define DDERR_UNSUPPORTED ((HRESULT)0x80004001)
#define DDERR_GENERIC ((HRESULT)0x80004005)
#define DDERR_OUTOFMEMORY ((HRESULT)0x8007000E)
#define DDERR_INVALIDPARAMS ((HRESULT)0x80070057)
#define DDERR_INCOMPATIBLEPRIMARY ((HRESULT)0x8876005F)
#define DDERR_INVALIDOBJECT ((HRESULT)0x88760082)
#define DDERR_INVALIDRECT ((HRESULT)0x88760096)
#define DDERR_OUTOFVIDEOMEMORY ((HRESULT)0x8876017C)
#define DDERR_NOEXCLUSIVEMODE ((HRESULT)0x887600E1)
#define DDERR_SURFACEBUSY ((HRESULT)0x887601AE)
#define DDERR_SURFACELOST ((HRESULT)0x887601C2)
#define DDERR_WASSTILLDRAWING ((HRESULT)0x8876021C)
#define DDERR_NOTLOCKED ((HRESULT)0x88760248)
#define DDERR_WRONGMODE ((HRESULT)0x8876024B)
#define DDERR_IMPLICITLYCREATED ((HRESULT)0x8876024C)

// Surface description flags.
#define DDSD_CAPS 0x00000001u
#define DDSD_HEIGHT 0x00000002u
#define DDSD_WIDTH 0x00000004u
#define DDSD_PITCH 0x00000008u
#define DDSD_PIXELFORMAT 0x00001000u
#define DDSD_LPSURFACE 0x00000800u

// Surface capabilities.
#define DDSCAPS_BACKBUFFER 0x00000004u
#define DDSCAPS_FRONTBUFFER 0x00000020u
#define DDSCAPS_OFFSCREENPLAIN 0x00000040u
#define DDSCAPS_PRIMARYSURFACE 0x00000200u
#define DDSCAPS_SYSTEMMEMORY 0x00000800u
#define DDSCAPS_TEXTURE 0x00001000u
#define DDSCAPS_VIDEOMEMORY 0x00004000u
#define DDSCAPS_LOCALVIDMEM 0x10000000u

#define DDPF_RGB 0x00000040u

// Lock, blit and colour-key flags.
#define DDLOCK_SURFACEMEMORYPTR 0x00000000u
#define DDLOCK_WAIT 0x00000001u
#define DDLOCK_READONLY 0x00000010u  // the locker only reads: the pixels count as unchanged
#define DDBLT_COLORFILL 0x00000400u
#define DDBLT_KEYSRC 0x00008000u
#define DDBLT_WAIT 0x01000000u
#define DDBLTFAST_NOCOLORKEY 0x00000000u
#define DDBLTFAST_SRCCOLORKEY 0x00000001u
#define DDBLTFAST_WAIT 0x00000010u
#define DDCKEY_SRCBLT 0x00000008u

// Bit-depth flags of the Direct3D device descriptions.
#define DDBD_8 0x00000800u
#define DDBD_16 0x00000400u
#define DDBD_24 0x00000200u
#define DDBD_32 0x00000100u

struct DDPIXELFORMAT {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwRGBBitCount;
  DWORD dwRBitMask;
  DWORD dwGBitMask;
  DWORD dwBBitMask;
};

struct DDSCAPS {
  DWORD dwCaps;
};

struct DDSURFACEDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwHeight;
  DWORD dwWidth;
  LONG lPitch;
  LPVOID lpSurface;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS ddsCaps;
};

struct DDCOLORKEY {
  DWORD dwColorSpaceLowValue;
  DWORD dwColorSpaceHighValue;
};

struct DDBLTFX {
  DWORD dwSize;
  DWORD dwFillColor;
};

class IDirectDraw;

class IDirectDrawSurface {
 public:
  HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE event);
  HRESULT Unlock(LPVOID address);
  // A colour fill (DDBLT_COLORFILL) or a copy from `source`, stretched from the source
  // rectangle onto the destination rectangle; a null rectangle is the whole surface.
  // The destination rectangle is clipped to the surface.
  HRESULT Blt(RECT* destRect, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx);
  // An unscaled copy of the source rectangle to (x, y); both must lie inside their surfaces.
  HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags);
  HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key);
  HRESULT GetSurfaceDesc(DDSURFACEDESC* desc);
  HRESULT GetCaps(DDSCAPS* caps);
  HRESULT IsLost();
  HRESULT Restore();
  ULONG AddRef();
  ULONG Release();

  // For the platform layer and tests: the surface's pixels, read and written without
  // locking (they are memory in this implementation).
  int Width() const { return width; }
  int Height() const { return height; }
  LONG Pitch() const { return pitch; }
  WORD GetPixel(int x, int y) const;
  void SetPixel(int x, int y, WORD value);
  // Marks the surface lost, as a mode switch or a lost focus would.
  void Lose() { lost = true; }
  bool IsLocked() const { return locked; }
  // Copies the pixels of a surface into another of the same size (the flip: the
  // picture shown is always the whole back buffer, which keeps what was drawn on it).
  // A surface copied again to the same one, which nothing has changed since, copies
  // only the rows written since the last copy.
  static void CopyPixels(IDirectDrawSurface* to, IDirectDrawSurface* from);
  // Writes a block of w x h pixels, rows `stride` pixels apart, at (x, y); the block
  // must lie inside the surface.
  HRESULT WriteBlock(LONG x, LONG y, LONG w, LONG h, const WORD* pixels, LONG stride);

  // A recorded stretch of drawing, for a part of the screen drawn again every frame
  // though it seldom changes (the control panel). Between BeginRecord and EndRecord the
  // fast blits, colour fills and block writes onto this surface are noted, not done.
  // EndRecord compares them with the stretch recorded last: the same writes (the same
  // places, keys and colours, from sources unchanged since) would give the pixels they
  // cover the same values, so only those of them that differ now are set back, and a
  // flip copies only their rows; other writes are done then. Anything else that meets
  // the noted writes meanwhile (a lock of this surface, a blit or a copy from it,
  // another kind of write to it, a change of a source) has them done first, and the
  // rest of the stretch is done as it comes. What no noted write covers is left as it
  // is, as doing them would leave it. GetPixel reads the pixels as they are.
  void BeginRecord();
  void EndRecord();
  // For tests: stretches ended by setting pixels back rather than drawing.
  int RecordsReused() const { return recordsReused; }
  // From now on the blits, fills and block writes onto this surface are checked and
  // answered as usual but change no pixel: the back buffer of a display nobody looks at.
  // Locks and single pixels still reach the memory.
  void DiscardWrites() { discardWrites = true; }
  bool DiscardsWrites() const { return discardWrites; }

 private:
  friend class IDirectDraw;
  IDirectDrawSurface() = default;
  ~IDirectDrawSurface();
  WORD* Row(int y) { return reinterpret_cast<WORD*>(bits.data() + static_cast<size_t>(y) * pitch); }
  const WORD* Row(int y) const { return reinterpret_cast<const WORD*>(bits.data() + static_cast<size_t>(y) * pitch); }
  // Every change of the pixels goes through here first, with the rectangle it may
  // change (inside the surface).
  void Written(LONG left, LONG top, LONG right, LONG bottom);
  // The same for a change made by a copy from the surface this one is a copy of.
  void Changed(LONG left, LONG top, LONG right, LONG bottom);
  // Ends the pairing of this surface with the one it was last copied to.
  void Unpair();
  // Where each row's pixels outside the key [low, high] lie: from `first` to `end`,
  // with keyed pixels among them when `holes`. Made at the second keyed blit from this
  // surface since it was last written (a picture drawn on once and blitted once never
  // pays for it) and kept until the next write; null before.
  struct OpaqueRow {
    LONG first, end;
    bool holes;
  };
  const OpaqueRow* OpaqueRows(WORD low, WORD high);

  IDirectDraw* owner = nullptr;
  ULONG refs = 1;
  int width = 0, height = 0;
  LONG pitch = 0;
  DWORD caps = 0;
  DWORD videoBytes = 0;  // what the surface takes from the video-memory budget
  std::vector<uint8_t> bits;
  bool lost = false;
  bool locked = false;
  bool hasKey = false;
  DDCOLORKEY key{0, 0};
  // The surface this one was last copied to, which holds the same pixels but in each
  // row's part written since, from `left` to `right` in `writtenRows` (empty when
  // `left` >= `right`); and on that one, the surface it is a copy of. A change of the
  // copy itself ends the pairing, so that the next copy is whole.
  struct WrittenRow {
    LONG left, right;
  };
  IDirectDrawSurface* copiedTo = nullptr;
  IDirectDrawSurface* copyOf = nullptr;
  std::vector<WrittenRow> writtenRows;
  // Changes with every change of the pixels, from a count of the DirectDraw object, so
  // that a surface made where a released one lay never has a value that one had.
  uint64_t version = 0;
  // A write noted by a recording: a fast blit (`source`), a fill or a block.
  struct NotedWrite {
    const IDirectDrawSurface* source;
    uint64_t sourceVersion;
    RECT from;
    LONG x, y;
    bool keyed;
    WORD low, high;
    RECT fill;
    WORD colour;
    std::vector<WORD> block;
    bool operator==(const NotedWrite& o) const;
  };
  enum { NOTED_BLIT, NOTED_FILL, NOTED_BLOCK };
  struct Recording {
    int depth = 0;
    bool noting = false;
    std::vector<std::pair<int, NotedWrite>> writes, last;
    bool lastKept = false;
    RECT bounds{0, 0, 0, 0};        // of the writes noted now
    RECT kept{0, 0, 0, 0};          // of the last writes, those of `last`
    std::vector<WORD> covered;      // over `kept`: 0xFFFF where the last writes set the pixel
    std::vector<WORD> values;       // and the value they set
    std::vector<OpaqueRow> spans;   // each row's covered pixels: from `first` to `end`
    std::vector<WrittenRow> dirty;  // each row of `kept`: its part written since
    std::vector<IDirectDrawSurface*> sources;
  };
  std::unique_ptr<Recording> recording;
  int recordsReused = 0;
  bool discardWrites = false;
  // The surface whose recording notes a blit from this one.
  IDirectDrawSurface* notedBy = nullptr;
  // The noted writes are done now, and the rest of the stretch as it comes.
  void DoNotedWrites();
  // A write about to change this surface has the writes noted from it done first (a
  // noted blit keeps the key it was asked with).
  void BeforeChange() {
    if (notedBy) notedBy->DoNotedWrites();
  }
  bool Noting() const { return recording && recording->noting; }
  void Note(int kind, NotedWrite write, const RECT& area);
  void DoWrite(int kind, const NotedWrite& write);
  // Copies the rectangle's rows from `pixels`, `stride` pixels apart.
  void WriteRows(const RECT& r, const WORD* pixels, LONG stride);
  void ForgetSources();
  void SetBack();
  std::vector<OpaqueRow> opaqueRows;
  WORD opaqueLow = 0, opaqueHigh = 0;
  bool opaqueKnown = false;
  int keyedBlitsSinceWrite = 0;
};
typedef IDirectDrawSurface* LPDIRECTDRAWSURFACE;

class IDirectDraw {
 public:
  // `videoMemory` is the budget in bytes; `rgb555` chooses the 16-bit pixel layout.
  IDirectDraw(DWORD videoMemory, bool rgb555);
  // Creates a surface: DDSD_WIDTH and DDSD_HEIGHT give the size; DDSCAPS_VIDEOMEMORY or
  // DDSCAPS_SYSTEMMEMORY the memory (video when neither is given and it fits).
  HRESULT CreateSurface(DDSURFACEDESC* desc, LPDIRECTDRAWSURFACE* surface, void* outer);
  HRESULT GetAvailableVidMem(DDSCAPS* caps, DWORD* total, DWORD* free);
  ULONG AddRef();
  ULONG Release();

  DDPIXELFORMAT PixelFormat() const { return format; }
  // Makes the next GetAvailableVidMem fail with `code` (tests).
  void FailNextVidMemQuery(HRESULT code) { vidMemFailure = code; }

 private:
  friend class IDirectDrawSurface;
  ~IDirectDraw() = default;
  ULONG refs = 1;
  DWORD videoTotal = 0, videoUsed = 0;
  DDPIXELFORMAT format{};
  HRESULT vidMemFailure = DD_OK;
  uint64_t versions = 0;  // the last version given to a surface's pixels
};
typedef IDirectDraw* LPDIRECTDRAW;
