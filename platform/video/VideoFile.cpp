/*
 * Packs a video into the game's file format and reads it back, zlib doing the compression of each
 * frame. Writer and reader hold the header to the same limits and the same test of the sound's
 * shape. Reading checks the file in one pass but keeps just the offset and packed size of each
 * frame, whose pixels are inflated again when they are wanted. Those offsets count from the start
 * of the file's bytes, so the caller must keep the bytes as long as it uses them.
 */
#include "platform/video/VideoFile.h"

#include <zlib.h>

#include <cstring>

#include "platform/ByteStream.h"

namespace {

const char MAGIC[4] = {'V', 'Z', 'V', 'D'};

// Without a rate the channels and bits must be 0 too. With one, channels * bits / 8 comes to 1, 2
// or 4, never 0, so callers may divide by it once this has passed.
bool SoundShapeOk(uint32_t rate, uint16_t channels, uint16_t bits) {
  if (rate == 0) return channels == 0 && bits == 0;
  return rate >= 1000 && rate <= 192000 && (channels == 1 || channels == 2) && (bits == 8 || bits == 16);
}

bool Fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

// Inflates a zlib stream that must fill `out` exactly and end there.
bool InflateExactly(const uint8_t* packed, size_t size, uint8_t* out, size_t outSize) {
  // The zeroed structure leaves the allocator fields null, which makes zlib use its own.
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(packed);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out;
  z.avail_out = static_cast<uInt>(outSize);
  // All the input and all the room are given at once, so a single call with Z_FINISH must reach
  // the stream's end. Bytes left over after that end fail the test below as well.
  int result = inflate(&z, Z_FINISH);
  // A stream longer than the picture stops with no room left, not at its end.
  const bool ok = result == Z_STREAM_END && z.avail_out == 0 && z.avail_in == 0;
  inflateEnd(&z);
  return ok;
}

}  // namespace

std::vector<uint8_t> WriteVideoFile(const VideoContent& video) {
  const VideoSound& s = video.sound;
  // The sound's shape is tested before the division by its sample size. 16-bit stereo takes 2 * 16
  // / 8 = 4 bytes a sample, so 10 bytes of PCM are refused.
  if (video.width < 1 || video.width > VIDEO_MAX_SIDE || video.height < 1 || video.height > VIDEO_MAX_SIDE ||
      video.frames.empty() || video.frames.size() > VIDEO_MAX_FRAMES || video.periodMs < 1 ||
      video.periodMs > VIDEO_MAX_PERIOD_MS || !SoundShapeOk(s.rate, s.channels, s.bits) ||
      (s.rate && s.pcm.size() % (s.channels * s.bits / 8u) != 0) || (!s.rate && !s.pcm.empty()))
    return {};
  ByteWriter out;
  out.Bytes(MAGIC, 4);
  out.U32(VIDEO_FILE_VERSION);
  out.U32(video.width);
  out.U32(video.height);
  out.U32(static_cast<uint32_t>(video.frames.size()));
  out.U32(video.periodMs);
  out.U32(s.rate);
  out.U16(s.channels);
  out.U16(s.bits);
  out.U32(static_cast<uint32_t>(s.pcm.size()));
  const size_t pixels = size_t(video.width) * video.height;
  std::vector<uint8_t> raw(pixels * 2);
  for (const std::vector<uint16_t>& frame : video.frames) {
    // One frame of the wrong size discards the whole output, frames already packed included.
    if (frame.size() != pixels) return {};
    for (size_t i = 0; i < pixels; ++i) {
      // Low byte first, whatever the host's own order: 0xF800 is stored as 00 F8.
      raw[2 * i] = static_cast<uint8_t>(frame[i]);
      raw[2 * i + 1] = static_cast<uint8_t>(frame[i] >> 8);
    }
    // The worst-case size at first; compress2 replaces it with the real one, and just that many
    // bytes are written.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return {};
    out.U32(static_cast<uint32_t>(packedSize));
    out.Bytes(packed.data(), packedSize);
  }
  if (!s.pcm.empty()) out.Bytes(s.pcm.data(), s.pcm.size());
  return out.Take();
}

bool ReadVideoFile(const uint8_t* bytes, size_t size, VideoFileInfo& info, std::string* why) {
  // Drops what an earlier read left. After a failure `info` may hold the fields read so far, so it
  // counts only when the result is true.
  info = VideoFileInfo{};
  try {
    ByteReader in(bytes, size, "video");
    if (size < VIDEO_HEADER_BYTES || std::memcmp(in.View(4).data(), MAGIC, 4) != 0)
      return Fail(why, "is not a video of this game");
    if (in.U32() != VIDEO_FILE_VERSION) return Fail(why, "is a video of another version");
    info.width = in.U32();
    info.height = in.U32();
    info.frameCount = in.U32();
    info.periodMs = in.U32();
    if (info.width < 1 || info.width > VIDEO_MAX_SIDE || info.height < 1 || info.height > VIDEO_MAX_SIDE)
      return Fail(why, "has a picture size out of bounds");
    if (info.frameCount < 1 || info.frameCount > VIDEO_MAX_FRAMES) return Fail(why, "has a frame count out of bounds");
    if (info.periodMs < 1 || info.periodMs > VIDEO_MAX_PERIOD_MS) return Fail(why, "has a frame period out of bounds");
    VideoSound& s = info.sound;
    s.rate = in.U32();
    s.channels = in.U16();
    s.bits = in.U16();
    const uint32_t soundBytes = in.U32();
    if (!SoundShapeOk(s.rate, s.channels, s.bits) || (s.rate && soundBytes % (s.channels * s.bits / 8u) != 0) ||
        (!s.rate && soundBytes))
      return Fail(why, "has a sound track of no playable shape");
    // Each frame takes at least its size field.
    in.Count(info.frameCount, 4);
    // Takes each frame in turn, for the check alone; at the largest picture it is 1024 * 1024 * 2
    // bytes.
    std::vector<uint8_t> scratch(size_t(info.width) * info.height * 2);
    info.frames.reserve(info.frameCount);
    for (uint32_t f = 0; f < info.frameCount; ++f) {
      const uint32_t packedSize = in.U32();
      // Must come before inflating: zlib gets a bare pointer into the file and relies on this
      // size.
      if (packedSize == 0 || packedSize > in.Remaining()) return Fail(why, "has a frame cut short");
      const size_t at = in.Tell();
      if (!InflateExactly(bytes + at, packedSize, scratch.data(), scratch.size()))
        return Fail(why, "has a damaged frame");
      info.frames.emplace_back(at, packedSize);
      in.Skip(packedSize);
    }
    // An exact match, so bytes after the sound refuse the file too.
    if (in.Remaining() != soundBytes) return Fail(why, "has a sound track of the wrong length");
    const auto pcm = in.View(soundBytes);
    s.pcm.assign(pcm.begin(), pcm.end());
    return true;
  } catch (const ByteStreamError&) {
    return Fail(why, "is cut short");
  }
}

// The caller sizes `pixels` to the picture beforehand, as that size is what the stream must fill.
// On failure the old pixels stay.
bool InflateVideoFrame(const uint8_t* packed, size_t size, std::vector<uint16_t>& pixels) {
  std::vector<uint8_t> raw(pixels.size() * 2);
  if (!InflateExactly(packed, size, raw.data(), raw.size())) return false;
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>(raw[2 * i] | raw[2 * i + 1] << 8);
  return true;
}
