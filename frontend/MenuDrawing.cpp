// Drawing the menus: the background and the frozen game below them, each control,
// the focus sparks and the cursor.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/CosmeticRandom.h"
#include "core/Erreur.h"
#include "frontend/MenuEncyclopedia.h"
#include "frontend/MenuLists.h"
#include "frontend/MenuLobby.h"
#include "frontend/MenuParts.h"
#include "frontend/MenuPreferences.h"
#include "frontend/MenuText.h"
#include "frontend/Menus.h"
#include "net/Reseau.h"
#include "platform/win/Cursor.h"
#include "ui/InterfaceJeu.h"
#include "world/Niveaux.h"

namespace {

// A negative page is turned away before the search, so it cannot match a listed page variable that
// is itself negative.
bool IsMainPage(int page) {
  if (page < 0) return false;
  const int mains[] = {StartPage,          MainPage,      InternetMasterPage, InternetGuestPage, DisconnectedPage,
                       CampaignChoicePage, Campaign1Page, Campaign2Page,      Campaign3Page};
  for (int p : mains)
    if (p == page) return true;
  return false;
}

}  // namespace

void cMenus::DrawPicture(int picture, int x, int y) { DrawMenuUnit(Pictures[picture].get(), x, y); }

// Three cases: a main page shows the menu picture, the briefing page shows the mission's own
// picture, and for the rest the path stays empty and the game is frozen in grey behind the menu.
// Without a screen nothing happens.
void cMenus::DrawBackground() {
  if (!lpScreen) return;
  std::string path;
  if (IsMainPage(iCurrentPage))
    path = ".\\GRK\\Menu.GRK";
  else if (BriefingPage >= 0 && iCurrentPage == BriefingPage)
    path = std::string(".\\NIVEAUX\\") + szMissionName + "\\FondBriefing.GRK";
  if (path.empty()) {
    GraphicFreezeGame(1);
    return;
  }
  std::unique_ptr<Unit> picture = LoadMenuPicture(path.c_str());
  lpScreen->ClearScreen();
  DrawMenuUnit(picture.get(), 0, 0);
  // The picture is drawn on both sides of the swap so that each of the two buffers holds it; with
  // a single draw, the other buffer would stay merely cleared.
  lpScreen->SwapScreen();
  DrawMenuUnit(picture.get(), 0, 0);
  picture.reset();
  // The argument 0 keeps the colours: lpBackground becomes a plain copy of the picture just drawn.
  GraphicFreezeGame(0);
}

// Composes the image in the back buffer, greys it there if asked, then copies it to lpBackground.
// What the back buffer held before is overwritten whenever a scene or a front buffer is available.
void cMenus::GraphicFreezeGame(int grey) {
  if (!lpScreen) return;
  ATOM_SURFACE_CREATION creation{lpScreen, lpScreen->iWidth, lpScreen->iHeight, 0};
  try {
    // The previous background is released only once the new surface exists; if the creation
    // throws, lpBackground still holds the old one.
    lpBackground = std::make_unique<AtomSurface>(&creation);
  } catch (const char*) {
    throw ThrowText("cMenus::GraphicFreezeGame : in create surface");
  }
  LPDIRECTDRAWSURFACE back = lpScreen->GetBackBuffer(), front = lpScreen->GetFrontBuffer();
  // Drawn through OpenGL, the 3D view is not in the 2D buffers (they are black where it
  // shows): the game as the player saw it is the last scene with the shown buffer on it.
  const std::vector<uint32_t> scene =
      back && front ? V3a_Read_Last_Scene(&lpScreen->Display, front) : std::vector<uint32_t>{};
  // The scene is used only if it has exactly one pixel per back buffer pixel, since the loop
  // indexes it by the buffer's width. An empty or differently sized scene falls back to copying
  // the front buffer.
  if (back && scene.size() == static_cast<size_t>(back->Width()) * static_cast<size_t>(back->Height())) {
    for (int y = 0; y < back->Height(); ++y)
      for (int x = 0; x < back->Width(); ++x) {
        const uint32_t c = scene[static_cast<size_t>(y) * static_cast<size_t>(back->Width()) + static_cast<size_t>(x)];
        const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
        // Packs 8-bit channels into 16 bits by dropping their low bits. For 0xFF8040, the 555
        // format gives 31, 16, 8, which is 0x7E08, and the 565 format gives 31, 32, 8, which is
        // 0xFC08.
        back->SetPixel(x, y,
                       static_cast<WORD>(bRgb555 ? ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)
                                                 : ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)));
      }
  } else if (back && front) {
    IDirectDrawSurface::CopyPixels(back, front);
  }
  if (grey && back) {
    for (int y = 0; y < back->Height(); ++y)
      for (int x = 0; x < back->Width(); ++x) {
        const WORD p = back->GetPixel(x, y);
        WORD out;
        if (bRgb555) {
          // Green counts twice, and the division by 4 keeps the result in 5 bits: white gives (31
          // + 62 + 31) / 4 = 31.
          const int v = (((p >> 10) & 31) + 2 * ((p >> 5) & 31) + (p & 31)) / 4;
          out = static_cast<WORD>((v << 10) | (v << 5) | v);
        } else {
          // Green already has 6 bits here, so it weighs double without a factor. The grey v has 5
          // bits and is doubled again for the green field: 0xFC08 gives (31 + 32 + 8) / 4 = 17,
          // stored as 17, 34, 17.
          const int v = ((p >> 11) + ((p >> 5) & 63) + (p & 31)) / 4;
          out = static_cast<WORD>((v << 11) | ((2 * v) << 5) | v);
        }
        back->SetPixel(x, y, out);
      }
  }
  lpBackground->GetSurfaceData(back, 0, 0);
}

// ---------------------------------------------------------------------------------
// Drawing

void cMenus::DrawLabel(const MenuControl& c, int index) {
  // The order of the tests sets the priority: inactive wins over hovered, and hovered over
  // focused.
  int font = kFontNormal;
  if (!c.bActive)
    font = kFontInactive;
  else if (index == Hover.iHover)
    font = kFontHovered;
  else if (index == iFocus)
    font = kFontFocused;
  // This comes after the tests above, so a title keeps the normal font even when inactive, hovered
  // or focused.
  if (c.iType == MENU_TITLE) font = kFontNormal;
  const char* text = c.szLabel;
  const MenuPage* p = Page(iCurrentPage);
  // The difficulty buttons show which one is chosen, wherever they stand.
  if (c.iType == MENU_BUTTON && c.iEffect >= EFFECT_LAUNCHNEWCAMPAIGN_EASY &&
      c.iEffect <= EFFECT_LAUNCHNEWCAMPAIGN_HARD && Difficulty == c.iEffect - EFFECT_LAUNCHNEWCAMPAIGN_EASY + 1)
    DrawPicture(PIC_CHECK_OK, c.x0 - PictureWidth(PIC_CHECK_OK), c.y0);
  if (c.iType == MENU_BUTTON && lpNiveaux && p) {
    if (CampaignChoicePage >= 0 && iCurrentPage == CampaignChoicePage) {
      // Buttons 1 to 3 stand for campaigns 0 to 2, and the mark is for the current difficulty
      // only.
      if (index >= 1 && index <= 3 && lpNiveaux->IsCampaignCompleted(index - 1, Difficulty))
        DrawPicture(PIC_CHECK_OK, c.x0 - PictureWidth(PIC_CHECK_OK), c.y0);
      // Buttons 2 to 4 depend on the campaign before them, finished at any of the three
      // difficulties: button 3 looks at campaign 1. Otherwise the locked text replaces the label;
      // nothing else about the button changes here.
      if (index >= 2 && index <= 4) {
        bool any = false;
        for (int d = 1; d <= 3; ++d) any = any || lpNiveaux->IsCampaignCompleted(index - 2, d);
        if (!any) text = szLocked;
      }
    } else if (Campaign1Page >= 0 && iCurrentPage >= Campaign1Page && iCurrentPage <= Campaign1Page + 2 && index >= 1 &&
               index <= 5) {
      // The offset from Campaign1Page is the campaign number, so the three campaign pages must
      // keep consecutive numbers. Button 1 is mission 0.
      if (lpNiveaux->IsMissionCompleted(iCurrentPage - Campaign1Page, index - 1, Difficulty))
        DrawPicture(PIC_CHECK_OK, c.x0 - PictureWidth(PIC_CHECK_OK), c.y0);
    }
  }
  if (!lpPolices[font]) return;
  RECT r{c.x0, c.y0, c.x1 + 1, c.y1 + 1};
  lpPolices[font]->AfficheChaineRect(text, &r, TEXTE_CENTRE_X);
}

void cMenus::DrawTextLines(const MenuControl& c) {
  std::vector<std::string> lines;
  for (int i = 0; i < NB_MENU_TEXT_LINES; ++i) lines.emplace_back(MenuTextLines[i]);
  int y = c.y0;
  for (const MenuTextRow& row : LayoutMenuText(lines, MenuScreenWidth())) {
    cFont* font = lpPolices[row.iFont];
    if (font && !row.Text.empty()) {
      RECT r{c.x0, y, c.x1, y + FontHeights[14]};
      font->AfficheChaineRect(row.Text.c_str(), &r, row.bJustified ? TEXTE_JUSTIFIE : 0);
    }
    // Rows advance by the height of font 14 whatever font they use, and an empty row or one whose
    // font is missing still takes its space.
    y += FontHeights[14];
  }
}

// Draws one control according to its type; an index without a control, or a type not listed, draws
// nothing. Lists, lobby boxes and the encyclopedia are handed to their own objects, which must
// exist by then.
void cMenus::DrawControl(int index) {
  MenuControl* cp = Control(index);
  if (!cp) return;
  MenuControl& c = *cp;
  cFont* normal = lpPolices[kFontNormal];
  const int H = FontHeights[kFontNormal];
  const bool focused = index == iFocus && c.bActive;
  switch (c.iType) {
    case MENU_TITLE:
    case MENU_BUTTON: DrawLabel(c, index); break;
    case MENU_SPRITE:
      if (c.lpSprite) DrawMenuUnit(c.lpSprite.get(), c.lpSprite->iCoinX, c.lpSprite->iCoinY);
      break;
    case MENU_EDITTEXT: {
      DrawLabel(c, index);
      // The box is centred on the text line: a box 30 pixels high with a 20-pixel font starts 5
      // pixels above c.y0.
      DrawPicture(PIC_EDITBOX, c.x1 + 5, c.y0 - (PictureHeight(PIC_EDITBOX) - H) / 2);
      if (normal) normal->AfficheChaine(c.szText, c.x1 + 40, c.y0);
      if (focused && bBlink) {
        // iValue is the caret's position in characters. Clamping it to the text's length keeps the
        // copy inside szText, and the width of that copy places the caret.
        const std::string before(c.szText, static_cast<size_t>(std::clamp<int>(c.iValue, 0, std::strlen(c.szText))));
        const int w = normal && !before.empty() ? normal->LargeurChaine(before.c_str()) + 2 : 0;
        DrawPicture(PIC_TEXT_CURSOR, c.x1 + 37 + w, c.y0);
      }
      break;
    }
    case MENU_LONGEDIT: {
      DrawLabel(c, index);
      DrawPicture(PIC_LONGEDIT, c.x1 + 5, c.y0 - (PictureHeight(PIC_EDITBOX) - H) / 2);
      const char* shown = c.szText;
      if (normal) {
        const int total = normal->LargeurChaine(c.szText);
        // A text wider than 342 pixels loses characters at its start so that its end stays
        // visible. With a total of 400 and characters advancing 12 pixels each, the loop stops
        // once 58 pixels are passed, after 5 characters.
        if (total > 342) {
          int width = 0;
          for (const char* p = c.szText; *p; ++p) {
            if (width >= total - 342) {
              shown = p;
              break;
            }
            width += normal->LargeurCaractere(static_cast<BYTE>(*p)) + 2;
          }
        }
        normal->AfficheChaine(shown, c.x1 + 30, c.y0);
        if (focused && bBlink) DrawPicture(PIC_LONG_TEXT_CURSOR, c.x1 + 30 + normal->LargeurChaine(shown) + 2, c.y0);
      }
      break;
    }
    case MENU_CHECKBOX: {
      // A skirmish alliance box that cannot be used is not shown.
      if (!c.bActive && c.lpVariable >= SkirmishAlliances && c.lpVariable < SkirmishAlliances + NB_SKIRMISH_SLOTS)
        break;
      DrawLabel(c, index);
      const int picture = c.iValue == 1 ? PIC_CHECK_OK : PIC_CHECK_NO;
      DrawPicture(picture, c.x0 - PictureWidth(picture), (c.y0 + c.y1) / 2 - PictureHeight(picture) / 2);
      break;
    }
    case MENU_HSCROLLBAR: {
      DrawLabel(c, index);
      const int cx = MenuScreenWidth() / 2, trackW = PictureWidth(PIC_BAR);
      const int left = cx - trackW / 2, right = cx + trackW / 2;
      DrawPicture(PIC_BAR, left, c.y1 + 8);
      DrawPicture(PIC_LEFT, left - PictureWidth(PIC_LEFT) + 9, c.y1 - 2);
      DrawPicture(PIC_RIGHT, right - 9, c.y1 - 1);
      const int value = std::clamp(c.iValue, 0, c.TypeParam1);
      // Multiplying before dividing keeps the integer precision: on a track from 100 to 300, value
      // 3 of 10 gives 160. The maximum with 1 avoids dividing by zero on an empty range.
      const int knobX = iTrackStart + (iTrackEnd - iTrackStart) * value / std::max(1, c.TypeParam1);
      DrawPicture(PIC_DRAG, knobX - PictureWidth(PIC_DRAG) / 2, c.y1 - 3);
      break;
    }
    case MENU_CHECKSCROLL: {
      DrawLabel(c, index);
      const int boxW = PictureWidth(PIC_CHECKSCROLL_NO), boxH = PictureHeight(PIC_CHECKSCROLL_NO);
      const int bx = c.x0 - boxW, by = (c.y0 + c.y1) / 2 - boxH / 2;
      char value[96];
      std::snprintf(value, sizeof value, "%d%s", c.iValue2, c.szText2);
      if (c.iValue != 1) {
        DrawPicture(PIC_CHECKSCROLL_NO, bx, by);
      } else {
        // The value is written whenever iValue is 1, even if TypeParam4 is not 1 and the box keeps
        // its unchecked picture.
        DrawPicture(c.TypeParam4 == 1 ? PIC_CHECKSCROLL_OK : PIC_CHECKSCROLL_NO, bx, by);
        if (lpPolices[10]) {
          RECT r{bx, by + (boxH - FontHeights[10]) / 2, bx + boxW, by + boxH};
          lpPolices[10]->AfficheChaineRect(value, &r, TEXTE_CENTRE_X);
        }
      }
      if (iRightDrag == index) {
        const int stem = PictureWidth(PIC_STEM);
        DrawPicture(PIC_STEM, c.x0, c.y1);
        const int span = std::max(1, c.TypeParam2 - c.TypeParam1);
        // The knob's place is the value's share of the range: with a stem of 100 pixels and a
        // range of 10 to 60, value 35 lies 50 pixels along. The value is not clamped here, so it
        // must already be within the range.
        const int kx = c.x0 + stem * (c.iValue2 - c.TypeParam1) / span;
        DrawPicture(PIC_STEM_KNOB, kx - PictureWidth(PIC_STEM_KNOB) / 2, c.y1);
        if (lpPolices[8]) lpPolices[8]->AfficheChaine(value, kx, c.y1 + PictureHeight(PIC_STEM));
      }
      break;
    }
    case MENU_TEXT: DrawTextLines(c); break;
    case MENU_FILELIST:
    case MENU_LIST: lpLists->Draw(c); break;
    case MENU_IALIST: lpLists->DrawComputerList(c); break;
    case MENU_PLAYERCONNECTLIST: lpLobby->DrawPlayerList(c); break;
    case MENU_MESSAGEBOX: lpLobby->DrawMessageBox(c); break;
    case MENU_CHOICEBOX: lpLists->DrawChoiceBox(c); break;
    case MENU_PAGE_ENCYCLOPEDIE: lpEncyclopedia->Draw(c); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------
// The focus sparks

void cMenus::MakeSparks() {
  const MenuControl* c = Control(iFocus);
  if (!c) return;
  const float w = static_cast<float>(c->x1 - c->x0), h = static_cast<float>(c->y1 - c->y0);
  // The pitch is in bytes and a pixel takes two, so half of it is the row length in pixels.
  const int halfPitch =
      lpScreen ? static_cast<int>(lpScreen->GetBackBuffer() ? lpScreen->GetBackBuffer()->Pitch() / 2 : 0) : 0;
  for (int i = 0; i < MENU_NB_SPARKS; ++i) {
    SparkAngles[i][0] = static_cast<float>(CosmeticRandom.Modulo(100));
    SparkAngles[i][1] = static_cast<float>(CosmeticRandom.Modulo(100));
    // The cosine plus 1 runs from 0 to 2, so the target sweeps the middle half of the control's
    // width: from 150 to 250 for a control at 100 that is 200 wide. Vertically it sweeps the full
    // height.
    SparkTargets[i][0] = static_cast<float>(c->x0) + w / 4 + (std::cos(SparkAngles[i][0]) + 1) * w / 4;
    SparkTargets[i][1] = static_cast<float>(c->y0) + (std::cos(SparkAngles[i][1]) + 1) * h / 2;
    MenuSpark& s = Sparks[i];
    s.x = SparkTargets[i][0];
    s.y = SparkTargets[i][1];
    s.vx = static_cast<float>(CosmeticRandom.Modulo(7) - 3);
    s.vy = static_cast<float>(CosmeticRandom.Modulo(7) - 3);
    s.fBrightness = 1.5f;
    s.iHalfPitch = halfPitch;
  }
  bSparksMade = 1;
}

void cMenus::MoveSpark(int i, float tx, float ty, int t) {
  MenuSpark& s = Sparks[i];
  const float dx = s.x - tx, dy = s.y - ty;
  // The floor of 0.2 avoids a division by zero when the spark sits on its target.
  const float d = std::max(0.2f, std::sqrt(dx * dx + dy * dy));
  const float ux = dx / d, uy = dy / d;
  // Damping and pull apply once per call whatever t is; only the random kick's chance and the
  // displacement depend on the elapsed time.
  s.vx = 0.95f * s.vx - 0.5f * ux;
  s.vy = 0.95f * s.vy - 0.5f * uy;
  // The chance of a kick is t in 500, so 4% for t = 20; each axis then changes by at most about
  // 3.3.
  if (CosmeticRandom.Modulo(500) < t) {
    s.vx += static_cast<float>(CosmeticRandom.Modulo(101) - 50) * 0.0666667f;
    s.vy += static_cast<float>(CosmeticRandom.Modulo(101) - 50) * 0.0666667f;
  }
  const float speed = s.vx * s.vx + s.vy * s.vy;
  // speed is the squared length of the velocity. A velocity of (20, 0) gives 400 and is halved to
  // (10, 0).
  if (speed > 200) {
    s.vx *= 200 / speed;
    s.vy *= 200 / speed;
  }
  // A spark more than 25 pixels away gets an extra pull of one unit, added after the limit above.
  if (d > 25) {
    s.vx -= ux;
    s.vy -= uy;
  }
  s.x += static_cast<float>(t) * s.vx * 0.02f;
  s.y += static_cast<float>(t) * s.vy * 0.02f;
  s.fBrightness = 1 + static_cast<float>(CosmeticRandom.Modulo(200)) * 0.01f;
}

void cMenus::DrawSpark(const MenuSpark& spark, WORD* pixels, LONG pitch) {
  const int W = MenuScreenWidth(), H = MenuScreenHeight();
  const int sx = static_cast<int>(spark.x), sy = static_cast<int>(spark.y);
  for (int py = std::max(0, sy - 15); py <= std::min(H - 1, sy + 15); ++py) {
    // The row is found in bytes because the pitch is a byte count; adding it to a WORD pointer
    // would step twice too far.
    WORD* row = reinterpret_cast<WORD*>(reinterpret_cast<BYTE*>(pixels) + static_cast<ptrdiff_t>(py) * pitch);
    for (int px = std::max(0, sx - 15); px <= std::min(W - 1, sx + 15); ++px) {
      const int q = (sx - px) * (sx - px) + (sy - py) * (sy - py) + 1;
      if (q > 225) continue;
      // m is a percentage that falls with the squared distance; 100 / q is an integer division, so
      // it is 0 once q passes 100. With brightness 1.5, the centre gives 150, cut to 100, and two
      // pixels aside q = 5 gives 30.
      const int m = std::min(100, static_cast<int>(static_cast<float>(100 / q) * spark.fBrightness));
      const WORD p = row[px];
      // Moves a channel m percent of the way to its maximum: 10 of 31 at 30% becomes 16. It never
      // exceeds max, so no channel spills into its neighbour.
      auto lift = [m](int c, int max) { return (m * max + (100 - m) * c) / 100; };
      if (bRgb555) {
        row[px] =
            static_cast<WORD>((lift((p >> 10) & 31, 31) << 10) | (lift((p >> 5) & 31, 31) << 5) | lift(p & 31, 31));
      } else {
        row[px] = static_cast<WORD>((lift(p >> 11, 31) << 11) | (lift((p >> 5) & 63, 63) << 5) | lift(p & 31, 31));
      }
    }
  }
}

void cMenus::DrawFocusAndCursor(int elapsed) {
  if (bFocusChanged && iFocus != -1) MakeSparks();
  bFocusChanged = 0;
  const MenuControl* c = Control(iFocus);
  // The lock is tried last, so it is taken only when there are sparks to draw, and each successful
  // lock meets the UnlockBack below.
  if (c && bSparksMade && lpScreen && lpScreen->LockBack()) {
    WORD* pixels = static_cast<WORD*>(lpScreen->GetBuffer());
    const LONG pitch = lpScreen->GetPitch();
    const float w = static_cast<float>(c->x1 - c->x0), h = static_cast<float>(c->y1 - c->y0);
    for (int i = 0; i < MENU_NB_SPARKS; ++i) {
      // The two angles advance at different rates, so the targets wander over the control instead
      // of repeating one simple loop.
      SparkAngles[i][0] += static_cast<float>(elapsed) * 0.0018f;
      SparkAngles[i][1] += static_cast<float>(elapsed) * 0.0008f;
      SparkTargets[i][0] = static_cast<float>(c->x0) + w / 4 + (std::cos(SparkAngles[i][0]) + 1) * w / 4;
      SparkTargets[i][1] = static_cast<float>(c->y0) + (std::cos(SparkAngles[i][1]) + 1) * h / 2;
      MoveSpark(i, SparkTargets[i][0], SparkTargets[i][1], elapsed);
      if (pixels) DrawSpark(Sparks[i], pixels, pitch);
    }
    lpScreen->UnlockBack();
  }
  // Outside the window the system's pointer shows where it is.
  if (IsPointerInWindow()) DrawPicture(PIC_CURSOR, Received.iMouseX, Received.iMouseY);
}
