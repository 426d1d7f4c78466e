/*
 * Measures and draws text from glyph sheets of 16 x 16 cells, and keeps in each font a set of
 * queued texts that are redrawn frame after frame. InsereTexte copies a caller's cTextLine into a
 * slot; a slot is free exactly when its lpString is null. AfficheTextes and
 * AfficheTextesMultiLignes each pick their own texts through TexteADessiner, choose a style from
 * the flags and advance the slot's counters by the elapsed time. Glyphs reach the screen through
 * BlitCellule, using the widths BuildCharWidths measured. InitPackFont must run before the global
 * fonts are used, and ClosePackFont frees them.
 */
#include "render/Font.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/Erreur.h"
#include "core/IniFile.h"
#include "platform/ByteStream.h"
#include "render/PakGraf.h"
#include "render/PanelHeight.h"
#include "render/Screen.h"

cServiceSlot<IFontServices> FontServices("font services");

cFont* lpPolices[NB_POLICES] = {};
Unit* lpMasqueTitre = nullptr;

namespace {

// The order is fixed: a file's position is its index in lpPolices and the number in its "FONT%d"
// settings key, and the multi-line layout measures with entry 1.
const char* const FichiersPolices[NB_POLICES] = {
    ".\\FNT\\PETITE.GRK",           ".\\FNT\\NORMALE.GRK",
    ".\\FNT\\NORMALE_H.GRK",        ".\\FNT\\NORMALE_G.GRK",
    ".\\FNT\\FonteVN.grk",          ".\\FNT\\FonteVH.grk",
    ".\\FNT\\FonteVG.grk",          ".\\FNT\\FonteVP.GRK",
    ".\\FNT\\SmallFont_White.GRK",  ".\\FNT\\SmallFont_Red.GRK",
    ".\\FNT\\SmallFont_Green.GRK",  ".\\FNT\\SmallFont_Blue.GRK",
    ".\\FNT\\SmallFont_Yellow.GRK", ".\\FNT\\Neige.GRK",
    ".\\Fnt\\MiddleFont.GRK",       ".\\Fnt\\MiddleFont_White.GRK",
    ".\\Fnt\\MiddleFont_Red.GRK",   ".\\Fnt\\MiddleFont_Green.GRK",
    ".\\Fnt\\MiddleFont_Blue.GRK",  ".\\Fnt\\MiddleFont_Yellow.GRK",
};

const float DEUX_PI = 6.2831853f;

int ModeInterface() { return FontServices->ModeInterface(); }
int VitesseJeu() { return FontServices->VitesseJeu(); }

// The zero bytes that end lines in a multi-line layout do not count here; AfficheTexteMultiLignes
// steps over those itself.
bool FinDeLigne(char c) { return c == '\n' || c == '$'; }

// Copies `length` bytes of `text` into a new zero-filled buffer of `size` bytes.
char* Copie(const char* text, size_t length, size_t size) {
  // At most size - 1 bytes are copied into the zeroed buffer, so the result is terminated even
  // when the text is cut. The size must be at least 1.
  char* p = new char[size]();
  std::memcpy(p, text, length < size ? length : size - 1);
  return p;
}

}  // namespace

// The fallback to 640 x 480 lets text be laid out and tested against the edges while there is no
// screen.
int FontScreenWidth() { return lpScreen && lpScreen->iWidth > 0 ? lpScreen->iWidth : 640; }
int FontScreenHeight() { return lpScreen && lpScreen->iHeight > 0 ? lpScreen->iHeight : 480; }

// ---------------------------------------------------------------------------------
// cTextLine

cTextLine::cTextLine()
    : lpString(nullptr),
      rc{0, 0, 0, 0},
      dwFlags(0),
      lTime(TEXTE_PERMANENT),
      lDelayBeforeDraw(-1),
      lSequentialCurrentCounter(0),
      lNumberOfCharacterToDraw(0),
      iMaxCharOnX(0),
      iPixelPerCharacterDrawn(0),
      iPixelPerCharacterDrawnCounter(0),
      NbPixelDrawn(0),
      NbCharacterDrawn(0),
      cpt_scroll(0),
      iDecalX(0),
      fAlternativeAngle(4.712389f),
      bDisabled(0),
      iTaille(0) {}

cTextLine::cTextLine(const char* text, const RECT* rect, LONG delay, LONG time, DWORD flags) : cTextLine() {
  if (!text) text = "";
  const size_t length = std::strlen(text);
  if (rect) rc = *rect;
  lDelayBeforeDraw = delay;
  lTime = time;
  dwFlags = flags;
  iMaxCharOnX = static_cast<int>(length);
  if (flags & TEXTE_MULTILIGNES) {
    MiseEnPageMultiLignes(text, length);
  } else {
    // The spare bytes cover the iMaxCharOnX + 3 that InsereTexte copies: a text of 10 characters
    // has a 40-byte buffer, of which 13 are taken.
    iTaille = length + 30;
    lpString = Copie(text, length, iTaille);
  }
}

// Lays the text out in lines as wide as the screen, each ended by a zero byte. Every
// break and every "$" adds one byte and the text gets a trailing blank and line end,
// so the buffer holds twice the text and a margin: no layout can write past it.
void cTextLine::MiseEnPageMultiLignes(const char* text, size_t length) {
  iTaille = 2 * length + 32;
  lpString = new char[iTaille]();
  char* out = lpString;
  // Lines are measured with this font, whichever font later queues the text. Without it widths are
  // 0 and lines break only at "$".
  const cFont* font = lpPolices[1];
  const int W = FontScreenWidth();
  auto width = [&](size_t from, size_t to) {
    if (!font || to <= from) return 0;
    int w = 0;
    for (size_t i = from; i < to; ++i) w += font->LargeurCaractere(static_cast<BYTE>(out[i])) + 2;
    return w - 2;
  };
  size_t pos = 0, debut = 0;
  for (size_t i = 0; i < length && pos + 2 < iTaille; ++i) {
    const char c = text[i];
    if (c == '$') {
      out[pos++] = ' ';
      out[pos++] = 0;
      debut = pos;
      continue;
    }
    out[pos++] = c;
    // The open line is out[debut..pos). It is cut as soon as the character just added makes it
    // wider than the screen; a single character stays even if it is too wide, which keeps the loop
    // finite.
    while (pos - debut > 1 && width(debut, pos) > W && pos + 1 < iTaille) {
      size_t blanc = pos;
      for (size_t j = pos; j-- > debut;)
        if (out[j] == ' ') {
          blanc = j;
          break;
        }
      // After the last blank, or before the last character when the line has none.
      const size_t coupure = blanc < pos ? blanc + 1 : pos - 1;
      if (coupure <= debut) break;
      // For "abc def" with the blank at 3, coupure is 4: "def" moves from 4..6 to 5..7, a zero
      // goes to 4 and the new line starts at 5. The blank stays at the end of the upper line.
      std::memmove(out + coupure + 1, out + coupure, pos - coupure);
      out[coupure] = 0;
      ++pos;
      debut = coupure + 1;
    }
  }
  if (pos + 2 <= iTaille) {
    out[pos++] = ' ';
    out[pos++] = 0;
  }
  // Here the count is in bytes, inner zeros included, because the copy in InsereTexte and the
  // drawing loop must go past the first zero.
  iMaxCharOnX = static_cast<int>(pos);
  int lignes = 0;
  // Each line has exactly one zero, so their number is the number of lines. With H = 380 and three
  // lines of 20, the block runs from 160 to 220.
  for (size_t i = 0; i < pos; ++i) lignes += out[i] == 0;
  const int h = font ? font->iHauteurCellule : 0;
  const int H = FontScreenHeight() - CONTROL_PANEL_HEIGHT;
  rc.left = 0;
  rc.right = W;
  rc.top = (H - h * lignes) / 2;
  rc.bottom = (h * lignes + H) / 2;
}

cTextLine::~cTextLine() { Libere(); }

// Only the string and its size are reset. ChangeTexte relies on the rectangle, flags and times
// surviving, and a second call does no harm because the pointer is null.
void cTextLine::Libere() {
  delete[] lpString;
  lpString = nullptr;
  iTaille = 0;
}

// ---------------------------------------------------------------------------------
// cFont: creation and measures

cFont::cFont(const char* path, int index) : cFont(path, index, cIniFile("FONT.INI", nullptr, 0)) {}

cFont::cFont(const char* path, int index, const cIniFile& settings)
    : lpPlanche(nullptr),
      iLargeurCellule(0),
      iHauteurCellule(0),
      wCouleurSeparateur(0),
      iRapprochement(0),
      iCharacterDelay(1000),
      iFontDelay(100),
      TabLargeur{},
      iVitesse(20) {
  std::unique_ptr<Unit> planche;
  {
    PakGraf pack(path);
    if (pack.Data.size() < GRK_IMAGE_HEADER_SIZE) throw ThrowText("cFont::cFont : file not found");
    planche = std::make_unique<Unit>(&pack);
  }
  // BuildCharWidths reads lpPlanche and may throw. A constructor that throws does not run ~cFont,
  // so the unique_ptr keeps ownership until the measuring has succeeded.
  lpPlanche = planche.get();
  BuildCharWidths();
  lpPlanche = planche.release();
  iCharacterDelay = settings.GetInt("INIT", "CHARACTER_DELAY", 1000);
  iFontDelay = settings.GetInt("INIT", "FONT_DELAY", 100);
  iVitesse = settings.GetInt("SCROLL", "VITESSE", 20);
  char key[16];
  std::snprintf(key, sizeof(key), "FONT%d", index);
  iRapprochement = settings.GetInt("RAPPROCHEMENT", key, 0);
}

cFont::~cFont() {
  delete lpPlanche;
  for (cTextLine& t : Textes) t.Libere();
}

// The cell size comes from the sheet itself: the colour of the top-left pixel is followed right
// and down until it changes, which is where the first separator lies. Cells then repeat every cw +
// 1 and ch + 1 pixels, and each one is scanned for its ink.
void cFont::BuildCharWidths() {
  AtomGraf* atom = lpPlanche ? lpPlanche->AtomeCourant() : nullptr;
  if (!atom || !atom->lpSurface) throw ThrowText("cFont::BuildCharWidths : planche sans surface");
  DDSURFACEDESC desc;
  atom->LockSurface(&desc);
  if (!desc.lpSurface) throw ThrowText("cFont::BuildCharWidths : planche verrouillee");
  // The guard unlocks the surface on every way out, including the throws below.
  struct Unlock {
    AtomGraf* atom;
    void* address;
    ~Unlock() { atom->UnlockSurface(address); }
  } unlock{atom, desc.lpSurface};
  const int w = atom->Header.iWidth, h = atom->Header.iHeight;
  // Pixels are 16 bits wide, so a row needs at least 2 * w bytes; a negative pitch is refused too.
  if (desc.lPitch < 2 * w) throw ThrowText("cFont::BuildCharWidths : planche de caracteres invalide");
  // The locked sheet, row after row of lPitch bytes: every pixel read stays inside it.
  ByteReader sheet(desc.lpSurface, static_cast<size_t>(desc.lPitch) * static_cast<size_t>(h), "glyph sheet");
  auto pixel = [&](int x, int y) {
    sheet.Seek(static_cast<size_t>(y) * static_cast<size_t>(desc.lPitch) + static_cast<size_t>(x) * 2);
    return sheet.U16();
  };
  // Sixteen cells need fifteen separators between them: with cw = 15 the sheet must be at least 16
  // * 16 - 1 = 255 pixels wide.
  const WORD key = pixel(0, 0);
  int cw = 0, ch = 0;
  while (cw < w && pixel(cw, 0) == key) ++cw;
  while (ch < h && pixel(0, ch) == key) ++ch;
  // The 16 x 16 cells and their separators must lie inside the sheet.
  if (cw >= w || ch >= h || 16 * (int64_t(cw) + 1) - 1 > w || 16 * (int64_t(ch) + 1) - 1 > h)
    throw ThrowText("cFont::BuildCharWidths : planche de caracteres invalide");
  wCouleurSeparateur = pixel(cw, 0);
  iLargeurCellule = cw;
  iHauteurCellule = ch;
  int somme = 0, nombre = 0;
  for (int code = 0; code < 256; ++code) {
    const int x0 = (code % 16) * (cw + 1), y0 = (code / 16) * (ch + 1);
    int largeur = 0;
    // Columns are searched from the right, and the first one holding a non-zero pixel gives the
    // width: ink ending in column 6 makes a width of 7. A cell without ink keeps 0.
    for (int x = cw - 1; x >= 0 && largeur == 0; --x)
      for (int y = 0; y < ch; ++y)
        if (pixel(x0 + x, y0 + y) != 0) {
          largeur = x + 1;
          break;
        }
    TabLargeur[code] = largeur;
    if (largeur) {
      somme += largeur;
      ++nombre;
    }
  }
  // The blank takes the rounded mean width of the inked glyphs, less one: 90 glyphs totalling 700
  // give (700 + 45) / 90 = 8, so 7.
  if (nombre) TabLargeur[' '] = (somme + nombre / 2) / nombre - 1;
}

// Each character advances by its width plus 2 and the last gap is taken off: widths 5 and 7 make
// 14. Without stopAtDollar the line marks are measured like other characters.
int cFont::LargeurChaine(const char* text, bool stopAtDollar) const {
  if (!text || !*text) return 0;
  int w = 0;
  for (const char* p = text; *p && !(stopAtDollar && *p == '$'); ++p) w += TabLargeur[static_cast<BYTE>(*p)] + 2;
  return w - 2;
}

// ---------------------------------------------------------------------------------
// Direct drawing

void cFont::BlitCellule(BYTE code, int x, int y, const RECT* clip) {
  AtomGraf* atom = lpPlanche ? lpPlanche->AtomeCourant() : nullptr;
  if (!atom) return;
  // The high and low halves of the code select row and column: code 65 is in row 4, column 1.
  RECT src{(code % 16) * (iLargeurCellule + 1), (code / 16) * (iHauteurCellule + 1), 0, 0};
  src.right = src.left + TabLargeur[code];
  src.bottom = src.top + iHauteurCellule;
  // Left and top are cut first because they move x and y, which the right and bottom tests then
  // use. With x = 10 and a clip starting at 14, the source loses 4 columns and drawing starts at
  // 14.
  if (clip) {
    if (x < clip->left) {
      src.left += clip->left - x;
      x = clip->left;
    }
    if (y < clip->top) {
      src.top += clip->top - y;
      y = clip->top;
    }
    if (x + (src.right - src.left) > clip->right) src.right = src.left + (clip->right - x);
    if (y + (src.bottom - src.top) > clip->bottom) src.bottom = src.top + (clip->bottom - y);
  }
  // This catches glyphs wholly outside the clip, whose rectangle has turned empty or inverted, and
  // codes without width.
  if (src.right <= src.left || src.bottom <= src.top) return;
  atom->AfficheRect(&src, x, y);
}

// Returns -1 without drawing for a line mark or a glyph that does not fit before the right edge;
// the caller must then change line or leave its pen where it is. On a 640-pixel screen a glyph of
// width 8 still fits at 630 but not at 631.
int cFont::AfficheCaractere(BYTE code, int x, int y) {
  if (FinDeLigne(static_cast<char>(code))) return -1;
  if (x + TabLargeur[code] + 2 > FontScreenWidth()) return -1;
  BlitCellule(code, x, y, nullptr);
  return 0;
}

int cFont::AfficheCaractereClip(BYTE code, int x, int y, const RECT* rect) {
  if (FinDeLigne(static_cast<char>(code))) return -1;
  if (x + TabLargeur[code] + 2 > FontScreenWidth()) return -1;
  BlitCellule(code, x, y, rect);
  return 0;
}

void cFont::AfficheChaine(const char* text, int x, int y) {
  if (!text) return;
  int px = x;
  for (const char* p = text; *p; ++p) {
    const BYTE c = static_cast<BYTE>(*p);
    if (AfficheCaractere(c, px, y) < 0) {
      y += iHauteurCellule;
      px = x;
      continue;
    }
    px += TabLargeur[c] + 2;
  }
}

// Only the text up to the first "$" is measured. Bits 1 and 2 choose the horizontal place, 4 and 8
// the vertical one. For bottom alignment in a rectangle from 0 to 100 with 20-pixel cells, y is 80
// on a screen taller than 480 and 30 otherwise, where the text sits just above the middle.
void cFont::PositionneChaine(const char* text, DWORD flags, const RECT* r, int* x, int* y) {
  const int width = LargeurChaine(text, true);
  if ((flags & 3) == 3)
    *x = r->left + (r->right - r->left) / 2 - width / 2;
  else if ((flags & 3) == 2)
    *x = r->right - width;
  else
    *x = r->left;
  if ((flags & 12) == 12)
    *y = (r->bottom - r->top) / 2 + r->top - iHauteurCellule / 2;
  else if ((flags & 12) == 8)
    *y = FontScreenHeight() > 480 ? r->top + (r->bottom - r->top) - iHauteurCellule
                                  : r->top + (r->bottom - r->top) / 2 - iHauteurCellule;
  else
    *y = r->top;
}

// Returns the height added by line breaks, so 0 for a text that stayed on one line. The justified
// style draws on a single line and always returns 0.
int cFont::AfficheChaineRect(const char* text, const RECT* r, DWORD flags) {
  if (!text || !r) return 0;
  int x = 0, y = 0;
  PositionneChaine(text, flags, r, &x, &y);
  if (!(flags & TEXTE_JUSTIFIE)) {
    int sauts = 0;
    for (const char* p = text; *p; ++p) {
      const BYTE c = static_cast<BYTE>(*p);
      if (AfficheCaractere(c, x, y) < 0) {
        y += iHauteurCellule;
        x = r->left;
        ++sauts;
        // A line mark is used up by the break, whereas a glyph that did not fit is tried once more
        // at the left. If it is refused again it is dropped, so the loop always moves on.
        if (FinDeLigne(*p)) continue;
        if (AfficheCaractere(c, x, y) < 0) continue;
      }
      x += TabLargeur[c] + 2;
    }
    return sauts * iHauteurCellule;
  }
  int blancs = 0;
  for (const char* p = text; *p; ++p) blancs += *p == ' ';
  float extra = 0.0f;
  if (blancs) {
    // The room left over is shared among the blanks: a 180-pixel text with 4 blanks in a 200-pixel
    // rectangle gets 5 more per blank. A text that is too wide shrinks them, but by no more than
    // half a blank's advance.
    extra = static_cast<float>(r->right - r->left - LargeurChaine(text)) / static_cast<float>(blancs);
    const float minimum = -static_cast<float>(TabLargeur[' '] + 2) / 2.0f;
    if (extra < minimum) extra = minimum;
  }
  // The pen stays fractional so that the rounding of each extra does not add up along the line.
  float pen = static_cast<float>(x);
  for (const char* p = text; *p; ++p) {
    const BYTE c = static_cast<BYTE>(*p);
    if (!FinDeLigne(*p)) AfficheCaractere(c, static_cast<int>(pen), y);
    pen += static_cast<float>(TabLargeur[c] + 2);
    if (c == ' ') pen += extra;
  }
  return 0;
}

// ---------------------------------------------------------------------------------
// Queued texts

int cFont::AjouteTexte(const cTextLine* line) { return InsereTexte(line); }

// The queue keeps its own copy, so the caller still owns the line. The first slot that is free is
// taken, or for a progressive text the first that is free or already progressive. The result is
// the slot number, or -1 when nothing fits.
int cFont::InsereTexte(const cTextLine* line) {
  if (!line || !line->lpString) return -1;
  int slot = -1;
  for (int i = 0; i < NB_TEXTES && slot < 0; ++i) {
    if (!Textes[i].lpString)
      slot = i;
    else if ((line->dwFlags & TEXTE_PROGRESSIF) && (Textes[i].dwFlags & TEXTE_PROGRESSIF))
      slot = i;
  }
  if (slot < 0) return -1;
  cTextLine& t = Textes[slot];
  t.Libere();
  // The slot takes the first iMaxCharOnX + 3 bytes, never more than the line holds.
  const size_t taille = static_cast<size_t>(line->iMaxCharOnX < 0 ? 0 : line->iMaxCharOnX) + 3;
  t.lpString = new char[taille]();
  // A byte copy is needed because a multi-line text contains zeros between its lines.
  std::memcpy(t.lpString, line->lpString, (taille < line->iTaille ? taille : line->iTaille));
  t.lpString[taille - 1] = 0;
  t.iTaille = taille;
  t.rc = line->rc;
  t.dwFlags = line->dwFlags;
  t.lTime = line->lTime;
  t.lDelayBeforeDraw = line->lDelayBeforeDraw;
  t.lSequentialCurrentCounter = line->lSequentialCurrentCounter;
  t.lNumberOfCharacterToDraw = line->lNumberOfCharacterToDraw;
  t.iMaxCharOnX = line->iMaxCharOnX;
  t.iPixelPerCharacterDrawn = line->iPixelPerCharacterDrawn;
  t.iPixelPerCharacterDrawnCounter = line->iPixelPerCharacterDrawnCounter;
  t.NbPixelDrawn = line->NbPixelDrawn;
  t.NbCharacterDrawn = line->NbCharacterDrawn;
  t.cpt_scroll = line->cpt_scroll;
  t.iDecalX = line->iDecalX;
  t.fAlternativeAngle = line->fAlternativeAngle;
  t.bDisabled = 0;
  // One text of each of these kinds at a time. A multi-line text is centred on the
  // whole screen: an earlier one still shown would be drawn under the new one, both
  // unreadable, so it goes too, not only the later ones.
  const DWORD uniques[] = {TEXTE_PROGRESSIF, TEXTE_MULTILIGNES};
  // For the progressive kind, later slots are enough: the search above would have stopped at an
  // earlier one. If slot 1 was free and slot 3 held the old text, the new one is in 1 and 3 is
  // freed here.
  for (DWORD kind : uniques)
    if (t.dwFlags & kind)
      for (int i = kind == TEXTE_MULTILIGNES ? 0 : slot + 1; i < NB_TEXTES; ++i)
        if (i != slot && Textes[i].lpString && (Textes[i].dwFlags & kind)) Textes[i].Libere();
  return slot;
}

int cFont::SupprimeTexte(int slot) {
  if (!SlotValide(slot) || !Textes[slot].lpString) return -1;
  Textes[slot].Libere();
  return 0;
}

// The text must not point into the slot's own buffer, which is freed before the copy. Position,
// flags, times and counters are kept, so a text that had been fully revealed shows its new content
// at once.
int cFont::ChangeTexte(int slot, const char* text) {
  if (!SlotValide(slot) || !Textes[slot].lpString || !text) return -1;
  cTextLine& t = Textes[slot];
  const size_t length = std::strlen(text);
  t.Libere();
  t.iTaille = length + 1;
  t.lpString = Copie(text, length, t.iTaille);
  t.iMaxCharOnX = static_cast<int>(length);
  return 0;
}

int cFont::ConcateneTexte(int slot, const char* text) {
  if (!SlotValide(slot) || !Textes[slot].lpString || !text) return -1;
  // The joined string is built apart first because ChangeTexte frees the slot's buffer before it
  // copies.
  std::string s = std::string(Textes[slot].lpString) + " - " + text;
  return ChangeTexte(slot, s.c_str());
}

// A disabled text also stands still: TexteADessiner turns it away before its delay is counted and
// no style runs its time down. Texts queued afterwards start enabled.
void cFont::DesactiveTextes() {
  for (cTextLine& t : Textes) t.bDisabled = 1;
}

void cFont::ActiveTextes() {
  for (cTextLine& t : Textes) t.bDisabled = 0;
}

void cFont::VideTextes() {
  for (cTextLine& t : Textes) t.Libere();
}

// Unless the text is centred vertically, only x is kept from PositionneChaine. The new y is the
// middle of the rectangle less half a cell, moved 45 up, or for bottom alignment 45 down on
// screens taller than 480 and not at all on others. It is stored in rc.top too, which also places
// the mask in AfficheTexteProgressif.
void cFont::PositionneTexte(int slot, DWORD flags, int* x, int* y) {
  cTextLine& t = Textes[slot];
  PositionneChaine(t.lpString, flags, &t.rc, x, y);
  if ((flags & 12) == 12) return;
  int decalage = -45;
  if ((flags & 12) == 8) decalage = FontScreenHeight() > 480 ? 45 : 0;
  t.rc.top = t.rc.top + (t.rc.bottom - t.rc.top) / 2 - iHauteurCellule / 2 + decalage;
  *y = t.rc.top;
}

// Whether a queued line is drawn this frame by the single-line or the multi-line
// pass; an expired line is freed, a delayed one only counts its delay down.
static bool TexteADessiner(cTextLine& t, int elapsed, bool multilignes, int mode) {
  if (!t.lpString) return false;
  // Only a time below 0 has expired: 100 counted down in steps of 50 is drawn at 100, 50 and 0 and
  // freed on the next call.
  if (t.lTime < 0) {
    t.Libere();
    return false;
  }
  if (t.bDisabled) return false;
  // The call that takes the delay below 0 still draws nothing: from 100 in steps of 50, three
  // calls return false before one can draw.
  if (t.lDelayBeforeDraw >= 0) {
    t.lDelayBeforeDraw -= elapsed;
    return false;
  }
  if (((t.dwFlags & TEXTE_MULTILIGNES) != 0) != multilignes) return false;
  if ((t.dwFlags & TEXTE_CACHE_MODE2) && mode == 2) return false;
  if ((t.dwFlags & TEXTE_SEUL_MODE2) && mode != 2) return false;
  return true;
}

void cFont::AfficheTextes(int elapsed) {
  const int mode = ModeInterface();
  for (int i = 0; i < NB_TEXTES; ++i) {
    cTextLine& t = Textes[i];
    if (!TexteADessiner(t, elapsed, false, mode)) continue;
    int x = 0, y = 0;
    PositionneTexte(i, t.dwFlags, &x, &y);
    // The order of the tests is the priority when several style flags are set. The progressive and
    // clipped styles start from the rectangle, so they take no x.
    if (t.dwFlags & TEXTE_PROGRESSIF)
      AfficheTexteProgressif(i, y, elapsed);
    else if (t.dwFlags & TEXTE_DEFILANT)
      AfficheTexteDefilant(i, x, y, elapsed);
    else if (t.dwFlags & TEXTE_CLIP)
      AfficheTexteClip(i, y, elapsed);
    else
      AfficheTexteSimple(i, x, y, elapsed);
  }
}

void cFont::AfficheTextesMultiLignes(int elapsed) {
  const int mode = ModeInterface();
  for (int i = 0; i < NB_TEXTES; ++i) {
    if (!TexteADessiner(Textes[i], elapsed, true, mode)) continue;
    AfficheTexteMultiLignes(i, elapsed);
  }
}

// ---------------------------------------------------------------------------------
// Styles

void cFont::AfficheTexteSimple(int slot, int x, int y, int elapsed) {
  cTextLine& t = Textes[slot];
  AfficheChaine(t.lpString, x, y);
  t.lNumberOfCharacterToDraw = static_cast<LONG>(std::strlen(t.lpString));
  if (t.lTime != TEXTE_PERMANENT) t.lTime -= elapsed;
}

// Reveals characters as time passes and returns true once all are shown; a counter of -1 marks
// that state. With a step of 100, an elapsed time of 250 reveals 2 characters and carries 50 over.
// The step grows with VitesseJeu, and a step of 0 or less reveals everything at once.
bool cFont::AvanceCompteur(cTextLine& t, int elapsed, int length) {
  if (t.lSequentialCurrentCounter == -1) return true;
  t.lSequentialCurrentCounter += elapsed;
  const long pas = static_cast<long>(iCharacterDelay) * VitesseJeu();
  if (pas <= 0) {
    t.lNumberOfCharacterToDraw = length;
  } else {
    while (t.lNumberOfCharacterToDraw < length && t.lSequentialCurrentCounter >= pas) {
      ++t.lNumberOfCharacterToDraw;
      t.lSequentialCurrentCounter -= pas;
    }
  }
  if (t.lNumberOfCharacterToDraw >= length) {
    t.lNumberOfCharacterToDraw = length;
    t.lSequentialCurrentCounter = -1;
    return true;
  }
  return false;
}

void cFont::AfficheTexteDefilant(int slot, int x, int y, int elapsed) {
  cTextLine& t = Textes[slot];
  const int length = static_cast<int>(std::strlen(t.lpString));
  // The display time starts to run only when the text is complete, so a long text is not cut short
  // by its own reveal.
  if (t.lSequentialCurrentCounter == -1) {
    AfficheChaine(t.lpString, x, y);
    if (t.lTime != TEXTE_PERMANENT) t.lTime -= elapsed;
    return;
  }
  AvanceCompteur(t, elapsed, length);
  int px = x;
  for (int i = 0; i < t.lNumberOfCharacterToDraw && i < length; ++i) {
    const char c = t.lpString[i];
    if (FinDeLigne(c)) {
      // The next line is centred on half the rectangle's right coordinate.
      const char* suite = t.lpString + i + 1;
      int w = 0;
      for (const char* p = suite; *p && !FinDeLigne(*p); ++p) w += TabLargeur[static_cast<BYTE>(*p)] + 2;
      y += iHauteurCellule;
      px = t.rc.right / 2 - (w > 0 ? w - 2 : 0) / 2;
      continue;
    }
    if (AfficheCaractere(static_cast<BYTE>(c), px, y) == 0) px += TabLargeur[static_cast<BYTE>(c)] + 2;
  }
  // The glyph of code 0 serves as the cursor, one cell beyond the pen, and disappears when the
  // reveal ends.
  if ((t.dwFlags & TEXTE_CURSEUR) && t.lSequentialCurrentCounter != -1) AfficheCaractere(0, px + iLargeurCellule, y);
}

void cFont::AfficheTexteClip(int slot, int y, int elapsed) {
  cTextLine& t = Textes[slot];
  const RECT& r = t.rc;
  // iVitesse is the number of pixels per 1000 units of elapsed time. At 20, an elapsed 120 gives 2
  // pixels, which use up 100, and the other 20 stay in cpt_scroll so that short frames still add
  // up.
  if (iVitesse > 0) {
    t.cpt_scroll += elapsed;
    const int pixels = static_cast<int>(static_cast<long long>(t.cpt_scroll) * iVitesse / 1000);
    t.NbPixelDrawn += pixels;
    t.cpt_scroll -= static_cast<int>(static_cast<long long>(pixels) * 1000 / iVitesse);
  }
  const int length = static_cast<int>(std::strlen(t.lpString));
  int px = r.right - t.NbPixelDrawn;
  for (int i = t.NbCharacterDrawn; i < length && px < r.right; ++i) {
    const BYTE c = static_cast<BYTE>(t.lpString[i]);
    const int avance = TabLargeur[c] + 2;
    // A first character that has wholly left on the left is dropped and its advance taken off
    // NbPixelDrawn, so the next one stays in place. In a rectangle from 100 to 200 with an advance
    // of 10 and 110 pixels drawn, the pen is at 90; afterwards 100 pixels are counted and the next
    // character starts at 100.
    if (i == t.NbCharacterDrawn && px + avance <= r.left) {
      ++t.NbCharacterDrawn;
      t.NbPixelDrawn -= avance;
      px += avance;
      continue;
    }
    AfficheCaractereClip(c, px, y, &r);
    px += avance;
  }
  // This style ends when its last character has left, not by lTime.
  if (t.NbCharacterDrawn >= length) t.Libere();
}

void cFont::AfficheTexteProgressif(int slot, int y, int elapsed) {
  cTextLine& t = Textes[slot];
  const RECT& r = t.rc;
  const int largeur = LargeurChaine(t.lpString);
  const int boite = r.right - r.left;
  // A text narrower than its rectangle stands still and needs no mask.
  if (largeur < boite) {
    AfficheChaine(t.lpString, r.left, y);
    return;
  }
  t.lSequentialCurrentCounter += elapsed;
  // A longer text swings between its two ends on a sine. The starting angle of 4.712389 has a sine
  // of -1, so the offset begins at 0 and the start of the text shows first; a 300-pixel text in a
  // 200-pixel box moves between 0 and 100. Without the iFontDelay > 0 test a delay of 0 would loop
  // for ever.
  while (iFontDelay > 0 && t.lSequentialCurrentCounter >= iFontDelay) {
    t.fAlternativeAngle += 0.05f;
    if (t.fAlternativeAngle > DEUX_PI) t.fAlternativeAngle -= DEUX_PI;
    t.lSequentialCurrentCounter -= iFontDelay;
    t.iDecalX = static_cast<int>((std::sin(t.fAlternativeAngle) + 1.0f) * static_cast<float>(largeur - boite) * 0.5f);
  }
  int px = r.left - t.iDecalX;
  for (const char* p = t.lpString; *p && px < r.right; ++p) {
    const BYTE c = static_cast<BYTE>(*p);
    const int avance = TabLargeur[c] + 2;
    if (px + avance > r.left) AfficheCaractereClip(c, px, y, &r);
    px += avance;
  }
  // The mask is drawn after the glyphs so that it lies over the left edge, where they are cut. It
  // is optional.
  AtomGraf* masque = lpMasqueTitre ? lpMasqueTitre->AtomeCourant() : nullptr;
  if (masque && masque->lpSurface)
    masque->lpSurface->AfficheSurface(nullptr, r.left - 9 - masque->Header.iHotX, r.top + 2 - masque->Header.iHotY,
                                      masque->dwAttributs);
}

void cFont::AfficheTexteMultiLignes(int slot, int elapsed) {
  cTextLine& t = Textes[slot];
  // The byte count includes the zeros between lines; the comparison with iTaille keeps the walk
  // inside the buffer.
  const int total = t.iMaxCharOnX < static_cast<int>(t.iTaille) ? t.iMaxCharOnX : static_cast<int>(t.iTaille) - 1;
  bool complet = true;
  if (t.dwFlags & TEXTE_DEFILANT)
    complet = AvanceCompteur(t, elapsed, total);
  else
    t.lNumberOfCharacterToDraw = total;
  const int W = FontScreenWidth();
  int montres = static_cast<int>(t.lNumberOfCharacterToDraw);
  int y = t.rc.top;
  int i = 0;
  while (i < total && montres > 0) {
    const char* ligne = t.lpString + i;
    const int longueur = static_cast<int>(strnlen(ligne, static_cast<size_t>(total - i)));
    // The whole line is measured even when only part of it is revealed, so its characters do not
    // shift as more appear.
    const int largeur = LargeurChaine(std::string(ligne, static_cast<size_t>(longueur)).c_str());
    // The advance of a blank is added back so that the one ending a line hardly affects the
    // centring: with W = 640, a blank of 6 and a measured width of 108, px is 271.
    int px = (W + TabLargeur[' '] + 2 - largeur + 2) / 2;
    for (int k = 0; k < longueur && montres > 0; ++k, --montres) {
      const BYTE c = static_cast<BYTE>(ligne[k]);
      if (AfficheCaractere(c, px, y) == 0) px += TabLargeur[c] + 2;
    }
    // The zero counts as a revealed character, just as it does in total. With "AB " as first line
    // and 5 to show, 3 go to its characters, 1 to its end and 1 to the second line.
    --montres;  // the line end
    i += longueur + 1;
    y += iHauteurCellule;
  }
  if (complet && t.lTime != TEXTE_PERMANENT) t.lTime -= elapsed;
}

// ---------------------------------------------------------------------------------
// Global fonts

void InitPackFont() {
  // The fonts' sheets are made in system memory, and only they.
  struct SystemMemory {
    // A guard object resets the flag even if a font fails to load and the function is left by an
    // exception.
    SystemMemory() { bSurfacesEnMemoireSysteme = 1; }
    ~SystemMemory() { bSurfacesEnMemoireSysteme = 0; }
  } systemMemory;
  const cIniFile settings("FONT.INI", nullptr, 0);
  for (int i = 0; i < NB_POLICES; ++i) lpPolices[i] = new cFont(FichiersPolices[i], i, settings);
  PakGraf masque(".\\grk\\StatTitleCache.grk");
  lpMasqueTitre = new Unit(&masque);
  WriteLog("InitPackFont : OK\n");
}

// Must come before a second InitPackFont, which overwrites the pointers without deleting what they
// hold. They are set to null because the layout, the progressive style and ClearPackFont test
// them.
void ClosePackFont() {
  delete lpMasqueTitre;
  lpMasqueTitre = nullptr;
  for (int i = NB_POLICES - 1; i >= 0; --i) {
    delete lpPolices[i];
    lpPolices[i] = nullptr;
  }
}

// The queued texts are not part of a saved game: its chunks have no place for them, and
// they are what the screen shows, not the world. A loaded game starts from those the
// mission's set-up queued (the panel's counters); a message or title showing at the
// save is not shown again.
void ClearPackFont() {
  // The null test allows the call while the fonts are not loaded.
  for (cFont* f : lpPolices)
    if (f) f->VideTextes();
}
