// makevideo: draws the frames of the game's videos and packs frames and a sound track
// into the game's video file (platform/video/VideoFile.h).
//
//   makevideo draw <scene> <work folder>
//       draws the scene's frames as <work folder>/frameNNN.png (640 x 480) and lists
//       them, after the frame period in milliseconds, in <work folder>/video.txt
//   makevideo pack <list> <wav file or -> <output>
//       packs the PNG frames a list names (their paths relative to the list's folder)
//       with the PCM sound of a WAV file
//
// Scenes: logo (the maker's emblem fading in), addon (a starry night that dawns),
// credits (a twinkling starfield that loops), mission (an ant crossing the ground). The
// pictures are mostly black: the game draws its rolling texts where a video is black.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sound/DSound.h"
#include "platform/video/VideoFile.h"

namespace {

const int W = 640, H = 480;

struct Rgb {
  uint8_t r, g, b;
};

class Canvas {
 public:
  Canvas() : pixels(size_t(W) * H, Rgb{0, 0, 0}) {}
  void Set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < W && y < H) pixels[size_t(y) * W + x] = c;
  }
  void Fill(int x0, int y0, int w, int h, Rgb c) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) Set(x, y, c);
  }
  void Ellipse(float cx, float cy, float rx, float ry, Rgb c) {
    for (int y = int(cy - ry); y <= int(cy + ry) + 1; ++y)
      for (int x = int(cx - rx); x <= int(cx + rx) + 1; ++x) {
        const float dx = (float(x) - cx) / rx, dy = (float(y) - cy) / ry;
        if (dx * dx + dy * dy <= 1.0f) Set(x, y, c);
      }
  }
  void Ring(float cx, float cy, float r0, float r1, Rgb c) {
    for (int y = int(cy - r1); y <= int(cy + r1) + 1; ++y)
      for (int x = int(cx - r1); x <= int(cx + r1) + 1; ++x) {
        const float d = std::hypot(float(x) - cx, float(y) - cy);
        if (d >= r0 && d <= r1) Set(x, y, c);
      }
  }
  void Line(float x0, float y0, float x1, float y1, float width, Rgb c) {
    const int steps = int(std::hypot(x1 - x0, y1 - y0)) + 1;
    for (int i = 0; i <= steps; ++i) {
      const float t = float(i) / float(steps);
      Ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width, width, c);
    }
  }
  std::vector<Rgb> pixels;
};

Rgb Scale(Rgb c, float k) {
  k = std::fmax(0.0f, std::fmin(1.0f, k));
  return {uint8_t(float(c.r) * k), uint8_t(float(c.g) * k), uint8_t(float(c.b) * k)};
}

// An ant seen from above, heading along +x, legs swinging with `phase`.
void Ant(Canvas& c, float x, float y, float size, float phase, Rgb body) {
  for (int side = -1; side <= 1; side += 2)
    for (int leg = 0; leg < 3; ++leg) {
      const float swing = std::sin(phase + float(leg) * 2.1f + (side > 0 ? 3.14159f : 0.0f)) * 0.35f;
      const float bx = x + (float(leg) - 1.0f) * size * 0.35f;
      const float angle = float(side) * (1.57f + (float(leg) - 1.0f) * 0.6f + swing);
      c.Line(bx, y, bx + std::cos(angle) * size * 0.9f, y + std::sin(angle) * size * 0.9f, size * 0.05f, body);
    }
  c.Ellipse(x - size * 0.75f, y, size * 0.5f, size * 0.32f, body);   // abdomen
  c.Ellipse(x, y, size * 0.3f, size * 0.18f, body);                  // thorax
  c.Ellipse(x + size * 0.55f, y, size * 0.24f, size * 0.22f, body);  // head
}

// Stars at fixed places of a small generator of our own, so that every frame and every
// build draws the same sky.
struct Star {
  int x, y;
  float phase;
};
std::vector<Star> Stars(int count, int maxY) {
  std::vector<Star> stars;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xFFFF;
  };
  for (int i = 0; i < count; ++i)
    stars.push_back({int(next() % W), int(next() % uint32_t(maxY)), float(next() % 628) / 100.0f});
  return stars;
}

std::vector<Canvas> Logo() {
  std::vector<Canvas> frames(16);
  const Rgb gold{236, 190, 90};
  for (int f = 0; f < 16; ++f) {
    const float k = std::fmin(1.0f, float(f) / 9.0f);
    frames[size_t(f)].Ring(320, 240, 96, 106, Scale(gold, k));
    Ant(frames[size_t(f)], 330, 240, 90, 0.0f, Scale(gold, k));
  }
  return frames;
}

std::vector<Canvas> Addon() {
  std::vector<Canvas> frames(24);
  const std::vector<Star> stars = Stars(90, 360);
  for (int f = 0; f < 24; ++f) {
    Canvas& c = frames[size_t(f)];
    const float dawn = float(f) / 23.0f;
    for (const Star& s : stars) c.Set(s.x, s.y, Scale({220, 220, 255}, 1.0f - dawn));
    // The glow climbs from the horizon; the ground stays dark.
    const int glow = int(dawn * 200.0f);
    for (int y = 0; y < glow; ++y)
      c.Fill(0, 400 - glow + y, W, 1, Scale({240, 140, 60}, dawn * float(y + 1) / float(glow)));
    c.Fill(0, 400, W, 80, {34, 24, 14});
    if (f > 0) c.Ellipse(320, 400.0f + 40.0f - dawn * 60.0f, 36, 36, Scale({255, 220, 120}, dawn));
    c.Fill(0, 400, W, 80, {34, 24, 14});
  }
  return frames;
}

std::vector<Canvas> Credits() {
  std::vector<Canvas> frames(20);
  const std::vector<Star> stars = Stars(140, H);
  for (int f = 0; f < 20; ++f)
    for (const Star& s : stars) {
      const float k = 0.55f + 0.45f * std::sin(s.phase + 6.2831853f * float(f) / 20.0f);
      frames[size_t(f)].Set(s.x, s.y, Scale({200, 210, 255}, k));
    }
  return frames;
}

std::vector<Canvas> Mission() {
  std::vector<Canvas> frames(12);
  for (int f = 0; f < 12; ++f) {
    Canvas& c = frames[size_t(f)];
    c.Fill(0, 120, W, 240, {92, 70, 40});
    c.Ellipse(470, 200, 40, 26, {70, 110, 40});
    c.Ellipse(150, 300, 28, 18, {120, 120, 110});
    Ant(c, 60.0f + 45.0f * float(f), 250, 40, float(f) * 1.6f, {30, 16, 10});
  }
  return frames;
}

int Fail(const std::string& what) {
  std::cerr << "makevideo: " << what << "\n";
  return 1;
}

int Draw(const std::string& scene, const std::string& folder) {
  std::vector<Canvas> frames;
  int period = 0;
  if (scene == "logo")
    frames = Logo(), period = 125;
  else if (scene == "addon")
    frames = Addon(), period = 40;
  else if (scene == "credits")
    frames = Credits(), period = 40;
  else if (scene == "mission")
    frames = Mission(), period = 150;
  else
    return Fail("no scene " + scene);
  std::ofstream list(folder + "/video.txt");
  list << "period " << period << "\n";
  for (size_t i = 0; i < frames.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "frame%03zu.png", i);
    if (!stbi_write_png((folder + "/" + name).c_str(), W, H, 3, frames[i].pixels.data(), W * 3))
      return Fail("cannot write " + folder + "/" + name);
    list << name << "\n";
  }
  return list ? 0 : Fail("cannot write " + folder + "/video.txt");
}

bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The PCM samples of a WAV file: its "data" chunk after the header.
bool ReadWav(const std::string& path, VideoSound& sound) {
  std::vector<uint8_t> bytes;
  WaveHeaderInfo info{};
  if (!ReadAll(path, bytes) || !ReadWaveHeader(bytes.data(), bytes.size(), &info)) return false;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | uint32_t(bytes[at + 7]) << 24;
    if (std::string(bytes.begin() + long(at), bytes.begin() + long(at) + 4) == "data") {
      if (size > bytes.size() - at - 8) return false;
      sound.rate = info.Rate;
      sound.channels = info.Channels;
      sound.bits = info.Bits;
      const size_t block = size_t(info.Channels) * info.Bits / 8;
      sound.pcm.assign(bytes.begin() + long(at) + 8, bytes.begin() + long(at) + 8 + long(size / block * block));
      return true;
    }
    at += 8 + size + (size & 1);
  }
  return false;
}

int Pack(const std::string& listPath, const std::string& wav, const std::string& output) {
  std::ifstream list(listPath);
  if (!list) return Fail("cannot read " + listPath);
  const size_t slash = listPath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : listPath.substr(0, slash + 1);
  VideoContent video;
  std::string word;
  if (!(list >> word >> video.periodMs) || word != "period") return Fail(listPath + ": no period");
  std::string name;
  while (list >> name) {
    int w = 0, h = 0, n = 0;
    stbi_uc* rgb = stbi_load((folder + name).c_str(), &w, &h, &n, 3);
    if (!rgb) return Fail("cannot read " + folder + name);
    if (video.frames.empty()) video.width = uint32_t(w), video.height = uint32_t(h);
    if (uint32_t(w) != video.width || uint32_t(h) != video.height) {
      stbi_image_free(rgb);
      return Fail(folder + name + " is not the size of the first frame");
    }
    std::vector<uint16_t> frame(size_t(w) * h);
    for (size_t i = 0; i < frame.size(); ++i)
      frame[i] = uint16_t((rgb[3 * i] >> 3) << 11 | (rgb[3 * i + 1] >> 2) << 5 | rgb[3 * i + 2] >> 3);
    stbi_image_free(rgb);
    video.frames.push_back(std::move(frame));
  }
  if (wav != "-" && !ReadWav(wav, video.sound)) return Fail("no PCM sound in " + wav);
  const std::vector<uint8_t> bytes = WriteVideoFile(video);
  if (bytes.empty()) return Fail(listPath + ": the frames break the video file's limits");
  std::ofstream out(output, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return out ? 0 : Fail("cannot write " + output);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "draw") return Draw(argv[2], argv[3]);
  if (argc == 5 && std::string(argv[1]) == "pack") return Pack(argv[2], argv[3], argv[4]);
  std::cerr << "usage: makevideo draw <scene> <work folder>\n"
               "       makevideo pack <list> <wav file or -> <output>\n";
  return 2;
}
