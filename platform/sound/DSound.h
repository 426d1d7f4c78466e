// The DirectSound calls the sound kernel makes, over SDL2_mixer.
//
// The device is SDL's audio output opened through the mixer; the primary buffer's
// format is the mixer's output format. A secondary buffer holds PCM samples; once
// filled (Lock, copy, Unlock) they become a mixer chunk, which its duplicates share.
// A playing buffer occupies one mixer channel: its volume in hundredths of a decibel
// becomes the channel's gain, its pan the channel's panning. The mixer mixes; nothing
// here touches samples but the post-mix recorder, which keeps the peak of each 10 ms
// of output for tests to read.
//
// A run without an audio device (no card, a headless run, CI) uses SDL's "dummy"
// driver unless SDL_AUDIODRIVER names one: the game then runs as on a machine whose
// speakers nobody hears.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/Win.h"

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
inline bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}

// The default playback device, the one device this platform offers.
inline constexpr GUID DSDEVID_DefaultPlayback = {
    0xDEF00000, 0x9C6D, 0x47ED, {0xAA, 0xF1, 0x4D, 0xDA, 0x8F, 0x2B, 0x5C, 0x03}};

#define DS_OK ((HRESULT)0)
#define DSERR_ALLOCATED ((HRESULT)0x8878000A)
#define DSERR_INVALIDPARAM ((HRESULT)0x80070057)
#define DSERR_INVALIDCALL ((HRESULT)0x88780032)
#define DSERR_GENERIC ((HRESULT)0x80004005)
#define DSERR_PRIOLEVELNEEDED ((HRESULT)0x88780046)
#define DSERR_OUTOFMEMORY ((HRESULT)0x8007000E)
#define DSERR_BADFORMAT ((HRESULT)0x88780064)
#define DSERR_UNSUPPORTED ((HRESULT)0x80004001)
#define DSERR_NODRIVER ((HRESULT)0x88780078)
#define DSERR_NOAGGREGATION ((HRESULT)0x80040110)
#define DSERR_BUFFERLOST ((HRESULT)0x88780096)
#define DSERR_UNINITIALIZED ((HRESULT)0x887800AA)

#define WAVE_FORMAT_PCM 1

#define DSBCAPS_PRIMARYBUFFER 0x00000001u
#define DSBCAPS_STATIC 0x00000002u
#define DSBCAPS_LOCHARDWARE 0x00000004u
#define DSBCAPS_CTRLPAN 0x00000040u
#define DSBCAPS_CTRLVOLUME 0x00000080u

#define DSBPLAY_LOOPING 0x00000001u
#define DSBSTATUS_PLAYING 0x00000001u
#define DSBSTATUS_LOOPING 0x00000004u
#define DSBLOCK_ENTIREBUFFER 0x00000002u

#define DSBVOLUME_MIN (-10000)
#define DSBVOLUME_MAX 0
#define DSBPAN_LEFT (-10000)
#define DSBPAN_RIGHT 10000

struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};

struct DSBUFFERDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  WAVEFORMATEX* lpwfxFormat;
};

struct SoundData;

class IDirectSoundBuffer {
 public:
  // The primary buffer sets the output format; a secondary one gets it at creation.
  HRESULT SetFormat(const WAVEFORMATEX* format);
  HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2, DWORD flags);
  HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2);
  // Starts from the beginning (DirectSound resumes at the play cursor; every caller
  // of the program starts a stopped or fresh buffer, whose cursor is 0).
  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags);
  HRESULT Stop();
  HRESULT SetVolume(LONG volume);
  HRESULT SetPan(LONG pan);
  HRESULT GetVolume(LONG* volume) const;
  HRESULT GetPan(LONG* pan) const;
  HRESULT GetStatus(DWORD* status);
  DWORD Release();
  // The mixer channel's gain: the buffer's volume under the master and wave lines.
  int ChannelGain() const;

 private:
  friend class IDirectSound;
  IDirectSoundBuffer() = default;
  ~IDirectSoundBuffer();
  bool Primary = false;
  DWORD Flags = 0;
  WAVEFORMATEX Format{};
  std::shared_ptr<SoundData> Data;
  bool Locked = false;
  LONG Volume = 0;
  LONG Pan = 0;
  int Channel = -1;
  bool Looping = false;
  DWORD References = 1;
};

class IDirectSound {
 public:
  HRESULT SetCooperativeLevel(HWND window, DWORD level);
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, void* outer);
  HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate);
  DWORD Release();

 private:
  friend HRESULT DirectSoundCreate(const GUID*, IDirectSound**, void*);
  IDirectSound() = default;
  ~IDirectSound();
  DWORD References = 1;
};

// Opens the device `device` names (null: the default one). Only one device is open at
// a time; a second creation while one lives fails with DSERR_ALLOCATED.
HRESULT DirectSoundCreate(const GUID* device, IDirectSound** sound, void* outer);

// The channel gain (0..128) of a volume in hundredths of a decibel.
int DirectSoundVolumeToGain(LONG volume);
// The left and right gains (0..255) of a pan.
void DirectSoundPanToGains(LONG pan, uint8_t* left, uint8_t* right);

// The post-mix recorder: while on, the peak of each 10 ms of mixed output (absolute
// sample values of each side, 16-bit scale) is kept.
struct SoundPeak {
  int left;
  int right;
};
void StartSoundRecord();
// Sends the lines the sound library of Linux writes for each device it cannot open to
// nowhere; the program says itself whether sound is on. Done once; without the library
// nothing is done.
void QuietSoundLibrary();
// Stops recording and returns the peaks.
std::vector<SoundPeak> StopSoundRecord();
// Blocks until `ms` more milliseconds of output have been mixed since the call, or
// `timeoutMs` of wall time have passed; false on time-out (no device open).
bool WaitForMixedMs(int ms, int timeoutMs);

// The five volume lines of the mixer, the program's own gains over its output (the
// system's volumes are never touched): the master line scales everything, the wave
// line the buffers, the compact-disc line the CD music. Values run 0..65535 and start
// at 65535; they outlive the device.
enum {
  MIXER_LINE_SPEAKERS = 0,
  MIXER_LINE_WAVEOUT = 1,
  MIXER_LINE_SYNTHESIZER = 2,
  MIXER_LINE_COMPACTDISC = 3,
  MIXER_LINE_MICROPHONE = 4,
  NB_MIXER_LINES = 5
};
typedef uint32_t MMRESULT;
#define MMSYSERR_NOERROR 0u
#define MMSYSERR_BADDEVICEID 2u
#define MMSYSERR_INVALPARAM 11u
MMRESULT MixerGetLineVolume(int line, DWORD* value);
MMRESULT MixerSetLineVolume(int line, DWORD value);

// The game's CD audio: track nn is the file ".\CDAUDIO\TRACKnn.WAV" of the data
// folder, streamed by the mixer at the gain of the master and compact-disc lines.
// Errors are MCI codes: a track whose file is missing or holds no PCM sound is
// MCIERR_FILE_NOT_FOUND, a call before the device is open MCIERR_DEVICE_NOT_OPEN.
typedef uint32_t MCIERROR;
#define MCIERR_DEVICE_NOT_OPEN 263u
#define MCIERR_FILE_NOT_FOUND 275u
MCIERROR CDAudioOpen(const char* drive);
void CDAudioClose();
// The number of the last track on the disc (the highest nn of TRACK01 to TRACK99
// found), 0 when there is none.
int CDAudioTrackCount();
// The track's length as minutes, seconds and frames (75 a second).
MCIERROR CDAudioTrackLength(int track, int* minutes, int* seconds, int* frames);
// Plays the track from its start to its end without waiting; without an output device
// it plays to nobody.
MCIERROR CDAudioPlay(int track);
MCIERROR CDAudioStop();
// The track heard now, 0 when none (tests).
int CDAudioPlayingTrack();
// The gain (0..128) the music is mixed at now (tests).
int CDAudioGain();

// What the header of a RIFF/WAVE file says of its sound: its format and the size of
// its "data" chunk (which may lie beyond `head`, the first bytes of the file). False
// for a file that is no PCM WAVE of 1 or 2 channels, 8 or 16 bits.
struct WaveHeaderInfo {
  uint16_t Channels;
  uint16_t Bits;
  uint32_t Rate;
  uint32_t DataBytes;
};
bool ReadWaveHeader(const uint8_t* head, size_t size, WaveHeaderInfo* info);
