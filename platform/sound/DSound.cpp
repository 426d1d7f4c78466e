/*
 * Plays DirectSound-style buffers and CD tracks through SDL_mixer, with one output device open at
 * a time. DirectSoundCreate opens the output. A secondary buffer is filled between Lock and
 * Unlock, Unlock turns its bytes into a mixer chunk, and Play puts that chunk on a free channel.
 * gOutput.Owner ties a channel to the buffer that last took it, and a buffer checks that entry
 * before it touches its channel. CD tracks are WAV files played as the mixer's music. The mixer
 * lines scale both kinds of sound, and a post-mix hook counts and measures the mixed output.
 */
#include "platform/sound/DSound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/ByteStream.h"
#include "platform/win/Path.h"
#include "platform/win/Window.h"

// The samples of a secondary buffer and, once unlocked, the mixer's chunk of them.
struct SoundData {
  std::vector<uint8_t> Bytes;
  Mix_Chunk* Chunk = nullptr;
  // Held through a shared_ptr by a buffer and its duplicates, so the chunk is freed when the last
  // of them goes.
  ~SoundData() {
    if (Chunk) Mix_FreeChunk(Chunk);
  }
};

namespace {

// The mixer's channel table starts at 64 and doubles on demand up to 256, the size of the arrays
// in Output.
constexpr int kFirstChannels = 64;
constexpr int kMaxChannels = 256;
constexpr int kChunkFrames = 512;

// What the open device knows of its mixer channels. The owner of a channel is set and
// read on the main thread only; the finished flag is also set by the mixer's thread.
struct Output {
  bool Open = false;
  int Channels = 0;
  int Rate = 0;
  int OutputChannels = 0;
  // A sound that ends by itself leaves its entry here. The entry changes when the channel is taken
  // again, when its buffer stops, or when the mixer closes.
  IDirectSoundBuffer* Owner[kMaxChannels] = {};
  std::atomic<bool> Finished[kMaxChannels];
};
Output gOutput;

// The post-mix recorder's state, shared with the mixer's thread.
struct Recorder {
  // Guards every field below except MixedFrames, which is atomic so that WaitForMixedMs can poll
  // it without the lock.
  std::mutex Lock;
  bool On = false;
  std::vector<SoundPeak> Peaks;
  int BlockFrames = 0;
  int BlockLeft = 0;
  int BlockRight = 0;
  std::atomic<uint64_t> MixedFrames{0};
};
Recorder gRecorder;

// The mixer lines' values, main thread only.
DWORD gLines[NB_MIXER_LINES] = {65535, 65535, 65535, 65535, 65535};

// The CD device: open or not, and the track playing (0 none) with its stream.
struct CDAudio {
  bool Open = false;
  int Track = 0;
  // The music playing or played last, and every track's music loaded since the output
  // was opened: a track played again (looped, or in turn with another) starts again
  // without being loaded again.
  Mix_Music* Music = nullptr;
  // This map owns the loaded music. The Music pointer above only borrows from it, so freeing goes
  // through the map alone.
  std::map<int, Mix_Music*> Musics;
  // The tracks' headers read since the device was opened, by track number: a track
  // started again is measured without reading its file again.
  std::map<int, WaveHeaderInfo> Heads;
};
CDAudio gCD;

// A gain of 0..128 scaled by mixer lines.
int LineGain(int gain, DWORD line) {
  // Integer division truncates after each line. With the speakers at 65535, a gain of 128 and a
  // line of 32768 give 128 * 32768 / 65535 = 64. A gain of 1 becomes 0 as soon as either line is
  // below 65535.
  return static_cast<int>(static_cast<int64_t>(gain) * gLines[MIXER_LINE_SPEAKERS] / 65535 * line / 65535);
}

int MusicGain() { return LineGain(MIX_MAX_VOLUME, gLines[MIXER_LINE_COMPACTDISC]); }

void FreeMusic() {
  if (gCD.Music) Mix_HaltMusic();
  gCD.Music = nullptr;
  for (const auto& [track, music] : gCD.Musics) Mix_FreeMusic(music);
  gCD.Musics.clear();
}

// Called by the mixer when a channel ends or is halted, possibly on its own thread. It therefore
// only sets the atomic flag and leaves Owner alone.
void ChannelFinished(int channel) {
  if (channel >= 0 && channel < kMaxChannels) gOutput.Finished[channel].store(true);
}

void PostMix(void*, Uint8* stream, int length) {
  const int sides = gOutput.OutputChannels > 0 ? gOutput.OutputChannels : 1;
  const int frames = length / (2 * sides);
  // Counted before the lock and whether or not a recording is on, because WaitForMixedMs depends
  // on this count at all times.
  gRecorder.MixedFrames.fetch_add(static_cast<uint64_t>(frames));
  std::lock_guard<std::mutex> lock(gRecorder.Lock);
  if (!gRecorder.On) return;
  // A block is a hundredth of a second: 220 frames at 22050 Hz. A partly filled block carries over
  // to the next call, so a 512-frame call completes two blocks and leaves 72 frames.
  const int blockSize = std::max(1, gOutput.Rate / 100);
  for (int f = 0; f < frames; ++f) {
    int16_t left;
    std::memcpy(&left, stream + f * 2 * sides, 2);
    int16_t right = left;
    if (sides > 1) std::memcpy(&right, stream + f * 2 * sides + 2, 2);
    // Widened to int before abs, since the absolute value of -32768 does not fit in 16 bits.
    gRecorder.BlockLeft = std::max(gRecorder.BlockLeft, std::abs(static_cast<int>(left)));
    gRecorder.BlockRight = std::max(gRecorder.BlockRight, std::abs(static_cast<int>(right)));
    if (++gRecorder.BlockFrames == blockSize) {
      gRecorder.Peaks.push_back({gRecorder.BlockLeft, gRecorder.BlockRight});
      gRecorder.BlockFrames = gRecorder.BlockLeft = gRecorder.BlockRight = 0;
    }
  }
}

bool OpenMixer(int rate, int channels) {
  // No format changes are allowed, so SDL converts if the hardware differs and PostMix can rely on
  // 16-bit samples in native byte order.
  if (Mix_OpenAudioDevice(rate, AUDIO_S16SYS, channels, kChunkFrames, nullptr, 0) != 0) return false;
  int frequency = 0, outputChannels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &outputChannels);
  gOutput.Rate = frequency;
  gOutput.OutputChannels = outputChannels;
  gOutput.Channels = Mix_AllocateChannels(kFirstChannels);
  for (int i = 0; i < kMaxChannels; ++i) {
    gOutput.Owner[i] = nullptr;
    // Nothing plays on a fresh mixer, so the channels start as finished. This and the rate are set
    // before the callbacks are installed, since those read or write the same state.
    gOutput.Finished[i].store(true);
  }
  Mix_ChannelFinished(ChannelFinished);
  Mix_SetPostMix(PostMix, nullptr);
  return true;
}

// Music and channels are stopped while the mixer is still open, then the callbacks are removed
// before it closes. Clearing the owners lets buffers outlive the mixer: their later Stop finds no
// channel of theirs and makes no mixer call.
void CloseMixer() {
  FreeMusic();
  Mix_HaltChannel(-1);
  Mix_SetPostMix(nullptr, nullptr);
  Mix_ChannelFinished(nullptr);
  Mix_CloseAudio();
  for (auto*& owner : gOutput.Owner) owner = nullptr;
}

// The sound library of Linux writes its own lines to the terminal for each device it
// cannot open while SDL looks for one ("ALSA lib ..."): they go nowhere. Whether sound
// is on is told once, by the program (`OpenOutput`).
extern "C" void DropSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietSoundLibrary() {
  static bool quiet = false;
  if (quiet) return;
  quiet = true;
  // Loaded here and kept: SDL's own loading of it later finds the same library.
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!library) return;
  using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
  // The handler is set only if the library exports this function; a system without the library or
  // the symbol goes on unchanged.
  if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"))) set(DropSoundLibraryError);
}

namespace {

// Starts SDL's audio and the mixer at the given format. Without a driver named by
// SDL_AUDIODRIVER, a headless run, or a machine whose output cannot be opened, gets
// the "dummy" driver.
bool OpenOutput(int rate, int channels) {
  // A driver named in the environment is respected: it is neither replaced by the dummy one for a
  // headless run nor retried with it after a failure.
  const bool named = std::getenv("SDL_AUDIODRIVER") != nullptr;
  if (!named && IsHeadlessRun()) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  QuietSoundLibrary();
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (ok && !OpenMixer(rate, channels)) {
    // Balances the successful SDL_InitSubSystem, so that the retry below starts the audio
    // subsystem anew and reads the new driver hint.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ok = false;
  }
  if (!ok && !named) {
    std::fprintf(stderr, "Sound is off: no sound device could be opened (%s)\n", SDL_GetError());
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (ok && !OpenMixer(rate, channels)) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      ok = false;
    }
  }
  // The hint matters only while the audio subsystem starts, so it is put back on success and
  // failure alike.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return ok;
}

void CloseOutput() {
  CloseMixer();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gOutput.Open = false;
}

void PutLE16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutLE32(std::vector<uint8_t>& out, uint32_t v) {
  PutLE16(out, v & 0xFFFF);
  PutLE16(out, v >> 16);
}

// The mixer reads a sound as a WAV file: the buffer's format and samples make one.
Mix_Chunk* MakeChunk(const WAVEFORMATEX& format, const std::vector<uint8_t>& samples) {
  std::vector<uint8_t> image;
  image.reserve(44 + samples.size());
  image.insert(image.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8 bytes: 44 bytes of header less 8 is 36, plus the samples.
  // For 1000 bytes of samples it is 1036.
  PutLE32(image, static_cast<uint32_t>(36 + samples.size()));
  image.insert(image.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLE32(image, 16);
  PutLE16(image, WAVE_FORMAT_PCM);
  PutLE16(image, format.nChannels);
  PutLE32(image, format.nSamplesPerSec);
  PutLE32(image, format.nSamplesPerSec * format.nBlockAlign);
  PutLE16(image, format.nBlockAlign);
  PutLE16(image, format.wBitsPerSample);
  image.insert(image.end(), {'d', 'a', 't', 'a'});
  PutLE32(image, static_cast<uint32_t>(samples.size()));
  image.insert(image.end(), samples.begin(), samples.end());
  SDL_RWops* stream = SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
  // The 1 makes the mixer close the stream. The chunk holds its own samples, converted to the
  // output's format, so the local image may go when this returns.
  return stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
}

// A null format is refused. The block size must agree with the rest: 16-bit stereo needs 2 * 16 /
// 8 = 4. A format that passes has a nonzero rate and block size, which CreateSoundBuffer then
// divides by.
bool ValidFormat(const WAVEFORMATEX* f) {
  return f && f->wFormatTag == WAVE_FORMAT_PCM && (f->nChannels == 1 || f->nChannels == 2) &&
         (f->wBitsPerSample == 8 || f->wBitsPerSample == 16) && f->nSamplesPerSec >= 1 && f->nSamplesPerSec <= 192000 &&
         f->nBlockAlign == f->nChannels * f->wBitsPerSample / 8;
}

// A free mixer channel, growing the mixer's table when every channel plays.
int FreeChannel() {
  // A group of -1 means any channel, and the answer is one that is not playing. Its Owner entry
  // may still name an earlier buffer, which Play overwrites.
  int channel = Mix_GroupAvailable(-1);
  if (channel >= 0) return channel;
  if (gOutput.Channels >= kMaxChannels) return -1;
  gOutput.Channels = Mix_AllocateChannels(std::min(kMaxChannels, gOutput.Channels * 2));
  return Mix_GroupAvailable(-1);
}

}  // namespace

// Volume is in hundredths of a decibel, so 2000 units are a factor of ten in amplitude. 0 gives
// 128, -600 gives 64 and -2000 gives 13. Values out of range are clamped.
int DirectSoundVolumeToGain(LONG volume) {
  volume = std::clamp<LONG>(volume, DSBVOLUME_MIN, DSBVOLUME_MAX);
  return static_cast<int>(std::lround(MIX_MAX_VOLUME * std::pow(10.0, volume / 2000.0)));
}

// Only the side away from the sound is weakened; the other stays at 255. A pan of 1000 to the
// right gives left = 255 * 10^-0.5 = 81 and right = 255.
void DirectSoundPanToGains(LONG pan, uint8_t* left, uint8_t* right) {
  pan = std::clamp<LONG>(pan, DSBPAN_LEFT, DSBPAN_RIGHT);
  const auto gain = [](LONG attenuation) {
    return static_cast<uint8_t>(std::lround(255.0 * std::pow(10.0, -attenuation / 2000.0)));
  };
  *left = pan > 0 ? gain(pan) : 255;
  *right = pan < 0 ? gain(-pan) : 255;
}

HRESULT DirectSoundCreate(const GUID* device, IDirectSound** sound, void* outer) {
  if (!sound) return DSERR_INVALIDPARAM;
  *sound = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  if (device && !(*device == DSDEVID_DefaultPlayback)) return DSERR_NODRIVER;
  // The mixer and its channel tables are global, so a second device is refused until the first is
  // destroyed and its destructor closes the output.
  if (gOutput.Open) return DSERR_ALLOCATED;
  if (!OpenOutput(22050, 2)) return DSERR_NODRIVER;
  gOutput.Open = true;
  *sound = new IDirectSound();
  return DS_OK;
}

IDirectSound::~IDirectSound() { CloseOutput(); }

DWORD IDirectSound::Release() {
  // The count is copied because the object, and its member with it, may be gone by the return.
  const DWORD left = --References;
  if (left == 0) delete this;
  return left;
}

HRESULT IDirectSound::SetCooperativeLevel(HWND, DWORD level) {
  return level >= 1 && level <= 3 ? DS_OK : DSERR_INVALIDPARAM;
}

HRESULT IDirectSound::CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, void* outer) {
  if (!buffer || !description || description->dwSize != sizeof(DSBUFFERDESC)) return DSERR_INVALIDPARAM;
  *buffer = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  auto* made = new IDirectSoundBuffer();
  made->Flags = description->dwFlags;
  if (description->dwFlags & DSBCAPS_PRIMARYBUFFER) {
    made->Primary = true;
  } else {
    if (!ValidFormat(description->lpwfxFormat) || description->dwBufferBytes == 0) {
      delete made;
      return DSERR_BADFORMAT;
    }
    // The mixer has no hardware voices: a buffer asked for in hardware is refused.
    if (description->dwFlags & DSBCAPS_LOCHARDWARE) {
      delete made;
      return DSERR_UNSUPPORTED;
    }
    // A buffer is converted to the output's format when filled: its play time is held
    // to ten minutes so that a lying rate cannot ask for gigabytes.
    const WAVEFORMATEX& f = *description->lpwfxFormat;
    // Whole seconds of play time, from bytes per second. For 16-bit mono at 22050 Hz that is 44100
    // bytes a second, so 26460000 bytes make 600 seconds and are refused.
    if (description->dwBufferBytes / (static_cast<uint64_t>(f.nBlockAlign) * f.nSamplesPerSec) >= 600) {
      delete made;
      return DSERR_OUTOFMEMORY;
    }
    made->Format = *description->lpwfxFormat;
    // No chunk exists yet: until a Lock and Unlock pair has built one, Play answers
    // DSERR_INVALIDCALL.
    made->Data = std::make_shared<SoundData>();
    made->Data->Bytes.assign(description->dwBufferBytes, 0);
  }
  *buffer = made;
  return DS_OK;
}

HRESULT IDirectSound::DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) {
  if (!original || !duplicate) return DSERR_INVALIDPARAM;
  *duplicate = nullptr;
  if (original->Primary || !original->Data) return DSERR_INVALIDCALL;
  auto* made = new IDirectSoundBuffer();
  made->Flags = original->Flags;
  made->Format = original->Format;
  // Shared, not copied: the duplicate plays the same samples and chunk, and an Unlock on either
  // one replaces the chunk for both. Volume and pan are copied, then change separately, and each
  // buffer has its own channel.
  made->Data = original->Data;
  made->Volume = original->Volume;
  made->Pan = original->Pan;
  *duplicate = made;
  return DS_OK;
}

// Runs before Data is released, so the channel is halted before its chunk can be freed. It also
// removes this buffer from Owner, which would otherwise keep a dangling pointer.
IDirectSoundBuffer::~IDirectSoundBuffer() { Stop(); }

DWORD IDirectSoundBuffer::Release() {
  const DWORD left = --References;
  if (left == 0) delete this;
  return left;
}

HRESULT IDirectSoundBuffer::SetFormat(const WAVEFORMATEX* format) {
  if (!Primary) return DSERR_INVALIDCALL;
  if (!format || format->wFormatTag != WAVE_FORMAT_PCM || format->nChannels < 1 || format->nChannels > 2 ||
      format->nSamplesPerSec < 8000 || format->nSamplesPerSec > 192000)
    return DSERR_BADFORMAT;
  if (!gOutput.Open) return DSERR_UNINITIALIZED;
  // The mixer always mixes 16-bit samples; the rate and the channels are the device's.
  if (static_cast<int>(format->nSamplesPerSec) == gOutput.Rate && format->nChannels == gOutput.OutputChannels)
    return DS_OK;
  // Reopening ends every sound and frees all loaded music, which is why an unchanged format
  // returns early above.
  CloseMixer();
  if (OpenMixer(static_cast<int>(format->nSamplesPerSec), format->nChannels)) return DS_OK;
  return OpenMixer(22050, 2) ? DSERR_BADFORMAT : DSERR_NODRIVER;
}

// Gives direct pointers into the sample bytes, in two parts when the range wraps. With 1000 bytes,
// offset 800 and 300 bytes asked, part1 has 200 bytes from 800 and part2 has 100 from the start. A
// second Lock before Unlock is refused.
HRESULT IDirectSoundBuffer::Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                                 DWORD flags) {
  if (Primary || !Data || !part1 || !bytes1 || Locked) return DSERR_INVALIDCALL;
  const DWORD size = static_cast<DWORD>(Data->Bytes.size());
  if (flags & DSBLOCK_ENTIREBUFFER) {
    offset = 0;
    bytes = size;
  }
  if (offset >= size || bytes > size) return DSERR_INVALIDPARAM;
  // A lock that passes the end wraps to the start, as in a ring buffer.
  const DWORD first = std::min(bytes, size - offset);
  *part1 = Data->Bytes.data() + offset;
  *bytes1 = first;
  if (part2) *part2 = bytes > first ? Data->Bytes.data() : nullptr;
  if (bytes2) *bytes2 = bytes - first;
  Locked = true;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Unlock(void*, DWORD, void*, DWORD) {
  if (!Locked) return DSERR_INVALIDCALL;
  Locked = false;
  // Halts this buffer's channel before the chunk it plays is freed. The new chunk is built from
  // all the bytes, whatever part was locked. If that fails, the chunk is null and Play refuses.
  Stop();
  if (Data->Chunk) Mix_FreeChunk(Data->Chunk);
  Data->Chunk = MakeChunk(Format, Data->Bytes);
  return Data->Chunk ? DS_OK : DSERR_BADFORMAT;
}

HRESULT IDirectSoundBuffer::Play(DWORD, DWORD, DWORD flags) {
  if (Primary) return DS_OK;
  if (!gOutput.Open) return DSERR_BUFFERLOST;
  if (!Data || !Data->Chunk) return DSERR_INVALIDCALL;
  // A buffer holds one channel at most, so playing it again restarts it from the beginning.
  Stop();
  const int channel = FreeChannel();
  if (channel < 0) return DSERR_ALLOCATED;
  gOutput.Owner[channel] = this;
  // Owner and the cleared flag are set before the sound starts. Cleared afterwards, the flag could
  // wipe out the end of a very short sound already reported by the mixer's thread.
  gOutput.Finished[channel].store(false);
  Channel = channel;
  Mix_Volume(channel, ChannelGain());
  uint8_t left = 255, right = 255;
  if (Flags & DSBCAPS_CTRLPAN) DirectSoundPanToGains(Pan, &left, &right);
  Mix_SetPanning(channel, left, right);
  Looping = (flags & DSBPLAY_LOOPING) != 0;
  // A loop count of -1 repeats until stopped; 0 plays once.
  if (Mix_PlayChannel(channel, Data->Chunk, Looping ? -1 : 0) < 0) {
    gOutput.Owner[channel] = nullptr;
    Channel = -1;
    return DSERR_GENERIC;
  }
  return DS_OK;
}

int IDirectSoundBuffer::ChannelGain() const {
  const int gain = (Flags & DSBCAPS_CTRLVOLUME) ? DirectSoundVolumeToGain(Volume) : MIX_MAX_VOLUME;
  return LineGain(gain, gLines[MIXER_LINE_WAVEOUT]);
}

HRESULT IDirectSoundBuffer::Stop() {
  // The channel may have ended and been given to another buffer since, so it is halted only while
  // Owner still names this one.
  if (Channel >= 0 && gOutput.Owner[Channel] == this) {
    gOutput.Owner[Channel] = nullptr;
    Mix_HaltChannel(Channel);
  }
  Channel = -1;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetVolume(LONG volume) {
  if (!(Flags & DSBCAPS_CTRLVOLUME)) return DSERR_INVALIDCALL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  Volume = volume;
  // With no channel of its own, the buffer only stores the value, and the next Play applies it.
  if (Channel >= 0 && gOutput.Owner[Channel] == this) Mix_Volume(Channel, ChannelGain());
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetPan(LONG pan) {
  if (!(Flags & DSBCAPS_CTRLPAN)) return DSERR_INVALIDCALL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  // A playing buffer's channel has had its pan since the start: the same pan again
  // (a sound that stays where it is, each frame) leaves the mixer alone.
  if (pan == Pan) return DS_OK;
  Pan = pan;
  if (Channel >= 0 && gOutput.Owner[Channel] == this) {
    uint8_t left = 255, right = 255;
    DirectSoundPanToGains(pan, &left, &right);
    Mix_SetPanning(Channel, left, right);
  }
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetVolume(LONG* volume) const {
  if (!volume) return DSERR_INVALIDPARAM;
  if (!(Flags & DSBCAPS_CTRLVOLUME)) return DSERR_INVALIDCALL;
  *volume = Volume;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetPan(LONG* pan) const {
  if (!pan) return DSERR_INVALIDPARAM;
  if (!(Flags & DSBCAPS_CTRLPAN)) return DSERR_INVALIDCALL;
  *pan = Pan;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetStatus(DWORD* status) {
  if (!status) return DSERR_INVALIDPARAM;
  *status = 0;
  // A channel number alone proves nothing: the channel must still belong to this buffer, must not
  // have reported its end, and must be active in the mixer.
  if (Channel >= 0 && gOutput.Owner[Channel] == this && !gOutput.Finished[Channel].load() && Mix_Playing(Channel))
    *status = DSBSTATUS_PLAYING | (Looping ? DSBSTATUS_LOOPING : 0u);
  return DS_OK;
}

void StartSoundRecord() {
  std::lock_guard<std::mutex> lock(gRecorder.Lock);
  gRecorder.Peaks.clear();
  // Drops a partial block left by an earlier recording, so the first peak covers only new sound.
  gRecorder.BlockFrames = gRecorder.BlockLeft = gRecorder.BlockRight = 0;
  gRecorder.On = true;
}

std::vector<SoundPeak> StopSoundRecord() {
  std::lock_guard<std::mutex> lock(gRecorder.Lock);
  gRecorder.On = false;
  return std::move(gRecorder.Peaks);
}

bool WaitForMixedMs(int ms, int timeoutMs) {
  if (!gOutput.Open || gOutput.Rate <= 0) return false;
  // Turns milliseconds into frames at the device's rate: 500 ms at 22050 Hz is 11025 frames beyond
  // those already mixed. The wait ends early with false once the timeout has passed.
  const uint64_t target = gRecorder.MixedFrames.load() + static_cast<uint64_t>(ms) * gOutput.Rate / 1000;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (gRecorder.MixedFrames.load() < target) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

MMRESULT MixerGetLineVolume(int line, DWORD* value) {
  if (line < 0 || line >= NB_MIXER_LINES) return MMSYSERR_BADDEVICEID;
  if (!value) return MMSYSERR_INVALPARAM;
  *value = gLines[line];
  return MMSYSERR_NOERROR;
}

MMRESULT MixerSetLineVolume(int line, DWORD value) {
  if (line < 0 || line >= NB_MIXER_LINES) return MMSYSERR_BADDEVICEID;
  if (value > 65535) return MMSYSERR_INVALPARAM;
  gLines[line] = value;
  if (gOutput.Open) {
    // A finished channel may still have an owner, and setting its volume does no harm, since Play
    // sets it again. With the output closed the value is only stored, and later plays use it.
    for (int channel = 0; channel < kMaxChannels; ++channel)
      if (gOutput.Owner[channel]) Mix_Volume(channel, gOutput.Owner[channel]->ChannelGain());
    Mix_VolumeMusic(MusicGain());
  }
  return MMSYSERR_NOERROR;
}

// Walks the chunks until "data" and needs a valid "fmt " before it. The whole file is not needed:
// only the size of "data" is read. Any other chunk must fit in the bytes given, or the answer is
// false.
bool ReadWaveHeader(const uint8_t* head, size_t size, WaveHeaderInfo* info) {
  if (!head || !info) return false;
  ByteReader reader(head, size, "RIFF/WAVE header");
  if (reader.Remaining() < 12 || reader.U32() != 0x46464952u) return false;  // "RIFF"
  reader.Skip(4);
  if (reader.U32() != 0x45564157u) return false;  // "WAVE"
  bool haveFormat = false;
  uint16_t tag = 0;
  *info = {};
  while (reader.Remaining() >= 8) {
    const uint32_t id = reader.U32();
    const uint32_t chunk = reader.U32();
    if (id == 0x61746164u) {  // "data": its samples may lie past the head
      if (!haveFormat || tag != WAVE_FORMAT_PCM || (info->Channels != 1 && info->Channels != 2) ||
          (info->Bits != 8 && info->Bits != 16) || info->Rate < 1 || info->Rate > 192000)
        return false;
      info->DataBytes = chunk;
      return true;
    }
    if (chunk > reader.Remaining()) return false;
    if (id == 0x20746d66u) {  // "fmt "
      if (chunk < 16) return false;
      ByteReader format(reader.View(chunk), "fmt chunk");
      tag = format.U16();
      info->Channels = format.U16();
      info->Rate = format.U32();
      // Skips the byte rate (4 bytes) and the block size (2 bytes).
      format.Skip(6);
      info->Bits = format.U16();
      haveFormat = true;
    } else {
      reader.Skip(chunk);
    }
    // RIFF chunks are padded to an even length, and the pad byte is not in the chunk's size. The
    // minimum covers a head that ends right there.
    if (chunk & 1) reader.Skip(std::min<size_t>(1, reader.Remaining()));
  }
  return false;
}

namespace {

std::string TrackPath(int track) {
  char name[32];
  std::snprintf(name, sizeof name, ".\\CDAUDIO\\TRACK%02d.WAV", track);
  return ResolvePath(name);
}

// The track's sound, read from the head of its file once while the device is open.
bool TrackHeader(int track, WaveHeaderInfo* info) {
  if (track < 1 || track > 99) return false;
  if (const auto known = gCD.Heads.find(track); known != gCD.Heads.end()) {
    *info = known->second;
    return true;
  }
  std::FILE* file = std::fopen(TrackPath(track).c_str(), "rb");
  if (!file) return false;
  uint8_t head[4096];
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  if (!ReadWaveHeader(head, got, info)) return false;
  // Only headers read successfully are kept, so a missing or unreadable track is looked for again
  // on the next call.
  gCD.Heads[track] = *info;
  return true;
}

}  // namespace

MCIERROR CDAudioOpen(const char*) {
  gCD.Open = true;
  gCD.Track = 0;
  gCD.Heads.clear();
  return 0;
}

void CDAudioClose() {
  CDAudioStop();
  if (gOutput.Open) FreeMusic();
  gCD.Heads.clear();
  gCD.Open = false;
}

int CDAudioTrackCount() {
  if (!gCD.Open) return 0;
  // Searching downwards gives the highest track number present, not the number of files: with only
  // tracks 2 and 5 the answer is 5.
  for (int track = 99; track >= 1; --track) {
    std::FILE* file = std::fopen(TrackPath(track).c_str(), "rb");
    if (file) {
      std::fclose(file);
      return track;
    }
  }
  return 0;
}

MCIERROR CDAudioTrackLength(int track, int* minutes, int* seconds, int* frames) {
  if (!gCD.Open) return MCIERR_DEVICE_NOT_OPEN;
  WaveHeaderInfo info{};
  if (!TrackHeader(track, &info)) return MCIERR_FILE_NOT_FOUND;
  const uint64_t frameBytes = static_cast<uint64_t>(info.Channels) * (info.Bits / 8);
  // Whole sample frames are turned into milliseconds, then into CD time of 75 frames a second. A
  // length of 90500 ms gives 1 minute, 30 seconds and 500 * 75 / 1000 = 37 frames.
  const uint64_t ms = info.DataBytes / frameBytes * 1000 / info.Rate;
  if (minutes) *minutes = static_cast<int>(ms / 60000);
  if (seconds) *seconds = static_cast<int>(ms / 1000 % 60);
  if (frames) *frames = static_cast<int>(ms % 1000 * 75 / 1000);
  return 0;
}

MCIERROR CDAudioPlay(int track) {
  if (!gCD.Open) return MCIERR_DEVICE_NOT_OPEN;
  WaveHeaderInfo info{};
  if (!TrackHeader(track, &info)) return MCIERR_FILE_NOT_FOUND;
  if (gCD.Music) Mix_HaltMusic();
  gCD.Music = nullptr;
  gCD.Track = track;
  // Without an output the track is still recorded as the current one, and the call succeeds in
  // silence.
  if (!gOutput.Open) return 0;
  Mix_Music*& music = gCD.Musics[track];
  if (!music) music = Mix_LoadMUS(TrackPath(track).c_str());
  if (!music) {
    // Looking the track up created a null entry in the map, which is removed again when loading
    // fails.
    gCD.Musics.erase(track);
    return MCIERR_FILE_NOT_FOUND;
  }
  gCD.Music = music;
  Mix_VolumeMusic(MusicGain());
  if (Mix_PlayMusic(gCD.Music, 1) != 0) gCD.Music = nullptr;
  return 0;
}

MCIERROR CDAudioStop() {
  if (!gCD.Open) return MCIERR_DEVICE_NOT_OPEN;
  // Halts the music but keeps it loaded, so the same track can start again without reading its
  // file.
  if (gOutput.Open && gCD.Music) Mix_HaltMusic();
  gCD.Track = 0;
  return 0;
}

int CDAudioPlayingTrack() { return gCD.Track; }

int CDAudioGain() { return MusicGain(); }
