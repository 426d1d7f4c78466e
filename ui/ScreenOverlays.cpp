// What the simulation and the network show over the view, drawn on this program's
// screen: the fonts' timed texts, the script's pictures, the winter countdown, the map
// editor's state, the network's waiting screen, transfer bar and chat.
#include "ui/ScreenOverlays.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "net/Chat.h"
#include "platform/display/V3a.h"
#include "platform/engine3d/V3e.h"
#include "render/CameraSarvek.h"
#include "render/Font.h"
#include "render/LoadingBar.h"
#include "render/PakGraf.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "surface/Seasons.h"
#include "ui/PointerSigns.h"
#include "ui/ScreenPlayerInterface.h"

// Flags and slot numbers pass between the overlay interface and the fonts unchanged, so both sides
// must agree on their values.
static_assert(OVERLAY_TEXT_MULTILINE == TEXTE_MULTILIGNES);
static_assert(OVERLAY_TEXT_SLOTS == NB_TEXTES);

namespace {

// The chat is written in MiddleFont_Red.
constexpr int kChatFont = 16;

// Null for a number out of range or a font that is not loaded; callers treat both alike.
cFont* OverlayFont(int32_t font) { return font >= 0 && font < NB_POLICES ? lpPolices[font] : nullptr; }

// Drawn through OpenGL, the 3D view is not in the 2D buffers (they are black where it
// shows): the back buffer receives the last scene with the shown buffer laid over it,
// the picture the player saw. Nothing changes without OpenGL.
void PutLastPictureInBackBuffer() {
  LPDIRECTDRAWSURFACE back = lpScreen->GetBackBuffer(), front = lpScreen->GetFrontBuffer();
  if (!back || !front) return;
  const std::vector<uint32_t> scene = V3a_Read_Last_Scene(lpScreen->GetDisplay(), front);
  const int width = back->Width(), height = back->Height();
  // A scene of another size, an empty one included, leaves the back buffer as it is; the indexing
  // below relies on the sizes being equal.
  if (scene.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return;
  const bool rgb555 = lpScreen->GetFormatPixel().iKind == 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t c = scene[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      const unsigned r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
      // Each channel keeps its top bits. The colour 0xFF8040 becomes 0xFC08 with six green bits
      // and 0x7E08 with five.
      back->SetPixel(x, y,
                     static_cast<WORD>(rgb555 ? ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)
                                              : ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)));
    }
}

// Blends a pixel toward (r, g, b) (each 0..255) by weight w in 0..1.
void BlendSnow(uint16_t& pixel, int r, int g, int b, float w, bool is555) {
  // Green has 5 or 6 bits, which also decides where red starts. Targets are scaled to the
  // channel's range before mixing: blue 255 at weight 0.5 over black gives 31 * 0.5, cut to 15.
  const int gBits = is555 ? 5 : 6;
  const int gMax = (1 << gBits) - 1;
  int pr = (pixel >> (5 + gBits)) & 31, pg = (pixel >> 5) & gMax, pb = pixel & 31;
  auto mix = [w](int from, int to) { return static_cast<int>(static_cast<float>(from) + (to - from) * w); };
  pr = mix(pr, r * 31 / 255), pg = mix(pg, g * gMax / 255), pb = mix(pb, b * 31 / 255);
  pixel = static_cast<uint16_t>((pr << (5 + gBits)) | (pg << 5) | pb);
}

bool ScreenModeSet() { return lpScreen && (lpScreen->dwEtat & SCREEN_MODE_SET); }

}  // namespace

// The pitch is counted in pixels, not bytes. Flakes with a negative layer are drawn when behind is
// true and the rest when it is false, so two calls draw each flake once.
void DrawWinterFlakes(const cWinterCounter& counter, uint16_t* pixels, int pitchPixels, int width, int height,
                      bool is555, bool behind) {
  auto put = [&](int x, int y, int r, int g, int b, float w) {
    // Clipping works on single pixels, so a flake at the edge loses only the arms that fall
    // outside.
    if (x < 0 || y < 0 || x >= width || y >= height || w <= 0.0f) return;
    BlendSnow(pixels[static_cast<size_t>(y) * static_cast<size_t>(pitchPixels) + static_cast<size_t>(x)], r, g, b, w,
              is555);
  };
  for (const cSnowFlake& f : counter.Flakes) {
    if ((f.layer < 0) != behind) continue;
    const int x = static_cast<int>(f.x), y = static_cast<int>(f.y);
    const float below = f.y - static_cast<float>(counter.Box.bottom);
    // Full strength down to the box's bottom, then a straight fade: half of FADE_BELOW under it
    // the weight is 0.5, and from the full distance on nothing is drawn.
    const float w =
        below <= 0.0f ? 1.0f : std::max(0.0f, 1.0f - below / static_cast<float>(cWinterCounter::FADE_BELOW));
    put(x, y, 255, 255, 255, w);
    // A flake behind the text is one white pixel; one in front also gets four cyan neighbours at
    // half its weight.
    if (behind) continue;
    static const int arms[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& arm : arms) put(x + arm[0], y + arm[1], 0, 255, 255, w / 2.0f);
  }
}

cScreenPlayerInterface::cScreenPlayerInterface() = default;
cScreenPlayerInterface::~cScreenPlayerInterface() = default;

void cScreenPlayerInterface::GetScreenSize(int32_t* width, int32_t* height) {
  *width = FontScreenWidth();
  *height = FontScreenHeight();
}

int32_t cScreenPlayerInterface::ShowText(int32_t font, const char* text, const RECT& box, LONG delay, LONG time,
                                         DWORD flags) {
  cFont* f = OverlayFont(font);
  if (!f) return -1;
  const cTextLine line(text, &box, delay, time, flags);
  const int slot = f->AjouteTexte(&line);
  return slot >= 0 && slot < NB_TEXTES ? slot : -1;
}

int32_t cScreenPlayerInterface::TextProgress(int32_t font, int32_t slot) {
  const cFont* f = OverlayFont(font);
  // A slot without a string holds no text any more.
  if (!f || slot < 0 || slot >= NB_TEXTES || !f->Textes[slot].lpString) return OVERLAY_TEXT_GONE;
  const cTextLine& line = f->Textes[slot];
  // Wholly shown: the font has drawn as many characters as it lays out.
  const int shown = std::min(line.iMaxCharOnX, static_cast<int>(line.iTaille) - 1);
  return line.lNumberOfCharacterToDraw < shown ? OVERLAY_TEXT_TYPING : OVERLAY_TEXT_SHOWN;
}

// Copies a slot's whole state out for PutText to restore. Both list the fields by hand, so a field
// added to one must be added to the other or it is lost on the way. On failure the caller's text
// is left untouched.
bool cScreenPlayerInterface::GetText(int32_t font, int32_t slot, S_OVERLAY_TEXT* text) {
  const cFont* f = OverlayFont(font);
  if (!f || slot < 0 || slot >= NB_TEXTES || !f->Textes[slot].lpString || f->Textes[slot].iTaille == 0) return false;
  const cTextLine& t = f->Textes[slot];
  // The closing zero is among the copied bytes.
  text->Bytes.assign(t.lpString, t.lpString + t.iTaille);
  text->rc = t.rc;
  text->dwFlags = t.dwFlags;
  text->lTime = t.lTime;
  text->lDelayBeforeDraw = t.lDelayBeforeDraw;
  text->lSequentialCurrentCounter = t.lSequentialCurrentCounter;
  text->lNumberOfCharacterToDraw = t.lNumberOfCharacterToDraw;
  text->iMaxCharOnX = t.iMaxCharOnX;
  text->iPixelPerCharacterDrawn = t.iPixelPerCharacterDrawn;
  text->iPixelPerCharacterDrawnCounter = t.iPixelPerCharacterDrawnCounter;
  text->NbPixelDrawn = t.NbPixelDrawn;
  text->NbCharacterDrawn = t.NbCharacterDrawn;
  text->cpt_scroll = t.cpt_scroll;
  text->iDecalX = t.iDecalX;
  text->fAlternativeAngle = t.fAlternativeAngle;
  text->bDisabled = t.bDisabled;
  return true;
}

bool cScreenPlayerInterface::PutText(int32_t font, int32_t slot, const S_OVERLAY_TEXT* text) {
  cFont* f = OverlayFont(font);
  if (!f || slot < 0 || slot >= NB_TEXTES) return false;
  cTextLine& t = f->Textes[slot];
  // The old text goes before anything else, so a null or empty text simply leaves the slot
  // cleared, which counts as success.
  t.Libere();
  if (!text || text->Bytes.empty()) return true;
  t.lpString = new char[text->Bytes.size()];
  std::memcpy(t.lpString, text->Bytes.data(), text->Bytes.size());
  // Every reader of the text stops at its last zero.
  t.lpString[text->Bytes.size() - 1] = 0;
  t.iTaille = text->Bytes.size();
  t.rc = text->rc;
  t.dwFlags = text->dwFlags;
  t.lTime = text->lTime;
  t.lDelayBeforeDraw = text->lDelayBeforeDraw;
  t.lSequentialCurrentCounter = text->lSequentialCurrentCounter;
  t.lNumberOfCharacterToDraw = text->lNumberOfCharacterToDraw;
  t.iMaxCharOnX = text->iMaxCharOnX;
  t.iPixelPerCharacterDrawn = text->iPixelPerCharacterDrawn;
  t.iPixelPerCharacterDrawnCounter = text->iPixelPerCharacterDrawnCounter;
  t.NbPixelDrawn = text->NbPixelDrawn;
  t.NbCharacterDrawn = text->NbCharacterDrawn;
  t.cpt_scroll = text->cpt_scroll;
  t.iDecalX = text->iDecalX;
  t.fAlternativeAngle = text->fAlternativeAngle;
  t.bDisabled = text->bDisabled;
  return true;
}

int32_t cScreenPlayerInterface::LoadPicture(const char* path) {
  if (!lpScreen) return -1;
  // Only a thrown const char* turns into -1; other exceptions pass through to the caller.
  try {
    PakGraf pack(path);
    Pictures[iNextPicture] = std::make_unique<Unit>(&pack);
  } catch (const char*) {
    return -1;
  }
  // The number advances only after a successful load and is not handed out again after a release,
  // so an old number cannot come to mean a newer picture.
  return iNextPicture++;
}

// A released number is harmless later: PictureFrameCount gives 0 for it and DrawPicture returns
// early.
void cScreenPlayerInterface::ReleasePicture(int32_t picture) { Pictures.erase(picture); }

int32_t cScreenPlayerInterface::PictureFrameCount(int32_t picture) {
  const auto found = Pictures.find(picture);
  return found == Pictures.end() ? 0 : found->second->iNbAtomes;
}

void cScreenPlayerInterface::DrawPicture(int32_t picture, int32_t frame, int32_t x, int32_t y) {
  const auto found = Pictures.find(picture);
  if (found == Pictures.end() || !lpScreen || !lpScreen->GetBackBuffer()) return;
  Unit& sprite = *found->second;
  // A frame out of range leaves the sprite on the one chosen last.
  if (frame >= 0 && frame < sprite.iNbAtomes) sprite.AtomCourant = frame;
  AtomGraf* atom = sprite.AtomeCourant();
  if (!atom || !atom->lpSurface) return;
  atom->lpSurface->AfficheSurface(lpScreen->GetBackBuffer(), x - atom->Header.iHotX, y - atom->Header.iHotY,
                                  atom->dwAttributs);
}

int32_t cScreenPlayerInterface::ShowSign(S_POINTER_SIGN& sign, const float point[3], int32_t ms) {
  if (!lpCameraSarvek) return SIGN_NOT_SHOWN;
  const V3E_VECTOR at{point[0], point[1], point[2], 0.0f};
  float sx = 0.0f, sy = 0.0f;
  lpCameraSarvek->ProjectPoint(&at, &sx, &sy);
  int32_t width = 0, height = 0;
  GetScreenSize(&width, &height);
  // Passes itself as the drawing interface, so the sign's arrow or marker comes back through
  // DrawPicture. A projection that is not a finite number is turned down there.
  return ShowPointerSign(sign, sx, sy, ms, width, height, *this);
}

void cScreenPlayerInterface::DrawWinterCounter(const cWinterCounter& counter) {
  if (!lpScreen) return;
  const bool is555 = lpScreen->GetFormatPixel().iGreenBits == 5;
  auto layer = [&](bool behind) {
    // The lock is held for one layer at a time and given back before the text is drawn between the
    // two.
    if (!lpScreen->LockBack()) return;
    if (lpScreen->lpBuffer)
      DrawWinterFlakes(counter, static_cast<uint16_t*>(lpScreen->lpBuffer), static_cast<int>(lpScreen->lPitch / 2),
                       lpScreen->GetWidth(), lpScreen->GetHeight(), is555, behind);
    lpScreen->UnlockBack();
  };
  // The order makes the depth: back flakes, then the countdown text, then the front flakes over
  // it.
  layer(true);
  if (cFont* font = lpPolices[0]) {
    // The text is aligned to the right: with the box ending at 700 and a text 80 wide it starts at
    // 602.
    const int x = counter.Box.right - 18 - font->LargeurChaine(counter.szText);
    font->AfficheChaine(counter.szText, x, counter.Box.bottom - 20 - font->iHauteurCellule);
  }
  layer(false);
}

void cScreenPlayerInterface::DrawMapEditorState(int32_t kind, int32_t orientation, int32_t height) {
  // A failed lock returns without unlocking, while a lock that yields no buffer is still released
  // below.
  if (!lpScreen || !lpScreen->LockBack()) return;
  if (uint16_t* buffer = static_cast<uint16_t*>(lpScreen->GetBuffer())) {
    // The pitch comes in bytes and a pixel takes two.
    const int pitch = static_cast<int>(lpScreen->GetPitch() / 2);
    char line[64];
    std::snprintf(line, sizeof line, "Block Courant\t : %d", kind);
    V3e_Print(line, 600, 50, pitch, 0xFFFF, buffer);
    std::snprintf(line, sizeof line, "Orientation    : %d", orientation);
    V3e_Print(line, 600, 60, pitch, 0xFFFF, buffer);
    std::snprintf(line, sizeof line, "Hauteur        : %d", height);
    V3e_Print(line, 600, 70, pitch, 0xFFFF, buffer);
  }
  lpScreen->UnlockBack();
}

void cScreenPlayerInterface::CaptureWaitingScreen(bool grey) {
  // The words are read once a wait, not at each of its passes.
  WaitingTexts = ReadWaitingTexts();
  bWaitingTextsRead = true;
  if (!ScreenModeSet()) return;
  const int width = lpScreen->GetWidth(), height = lpScreen->GetHeight();
  if (width <= 0 || height <= 0) return;
  // The buffer is allocated again only when the screen size has changed.
  if (iCaptureWidth != width || iCaptureHeight != height) {
    CapturePixels.assign(static_cast<size_t>(width) * height, 0);
    iCaptureWidth = width;
    iCaptureHeight = height;
  }
  // Must come before the lock and the grey pass, which read their pixels from the back buffer.
  PutLastPictureInBackBuffer();
  if (grey && lpScreen->LockBack()) {
    const bool rgb555 = lpScreen->GetFormatPixel().iKind == 0;
    auto* base = static_cast<uint8_t*>(lpScreen->GetBuffer());
    const LONG pitch = lpScreen->GetPitch();
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<WORD*>(base + static_cast<ptrdiff_t>(y) * pitch);
      for (int x = 0; x < width; ++x) {
        const unsigned pixel = row[x];
        if (rgb555) {
          // Green counts twice, so white gives (31 + 62 + 31) / 4 = 31. Multiplying by 0x421 puts
          // the level into all three five-bit fields, here 0x7FFF.
          const unsigned level = (((pixel >> 10) & 31) + 2 * ((pixel >> 5) & 31) + (pixel & 31)) / 4;
          row[x] = static_cast<WORD>(level * 0x421);
        } else {
          // Six-bit green already weighs double, so it needs no factor: white gives 125 / 4 = 31.
          // Multiplying by 0x841 places the level one bit higher in the green field, which doubles
          // it there, and gives 0xFFDF.
          const unsigned level = (((pixel >> 11) & 31) + ((pixel >> 5) & 63) + (pixel & 31)) / 4;
          row[x] = static_cast<WORD>(level * 0x841);
        }
      }
      // Copied row by row, because the screen's pitch may exceed the width while the capture has
      // no gaps.
      std::memcpy(&CapturePixels[static_cast<size_t>(y) * width], row, static_cast<size_t>(width) * 2);
    }
    lpScreen->UnlockBack();
  }
  const BLOCK_BUFFER block = {CapturePixels.data(), width, height, 0, 0};
  lpScreen->SwapScreen();
  lpScreen->AfficheBuffer(&block);
  lpScreen->SwapScreen();
}

void cScreenPlayerInterface::ShowWaitingScreen(bool host, const std::vector<S_WAITING_PLAYER>& players) {
  if (!ScreenModeSet()) return;
  // Covers a wait that starts without a capture; later passes reuse the words.
  if (!bWaitingTextsRead) {
    WaitingTexts = ReadWaitingTexts();
    bWaitingTextsRead = true;
  }
  // The captured picture is laid down again at each pass, so the lines of the pass before do not
  // show through.
  if (!CapturePixels.empty()) {
    const BLOCK_BUFFER block = {CapturePixels.data(), iCaptureWidth, iCaptureHeight, 0, 0};
    lpScreen->AfficheBuffer(&block);
  }
  for (const S_WAITING_PLAYER& player : players) {
    cFont* font = OverlayFont(WaitingScreenFont(player));
    if (!font) continue;
    // The player's index sets the row: index 3 is written at y = 60.
    font->AfficheChaine(WaitingScreenLine(WaitingTexts, host, player).c_str(), lpScreen->GetWidth() / 2,
                        20 * player.iIndex);
  }
  lpScreen->SwapScreen();
}

bool cScreenPlayerInterface::StartTransferBar(const char* pack, int32_t steps) {
  // Any earlier bar goes first, so after a failure no bar is left and StepTransferBar does
  // nothing.
  lpTransferBar.reset();
  if (!lpScreen || !lpScreen->GetBackBuffer()) return false;
  ATOM_SURFACE_CREATION creation{lpScreen, lpScreen->iWidth, lpScreen->iHeight, 0};
  AtomSurface back(&creation);
  // The bar is built over a copy of the back buffer. That surface lives only until the return, so
  // cLoadingBar must take what it needs from it while it is constructed.
  back.GetSurfaceData(lpScreen->GetBackBuffer(), 0, 0);
  lpTransferBar = std::make_unique<cLoadingBar>(pack, steps, &back);
  return true;
}

void cScreenPlayerInterface::StepTransferBar() {
  if (lpTransferBar) lpTransferBar->Step();
}

void cScreenPlayerInterface::EndTransferBar() { lpTransferBar.reset(); }

void cScreenPlayerInterface::ShowChat(const char* typed, const std::string* lines, int32_t count) {
  cFont* font = OverlayFont(kChatFont);
  if (!font) return;
  // The typed line sits 100 rows above the screen's bottom, the recent lines from the
  // top, each as wide as a line can be.
  const int height = lpScreen ? lpScreen->GetHeight() : 0;
  // Both kinds of line share this right edge, the width of MAX_LINE cells from x = 50.
  const int cellHeight = font->iHauteurCellule, right = 50 + cChat::MAX_LINE * font->iLargeurCellule;
  if (typed) {
    // On a screen 600 high with cells of 16 the typed line fills rows 484 to 500.
    const RECT input{50, height - cellHeight - 100, right, height - 100};
    font->AfficheChaineRect(typed, &input, 0);
  }
  int below = 0;
  for (int32_t i = 0; i < count; ++i) {
    // With cells of 16 the lines end at 50, 71 and 92. What AfficheChaineRect returns is added up
    // and pushes the later lines down: if the first returns 16, the second ends at 87.
    const int bottom = 50 + i * (cellHeight + 5) + below;
    const RECT r{50, bottom - cellHeight, right, bottom};
    below += font->AfficheChaineRect(lines[i].c_str(), &r, 0);
  }
}
