// RIFF/WAVE images and the synthesiser of the sample's sounds: tones, square waves,
// chirps and noise under an attack and release envelope. Header-only, so that tests
// make their sound fixtures with the same writer as the tool.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace wav {

struct Format {
  uint16_t Tag = 1;  // PCM
  uint16_t Channels = 1;
  uint32_t Rate = 22050;
  uint16_t Bits = 16;
};

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
inline void PutId(std::vector<uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id[i]));
}

// A chunk: its id, its bytes, and the size its header states (the real size unless
// a fixture lies).
struct Chunk {
  std::string Id;
  std::vector<uint8_t> Bytes;
  int64_t StatedSize = -1;
};

inline Chunk FormatChunk(const Format& f) {
  Chunk c{"fmt ", {}, -1};
  const uint32_t align = f.Channels * f.Bits / 8u;
  Put16(c.Bytes, f.Tag);
  Put16(c.Bytes, f.Channels);
  Put32(c.Bytes, f.Rate);
  Put32(c.Bytes, f.Rate * align);
  Put16(c.Bytes, align);
  Put16(c.Bytes, f.Bits);
  return c;
}

// The image of "RIFF" <size> "WAVE" and the chunks in order, each padded to an even
// length.
inline std::vector<uint8_t> Image(const std::vector<Chunk>& chunks) {
  std::vector<uint8_t> body;
  PutId(body, "WAVE");
  for (const Chunk& c : chunks) {
    PutId(body, c.Id.c_str());
    Put32(body, c.StatedSize >= 0 ? static_cast<uint32_t>(c.StatedSize) : static_cast<uint32_t>(c.Bytes.size()));
    body.insert(body.end(), c.Bytes.begin(), c.Bytes.end());
    if (c.Bytes.size() & 1) body.push_back(0);
  }
  std::vector<uint8_t> out;
  PutId(out, "RIFF");
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Samples in -1..1, interleaved by channel, as PCM bytes of the format.
inline std::vector<uint8_t> Pcm(const Format& f, const std::vector<float>& samples) {
  std::vector<uint8_t> out;
  for (float s : samples) {
    const float v = std::clamp(s, -1.0f, 1.0f);
    if (f.Bits == 8) {
      out.push_back(static_cast<uint8_t>(std::lround(128.0f + v * 127.0f)));
    } else {
      Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f))));
    }
  }
  return out;
}

// A plain WAV file: "fmt " then "data".
inline std::vector<uint8_t> File(const Format& f, const std::vector<float>& samples) {
  return Image({FormatChunk(f), Chunk{"data", Pcm(f, samples), -1}});
}

// One voice of a sound: a wave kind and its frequencies (a chirp glides from the first
// to the second).
struct Voice {
  std::string Kind;  // "tone", "square", "saw", "chirp", "noise"
  double From = 440;
  double To = 440;
};

struct Sound {
  Format Shape;
  int Ms = 100;
  double Amplitude = 0.5;
  int AttackMs = 5;
  int ReleaseMs = 20;
  std::vector<Voice> Voices;
};

// The samples of a sound (every channel the same), or an empty list for an unknown
// wave kind.
inline std::vector<float> Synthesise(const Sound& s) {
  const uint64_t frames = static_cast<uint64_t>(s.Ms) * s.Shape.Rate / 1000;
  std::vector<float> out;
  out.reserve(frames * s.Shape.Channels);
  std::vector<double> phase(s.Voices.size(), 0.0);
  uint32_t noise = 0x12345678u;
  const double attack = s.AttackMs * s.Shape.Rate / 1000.0;
  const double release = s.ReleaseMs * s.Shape.Rate / 1000.0;
  for (uint64_t i = 0; i < frames; ++i) {
    double sum = 0;
    const double t = frames > 1 ? static_cast<double>(i) / static_cast<double>(frames - 1) : 0.0;
    for (size_t v = 0; v < s.Voices.size(); ++v) {
      const Voice& voice = s.Voices[v];
      const double frequency = voice.From + (voice.To - voice.From) * t;
      phase[v] += frequency / s.Shape.Rate;
      phase[v] -= std::floor(phase[v]);
      if (voice.Kind == "tone" || voice.Kind == "chirp") {
        sum += std::sin(2 * std::numbers::pi * phase[v]);
      } else if (voice.Kind == "square") {
        sum += phase[v] < 0.5 ? 1.0 : -1.0;
      } else if (voice.Kind == "saw") {
        sum += 2.0 * phase[v] - 1.0;
      } else if (voice.Kind == "noise") {
        noise = noise * 1664525u + 1013904223u;
        sum += static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
      } else {
        return {};
      }
    }
    double envelope = 1.0;
    if (attack > 0 && i < attack) envelope = i / attack;
    const double left = static_cast<double>(frames - i);
    if (release > 0 && left < release) envelope = std::min(envelope, left / release);
    const double value = s.Voices.empty() ? 0.0 : sum / static_cast<double>(s.Voices.size()) * s.Amplitude * envelope;
    for (int c = 0; c < s.Shape.Channels; ++c) out.push_back(static_cast<float>(value));
  }
  return out;
}

}  // namespace wav
