/*
 * Shows one encyclopedia article in a menu page's control. Load reads the file the control names,
 * has the article laid out into placed items and keeps them with the scroll limit. Mouse and keys
 * then only change the control's iValue, a pixel offset between that limit and 0, which Draw adds
 * to each item's height. HandleInput acts on the arrow that UpdateHover last noted, so the hover
 * has to be worked out first.
 */
#include "frontend/MenuEncyclopedia.h"

#include <algorithm>
#include <string>

#include "core/Erreur.h"
#include "core/File.h"
#include "render/Font.h"
#include "render/PakGraf.h"
#include "render/Screen.h"
#include "render/Sprite.h"

namespace {

// The global fonts and the picture packs of the data folder.
class MenuEncyclopediaMetrics : public IEncyclopediaMetrics {
 public:
  // A font number outside the table, or one not loaded, measures 0, so an odd number never reads
  // past lpPolices.
  int GlyphWidth(int font, uint8_t character) const override {
    return font >= 0 && font < NB_POLICES && lpPolices[font] ? lpPolices[font]->LargeurCaractere(character) : 0;
  }
  int FontHeight(int font) const override {
    return font >= 0 && font < NB_POLICES && lpPolices[font] ? lpPolices[font]->iHauteurCellule : 0;
  }
  // Width and height are set only on success. A text thrown while the pack or the unit is built
  // ends here as false, with picture emptied.
  bool LoadPicture(const std::string& path, std::unique_ptr<Unit>& picture, int& width, int& height) override {
    if (!lpScreen) return false;
    try {
      PakGraf pack(path.c_str());
      picture = std::make_unique<Unit>(&pack);
    } catch (const char* error) {
      // A broken picture leaves its place to the text; the reader named the pack.
      WriteLog((std::string("encyclopedia picture not shown: ") + path + ": " + error).c_str());
      picture.reset();
      return false;
    }
    width = picture->iMaxWidth;
    height = picture->iMaxHeight;
    return true;
  }
};

void DrawUnitAt(Unit* unit, int x, int y) {
  if (!unit || !lpScreen) return;
  AtomGraf* atom = unit->AtomeCourant();
  if (!atom || !atom->lpSurface) return;
  atom->lpSurface->AfficheSurface(lpScreen->GetBackBuffer(), x, y, atom->dwAttributs);
}

}  // namespace

void cMenuEncyclopedia::Load(int page) {
  Article.clear();
  iControl = -1;
  iLimit = 0;
  MenuPage* p = menus.Page(page);
  if (!p) return;
  const int SW = lpScreen ? lpScreen->iWidth : 640;
  for (int i = 0; i < MENU_NB_CONTROLS; ++i) {
    MenuControl* c = p->Controls[i].get();
    if (!c || c->iType != MENU_PAGE_ENCYCLOPEDIE) continue;
    // A further encyclopedia control on the page replaces this one, article and limit included, so
    // the last one counts.
    iControl = i;
    c->iValue = 0;
    Article.clear();
    iLimit = 0;
    const int upW = menus.PictureWidth(PIC_UP), upH = menus.PictureHeight(PIC_UP);
    const int downW = menus.PictureWidth(PIC_DOWN), downH = menus.PictureHeight(PIC_DOWN);
    // The arrows are centred on the screen, not on the control: at width 640 an arrow 40 wide
    // spans 300 to 340.
    ArrowUp = RECT{SW / 2 - upW / 2, c->y0 - upH, SW / 2 - upW / 2 + upW, c->y0};
    ArrowDown = RECT{SW / 2 - downW / 2, c->y1, SW / 2 - downW / 2 + downW, c->y1 + downH};
    BYTE* data = nullptr;
    DWORD size = 0;
    // The control stays chosen when its file cannot be read, so the page then shows its frame
    // around an empty article.
    if (!c->szText[0] || !ReadWholeFile(c->szText, &data, &size)) continue;
    const std::vector<uint8_t> bytes(data, data + size);
    delete[] data;
    const long body = FindEncyclopediaArticle(bytes, c->szText2);
    if (body < 0) continue;
    // The layout reads through a pointer to bytes, so bytes must stay alive and unchanged until it
    // returns.
    EncyclopediaFile file{&bytes, static_cast<size_t>(body), GetEncyclopediaKey()};
    MenuEncyclopediaMetrics metrics;
    EncyclopediaLayout layout = LayoutEncyclopediaArticle(file, c->x0, c->y0, c->x1, c->y1, metrics);
    Article = std::move(layout.Items);
    iLimit = layout.iScrollLimit;
  }
}

void cMenuEncyclopedia::Scroll(int by) {
  MenuControl* c = menus.Control(iControl);
  if (!c) return;
  // With a limit of -300, a step of -20 from -290 stops at -300. The min keeps the bounds in order
  // for std::clamp, should the limit ever be positive.
  c->iValue = std::clamp(c->iValue + by, std::min(0, iLimit), 0);
}

void cMenuEncyclopedia::UpdateHover(MenuHover& hover) const {
  const MenuControl* c = menus.Control(iControl);
  if (!c) return;
  auto in = [&](const RECT& r) {
    return menus.Input().iMouseX >= r.left && menus.Input().iMouseX < r.right && menus.Input().iMouseY >= r.top &&
           menus.Input().iMouseY < r.bottom;
  };
  if (c->iValue < 0 && in(ArrowUp)) hover.iHoverArrow = 0;
  if (c->iValue > iLimit && in(ArrowDown)) hover.iHoverArrow = 1;
}

void cMenuEncyclopedia::HandleInput() {
  if (iControl < 0 || menus.Hovered().iHoverArrow < 0 || !(menus.Input().bLeftButton || menus.Input().bDoubleClick))
    return;
  // This moves two pixels per call for as long as the button is held; a positive step leads back
  // to the article's start.
  Scroll(menus.Hovered().iHoverArrow == 0 ? 2 : -2);
}

bool cMenuEncyclopedia::HandleKey(int key) {
  const MenuControl* c = menus.Control(iControl);
  if (!c) return false;
  // A page step is two thirds of the box, 200 pixels for a height of 300, so some lines stay in
  // sight. A scroll key returns true even at an end of the article, which keeps the arrow keys
  // from moving the focus.
  const int line = menus.FontHeight(0), page = (c->y1 - c->y0) * 2 / 3;
  switch (key) {
    case 17: Scroll(-line); return true;
    case 18: Scroll(line); return true;
    case 22: Scroll(-c->iValue); return true;
    case 23: Scroll(iLimit - c->iValue); return true;
    case 24: Scroll(page); return true;
    case 25: Scroll(-page); return true;
    default: return false;
  }
}

void cMenuEncyclopedia::Draw(const MenuControl& c) {
  const int SW = lpScreen ? lpScreen->iWidth : 640, SH = lpScreen ? lpScreen->iHeight : 480;
  for (const auto& item : Article) {
    const int y = c.y0 + c.iValue + item->y;
    if (item->iKind == ENCYCLO_ITEM_PICTURE) {
      if (y + item->iPictureHeight > 0 && y < SH) DrawUnitAt(item->lpPicture.get(), item->x, y);
      continue;
    }
    // Lines up to 40 pixels outside the box are still drawn; the frame pictures come after the
    // text and lie over them.
    if (y < c.y0 - 40 || y > c.y1 + 40) continue;
    float x = static_cast<float>(item->x);
    for (size_t k = 0; k < item->Characters.size(); ++k) {
      const int font = static_cast<uint8_t>(item->Fonts[k]);
      const uint8_t code = static_cast<uint8_t>(item->Characters[k]);
      cFont* f = font < NB_POLICES ? lpPolices[font] : nullptr;
      if (!f) continue;
      f->AfficheCaractere(code, static_cast<int>(x), y);
      // x is a float so that small blank extras add up: 0.4 at each of three blanks gives 1.2
      // pixels, where whole numbers would give none.
      x += static_cast<float>(f->LargeurCaractere(code) + 2);
      if (code == ' ') x += item->fBlankExtra;
    }
  }
  const int topW = menus.PictureWidth(PIC_ENCYCLO_TOP), topH = menus.PictureHeight(PIC_ENCYCLO_TOP);
  menus.DrawPicture(PIC_ENCYCLO_TOP, SW / 2 - topW / 2, c.y0 - topH);
  menus.DrawPicture(PIC_ENCYCLO_BOTTOM, SW / 2 - menus.PictureWidth(PIC_ENCYCLO_BOTTOM) / 2, c.y1);
  menus.DrawPicture(menus.Hovered().iHoverArrow == 0 ? PIC_UP_PRESSED : PIC_UP, ArrowUp.left, ArrowUp.top);
  menus.DrawPicture(menus.Hovered().iHoverArrow == 1 ? PIC_DOWN_PRESSED : PIC_DOWN, ArrowDown.left, ArrowDown.top);
}
