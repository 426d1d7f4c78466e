// The sound kernel: the one sound system of the program. It owns the DirectSound
// device and its primary buffer, the sound bank of ".\DTA\SOUNDS.DTA", the table of
// playing-sound slots, the CD audio device and the mixer's volume lines; every other
// part plays sounds through it and finds it through `lpSoundKernel`, null before
// start-up and after shut-down.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Service.h"
#include "platform/sound/DSound.h"
#include "platform/win/Win.h"
#include "sound/Sound.h"

class cSoundBankElement;

// MenuPreferences.ini [Parameters]: the volumes in percent (0..100) of the master, CD
// and effects lines.
extern int GLOBALSOUNDVOLUME;
extern int SFXSOUNDVOLUME;
extern int CDSOUNDVOLUME;

// What the CD music asks of the menus, which sit above the sound: whether they are
// active and the page they show.
class IMenuMusicState {
 public:
  virtual ~IMenuMusicState() = default;
  virtual bool AreMenusActive() const = 0;
  virtual int GetCurrentMenuPage() const = 0;
};
extern cServiceSlot<IMenuMusicState> MenuMusicState;

// The start-up record handed to the kernel (4256 bytes as the program lays it out).
struct S_SOUND_KERNEL_CONFIG {
  uint32_t dwSize;
  uint32_t dwFlags;  // SOUND_KERNEL_* below
  uint32_t dwCooperativeLevel;
  uint32_t dwChannels;
  uint32_t dwSampleRate;
  uint32_t dwBlockAlign;
  uint32_t dwBitsPerSample;
  char szBankPath[4096];  // empty: no bank
  uint32_t dwSlotCount;
  char szCDPath[128];
};
static_assert(sizeof(S_SOUND_KERNEL_CONFIG) == 4256);

inline constexpr uint32_t SOUND_KERNEL_DIRECTSOUND = 1;
inline constexpr uint32_t SOUND_KERNEL_DIRECTMUSIC = 2;  // never set: there is no music synthesizer
inline constexpr uint32_t SOUND_KERNEL_CD = 4;
inline constexpr uint32_t SOUND_KERNEL_MIXER = 8;

// Kernel error codes.
inline constexpr int E_SOUND_KERNEL_DTA_LOADING = -10000;
inline constexpr int E_SOUND_KERNEL_DTA_BAD_HEADER = -9999;
inline constexpr int E_SOUND_KERNEL_NO_PERFORMANCE = -9998;
inline constexpr int E_SOUND_KERNEL_EMPTY_PLAYING_SOUNDS_LIST = -9997;

// The caption of every box the kernel shows.
inline constexpr const char* SOUND_KERNEL_ERROR_CAPTION = "SoundKernel error";
// What a file played with the extend flag adds to its length: the slot stays busy that
// much longer than the sound itself.
inline constexpr int SOUND_FILE_EXTEND_MS = 1000;

// The sound bank file: its 16-byte header, then for each sound a 24-byte entry
// followed by the sound's RIFF/WAVE image, padded to a multiple of 8 bytes.
struct S_SOUND_BANK_HEADER {
  uint32_t dwMagic;  // "DAT "
  uint32_t dwCount;
  uint8_t Reserved[8];
};
struct S_SOUND_BANK_ENTRY {
  uint32_t dwDataSize;
  uint32_t dwPlayLimit;
  uint32_t dwVolume;  // 0..100
  uint8_t Reserved[8];
  uint8_t bLoop;
  uint8_t bVolumeControl;
  uint8_t bPanControl;
  uint8_t bHardware;
};

class cSoundKernel {
 public:
  cSoundKernel(HWND hwnd, const S_SOUND_KERNEL_CONFIG& config);
  // A kernel with no device, no bank and no slots: it refuses every sound.
  cSoundKernel() = default;
  virtual ~cSoundKernel();
  cSoundKernel(const cSoundKernel&) = delete;
  cSoundKernel& operator=(const cSoundKernel&) = delete;

  // The per-frame step: bank repeat timers advance, finished sounds are deleted and
  // their slots freed. Returns the count of sounds still playing (the active count).
  int Update(int ms);

  // First free slot, -1 when the table is full or has no slots.
  int FindFreeSlot() const;
  // The slot's sound; null for a free slot or one outside the table.
  cSound* GetSound(int slot) const;
  // Deletes the slot's sound and frees the slot (and the voice slot when it is this one).
  void ReleaseSound(int slot);
  bool IsSlotUsed(int slot) const;
  // Whether the slot holds a sound that has started and not stopped.
  bool IsSoundPlaying(int slot) const;
  // Deletes every playing sound, frees every slot, clears the voice slot.
  void StopAllSounds();
  // The element of a sound of the loaded bank; null outside it.
  cSoundBankElement* GetBankElement(int index) const;
  // A new buffer sharing the buffer's samples, or null after an error box.
  IDirectSoundBuffer* DuplicateBuffer(IDirectSoundBuffer* buffer);

  // Reads the bank file: true when it was read (a file cut short keeps the sounds
  // read before the cut).
  bool LoadBank(const char* path);
  // A static buffer holding the samples of a RIFF/WAVE image of `size` bytes, and
  // its length in ms when asked; null without a device or for an image that holds no
  // playable PCM sound (1 or 2 channels, 8 or 16 bits, 1 to 192000 Hz).
  IDirectSoundBuffer* CreateBuffer(const BYTE* image, size_t size, int* lengthMs, uint8_t volumeControl,
                                   uint8_t panControl, uint8_t hardware);

  // Error boxes, titled "SoundKernel error".
  void ShowKernelError(int code) const;
  void ShowDirectSoundError(HRESULT code) const;
  static const char* KernelErrorText(int code);
  static const char* DirectSoundErrorText(HRESULT code);

  // Plays an unpositioned sound of the bank at a volume of 1 to 100 (clamped), or 0
  // for the sound's own: the slot, or -1 when refused (a save or load running, no
  // device, no such sound, the same sound started less than 150 ms ago, no free slot,
  // the play limit).
  int PlaySound(int bankIndex, int volume);
  // Plays a sound of the bank heard from a point of the world: with the visibility
  // test only when the point is on view, without it only within 400 units of the
  // listener. A null callback is the default one. The slot, or -1.
  int PlaySound3D(int bankIndex, float x, float y, float z, uint8_t visibilityTest, SOUND3D_CALLBACK callback);
  // The element of a WAV file about to play, owned by the caller; null when the file
  // cannot be read. A file played lately with the same controls (the thunder of every
  // storm) is not read and converted again: its element gets a duplicate of the
  // samples kept from then, with a volume, a pan and a length of its own. The last
  // kFileSoundsKept files are kept: every weather's and ambience's sound at once, which
  // take turns all game long.
  static constexpr size_t kFileSoundsKept = 32;
  cSoundBankElement* MakeFileElement(const char* path, int volume, uint32_t playLimit, uint8_t volumeControl,
                                     uint8_t panControl, uint8_t loop, uint8_t hardware);
  // Plays a WAV file once or looped; the slot, or -1 when refused (no device, no free
  // slot, no such file). With the extend flag the slot stays busy 1000 ms longer.
  int PlayFile(const char* path, int volume, uint32_t playLimit, uint8_t volumeControl, uint8_t panControl,
               uint8_t loop, uint8_t hardware, uint8_t extend);
  // Remembers the slot of the voice being played.
  void SetVoiceSlot(int slot);
  // The length in ms of the sound in the slot (its extension included), 0 when none.
  int GetSoundLength(int slot) const;
  // The number of the start that put the slot's sound there (each start has a new
  // one), 0 for a free slot: a slot freed and taken again holds another number.
  uint32_t GetSoundNumber(int slot) const;

  // CD music: the device, a track played from its start (a track whose length cannot
  // be read is not played: false), the stop, and the per-update music step.
  bool OpenCD();
  void CloseCD();
  bool CD_PlayTrack(int track, uint8_t loop);
  void StopCD();
  void UpdateCDMusic(int ms);

  // The mixer lines: their volumes saved at opening and written back at closing; one
  // line set to 0..65535 (0, or -1 after an error box).
  bool InitMixer();
  void RestoreMixer();
  int SetMixerVolume(int line, int value);

  void ShowMultimediaError(uint32_t code) const;
  static const char* MultimediaErrorText(uint32_t code);

  HWND hWnd = nullptr;
  bool bDirectSoundReady = false;
  bool bDirectMusicReady = false;
  bool bCDOpen = false;
  bool bMixerOpen = false;
  IDirectSoundBuffer* lpPrimaryBuffer = nullptr;
  IDirectSound* lpDirectSound = nullptr;
  DWORD dwSampleRate = 0;
  DWORD dwBitsPerSample = 0;
  DWORD dwChannels = 0;
  cSoundBankElement** lpBankElements = nullptr;
  uint32_t* lpBankTimers = nullptr;
  int iBankCount = 0;
  cSound** lpSlots = nullptr;
  int iSlotCount = 0;
  int iActiveCount = 0;
  uint32_t dwStartCount = 0;
  int iMixerSavedVolumes[NB_MIXER_LINES] = {-1, -1, -1, -1, -1};
  char szCDDrive[3] = {};
  int iCDTrackCount = 0;
  int iCDTrack = -1;
  int iCDPlayed = 0;
  int iCDLength = 0;
  uint8_t bCDLoop = 0;
  uint8_t bCDPaused = 0;
  int iVoiceSlot = -1;
  // A track that could not be played keeps the music off until the state, the menus'
  // activity or their page changes: what they were then.
  bool bCDMusicHeld = false;
  int iCDHeldState = 0;
  bool bCDHeldMenus = false;
  int iCDHeldPage = 0;

 private:
  void OpenDirectSound(const S_SOUND_KERNEL_CONFIG& config);
  // Takes the slot for a new sound and numbers it.
  void PutSound(int slot, cSound* sound);
  bool IsCDMusicAllowed(int state, bool menus, int page) const;

  // The samples of the files played last (at most kFileSoundsKept, the newest last):
  // a buffer never played itself, from which each new play of the file is duplicated.
  struct S_FILE_SOUND {
    std::string sPath;
    uint8_t bVolumeControl, bPanControl, bHardware;
    IDirectSoundBuffer* lpBuffer;
    int iLength;
  };
  std::vector<S_FILE_SOUND> FileSounds;
};

// Reads a device GUID in its text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hex
// digits in either case); false for any other text.
bool ParseSoundGuid(const char* text, GUID* guid);

// The voice file of a mission's page (in a tutorial, of its text page) written into
// `out`: 1, or -1 when there is none.
int GetVoiceFileName(int32_t mission, int32_t page, char* out, size_t size);

// Sets the master, CD and effects lines from the volume preferences.
void ApplySoundVolumes();

extern cSoundKernel* lpSoundKernel;

// Per-frame update of the sound kernel, with the raw frame time: the active count,
// 0 without a kernel.
int UpdateSoundKernel(int ms);

// The sound kernel's program-level start (with the main window) and close. True
// when the kernel was created.
bool InitPack_cSoundKernel(HWND hwnd);
void ClosePack_cSoundKernel();
