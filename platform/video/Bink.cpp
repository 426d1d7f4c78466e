/*
 * Plays a video held wholly in memory, one 16-bit picture at a time, with its sound in a
 * DirectSound buffer beside it. The sound output has to be set before BinkOpen, which reads the
 * file, indexes its packed frames and fills the sound buffer. A caller then loops: BinkWait until
 * the frame is due, BinkDoFrame to unpack it, BinkCopyToBuffer to draw it, BinkNextFrame to move
 * on. Picture and sound run independently: frames are paced by GetTickCount, not by the sound's
 * position.
 */
#include "platform/video/Bink.h"

#include <algorithm>
#include <cstring>

#include "platform/sound/DSound.h"
#include "platform/video/VideoFile.h"
#include "platform/win/File.h"
#include "platform/win/Time.h"

namespace {

// The sound output of the videos opened from now on.
IDirectSound* g_soundOutput = nullptr;

// A video file larger than this is not one of ours (1024 × 1024 frames packed a
// thousand to one leave plenty of room below it).
const DWORD MAX_VIDEO_FILE_BYTES = 256u * 1024 * 1024;

// Returns null when there is no output, no sound or a failed step; the video then opens silent.
IDirectSoundBuffer* MakeSoundBuffer(const VideoSound& sound) {
  if (!g_soundOutput || sound.rate == 0 || sound.pcm.empty()) return nullptr;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = sound.channels;
  format.nSamplesPerSec = sound.rate;
  format.wBitsPerSample = sound.bits;
  // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a block, so 22050 Hz needs 88200 bytes a second.
  format.nBlockAlign = static_cast<WORD>(sound.channels * sound.bits / 8);
  format.nAvgBytesPerSec = format.nBlockAlign * sound.rate;
  DSBUFFERDESC description{};
  description.dwSize = sizeof(DSBUFFERDESC);
  description.dwFlags = DSBCAPS_STATIC;
  description.dwBufferBytes = static_cast<DWORD>(sound.pcm.size());
  description.lpwfxFormat = &format;
  IDirectSoundBuffer* buffer = nullptr;
  if (FAILED(g_soundOutput->CreateSoundBuffer(&description, &buffer, nullptr)) || !buffer) return nullptr;
  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD bytes1 = 0, bytes2 = 0;
  // The copy below writes the whole sound through part1 alone, so a lock split in two is refused.
  if (FAILED(buffer->Lock(0, description.dwBufferBytes, &part1, &bytes1, &part2, &bytes2, 0)) ||
      bytes1 < description.dwBufferBytes) {
    buffer->Release();
    return nullptr;
  }
  std::memcpy(part1, sound.pcm.data(), sound.pcm.size());
  if (FAILED(buffer->Unlock(part1, bytes1, part2, bytes2))) {
    buffer->Release();
    return nullptr;
  }
  return buffer;
}

// 5-6-5 to 5-5-5: green loses its lowest bit.
uint16_t To555(uint16_t p) { return static_cast<uint16_t>(((p >> 1) & 0x7FE0) | (p & 0x001F)); }

}  // namespace

// Keeps the pointer without taking a reference: the output must outlive its use by later BinkOpen
// calls. Zero makes them silent.
int BinkOpenDirectSound(uintptr_t param) {
  g_soundOutput = reinterpret_cast<IDirectSound*>(param);
  return 1;
}

int BinkSetSoundSystem(BINKSNDSYSOPEN open, uintptr_t param) { return open ? open(param) : 0; }

// The video runs from the handle's current position to the end of the file, so it may follow other
// data. The handle is not needed afterwards.
HBINK BinkOpen(HANDLE file, uint32_t flags) {
  if (!(flags & BINKFILEHANDLE) || !file || file == INVALID_HANDLE_VALUE) return nullptr;
  const DWORD position = SetFilePointer(file, 0, nullptr, FILE_CURRENT);
  const DWORD size = GetFileSize(file, nullptr);
  // Testing position > size first keeps the unsigned subtraction from wrapping.
  if (position == INVALID_SET_FILE_POINTER || size == INVALID_FILE_SIZE || position > size ||
      size - position > MAX_VIDEO_FILE_BYTES)
    return nullptr;
  auto bink = std::make_unique<BINK>();
  bink->File.resize(size - position);
  DWORD read = 0;
  if (!bink->File.empty() &&
      (!ReadFile(file, bink->File.data(), static_cast<DWORD>(bink->File.size()), &read, nullptr) ||
       read != bink->File.size()))
    return nullptr;
  VideoFileInfo info;
  if (!ReadVideoFile(bink->File.data(), bink->File.size(), info)) return nullptr;
  bink->Width = info.width;
  bink->Height = info.height;
  bink->Frames = info.frameCount;
  bink->FramePeriodMs = info.periodMs;
  bink->Packed = std::move(info.frames);
  bink->Picture.assign(size_t(info.width) * info.height, 0);
  bink->Sound = MakeSoundBuffer(info.sound);
  return bink.release();
}

void BinkClose(HBINK bink) {
  if (!bink) return;
  if (bink->Sound) {
    bink->Sound->Stop();
    bink->Sound->Release();
  }
  delete bink;
}

void BinkSetSoundOnOff(HBINK bink, int on) {
  // Play starts from the beginning, so a repeated "on" must not reach it.
  if (!bink || !bink->Sound || (on != 0) == bink->SoundOn) return;
  bink->SoundOn = on != 0;
  if (bink->SoundOn)
    bink->Sound->Play(0, 0, 0);
  else
    bink->Sound->Stop();
}

int BinkWait(HBINK bink) {
  if (!bink || !bink->Started) return 0;
  // The signed difference stays right when the tick count wraps past zero.
  return static_cast<int32_t>(GetTickCount() - bink->NextDue) < 0 ? 1 : 0;
}

int BinkDoFrame(HBINK bink) {
  if (!bink || bink->FrameNum >= bink->Frames) return -1;
  const DWORD now = GetTickCount();
  // The next frame is due one period after this one was; a caller that fell more than
  // a period behind starts a fresh pace rather than rushing to catch up.
  if (!bink->Started || static_cast<int32_t>(now - bink->NextDue) >= static_cast<int32_t>(bink->FramePeriodMs))
    bink->NextDue = now + bink->FramePeriodMs;
  else
    bink->NextDue += bink->FramePeriodMs;
  bink->Started = true;
  if (bink->Decoded == bink->FrameNum) return 0;
  const auto [offset, size] = bink->Packed[bink->FrameNum];
  if (!InflateVideoFrame(bink->File.data() + offset, size, bink->Picture)) return -1;
  // Set only after success, so a failed frame is tried again on the next call.
  bink->Decoded = bink->FrameNum;
  return 0;
}

int BinkCopyToBuffer(HBINK bink, void* dest, int32_t destPitch, uint32_t destHeight, int32_t destX, int32_t destY,
                     uint32_t flags) {
  if (!bink || !dest || destPitch <= 0 || bink->Decoded < 0) return -1;
  const uint32_t format = flags & 0xF;
  if (format != BINKSURFACE555 && format != BINKSURFACE565) return -1;
  const int64_t destWidth = destPitch / 2;
  // Clips to the destination: at destX -10, a 320-wide picture fills columns 0 to 309 from source
  // column 10 on. 64-bit sums cannot overflow.
  const int64_t x0 = std::max<int64_t>(0, destX), x1 = std::min<int64_t>(destWidth, int64_t(destX) + bink->Width);
  const int64_t y0 = std::max<int64_t>(0, destY), y1 = std::min<int64_t>(destHeight, int64_t(destY) + bink->Height);
  for (int64_t y = y0; y < y1; ++y) {
    uint16_t* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(dest) + y * destPitch);
    const uint16_t* source = bink->Picture.data() + (y - destY) * bink->Width;
    for (int64_t x = x0; x < x1; ++x) {
      const uint16_t p = source[x - destX];
      row[x] = format == BINKSURFACE565 ? p : To555(p);
    }
  }
  return 0;
}

void BinkNextFrame(HBINK bink) {
  if (!bink) return;
  // After the last frame comes frame 0; the sound is not restarted here.
  bink->FrameNum = bink->FrameNum + 1 < bink->Frames ? bink->FrameNum + 1 : 0;
}
