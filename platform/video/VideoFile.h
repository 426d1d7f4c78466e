// The game's own video file: a header, the frames one after the other, each a zlib
// stream of 16-bit 5-6-5 pixels, and an optional PCM sound track.
//
// Layout, little-endian:
//   "VZVD"                 magic
//   u32 version            1
//   u32 width, height      1 to 1024 each
//   u32 frames             1 to 65536
//   u32 period             milliseconds a frame is shown, 1 to 10000
//   u32 sound rate         samples a second, 0 for no sound (else 1000 to 192000)
//   u16 channels, bits     1 or 2; 8 or 16 (0 and 0 without sound)
//   u32 sound bytes        the PCM data's size, a whole number of samples
//   frames × { u32 packed size, that many bytes: one zlib stream that inflates to
//              exactly width × height pixels, rows top first }
//   the PCM data
// and nothing after it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint32_t VIDEO_FILE_VERSION = 1;
inline constexpr uint32_t VIDEO_MAX_SIDE = 1024;
inline constexpr uint32_t VIDEO_MAX_FRAMES = 65536;
inline constexpr uint32_t VIDEO_MAX_PERIOD_MS = 10000;
inline constexpr size_t VIDEO_HEADER_BYTES = 36;

struct VideoSound {
  uint32_t rate = 0;  // 0: no sound
  uint16_t channels = 0;
  uint16_t bits = 0;
  std::vector<uint8_t> pcm;
};

// A video as the writer takes it: every frame width × height pixels of 5-6-5.
struct VideoContent {
  uint32_t width = 0, height = 0;
  uint32_t periodMs = 0;
  std::vector<std::vector<uint16_t>> frames;
  VideoSound sound;
};

// A video file read and checked, its frames still packed.
struct VideoFileInfo {
  uint32_t width = 0, height = 0;
  uint32_t frameCount = 0;
  uint32_t periodMs = 0;
  std::vector<std::pair<size_t, size_t>> frames;  // offset and size of each packed frame
  VideoSound sound;
};

// The file's bytes; empty when the content breaks a limit above.
std::vector<uint8_t> WriteVideoFile(const VideoContent& video);

// Reads the header, the frame table and the sound of a whole file and inflates every
// frame once to check it: false, with the reason, for a file that is not one of ours
// or is damaged anywhere.
bool ReadVideoFile(const uint8_t* bytes, size_t size, VideoFileInfo& info, std::string* why = nullptr);

// Inflates one packed frame of a checked file into `pixels` (width × height).
bool InflateVideoFrame(const uint8_t* packed, size_t size, std::vector<uint16_t>& pixels);
