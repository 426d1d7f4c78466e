// The video library's calls the game makes, on the game's own video files
// (platform/video/VideoFile.h).
//
// A video is opened from an open file handle, checked whole (a file that is not one of
// ours, or is damaged anywhere, is refused), and then played one frame at a time: the
// caller asks `BinkWait` whether the frame's time has come, decodes it with
// `BinkDoFrame`, copies it into a 16-bit buffer with `BinkCopyToBuffer` and moves on
// with `BinkNextFrame`. Frames are numbered from 0; `FrameNum` is the one decoded last
// (or about to be), `Frames` - 1 the last. The pace is one frame per period of the
// file, on the platform's tick count (platform/win/Time.h), so a test's hand-stepped
// clock drives it. A video with a sound track plays it once through the DirectSound
// object handed to `BinkSetSoundSystem`, from when its sound is switched on.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/Win.h"

class IDirectSoundBuffer;

// Open flags: the file is an open handle; frames are never skipped to keep up.
inline constexpr uint32_t BINKFILEHANDLE = 0x800000;
inline constexpr uint32_t BINKNOSKIP = 0x80000;

// Pixel formats of BinkCopyToBuffer.
inline constexpr uint32_t BINKSURFACE555 = 3;
inline constexpr uint32_t BINKSURFACE565 = 4;

struct BINK {
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint32_t Frames = 0;
  uint32_t FrameNum = 0;
  uint32_t FramePeriodMs = 0;

  // The library's own.
  std::vector<uint8_t> File;
  std::vector<std::pair<size_t, size_t>> Packed;
  std::vector<uint16_t> Picture;  // the frame decoded last, 5-6-5
  int64_t Decoded = -1;           // its number, -1 before the first
  bool Started = false;           // a frame has been decoded: the pace runs
  DWORD NextDue = 0;              // tick count at which the next frame is due
  IDirectSoundBuffer* Sound = nullptr;
  bool SoundOn = false;
};
typedef BINK* HBINK;

// The sound output: an opener takes the parameter handed to BinkSetSoundSystem.
typedef int (*BINKSNDSYSOPEN)(uintptr_t param);
// Takes an IDirectSound* (as an integer); null: videos play without sound.
int BinkOpenDirectSound(uintptr_t param);
int BinkSetSoundSystem(BINKSNDSYSOPEN open, uintptr_t param);

// Reads the rest of the file from the handle; null when the file is not a video of
// ours, is damaged, or the flags do not name a file handle.
HBINK BinkOpen(HANDLE file, uint32_t flags);
void BinkClose(HBINK bink);
// On: the sound track starts (from its start, once); off: it stops.
void BinkSetSoundOnOff(HBINK bink, int on);
// Non-zero while the current frame's time has not come yet.
int BinkWait(HBINK bink);
// Decodes frame FrameNum: 0 when done.
int BinkDoFrame(HBINK bink);
// Copies the decoded frame into a buffer of `destHeight` rows of `destPitch` bytes, its
// top-left corner at (destX, destY), in the format `flags` names; what falls outside
// the buffer (left of 0, right of destPitch / 2 pixels, above 0, below destHeight) is
// left out. 0 when done; -1 for an unknown format or before any frame was decoded.
int BinkCopyToBuffer(HBINK bink, void* dest, int32_t destPitch, uint32_t destHeight, int32_t destX, int32_t destY,
                     uint32_t flags);
// Moves to the next frame; after the last, back to frame 0.
void BinkNextFrame(HBINK bink);
