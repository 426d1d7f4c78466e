/*
 * Loads, fades and blends the picture of one class at a time. RequestPicture loads the class's
 * file if needed and sets bRequest; Update raises iFade to 256, lets the minimal time run out and
 * drops the request, then lowers iFade to 0 and forgets the class. Affiche draws at the current
 * iFade. A picture stays up only while it is requested again and again, and Affiche must run in
 * the pixel mode that was set at loading.
 */
#include "render/BMPInfo.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/Fichier.h"
#include "core/IniFile.h"
#include "platform/ByteStream.h"
#include "render/MPBKeys.h"
#include "render/Screen.h"

cServiceSlot<IMinimapPixelMode> MinimapPixelMode("minimap pixel mode");

namespace {

int PixelMode() { return MinimapPixelMode->GetPixelMode(); }

// Fade step per tick on a scale of 256. For 1000 ms there are 20 ticks and the step is 256 / 20 =
// 12, so full fade comes on the 22nd tick, when Update caps 264 to 256. Under 50 ms the whole fade
// takes one tick.
int Pas(int duree) {
  const int ticks = duree / PORTRAIT_TICK;
  return ticks <= 0 ? 256 : 256 / ticks;
}

// A duration of MINIMAP.INI in whole ticks, rounded: any value the file holds
// gives a number of ticks, never an overflow.
int Ticks(int duree) { return static_cast<int>((static_cast<int64_t>(duree) + 25) / PORTRAIT_TICK); }

// One channel of `bits` bits at `shift`, moved from the background toward the picture.
WORD Melange(WORD fond, WORD image, int m, int shift, int bits) {
  const int mask = (1 << bits) - 1;
  const int b = (fond >> shift) & mask, p = (image >> shift) & mask;
  // The weight m is out of 128. With b 20, p 10 and m 64 the change is (640 + 127) / 128 = 5,
  // giving 15; with m 0 the 127 divides to 0 and the background stays.
  int c = b - ((m * (b - p) + 127) / 128);
  if (c < 0) c = 0;
  if (c > mask) c = mask;
  return static_cast<WORD>(c << shift);
}

}  // namespace

CBMPInfo::CBMPInfo()
    : bLoaded{},
      lpPictures{},
      iFade(0),
      iCurrentClass(-1),
      bRequest(0),
      iMinimalCounter(0),
      iFadeInStep(256),
      iFadeOutStep(256),
      iMinimalTicks(0) {
  cIniFile ini("MINIMAP.INI", nullptr, 0);
  iFadeInStep = Pas(ini.GetInt("BMPInfo", "FadeInDuration", 1000));
  iFadeOutStep = Pas(ini.GetInt("BMPInfo", "FadeOutDuration", 1000));
  iMinimalTicks = Ticks(ini.GetInt("BMPInfo", "ActivationMinimalDuration", 0));
}

CBMPInfo::~CBMPInfo() {
  for (int i = 0; i < NB_INSECT_CLASSES; ++i) Libere(i);
}

void CBMPInfo::Libere(int classe) {
  delete[] lpPictures[classe];
  lpPictures[classe] = nullptr;
  bLoaded[classe] = 0;
}

// The result points into the global class table. classe is used as an index without a test, so the
// caller must have checked its range.
const char* CBMPInfo::NomPortrait(int classe) const {
  if (!lpGlobals) return nullptr;
  const char* nom = lpGlobals->ClassTable.Portraits[classe];
  // The name must end inside its field and stay one path component.
  if (!std::memchr(nom, 0, sizeof(lpGlobals->ClassTable.Portraits[classe])) || !*nom) return nullptr;
  if (std::strpbrk(nom, "\\/:") || std::strcmp(nom, "..") == 0 || std::strcmp(nom, ".") == 0) return nullptr;
  return nom;
}

// Ignored while an earlier request stands. iFade is not reset, so a class requested during
// another's fade-out appears at the level reached. Asking again for the class on show does not
// start the minimal time anew.
void CBMPInfo::RequestPicture(int classe) {
  if (iMinimalCounter > 0 || bRequest) return;
  if (classe < 0 || classe >= NB_INSECT_CLASSES) return;
  if (!bLoaded[classe] && !LoadPicture(classe)) return;
  if (classe != iCurrentClass) iMinimalCounter = iMinimalTicks;
  iCurrentClass = classe;
  bRequest = 1;
}

void CBMPInfo::Update(int elapsed) {
  // Time short of a whole tick is not carried over: 120 ms counts as 2 ticks.
  const int ticks = elapsed / PORTRAIT_TICK;
  if (!bRequest) {
    if (iFade > 0) iFade -= ticks * iFadeOutStep;
    if (iFade <= 0) {
      iFade = 0;
      iCurrentClass = -1;
    }
    return;
  }
  if (iFade < 256) {
    iFade += ticks * iFadeInStep;
    if (iFade > 256) iFade = 256;
  } else {
    // The minimal time runs only once the picture is fully shown. When it ends, the next Update
    // starts the fade-out unless RequestPicture is called in between.
    iMinimalCounter -= ticks;
    if (iMinimalCounter <= 0) {
      bRequest = 0;
      iMinimalCounter = 0;
    }
  }
}

void CBMPInfo::Affiche(const WORD* background, WORD* destination, int width, int height) {
  if (iCurrentClass < 0 || iCurrentClass >= NB_INSECT_CLASSES || iFade == 0) return;
  const WORD* image = lpPictures[iCurrentClass];
  // The current class can be without a picture: LoadPicture frees it for another class even if
  // that load then fails.
  if (!image || !destination || width <= 0 || height <= 0) return;
  // The picture holds 180 x 78 pixels: nothing is read past it.
  const long long n64 = static_cast<long long>(width) * height;
  const int n = n64 > PORTRAIT_PIXELS ? PORTRAIT_PIXELS : static_cast<int>(n64);
  // From 255 up a plain copy needs no background; below that, m is at most 254 / 2 = 127.
  if (iFade >= 255) {
    std::memcpy(destination, image, static_cast<size_t>(n) * 2);
    return;
  }
  if (!background) return;
  const int m = iFade / 2;
  const bool rgb565 = PixelMode() == 1;
  for (int i = 0; i < n; ++i) {
    const WORD b = background[i], p = image[i];
    if (rgb565)
      destination[i] = Melange(b, p, m, 11, 5) | Melange(b, p, m, 5, 6) | Melange(b, p, m, 0, 5);
    else
      destination[i] = Melange(b, p, m, 10, 5) | Melange(b, p, m, 5, 5) | Melange(b, p, m, 0, 5);
  }
}

bool CBMPInfo::LoadPicture(int classe) {
  if (classe < 0 || classe >= NB_INSECT_CLASSES || bLoaded[classe]) return false;
  for (int i = 0; i < NB_INSECT_CLASSES; ++i)
    if (i != classe) Libere(i);
  const char* nom = NomPortrait(classe);
  if (!nom || std::strcmp(nom, "none") == 0) return false;
  if (!LoadMPB(classe) && !LoadTGA(classe)) return false;
  // The loaders give 5-5-5 pixels. Red and green move up one bit, blue stays and the lowest green
  // bit becomes 0: 0x7FFF turns into 0xFFC0 | 0x1F = 0xFFDF.
  if (PixelMode() == 1) {
    WORD* p = lpPictures[classe];
    for (int i = 0; i < PORTRAIT_PIXELS; ++i) p[i] = static_cast<WORD>(((p[i] & 0x7FE0) << 1) | (p[i] & 0x1F));
  }
  bLoaded[classe] = 1;
  return true;
}

bool CBMPInfo::LoadMPB(int classe) {
  const char* nom = NomPortrait(classe);
  if (!nom) return false;
  char path[128];
  std::snprintf(path, sizeof(path), ".\\MPB\\%s.MPB", nom);
  Fichier f(path, FILE_FLAG_SEQUENTIAL_SCAN, true);
  if (!f.bOpen) return false;
  uint8_t header[8];
  if (f.Lecture2(header, 8) != 8) return false;
  ByteReader h(header, sizeof(header), path);
  const int32_t w = h.I32(), height = h.I32();
  // Whatever the header says, no more than the picture holds is read.
  if (w <= 0 || height <= 0 || static_cast<long long>(w) * height > PORTRAIT_PIXELS) return false;
  const size_t taille = static_cast<size_t>(w) * static_cast<size_t>(height) * 2;
  std::vector<uint8_t> data(taille);
  if (f.Lecture2(data.data(), static_cast<DWORD>(taille)) != taille) return false;
  BrouilleMPB(data.data(), taille);
  auto picture = std::make_unique<WORD[]>(PORTRAIT_PIXELS);
  ByteReader pixels(data.data(), data.size(), path);
  for (size_t i = 0; i < taille / 2; ++i) picture[i] = static_cast<WORD>(pixels.U16() & 0x7FFF);
  // The slot changes only after a complete read, so a failure above leaves it as it was.
  delete[] lpPictures[classe];
  lpPictures[classe] = picture.release();
  return true;
}

bool CBMPInfo::LoadTGA(int classe) {
  const char* nom = NomPortrait(classe);
  if (!nom) return false;
  char path[128];
  std::snprintf(path, sizeof(path), ".\\MPB\\%s.TGA", nom);
  Fichier f(path, FILE_FLAG_SEQUENTIAL_SCAN, true);
  if (!f.bOpen) return false;
  uint8_t bytes[18];
  if (f.Lecture2(bytes, 18) != 18) return false;
  ByteReader header(bytes, sizeof(bytes), path);
  const uint8_t idLength = header.U8();
  header.Skip(11);  // colour map type, image type, colour map, origin
  const int w = header.U16(), h = header.U16();
  if (header.U8() != 16) return false;
  // The identification field follows the header.
  if (idLength) {
    std::vector<uint8_t> id(idLength);
    if (f.Lecture2(id.data(), idLength) != idLength) return false;
  }
  auto picture = std::make_unique<WORD[]>(PORTRAIT_PIXELS);
  const int lignes = h < PORTRAIT_HAUTEUR ? h : PORTRAIT_HAUTEUR;
  const int colonnes = w < PORTRAIT_LARGEUR ? w : PORTRAIT_LARGEUR;
  // Rows wider than 180 are still read whole, so that the next read starts on the next row.
  std::vector<uint8_t> row(static_cast<size_t>(w) * 2);
  for (int r = 0; r < lignes; ++r) {
    // A file cut short leaves the rest of the picture cleared.
    if (!row.empty() && f.Lecture2(row.data(), static_cast<DWORD>(row.size())) != row.size()) break;
    ByteReader pixels(row.data(), row.size(), path);
    WORD* dest = picture.get() + static_cast<size_t>(PORTRAIT_HAUTEUR - 1 - r) * PORTRAIT_LARGEUR;
    for (int x = 0; x < colonnes; ++x) dest[x] = static_cast<WORD>(pixels.U16() & 0x7FFF);
  }
  delete[] lpPictures[classe];
  lpPictures[classe] = picture.release();
  return true;
}
