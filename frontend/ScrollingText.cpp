/*
 * Rolls a text over a video by painting its characters into the textures of an animated 3D model.
 * Each of the three start functions hands its CD track, model and text file to StartText, which
 * drops the text before it, makes a camera, loads the model, decodes the font picture and has
 * WriteScrollText fill the model's 24 maps before the engine is told they changed. From then on
 * ScrollTextTick must be called repeatedly to move the animation on. The running text lives in the
 * globals below, where a null animation means that nothing moves.
 */
#include "frontend/ScrollingText.h"

#include <cstring>
#include <exception>
#include <set>

#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/Fichier.h"
#include "platform/ByteStream.h"
#include "platform/engine3d/V3e.h"
#include "render/Animation.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "render/Screen.h"
#include "sound/SoundKernel.h"
#include "ui/Minimap.h"

C_ANIMATION* lpScrollTextAnimation = nullptr;
V3E_CAMERA* lpScrollTextCamera = nullptr;
int32_t iScrollTextTicks = 0;
DWORD dwScrollTextLastTick = 0;
int32_t iScrollTextHoldLimit = 0;
BYTE bScrollGreetingsNext = 0;

namespace {

const char* const FONT_PICTURE = "fnt\\font.grk";
// The font picture's file: its headers and 196608 bytes of pixels, with room for a
// colour table or a gap a writer may leave.
const DWORD MAX_FONT_FILE_BYTES = 1024 * 1024;
const DWORD MAX_TEXT_FILE_BYTES = 1024 * 1024;

// What kept a text from being written, each told once a run: the credits come back
// every time their video repeats.
std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}
void ReportOnce(const std::string& text) {
  // The insertion succeeds only for a text not yet in the set, so a repeated failure stays silent.
  if (Reported().insert(text).second) WriteLog((text + "\n").c_str());
}

// A whole file of the data folder, or false when it cannot be read or is larger than
// `limit`.
bool ReadWholeFile(const char* name, DWORD limit, std::vector<uint8_t>& bytes) {
  Fichier file(name, FILE_FLAG_SEQUENTIAL_SCAN, true);
  if (!file.bOpen) return false;
  const DWORD size = file.GetSize();
  if (size == INVALID_FILE_SIZE || size > limit) return false;
  bytes.resize(size);
  try {
    return file.Lecture2(bytes.data(), size) == size;
  } catch (const char*) {
    // A read that throws counts as an unreadable file, just as a short read does.
    return false;
  }
}

// The text file read as the C library reads text: a carriage return before a line feed
// is dropped.
std::string ReadTextFile(const char* name) {
  std::vector<uint8_t> bytes;
  // An unreadable text file gives an empty text, which WriteScrollText accepts: the model then
  // plays with its maps unwritten.
  if (!ReadWholeFile(name, MAX_TEXT_FILE_BYTES, bytes)) return {};
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text += static_cast<char>(bytes[i]);
  return text;
}

// The character code picks the cell, 16 to a row: 'A' (65) is column 1, row 4, so its pixels start
// at (16, 64) in the font. The font must hold its full 196608 bytes, which WriteScrollText checks.
// Only the right and bottom edges are clipped, so x0 and y0 must not be negative.
void DrawGlyph(const std::vector<uint8_t>& font, unsigned char c, const ScrollMap& map, int x0, int y0, int pixelMode) {
  if (!map.pixels) return;
  const int cellX = (c % 16) * SCROLL_GLYPH_SIDE, cellY = (c / 16) * SCROLL_GLYPH_SIDE;
  for (int y = 0; y < SCROLL_GLYPH_SIDE; ++y) {
    if (y0 + y >= map.height) break;
    const uint8_t* source = font.data() + (size_t(cellY + y) * SCROLL_FONT_SIDE + cellX) * 3;
    uint16_t* row = map.pixels + size_t(y0 + y) * map.width;
    // The font stores blue, green, red, hence the reversed indices.
    for (int x = 0; x < SCROLL_GLYPH_SIDE && x0 + x < map.width; ++x)
      row[x0 + x] = MakeColor16(pixelMode, source[3 * x + 2], source[3 * x + 1], source[3 * x]);
  }
}

// Without a 3D scene only the CD track starts. A failure after the animation is made leaves it
// running with its maps as loaded; a failure before that leaves only the camera, which the next
// release takes away.
void StartText(int track, const char* model, const char* textFile, bool holdWholeText) {
  if (lpSoundKernel) lpSoundKernel->CD_PlayTrack(track, 0);
  V3E_SCENE* scene = EngineScene();
  if (!scene) return;
  ReleaseScrollingText();

  lpScrollTextCamera = V3e_Scene_Create_Camera(scene);
  if (lpScrollTextCamera) {
    V3e_Camera_Set_Fov(lpScrollTextCamera, 70.0f);
    V3e_Camera_Set_Type(lpScrollTextCamera, V3E_CAMERA_OUTDOOR);
    V3e_Scene_Set_Active_Camera(scene, lpScrollTextCamera);
    V3e_Scene_Set_Ambient_Light(scene, 255, 255, 255);
    const V3E_VECTOR position{0.0f, -130.0f, 0.0f, 0.0f}, target{0.0f, 0.0f, 0.0f, 0.0f};
    V3e_Camera_Set_Position(lpScrollTextCamera, &position);
    V3e_Camera_Set_Target(lpScrollTextCamera, &target);
    V3e_Camera_Make_Matrix(lpScrollTextCamera);
  }

  // A model or animation that cannot be read leaves the video without its text.
  try {
    lpScrollTextAnimation = new C_ANIMATION(model, model, 0);
  } catch (const char* text) {
    ReportOnce(std::string("ScrollingText : ") + text);
    return;
  } catch (const std::exception& e) {
    ReportOnce(std::string("ScrollingText : ") + model + " : " + e.what());
    return;
  }
  iScrollTextTicks = 0;
  // Taken once the model is loaded, so that its loading time does not count in the first step.
  dwScrollTextLastTick = GetTimeMs();
  // The introduction's limit is its animation's frame count; the credits and greetings have 0.
  iScrollTextHoldLimit = holdWholeText ? lpScrollTextAnimation->iNbFrames : 0;
  const V3E_VECTOR origin{0.0f, 0.0f, 0.0f, 0.0f};
  lpScrollTextAnimation->SetPosition(&origin, nullptr);
  ObjetSarvek3D* objet = lpScrollTextAnimation->lpModel;
  if (!objet || !objet->lpObject) return;

  std::vector<uint8_t> file, font;
  std::string why;
  if (!ReadWholeFile(FONT_PICTURE, MAX_FONT_FILE_BYTES, file)) {
    ReportOnce(std::string("ScrollingText : ") + FONT_PICTURE + " cannot be read");
    return;
  }
  if (!ReadScrollFont(file.data(), file.size(), font, &why)) {
    ReportOnce(std::string("ScrollingText : ") + FONT_PICTURE + " " + why);
    return;
  }

  ScrollMap maps[SCROLL_TEXT_MAPS];
  V3E_MAP* engineMaps[SCROLL_TEXT_MAPS] = {};
  V3E_OBJECT* node = V3e_Object_Get_First_Child(objet->lpObject);
  for (int i = 0; i < SCROLL_TEXT_MAPS; ++i) {
    if (!node) {
      ReportOnce(std::string("ScrollingText : ") + model + " has fewer than 24 plates");
      return;
    }
    V3E_MATERIAL* material = V3e_Object_Find_First_Material(node);
    V3E_MAP* map = material ? V3e_Material_Get_Texture_Map(material) : nullptr;
    if (map && V3e_Map_Get_Ptr(map)) {
      // A plate without a usable texture keeps its place in the order with null pixels, so the
      // characters meant for it are dropped and the other plates do not shift.
      engineMaps[i] = map;
      maps[i] = {V3e_Map_Get_Ptr(map), map->width, map->height};
    }
    // Follows siblings first and goes down to a child only at the end of a chain, so plates may be
    // linked side by side or each under the last.
    node = node->sibling ? node->sibling : node->child;
  }
  V3e_Scene_All_Light_Include_Object(scene, objet->lpObject);

  // Without a screen the pixels are made as 5-6-5.
  const int pixelMode = lpScreen ? lpScreen->GetFormatPixel().iKind : 1;
  if (!WriteScrollText(ReadTextFile(textFile), font, maps, pixelMode)) {
    ReportOnce(std::string("ScrollingText : ") + model + " has plates too small for a glyph");
    return;
  }
  for (V3E_MAP* map : engineMaps)
    if (map) V3e_Map_Update(scene, map, 2);
}

}  // namespace

void ShowScrollingText() { StartText(4, "O3D\\LETEXTE", "INI\\scrolling_trad.ini", true); }

void ShowScrollingCredits() {
  StartText(3, "O3D\\LESCREDITS", "INI\\scrollingcredits_trad.ini", false);
  bScrollGreetingsNext = 1;
}

void ShowScrollingGreetings() {
  // Cleared here and set by the credits, so the two texts can take turns.
  bScrollGreetingsNext = 0;
  StartText(3, "O3D\\LESCREDITS", "INI\\scrollinggreatings_trad.ini", false);
}

void ScrollTextTick() {
  if (!lpScrollTextAnimation) return;
  const DWORD now = GetTimeMs();
  // Unsigned subtraction stays right when the millisecond clock wraps to zero.
  const DWORD passed = now - dwScrollTextLastTick;
  if (passed <= SCROLL_TICK_MS) return;
  ++iScrollTextTicks;
  dwScrollTextLastTick = now;
  // The whole elapsed time goes into one step: after a pause of 100 ms the animation moves by 100
  // ms but the tick count by one. At the end only the animation goes; the camera stays until
  // ReleaseScrollingText.
  if (lpScrollTextAnimation->Animate(static_cast<int32_t>(passed), false)) {
    lpScrollTextAnimation->Release();
    delete lpScrollTextAnimation;
    lpScrollTextAnimation = nullptr;
  }
}

// Each pointer is tested on its own, as a failed model leaves a camera without an animation; both
// end null, so a second call does nothing.
void ReleaseScrollingText() {
  if (lpScrollTextAnimation) {
    lpScrollTextAnimation->Release();
    delete lpScrollTextAnimation;
    lpScrollTextAnimation = nullptr;
  }
  if (lpScrollTextCamera) {
    V3e_Camera_Release(EngineScene(), lpScrollTextCamera);
    lpScrollTextCamera = nullptr;
  }
}

std::string CentreScrollLine(const std::string& line, int lineChars) {
  const int length = static_cast<int>(line.size());
  if (length >= lineChars) return line;
  const std::string body = !line.empty() && line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
  // With 10 characters, "ABC" and its line feed count 4, so each side gets 3 spaces. A last line
  // without a line feed gains one.
  const std::string side(static_cast<size_t>((lineChars - length) / 2), ' ');
  return side + body + side + "\n";
}

bool ReadScrollFont(const uint8_t* bytes, size_t size, std::vector<uint8_t>& bgr, std::string* why) {
  auto fail = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  try {
    ByteReader in(bytes, size, "font picture");
    if (in.U8() != 'B' || in.U8() != 'M') return fail("is not a Windows bitmap");
    // Skips the file size and the reserved fields.
    in.Skip(8);
    const uint32_t pixelsAt = in.U32();
    const uint32_t headerSize = in.U32();
    // Shorter headers store width and height in 16 bits, which the reads below would misread.
    if (headerSize < 40) return fail("is not a Windows bitmap");
    const int32_t width = in.I32(), height = in.I32();
    const uint16_t planes = in.U16(), bits = in.U16();
    const uint32_t compression = in.U32();
    if (width != SCROLL_FONT_SIDE || (height != SCROLL_FONT_SIDE && height != -SCROLL_FONT_SIDE) || planes != 1 ||
        bits != 24 || compression != 0)
      return fail("is not a picture of 256 x 256 pixels in 24 bits");
    // 256 pixels of 3 bytes fill a row to a multiple of four: no padding.
    const size_t rowBytes = SCROLL_FONT_SIDE * 3;
    // Testing the offset first keeps the unsigned subtraction from wrapping. The output is resized
    // only after this last check, so a refused file leaves it untouched.
    if (pixelsAt > size || size - pixelsAt < SCROLL_FONT_BYTES) return fail("is cut short");
    bgr.resize(SCROLL_FONT_BYTES);
    for (int y = 0; y < SCROLL_FONT_SIDE; ++y) {
      // A positive height stores the bottom row first.
      const int fileRow = height > 0 ? SCROLL_FONT_SIDE - 1 - y : y;
      std::memcpy(bgr.data() + size_t(y) * rowBytes, bytes + pixelsAt + size_t(fileRow) * rowBytes, rowBytes);
    }
    return true;
  } catch (const ByteStreamError&) {
    return fail("is cut short");
  }
}

bool WriteScrollText(const std::string& text, const std::vector<uint8_t>& font, ScrollMap maps[SCROLL_TEXT_MAPS],
                     int pixelMode) {
  if (font.size() != SCROLL_FONT_BYTES) return false;
  // The first map's size sets the grid for all 24. Maps of 128 x 64 give 8 characters across and 4
  // rows, so lines of 24 characters and 8 bands, 32 rows in all.
  const int charsAcross = maps[0].pixels ? maps[0].width / SCROLL_GLYPH_SIDE : 0;
  const int rowsDown = maps[0].pixels ? maps[0].height / SCROLL_GLYPH_SIDE : 0;
  if (charsAcross < 1 || rowsDown < 1) return false;
  const int lineChars = SCROLL_TEXT_MAPS_ACROSS * charsAcross;
  const int bands = SCROLL_TEXT_MAPS / SCROLL_TEXT_MAPS_ACROSS;
  int row = 0;
  size_t start = 0;
  while (start < text.size() && row / rowsDown < bands) {
    size_t end = text.find('\n', start);
    // The line keeps its line feed, which CentreScrollLine counts in the length.
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = CentreScrollLine(text.substr(start, end - start), lineChars);
    start = end;
    int column = 0;
    for (char ch : line) {
      if (ch == '\n') break;
      if (column < lineChars) {
        // With that 8 by 4 grid, row 5 and column 9 fall in band 1, second map across: map 4, at
        // pixel (16, 16).
        const ScrollMap& map = maps[SCROLL_TEXT_MAPS_ACROSS * (row / rowsDown) + column / charsAcross];
        DrawGlyph(font, static_cast<unsigned char>(ch), map, SCROLL_GLYPH_SIDE * (column % charsAcross),
                  SCROLL_GLYPH_SIDE * (row % rowsDown), pixelMode);
      }
      ++column;
    }
    ++row;
  }
  return true;
}
