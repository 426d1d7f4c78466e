/*
 * Runs the game's sound: it opens DirectSound, the CD and the mixer, loads the sound bank and
 * keeps the started sounds in a fixed table of slots. The play methods give back a slot number or
 * -1, and Update, called with the elapsed ms, frees the slots of finished sounds. Update also ages
 * the timers that hold back quick repeats, counts the active sounds for the play limits and moves
 * the CD music on. Device errors are shown in message boxes, and the rest of the kernel goes on
 * without the part that failed.
 */
#include "sound/SoundKernel.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <span>

#include "core/CosmeticRandom.h"
#include "core/Fichier.h"
#include "core/File.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/IniFile.h"
#include "platform/ByteStream.h"
#include "platform/win/MessageBox.h"
#include "render/CameraSarvek.h"
#include "save/SaveLoad.h"
#include "sound/Sound.h"
#include "sound/SoundBankElement.h"
#include "world/Niveaux.h"

// Null before InitPack_cSoundKernel and after ClosePack_cSoundKernel, so users of this pointer
// have to test it first.
cSoundKernel* lpSoundKernel = nullptr;
// The three volumes are percentages; ApplySoundVolumes scales them to the mixer's range.
// CDSOUNDVOLUME also decides whether CD music may play, since 0 or less forbids it.
int GLOBALSOUNDVOLUME = 0;
int SFXSOUNDVOLUME = 0;
int CDSOUNDVOLUME = 0;
cServiceSlot<IMenuMusicState> MenuMusicState("MenuMusicState");

namespace {

constexpr uint32_t kBankMagic = 0x20544144;  // "DAT "
constexpr size_t kBankHeaderBytes = 16;
constexpr size_t kBankEntryBytes = 24;

// The fields are read one by one in file order, so the result does not depend on how the compiler
// pads the struct. The order of these reads is the file format and must not change.
S_SOUND_BANK_HEADER ReadBankHeader(ByteReader& in) {
  S_SOUND_BANK_HEADER h{};
  h.dwMagic = in.U32();
  h.dwCount = in.U32();
  in.Bytes(h.Reserved, sizeof h.Reserved);
  return h;
}

S_SOUND_BANK_ENTRY ReadBankEntry(ByteReader& in) {
  S_SOUND_BANK_ENTRY e{};
  e.dwDataSize = in.U32();
  e.dwPlayLimit = in.U32();
  e.dwVolume = in.U32();
  in.Bytes(e.Reserved, sizeof e.Reserved);
  e.bLoop = in.U8();
  e.bVolumeControl = in.U8();
  e.bPanControl = in.U8();
  e.bHardware = in.U8();
  return e;
}

// Loads the tag with the reader's own routine so that it can be compared directly with an id read
// by U32. The text must have at least four characters.
uint32_t FourCC(const char* id) { return ByteReader::Load32(reinterpret_cast<const uint8_t*>(id)); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, which a plain char above 127 may give.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
  return -1;
}

// The value of `digits` hex digits at `text`, or false.
bool HexField(const char* text, int digits, uint32_t* value) {
  *value = 0;
  // Each digit shifts the earlier ones up by four bits: "1F" goes from 1 to 16 + 15 = 31. On a bad
  // digit the value keeps what was read so far, so callers must look at the result first.
  for (int i = 0; i < digits; ++i) {
    const int d = HexDigit(text[i]);
    if (d < 0) return false;
    *value = *value << 4 | static_cast<uint32_t>(d);
  }
  return true;
}

}  // namespace

// Accepts just the 38-character form with braces and with dashes at 9, 14, 19 and 24. The fields
// are written as they are read, so after a false return the GUID may be partly filled and must not
// be used.
bool ParseSoundGuid(const char* text, GUID* guid) {
  if (!text || std::strlen(text) != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
      text[19] != '-' || text[24] != '-')
    return false;
  uint32_t v = 0;
  if (!HexField(text + 1, 8, &v)) return false;
  guid->Data1 = v;
  if (!HexField(text + 10, 4, &v)) return false;
  guid->Data2 = static_cast<uint16_t>(v);
  if (!HexField(text + 15, 4, &v)) return false;
  guid->Data3 = static_cast<uint16_t>(v);
  // Where each of the last eight bytes starts in the text. The step from 22 to 25 jumps over the
  // dash at 24.
  const int positions[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!HexField(text + positions[i], 2, &v)) return false;
    guid->Data4[i] = static_cast<uint8_t>(v);
  }
  return true;
}

// The order matters: DirectSound comes before the bank, because the bank's elements make their
// buffers through lpDirectSound and would have none without it. The slots do not depend on the
// devices, so they are made even when a device failed to open.
cSoundKernel::cSoundKernel(HWND hwnd, const S_SOUND_KERNEL_CONFIG& config) : hWnd(hwnd) {
  if (config.dwFlags & SOUND_KERNEL_DIRECTSOUND) OpenDirectSound(config);
  // There is no music synthesizer: the DirectMusic flag is never set and stays unready.
  if (config.dwFlags & SOUND_KERNEL_CD) OpenCD();
  if (config.dwFlags & SOUND_KERNEL_MIXER) InitMixer();
  if (config.szBankPath[0]) LoadBank(config.szBankPath);
  if (config.dwSlotCount == 0) {
    ShowKernelError(E_SOUND_KERNEL_EMPTY_PLAYING_SOUNDS_LIST);
  } else {
    // The count is capped at 4096, and the trailing parentheses set every pointer to null, which
    // is what marks a slot as free.
    iSlotCount = static_cast<int>(std::min<uint32_t>(config.dwSlotCount, 4096));
    lpSlots = new cSound*[static_cast<size_t>(iSlotCount)]();
  }
}

// Each step runs only if the one before it succeeded, and bDirectSoundReady is set after the last.
// On a failure both objects are released and nulled, because CreateBuffer and DuplicateBuffer take
// a null lpDirectSound to mean that there is no sound device.
void cSoundKernel::OpenDirectSound(const S_SOUND_KERNEL_CONFIG& config) {
  char text[64] = {};
  {
    cIniFile zedi("ZEDI.INI", nullptr, 1024);
    zedi.GetString("INIT", "SOUNDGUID", "NULL", text);
  }
  // "NULL" and a text that is no GUID both mean the default device.
  GUID device{};
  // The parse is tried only for a text other than "NULL". When it fails, the half-written device
  // is ignored because a null pointer is passed instead.
  const bool named = strcasecmp(text, "NULL") != 0 && ParseSoundGuid(text, &device);

  HRESULT result = DirectSoundCreate(named ? &device : nullptr, &lpDirectSound, nullptr);
  if (SUCCEEDED(result)) result = lpDirectSound->SetCooperativeLevel(hWnd, config.dwCooperativeLevel);
  if (SUCCEEDED(result)) {
    // DirectSound wants a primary buffer described without size or format, so both stay zero here
    // and the format is set afterwards with SetFormat.
    DSBUFFERDESC description{};
    description.dwSize = sizeof(DSBUFFERDESC);
    description.dwFlags = DSBCAPS_PRIMARYBUFFER;
    result = lpDirectSound->CreateSoundBuffer(&description, &lpPrimaryBuffer, nullptr);
  }
  if (SUCCEEDED(result)) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(config.dwChannels);
    format.nSamplesPerSec = config.dwSampleRate;
    format.nBlockAlign = static_cast<WORD>(config.dwBlockAlign);
    // With the values from InitPack_cSoundKernel this is 22050 * 4 = 88200 bytes a second.
    format.nAvgBytesPerSec = config.dwSampleRate * config.dwBlockAlign;
    format.wBitsPerSample = static_cast<WORD>(config.dwBitsPerSample);
    result = lpPrimaryBuffer->SetFormat(&format);
  }
  if (SUCCEEDED(result)) {
    dwSampleRate = config.dwSampleRate;
    dwBitsPerSample = config.dwBitsPerSample;
    dwChannels = config.dwChannels;
    bDirectSoundReady = true;
    return;
  }
  ShowDirectSoundError(result);
  if (lpPrimaryBuffer) {
    lpPrimaryBuffer->Stop();
    lpPrimaryBuffer->Release();
    lpPrimaryBuffer = nullptr;
  }
  if (lpDirectSound) {
    lpDirectSound->Release();
    lpDirectSound = nullptr;
  }
}

// Works from the users down to the device: playing sounds, kept file buffers and bank elements
// release their buffers before the DirectSound object that made them. A bank that was never loaded
// leaves a count of 0 and null arrays, which the loop and the deletes accept.
cSoundKernel::~cSoundKernel() {
  StopAllSounds();
  for (S_FILE_SOUND& kept : FileSounds) kept.lpBuffer->Release();
  FileSounds.clear();
  delete[] lpSlots;
  lpSlots = nullptr;
  iSlotCount = 0;
  for (int i = 0; i < iBankCount; ++i) delete lpBankElements[i];
  delete[] lpBankElements;
  delete[] lpBankTimers;
  lpBankElements = nullptr;
  lpBankTimers = nullptr;
  iBankCount = 0;
  if (lpPrimaryBuffer) {
    lpPrimaryBuffer->Stop();
    lpPrimaryBuffer->Release();
  }
  if (lpDirectSound) lpDirectSound->Release();
  if (bCDOpen) CloseCD();
  // Gives the system back the line volumes that InitMixer found, so the game's settings do not
  // outlive it.
  if (bMixerOpen) RestoreMixer();
}

int cSoundKernel::Update(int ms) {
  if (bCDOpen) UpdateCDMusic(ms);
  const uint32_t elapsed = ms > 0 ? static_cast<uint32_t>(ms) : 0;
  // The timers stop at the highest value instead of wrapping. A wrap would bring a long unused
  // sound back near 0, and the play methods would refuse it as just played.
  for (int i = 0; i < iBankCount; ++i)
    lpBankTimers[i] = lpBankTimers[i] > std::numeric_limits<uint32_t>::max() - elapsed
                          ? std::numeric_limits<uint32_t>::max()
                          : lpBankTimers[i] + elapsed;
  // Counted afresh on each call. Sounds started between two calls are not in the count yet, so
  // several starts in one tick are tested against the same number.
  iActiveCount = 0;
  if (bDirectSoundReady) {
    for (int slot = 0; slot < iSlotCount; ++slot) {
      if (!lpSlots[slot]) continue;
      if (lpSlots[slot]->Update(ms)) {
        ReleaseSound(slot);
      } else {
        ++iActiveCount;
      }
    }
  }
  return iActiveCount;
}

// Gives the lowest free slot, or -1 when the table is full. No running sound is pushed out to make
// room for a new one.
int cSoundKernel::FindFreeSlot() const {
  for (int slot = 0; slot < iSlotCount; ++slot)
    if (!lpSlots[slot]) return slot;
  return -1;
}

cSound* cSoundKernel::GetSound(int slot) const { return slot >= 0 && slot < iSlotCount ? lpSlots[slot] : nullptr; }

void cSoundKernel::ReleaseSound(int slot) {
  if (slot < 0 || slot >= iSlotCount) return;
  delete lpSlots[slot];
  lpSlots[slot] = nullptr;
  // Without this, the next sound put in the same slot would be taken for the voice.
  if (iVoiceSlot == slot) iVoiceSlot = -1;
}

bool cSoundKernel::IsSlotUsed(int slot) const { return GetSound(slot) != nullptr; }

bool cSoundKernel::IsSoundPlaying(int slot) const {
  const cSound* sound = GetSound(slot);
  return sound && sound->IsPlaying();
}

void cSoundKernel::StopAllSounds() {
  for (int slot = 0; slot < iSlotCount; ++slot) {
    delete lpSlots[slot];
    lpSlots[slot] = nullptr;
  }
  iVoiceSlot = -1;
}

// Any index outside the bank gives null, and so does every index when no bank was loaded, since
// the count is then 0. cSound's constructor relies on this and ends up without a buffer.
cSoundBankElement* cSoundKernel::GetBankElement(int index) const {
  return index >= 0 && index < iBankCount ? lpBankElements[index] : nullptr;
}

// The returned duplicate belongs to the caller, who must release it. Null means either no device,
// which is silent, or a failed call, which has been shown.
IDirectSoundBuffer* cSoundKernel::DuplicateBuffer(IDirectSoundBuffer* buffer) {
  if (!lpDirectSound || !buffer) return nullptr;
  IDirectSoundBuffer* duplicate = nullptr;
  const HRESULT result = lpDirectSound->DuplicateSoundBuffer(buffer, &duplicate);
  if (FAILED(result)) {
    ShowDirectSoundError(result);
    return nullptr;
  }
  return duplicate;
}

// The file is a header followed, for each sound, by its entry, its data and padding. A sound's
// index is its place in the file. A file cut short still gives the full number of elements, the
// last ones without buffers, so the indexes stay valid and the result is true.
bool cSoundKernel::LoadBank(const char* path) {
  cFile file(path);
  if (!file.lpBuffer) {
    ShowKernelError(E_SOUND_KERNEL_DTA_LOADING);
    return false;
  }
  ByteReader reader(file.lpBuffer, file.dwSize, path);
  // A header cut short reads as zeros, which is no "DAT ".
  S_SOUND_BANK_HEADER header{};
  if (reader.Remaining() >= kBankHeaderBytes) header = ReadBankHeader(reader);
  const uint32_t count = header.dwCount;
  // Every sound has at least its entry: a count the file cannot hold is no bank.
  if (header.dwMagic != kBankMagic || !reader.Holds(count, kBankEntryBytes)) {
    ShowKernelError(E_SOUND_KERNEL_DTA_BAD_HEADER);
    return false;
  }
  iBankCount = static_cast<int>(count);
  lpBankElements = new cSoundBankElement*[count]();
  // Timers start at 0, so a bank sound can first play once updates have added 150 ms.
  lpBankTimers = new uint32_t[count]();
  bool cut = false;
  for (uint32_t i = 0; i < count; ++i) {
    S_SOUND_BANK_ENTRY entry{};
    // Once cut is set it stays set. The sound whose data is too long keeps the rules from its
    // entry, while those after it get zeros.
    if (!cut && reader.Remaining() >= kBankEntryBytes) {
      entry = ReadBankEntry(reader);
      // A sound whose data runs past the end of the file ends the bank here.
      cut = entry.dwDataSize > reader.Remaining();
    } else {
      cut = true;
    }
    const uint32_t dataSize = entry.dwDataSize, playLimit = entry.dwPlayLimit, volume = entry.dwVolume;
    const uint8_t loop = entry.bLoop, volumeControl = entry.bVolumeControl, panControl = entry.bPanControl,
                  hardware = entry.bHardware;
    // The limit is applied before the cast: 0xFFFFFFFF would otherwise become -1 and end as the
    // quietest volume instead of the loudest.
    const int percent = static_cast<int>(std::min<uint32_t>(volume, 100));
    if (cut) {
      lpBankElements[i] = new cSoundBankElement(this, nullptr, 0, SoundVolumeFromPercent(percent), playLimit,
                                                volumeControl, panControl, loop, hardware);
      continue;
    }
    // The view points into the file's memory, which lives until this method returns; the element's
    // constructor copies the samples into its buffer before then.
    const std::span<const uint8_t> image = reader.View(dataSize);
    // The data is padded to 8 bytes; the padding of the last sound may be missing.
    const size_t padding = ((static_cast<size_t>(dataSize) + 7) & ~size_t{7}) - dataSize;
    // A size of 13 rounds up to 16, so 3 bytes are skipped; a size of 16 skips none.
    reader.Skip(std::min(padding, reader.Remaining()));
    lpBankElements[i] = new cSoundBankElement(this, image.data(), image.size(), SoundVolumeFromPercent(percent),
                                              playLimit, volumeControl, panControl, loop, hardware);
  }
  return true;
}

// Finds the format and the samples in the image, checks them, then makes a static buffer and
// copies the samples in. The caller owns the result. An image that does not fit gives null
// silently, while a DirectSound failure is shown first. The length is written before the buffer is
// made, so it can be set even when the result is null.
IDirectSoundBuffer* cSoundKernel::CreateBuffer(const BYTE* image, size_t size, int* lengthMs, uint8_t volumeControl,
                                               uint8_t panControl, uint8_t hardware) {
  if (!lpDirectSound || !image) return nullptr;
  // The chunk walk, held to the image: a chunk that claims more than the image holds
  // ends it without a sound.
  ByteReader reader(image, size, "RIFF/WAVE image");
  if (reader.Remaining() < 12 || reader.U32() != FourCC("RIFF")) return nullptr;
  // The size stored after "RIFF" is passed over; the walk is bounded by the real size of the image
  // instead.
  reader.Skip(4);
  if (reader.U32() != FourCC("WAVE")) return nullptr;
  bool haveFormat = false;
  uint16_t formatTag = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  std::span<const uint8_t> samples;
  bool haveData = false;
  while (reader.Remaining() >= 8) {
    const uint32_t id = reader.U32();
    const uint32_t chunkSize = reader.U32();
    // The walk ends at the samples, so a format chunk has to come before them; one placed after is
    // not seen and the image is refused.
    if (id == FourCC("data")) {
      if (chunkSize > reader.Remaining()) return nullptr;
      samples = reader.View(chunkSize);
      haveData = true;
      break;
    }
    if (chunkSize > reader.Remaining()) return nullptr;
    if (id == FourCC("fmt ")) {
      // A PCM format takes 16 bytes. A longer chunk is accepted and its extra bytes are ignored,
      // because the view has already moved the outer reader past the whole chunk.
      if (chunkSize < 16) return nullptr;
      ByteReader format(reader.View(chunkSize), "fmt chunk");
      formatTag = format.U16();
      channels = format.U16();
      rate = format.U32();
      // Skips the average byte rate (4 bytes) and the block alignment (2 bytes). Both are worked
      // out again below from the channels, the bits and the rate, so a wrong value in the file
      // does no harm.
      format.Skip(6);
      bits = format.U16();
      haveFormat = true;
    } else {
      reader.Skip(chunkSize);
    }
    // RIFF chunks start at even offsets, and the pad byte after an odd chunk is not part of its
    // size. The minimum lets the pad be absent at the end of the image.
    if (chunkSize & 1) reader.Skip(std::min<size_t>(1, reader.Remaining()));
  }
  if (!haveData || !haveFormat || formatTag != WAVE_FORMAT_PCM || channels < 1 || channels > 2 ||
      (bits != 8 && bits != 16) || rate < 1 || rate > 192000)
    return nullptr;
  const uint32_t blockAlign = bits * channels / 8u;
  // Drops an incomplete last sample frame: with 4-byte frames, 1003 bytes become 1000. Less than
  // one frame leaves 0 and is refused.
  const uint32_t dataLength = static_cast<uint32_t>(samples.size()) / blockAlign * blockAlign;
  if (dataLength == 0) return nullptr;
  // For 88200 bytes of 16-bit stereo at 22050 Hz: 88200 / 4 / 22050 * 1000 = 1000 ms. Update in
  // cSound measures the end of the sound by this value.
  if (lengthMs) *lengthMs = static_cast<int>(static_cast<double>(dataLength) / (channels * (bits / 8)) / rate * 1000.0);

  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = rate;
  format.nBlockAlign = static_cast<WORD>(blockAlign);
  format.nAvgBytesPerSec = blockAlign * rate;
  format.wBitsPerSample = bits;
  DSBUFFERDESC description{};
  description.dwSize = sizeof(DSBUFFERDESC);
  // Volume and pan control have to be asked for when the buffer is made; DirectSound refuses
  // SetVolume or SetPan on a buffer created without them.
  description.dwFlags = DSBCAPS_STATIC | (volumeControl ? DSBCAPS_CTRLVOLUME : 0u) |
                        (panControl ? DSBCAPS_CTRLPAN : 0u) | (hardware ? DSBCAPS_LOCHARDWARE : 0u);
  description.dwBufferBytes = dataLength;
  description.lpwfxFormat = &format;
  IDirectSoundBuffer* buffer = nullptr;
  HRESULT result = lpDirectSound->CreateSoundBuffer(&description, &buffer, nullptr);
  // A card without room for a hardware buffer is no error: the flag is dropped and DirectSound
  // chooses the place. Only a failure of this second try is shown.
  if (FAILED(result) && hardware) {
    description.dwFlags &= ~DSBCAPS_LOCHARDWARE;
    result = lpDirectSound->CreateSoundBuffer(&description, &buffer, nullptr);
  }
  if (FAILED(result)) {
    ShowDirectSoundError(result);
    return nullptr;
  }
  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD bytes1 = 0, bytes2 = 0;
  // The lock starts at 0 and covers the whole buffer, so the region does not wrap and the first
  // part should hold everything. The copy below writes to that part alone, which is why its size
  // is checked.
  result = buffer->Lock(0, dataLength, &part1, &bytes1, &part2, &bytes2, 0);
  if (FAILED(result) || bytes1 < dataLength) {
    // A lock that gave less than the data shows the code 0.
    ShowDirectSoundError(FAILED(result) ? result : 0);
    buffer->Release();
    return nullptr;
  }
  std::memcpy(part1, samples.data(), dataLength);
  result = buffer->Unlock(part1, bytes1, part2, bytes2);
  if (FAILED(result)) {
    ShowDirectSoundError(result);
    buffer->Release();
    return nullptr;
  }
  return buffer;
}

const char* cSoundKernel::KernelErrorText(int code) {
  switch (code) {
    case E_SOUND_KERNEL_DTA_LOADING: return "E_SOUND_KERNEL_DTA_LOADING";
    case E_SOUND_KERNEL_DTA_BAD_HEADER: return "E_SOUND_KERNEL_DTA_BAD_HEADER";
    case E_SOUND_KERNEL_NO_PERFORMANCE: return "Unable to create a performance object";
    case E_SOUND_KERNEL_EMPTY_PLAYING_SOUNDS_LIST: return "E_SOUND_KERNEL_EMPTY_PLAYING_SOUNDS_LIST";
    default: return "E_SOUND_KERNEL_UNKNOWN_ERROR";
  }
}

const char* cSoundKernel::DirectSoundErrorText(HRESULT code) {
  switch (code) {
    case DSERR_UNSUPPORTED: return "DSERR_UNSUPPORTED";
    case DSERR_GENERIC: return "DSERR_GENERIC";
    case DSERR_NOAGGREGATION: return "DSERR_NOAGGREGATION";
    case DSERR_OUTOFMEMORY: return "DSERR_OUTOFMEMORY";
    case DSERR_INVALIDPARAM: return "DSERR_INVALIDPARAM";
    case DSERR_ALLOCATED: return "DSERR_ALLOCATED";
    case DSERR_INVALIDCALL: return "DSERR_INVALIDCALL";
    case DSERR_PRIOLEVELNEEDED: return "DSERR_PRIOLEVELNEEDED";
    case DSERR_BADFORMAT: return "DSERR_BADFORMAT";
    case DSERR_NODRIVER: return "DSERR_NODRIVER";
    case DSERR_BUFFERLOST: return "DSERR_BUFFERLOST";
    case DSERR_UNINITIALIZED: return "DSERR_UNINITIALIZED";
    default: return "UNKNOWN_DIRECT_X_ERROR";
  }
}

void cSoundKernel::ShowKernelError(int code) const {
  MessageBox(hWnd, KernelErrorText(code), SOUND_KERNEL_ERROR_CAPTION, MB_OK | MB_ICONERROR);
}

void cSoundKernel::ShowDirectSoundError(HRESULT code) const {
  MessageBox(hWnd, DirectSoundErrorText(code), SOUND_KERNEL_ERROR_CAPTION, MB_OK | MB_ICONERROR);
}

// Gives 0 active sounds when there is no kernel, so it can be called before the start and after
// the close.
int UpdateSoundKernel(int ms) { return lpSoundKernel ? lpSoundKernel->Update(ms) : 0; }

// Fills in the fixed set-up and replaces the global kernel. The result is true even when a device
// or the bank failed, as the kernel then exists with less to offer.
bool InitPack_cSoundKernel(HWND hwnd) {
  auto config = std::make_unique<S_SOUND_KERNEL_CONFIG>();
  std::memset(config.get(), 0, sizeof(S_SOUND_KERNEL_CONFIG));
  config->dwSize = sizeof(S_SOUND_KERNEL_CONFIG);
  config->dwFlags = SOUND_KERNEL_DIRECTSOUND | SOUND_KERNEL_CD | SOUND_KERNEL_MIXER;
  config->dwCooperativeLevel = 3;
  config->dwChannels = 2;
  config->dwSampleRate = 22050;
  // Has to match its neighbours: 2 channels * 16 bits / 8 = 4 bytes a frame.
  config->dwBlockAlign = 4;
  config->dwBitsPerSample = 16;
  std::strcpy(config->szBankPath, ".\\DTA\\SOUNDS.DTA");
  config->dwSlotCount = 64;
  if (lpAlternateDataPrefix) std::snprintf(config->szCDPath, sizeof(config->szCDPath), "%s", lpAlternateDataPrefix);
  // The old kernel goes first so that it puts the mixer volumes back before the new one saves
  // them. The other way round, the new kernel would save the game's volumes as the system's.
  delete lpSoundKernel;
  lpSoundKernel = new cSoundKernel(hwnd, *config);
  return true;
}

void ClosePack_cSoundKernel() {
  delete lpSoundKernel;
  lpSoundKernel = nullptr;
}

// The slot must be free, since an old pointer in it would be overwritten without being deleted.
// From here on the table owns the sound.
void cSoundKernel::PutSound(int slot, cSound* sound) {
  lpSlots[slot] = sound;
  // Numbers skip 0, which stands for a free slot.
  if (++dwStartCount == 0) ++dwStartCount;
  // A slot number is used again after a release, but the start number changes with each start, so
  // the two together tell one sound from a later one in the same slot.
  sound->dwNumber = dwStartCount;
}

uint32_t cSoundKernel::GetSoundNumber(int slot) const {
  const cSound* sound = GetSound(slot);
  return sound ? sound->dwNumber : 0;
}

// Plays a bank sound without a position. The cheap refusals come first, and the sound is created
// only when a slot is free.
int cSoundKernel::PlaySound(int bankIndex, int volume) {
  if (lpSaveLoad && (lpSaveLoad->IsSaving() || lpSaveLoad->IsLoading())) return -1;
  if (!bDirectSoundReady || bankIndex < 0 || bankIndex >= iBankCount) return -1;
  // The same bank sound starts at most once in 150 ms, so a crowd of identical events does not
  // pile up.
  if (lpBankTimers[bankIndex] < 150) return -1;
  // The timer restarts before a slot is looked for, so an attempt that fails further down holds
  // the sound back as well.
  lpBankTimers[bankIndex] = 0;
  const int slot = FindFreeSlot();
  if (slot < 0) return -1;
  auto* sound = new cSound(this, bankIndex);
  PutSound(slot, sound);
  // A volume of 0 means "keep the element's own volume", not silence; 50 replaces it with -1500.
  // It is set before Play so that no moment is heard at the other volume.
  if (volume != 0) sound->SetVolume(SoundVolumeFromPercent(volume));
  if (sound->Play() != 0) {
    ReleaseSound(slot);
    return -1;
  }
  return slot;
}

// Keeps a duplicate of each recently read file's buffer so that playing it again needs no disk
// access. The caller owns the returned element. Null means that the path is null or the file
// cannot be read, while an unusable file gives an element without a buffer.
cSoundBankElement* cSoundKernel::MakeFileElement(const char* path, int volume, uint32_t playLimit,
                                                 uint8_t volumeControl, uint8_t panControl, uint8_t loop,
                                                 uint8_t hardware) {
  if (!path) return nullptr;
  // Volume control, pan control and hardware are fixed when a buffer is made, so they must match.
  // Volume, play limit and loop belong to the new element and may differ. If the duplicate fails,
  // the search goes on and in the end the file is read again.
  for (const S_FILE_SOUND& kept : FileSounds)
    if (kept.sPath == path && kept.bVolumeControl == volumeControl && kept.bPanControl == panControl &&
        kept.bHardware == hardware)
      if (IDirectSoundBuffer* copy = DuplicateBuffer(kept.lpBuffer))
        return new cSoundBankElement(copy, kept.iLength, volume, playLimit, volumeControl, panControl, loop, hardware);
  cFile file(path);
  if (!file.lpBuffer) return nullptr;
  auto* element = new cSoundBankElement(this, file.lpBuffer, file.dwSize, volume, playLimit, volumeControl, panControl,
                                        loop, hardware);
  if (element->lpBuffer)
    if (IDirectSoundBuffer* master = DuplicateBuffer(element->lpBuffer)) {
      // The list is full, so the file kept longest is dropped. Playing a kept file does not move
      // it back in the list.
      if (FileSounds.size() == kFileSoundsKept) {
        FileSounds.front().lpBuffer->Release();
        FileSounds.erase(FileSounds.begin());
      }
      // The length is stored beside the buffer because a later duplicate has no image to measure
      // it from.
      FileSounds.push_back({path, volumeControl, panControl, hardware, master, element->iLength});
    }
  return element;
}

// Plays a WAV file in a free slot. The sound enters the table only after it has started, so a
// refused one is simply deleted here. The 150 ms rule for bank sounds does not apply.
int cSoundKernel::PlayFile(const char* path, int volume, uint32_t playLimit, uint8_t volumeControl, uint8_t panControl,
                           uint8_t loop, uint8_t hardware, uint8_t extend) {
  if (!bDirectSoundReady || !path) return -1;
  const int slot = FindFreeSlot();
  if (slot < 0) return -1;
  auto* sound =
      new cSound(this, path, SoundVolumeFromPercent(volume), playLimit, volumeControl, panControl, loop, hardware);
  if (sound->Play() != 0) {
    delete sound;
    return -1;
  }
  // Keeps the slot taken for longer after the samples end. The element is there because Play
  // succeeded, and the length kept in FileSounds is not touched, so repeated plays do not add up.
  if (extend) sound->lpElement->iLength += SOUND_FILE_EXTEND_MS;
  PutSound(slot, sound);
  return slot;
}

int cSoundKernel::PlaySound3D(int bankIndex, float x, float y, float z, uint8_t visibilityTest,
                              SOUND3D_CALLBACK callback) {
  if (!bDirectSoundReady || bankIndex < 0 || bankIndex >= iBankCount) return -1;
  if (lpBankTimers[bankIndex] < 150) return -1;
  lpBankTimers[bankIndex] = 0;
  const int slot = FindFreeSlot();
  if (slot < 0) return -1;
  // A source has to pass one of two tests: to be in view, or to be near the listener. Neither uses
  // the height z.
  if (visibilityTest) {
    if (!IsPointInView(x, y, -1)) return -1;
  } else {
    // The reach is 400 units, compared as a square to avoid the root: an offset of (300, 250)
    // gives 152500 and passes, while (300, 300) gives 180000 and is refused. Without a listener
    // nothing is played.
    float lx = 0.0f, ly = 0.0f, ax = 0.0f, ay = 0.0f;
    if (!GetSoundListener(&lx, &ly, &ax, &ay)) return -1;
    const float dx = x - lx;
    const float dy = y - ly;
    // Written so that a source at no finite place is refused too.
    if (!(dx * dx + dy * dy <= 160000.0f)) return -1;
  }
  auto* sound = new cSound3D(this, bankIndex, x, y, z, callback ? callback : Sound3D_DefaultCallback);
  PutSound(slot, sound);
  if (sound->Play() != 0) {
    ReleaseSound(slot);
    return -1;
  }
  return slot;
}

// The slot is stored unchecked. ReleaseSound and StopAllSounds set it back to -1 when its sound
// goes.
void cSoundKernel::SetVoiceSlot(int slot) { iVoiceSlot = slot; }

// For a sound from PlayFile this includes the extension, so it can be longer than the samples. An
// empty slot gives 0.
int cSoundKernel::GetSoundLength(int slot) const {
  const cSound* sound = GetSound(slot);
  return sound && sound->lpElement ? sound->lpElement->iLength : 0;
}

bool cSoundKernel::OpenCD() {
  szCDDrive[0] = 0;
  // Takes the drive letter and colon from the start of the data prefix. A prefix of one character
  // is fine too, since the second one copied is then its terminating 0.
  if (lpAlternateDataPrefix && lpAlternateDataPrefix[0]) {
    szCDDrive[0] = lpAlternateDataPrefix[0];
    szCDDrive[1] = lpAlternateDataPrefix[1];
    szCDDrive[2] = 0;
  }
  const MCIERROR error = CDAudioOpen(szCDDrive);
  if (error) {
    ShowMultimediaError(error);
    return false;
  }
  bCDOpen = true;
  iCDTrackCount = CDAudioTrackCount();
  return true;
}

void cSoundKernel::CloseCD() {
  CDAudioClose();
  bCDOpen = false;
}

bool cSoundKernel::CD_PlayTrack(int track, uint8_t loop) {
  if (!bCDOpen) return false;
  int minutes = 0, seconds = 0, frames = 0;
  // The length is read before any state changes, so a refused track leaves the current one and its
  // counters as they were.
  const MCIERROR lengthError = CDAudioTrackLength(track, &minutes, &seconds, &frames);
  if (lengthError) {
    // A track that cannot be measured is not played: it would never be seen to end.
    ShowMultimediaError(lengthError);
    return false;
  }
  iCDTrack = track;
  iCDPlayed = 0;
  bCDLoop = loop;
  // A CD second has 75 frames: 3 min 20 s and 30 frames give 180000 + 20000 + 400 = 200400 ms.
  iCDLength = minutes * 60000 + seconds * 1000 + frames * 1000 / 75;
  const MCIERROR error = CDAudioPlay(track);
  if (error) ShowMultimediaError(error);
  bCDPaused = 0;
  return true;
}

// A track of -1 means that none is set, so a second call does nothing. After a stop, UpdateCDMusic
// chooses a track again as soon as music is allowed.
void cSoundKernel::StopCD() {
  if (iCDTrack == -1) return;
  const MCIERROR error = CDAudioStop();
  if (error) ShowMultimediaError(error);
  iCDTrack = -1;
  bCDPaused = 0;
}

namespace {

// The menu pages on which CD music may play. A negative page is refused before the list is
// searched.
bool IsMusicMenuPage(int page) {
  if (page < 0) return false;
  for (int p :
       {StartPage, SoloMenuPage, ActorMultiMenuPage, PassifMasterMultiMenuPage, PassifGuestMultiMenuPage, MainPage})
    if (p == page) return true;
  return false;
}

}  // namespace

// Music needs a volume above 0, a page from the list while the menus are up, and a state that
// shows no video. The last test refuses exactly the situation in which a track last failed to
// play.
bool cSoundKernel::IsCDMusicAllowed(int state, bool menus, int page) const {
  if (CDSOUNDVOLUME <= 0) return false;
  if (menus && !IsMusicMenuPage(page)) return false;
  if (state == STATE_INTRO_VIDEOS || state == STATE_CREDITS_VIDEO || state == STATE_MISSION_VIDEO) return false;
  return !(bCDMusicHeld && state == iCDHeldState && menus == bCDHeldMenus && page == iCDHeldPage);
}

// Chooses, times and stops the CD music. The end of a track is found by adding up elapsed ms
// against its length, not by asking the drive. During a tutorial it returns at once, so a track's
// time does not advance either.
void cSoundKernel::UpdateCDMusic(int ms) {
  if (lpNiveaux && lpNiveaux->iTutorial != 0) return;
  const int state = GetCurrentState();
  const bool menus = MenuMusicState->AreMenusActive();
  const int page = MenuMusicState->GetCurrentMenuPage();
  // A change of state, menus or page lifts the hold, so a failed track gets a new try there.
  if (bCDMusicHeld && (state != iCDHeldState || menus != bCDHeldMenus || page != iCDHeldPage)) bCDMusicHeld = false;
  const bool allowed = IsCDMusicAllowed(state, menus, page);
  // The hold set on failure keeps an unreadable disc from bringing up an error box on every
  // update.
  auto play = [&](int track) {
    if (CD_PlayTrack(track, 0)) return;
    bCDMusicHeld = true;
    iCDHeldState = state;
    bCDHeldMenus = menus;
    iCDHeldPage = page;
  };
  // Nothing is set to play, so track 2 or 3 is chosen: 2 plus a remainder of 0 or 1.
  if (iCDTrack == -1) {
    // Which of the two tracks plays is heard on this machine only: the choice takes
    // nothing from the run-time's sequence that every machine of a game shares.
    if (allowed) play(2 + CosmeticRandom.Next() % 2);
    return;
  }
  // A paused track starts from its beginning again, because CD_PlayTrack resets the time played.
  if (bCDPaused) {
    if (allowed) play(iCDTrack);
    return;
  }
  iCDPlayed += ms > 0 ? ms : 0;
  if (iCDPlayed >= iCDLength) {
    if (bCDLoop) {
      CD_PlayTrack(iCDTrack, 1);
    } else {
      // Clearing the track makes the next update choose a new one, so music goes on with a fresh
      // choice.
      iCDTrack = -1;
      iCDPlayed = 0;
      iCDLength = 0;
    }
  }
  // Tested last, so music also ends when a video starts or the volume drops to 0. If the track has
  // just run out, StopCD finds -1 and returns.
  if (!allowed) StopCD();
}

// Remembers each line's volume for RestoreMixer. A line that cannot be read is marked -1 and later
// left alone, and the mixer still counts as open for the others.
bool cSoundKernel::InitMixer() {
  for (int line = 0; line < NB_MIXER_LINES; ++line) {
    DWORD value = 0;
    const MMRESULT error = MixerGetLineVolume(line, &value);
    if (error) {
      ShowMultimediaError(error);
      iMixerSavedVolumes[line] = -1;
    } else {
      iMixerSavedVolumes[line] = static_cast<int>(value);
    }
  }
  bMixerOpen = true;
  return true;
}

void cSoundKernel::RestoreMixer() {
  for (int line = 0; line < NB_MIXER_LINES; ++line) {
    if (iMixerSavedVolumes[line] < 0) continue;
    const MMRESULT error = MixerSetLineVolume(line, static_cast<DWORD>(iMixerSavedVolumes[line]));
    if (error) ShowMultimediaError(error);
  }
  bMixerOpen = false;
}

// Clamped before the cast, because a negative value would turn into a huge DWORD. Gives 0 when
// set, or -1 when the mixer is closed or refuses the value.
int cSoundKernel::SetMixerVolume(int line, int value) {
  if (!bMixerOpen) return -1;
  const MMRESULT error = MixerSetLineVolume(line, static_cast<DWORD>(std::clamp(value, 0, 65535)));
  if (error) {
    ShowMultimediaError(error);
    return -1;
  }
  return 0;
}

// Low codes are answered by the switch and the others by a search through the table. A code found
// in neither, such as 258, gives the unknown text, so the result is never null.
const char* cSoundKernel::MultimediaErrorText(uint32_t code) {
  switch (code) {
    case 1: return "MMSYSERR_ERROR";
    case 2: return "The hmxobj parameter specifies an invalid device identifier.";
    case 3: return "MMSYSERR_NOTENABLED";
    case 4: return "The specified resource is already allocated by the maximum number of clients possible.";
    case 5: return "The hmxobj parameter specifies an invalid handle.";
    case 6: return "No mixer device is available for the object specified by hmxobj.";
    case 7: return "Unable to allocate resources.";
    case 8: return "MMSYSERR_NOTSUPPORTED";
    case 9: return "MMSYSERR_BADERRNUM";
    case 10: return "One or more flags are invalid.";
    case 11: return "One or more parameters are invalid.";
    case 12: return "MMSYSERR_HANDLEBUSY";
    case 13: return "MMSYSERR_INVALIDALIAS";
    case 14: return "MMSYSERR_BADDB";
    case 15: return "MMSYSERR_KEYNOTFOUND";
    case 16: return "MMSYSERR_READERROR";
    case 17: return "MMSYSERR_WRITEERROR";
    case 18: return "MMSYSERR_DELETEERROR";
    case 19: return "MMSYSERR_VALNOTFOUND";
    case 20: return "MMSYSERR_NODRIVERCB";
    default: break;
  }
  // The descriptions of the MCI, video and mixer codes, in the order of their codes.
  static const struct {
    uint32_t code;
    const char* text;
  } kDescriptions[] = {
      {257, "Invalid MCI device ID. Use the ID returned when opening the MCI device."},
      {259, "The driver cannot recognize the specified command parameter."},
      {261, "The driver cannot recognize the specified command."},
      {262,
       "There is a problem with your media device. Make sure it is working correctly or contact the device "
       "manufacturer."},
      {263, "The specified device is not open nor recognized by MCI. "},
      {264,
       "Your system does not have enough memory for this task. Quit one or more applications to increase available "
       "memory, and then try again."},
      {265, "The device name is already being used as an alias by this application. Use a unique alias."},
      {266, "There is an undetectable problem in loading the specified device driver."},
      {267, "No command was specified."},
      {268, "The output string was too large to fit in the return buffer. Increase the size of the buffer."},
      {269, "The specified command requires a character-string parameter. Please provide one."},
      {270, "The specified integer is invalid for this command."},
      {271,
       "The device driver returned an invalid return type. Check with the device manufacturer about obtaining a new "
       "driver."},
      {272,
       "There is a problem with the device driver. Check with the device manufacturer about obtaining a new driver."},
      {273, "The specified command requires a parameter. Please supply one."},
      {274, "The MCI device you are using does not support the specified command."},
      {275, "The requested file was not found. Check that the path and filename are correct. "},
      {276, "The device driver is not ready."},
      {277, "A problem occurred in initializing MCI. Try restarting Windows."},
      {278,
       "There is a problem with the device driver. Check with the device manufacturer about obtaining a new driver."},
      {279, "Cannot use 'all' as the device name with the specified command."},
      {280,
       "Errors occurred in more than one device. Specify each command and device separately to determine which devices "
       "caused the error."},
      {281, "Cannot determine the device type from the given filename extension."},
      {282, "The specified parameter is out of range for the specified command."},
      {284, "The specified parameters cannot be used together."},
      {286,
       "Cannot save the specified file. Make sure you have enough disk space or are still connected to the network."},
      {287,
       "Cannot find the specified device. Make sure it is installed or that the device name is spelled correctly."},
      {288, "The specified device is now being closed. Wait a few seconds, and then try again."},
      {289, "The specified alias is already being used in this application. Use a unique alias."},
      {290, "The specified parameter is invalid for this command."},
      {291,
       "The device driver is already in use. To share it, use the 'shareable' parameter with each 'open' command."},
      {292, "The specified command requires an alias, file, driver, or device name. Please supply one."},
      {293, "The specified value for the time format is invalid. Refer to the MCI documentation for valid formats."},
      {294, "A closing double-quotation mark is missing from the parameter value. Please supply one."},
      {295, "A parameter or value was specified twice. Only specify it once."},
      {296,
       "The specified file cannot be played on the specified MCI device. The file may be corrupt, or not in the "
       "correct format."},
      {297, "A null parameter block was passed to MCI."},
      {298, "Cannot save an unnamed file. Supply a filename."},
      {299, "You must specify an alias when using the 'new' parameter."},
      {300, "Cannot use the 'notify' flag with auto-opened devices."},
      {301, "Cannot use a filename with the specified device."},
      {302, "Cannot carry out the commands in the order specified. Correct the command sequence, and then try again."},
      {303,
       "Cannot carry out the specified command on an auto-opened device. Wait until the device is closed, and then try "
       "again."},
      {304,
       "The filename is invalid. Make sure the filename is not longer than 8 characters, followed by a period and an "
       "extension."},
      {305, "Cannot specify extra characters after a string enclosed in quotation marks."},
      {306,
       "The specified device is not installed on the system. Use the Drivers option in Control Panel to install the "
       "device."},
      {307, "Cannot access the specified file or MCI device. Try changing directories or restarting your computer."},
      {308, "Cannot access the specified file or MCI device because the application cannot change directories."},
      {309, "Cannot access the specified file or MCI device because the application cannot change drives."},
      {310, "Specify a device or driver name that is less than 79 characters."},
      {311, "Specify a device or driver name that is less than 79 characters."},
      {312, "The specified command requires an integer parameter. Please provide one."},
      {320,
       "All wave devices that can play files in the current format are in use. Wait until a wave device is free, and "
       "then try again."},
      {321,
       "Cannot set the current wave device for play back because it is in use. Wait until the device is free, and then "
       "try again."},
      {322,
       "All wave devices that can record files in the current format are in use. Wait until a wave device is free, and "
       "then try again."},
      {323,
       "Cannot set the current wave device for recording because it is in use. Wait until the device is free, and then "
       "try again."},
      {324, "Any compatible waveform playback device may be used."},
      {325, "Any compatible waveform recording device may be used."},
      {326,
       "No wave device that can play files in the current format is installed. Use the Drivers option to install the "
       "wave device."},
      {327, "The device you are trying to play to cannot recognize the current file format."},
      {328,
       "No wave device that can record files in the current format is installed. Use the Drivers option to install the "
       "wave device."},
      {329, "The device you are trying to record from cannot recognize the current file format."},
      {336, "The time formats of the \"song pointer\" and SMPTE are mutually exclusive. You can't use them together."},
      {337, "The specified MIDI port is already in use. Wait until it is free; then try again."},
      {338,
       "The specified MIDI device is not installed on the system. Use the Drivers option from the Control Panel to "
       "install a MIDI device."},
      {339,
       "The current MIDI Mapper setup refers to a MIDI device that is not installed on the system. Use the MIDI Mapper "
       "option from the Control Panel to edit the setup."},
      {340, "An error occurred with the specified port."},
      {341,
       "All multimedia timers are being used by other applications. Quit one of these applications; then, try again."},
      {342, "There is no current MIDI port."},
      {343,
       "There are no MIDI devices installed on the system. Use the Drivers option from the Control Panel to install a "
       "MIDI driver."},
      {346, "There is no display window."},
      {347, "Could not create or use window."},
      {348,
       "A read from the file failed. Make sure the file is present on your system or that you are still connected to "
       "the network."},
      {349,
       "A write to the file failed. Make sure you have enough disk space or that you are still connected to the "
       "network."},
      {612, "This AVI file is of an obsolete format and cannot be played."},
      {613, "This AVI file is not interleaved."},
      {614, "The full-screen display driver could not be loaded."},
      {615, "This file cannot be played full screen."},
      {616, "The video is too large to be played full screen on this display."},
      {617, "No decompressor can be found for this video."},
      {618, "An error occurred while the video was displayed."},
      {619, "An error occurred while the sound of the video was played."},
      {620, "The palette of this video is invalid."},
      {1024, "The audio line reference is invalid."},
      {1025, "The control reference is invalid."},
  };
  for (const auto& d : kDescriptions)
    if (d.code == code) return d.text;
  return "UNKNOWN_MMSYSERR";
}

void cSoundKernel::ShowMultimediaError(uint32_t code) const {
  MessageBox(hWnd, MultimediaErrorText(code), SOUND_KERNEL_ERROR_CAPTION, MB_OK | MB_ICONERROR);
}

// Multiplies before dividing, as 50 / 100 in whole numbers would be 0: a volume of 50 gives
// 3276750 / 100 = 32767. Values outside 0..100 are clamped by SetMixerVolume.
void ApplySoundVolumes() {
  if (!lpSoundKernel) return;
  lpSoundKernel->SetMixerVolume(MIXER_LINE_SPEAKERS, GLOBALSOUNDVOLUME * 65535 / 100);
  lpSoundKernel->SetMixerVolume(MIXER_LINE_COMPACTDISC, CDSOUNDVOLUME * 65535 / 100);
  lpSoundKernel->SetMixerVolume(MIXER_LINE_WAVEOUT, SFXSOUNDVOLUME * 65535 / 100);
}

// Builds the path of the voice file for a page and gives 1, or -1 when the page has none. It does
// not look whether the file exists.
int GetVoiceFileName(int32_t mission, int32_t page, char* out, size_t size) {
  if (!out || size == 0) return -1;
  // Emptied before the checks, so a refusal leaves an empty name and not an old one.
  out[0] = 0;
  if (!lpNiveaux || mission < 0 || mission >= lpNiveaux->nb) return -1;
  char folder[64];
  std::snprintf(folder, sizeof folder, "%s%s", ".\\", "WAVES\\VOICES\\");
  // In a tutorial the page number itself names the file, so page 7 gives "scenarii_7.wav". The
  // briefing and victory pages have no voice there.
  if (lpNiveaux->iTutorial != 0) {
    if (page == BriefingPage || page == VictoryPage) return -1;
    std::snprintf(out, size, "%s%s%d%s", folder, "scenarii_", page, ".wav");
    return 1;
  }
  if (page == BriefingPage) {
    // Missions count from 0 but the files from 1, with two digits: mission 0 gives
    // "briefing_01.wav".
    std::snprintf(out, size, "%s%s%02d%s", folder, "briefing_", mission + 1, ".wav");
    return 1;
  }
  if (page == VictoryPage) {
    std::snprintf(out, size, "%s%s%02d%s", folder, "debriefing_", mission + 1, ".wav");
    return 1;
  }
  return -1;
}
