// Bitmap fonts: a glyph sheet of 16 x 16 cells taken from a GRK pack, the width of
// every character measured from it, direct string drawing, and up to 16 queued text
// lines drawn every frame with an animation style. Twenty fonts are global.
//
// The glyph sheet: cells of W x H pixels separated by one-pixel separator lines, so
// that cell (column, row) starts at (column x (W + 1), row x (H + 1)). The top-left
// pixel is the key colour (black); the top row of the sheet starts with the W key
// pixels of cell 0 followed by the first separator pixel, and the first column with
// its H key pixels followed by a separator pixel, which is how the cell size is found.
#pragma once
#include <cstddef>

#include "core/Service.h"
#include "platform/win/Win.h"
#include "render/Sprite.h"

class cIniFile;

#define NB_TEXTES 16
#define NB_POLICES 20
// An lTime that keeps the text until it is removed.
#define TEXTE_PERMANENT 0x100000

// Text line flags.
#define TEXTE_CENTRE_X 0x3
#define TEXTE_DROITE 0x2
#define TEXTE_CENTRE_Y 0xC
#define TEXTE_BAS 0x8
#define TEXTE_DEFILANT 0x10
#define TEXTE_CURSEUR 0x20
#define TEXTE_CLIP 0x40
#define TEXTE_CACHE_MODE2 0x80
#define TEXTE_SEUL_MODE2 0x100
#define TEXTE_PROGRESSIF 0x200
#define TEXTE_JUSTIFIE 0x400
#define TEXTE_MULTILIGNES 0x800

// The two values of the in-game interface, which lies above the drawing layer, that
// the fonts read: the interface root's display mode and the integer game speed.
class IFontServices {
 public:
  virtual ~IFontServices() = default;
  virtual int ModeInterface() = 0;
  virtual int VitesseJeu() = 0;
};
extern cServiceSlot<IFontServices> FontServices;

class cTextLine {
 public:
  cTextLine();
  cTextLine(const char* text, const RECT* rect, LONG delay, LONG time, DWORD flags);
  ~cTextLine();
  cTextLine(const cTextLine&) = delete;
  cTextLine& operator=(const cTextLine&) = delete;

  // Frees the text: the slot becomes empty.
  void Libere();

  char* lpString;
  RECT rc;
  DWORD dwFlags;
  LONG lTime;
  LONG lDelayBeforeDraw;
  LONG lSequentialCurrentCounter;
  LONG lNumberOfCharacterToDraw;
  int iMaxCharOnX;
  int iPixelPerCharacterDrawn;
  int iPixelPerCharacterDrawnCounter;
  int NbPixelDrawn;
  int NbCharacterDrawn;
  int cpt_scroll;
  int iDecalX;
  float fAlternativeAngle;
  BYTE bDisabled;
  // Bytes allocated for lpString: every read and write of the text stays below it.
  size_t iTaille;

 private:
  void MiseEnPageMultiLignes(const char* text, size_t length);
};

class cFont {
 public:
  cFont(const char* path, int index);
  // The same with the reader of "FONT.INI" that every font of the start shares.
  cFont(const char* path, int index, const cIniFile& settings);
  virtual ~cFont();
  cFont(const cFont&) = delete;
  cFont& operator=(const cFont&) = delete;

  void BuildCharWidths();

  // Width of a character and of a string (the advances minus 2); the string width
  // stops at `end` characters, or at the first "$" when `stopAtDollar`.
  int LargeurCaractere(BYTE code) const { return TabLargeur[code]; }
  int LargeurChaine(const char* text, bool stopAtDollar = false) const;

  int AfficheCaractere(BYTE code, int x, int y);
  int AfficheCaractereClip(BYTE code, int x, int y, const RECT* rect);
  void AfficheChaine(const char* text, int x, int y);
  void PositionneChaine(const char* text, DWORD flags, const RECT* rect, int* x, int* y);
  int AfficheChaineRect(const char* text, const RECT* rect, DWORD flags);

  int AjouteTexte(const cTextLine* line);
  int InsereTexte(const cTextLine* line);
  int SupprimeTexte(int slot);
  int ChangeTexte(int slot, const char* text);
  int ConcateneTexte(int slot, const char* text);
  void DesactiveTextes();
  void ActiveTextes();
  // Frees every queued text.
  void VideTextes();
  void PositionneTexte(int slot, DWORD flags, int* x, int* y);
  void AfficheTextes(int elapsed);
  void AfficheTextesMultiLignes(int elapsed);

  void AfficheTexteSimple(int slot, int x, int y, int elapsed);
  void AfficheTexteDefilant(int slot, int x, int y, int elapsed);
  void AfficheTexteClip(int slot, int y, int elapsed);
  void AfficheTexteProgressif(int slot, int y, int elapsed);
  void AfficheTexteMultiLignes(int slot, int elapsed);

  Unit* lpPlanche;  // the glyph sheet
  int iLargeurCellule;
  int iHauteurCellule;
  cTextLine Textes[NB_TEXTES];
  WORD wCouleurSeparateur;
  int iRapprochement;  // FONT<n>: read, not used by the drawing
  int iCharacterDelay;
  int iFontDelay;
  int TabLargeur[256];
  int iVitesse;

 private:
  // Draws the cell of `code` at (x, y), cut to `clip` when given.
  void BlitCellule(BYTE code, int x, int y, const RECT* clip);
  // Advances a typed-out counter by `elapsed`; true once every character is shown.
  bool AvanceCompteur(cTextLine& t, int elapsed, int length);
  bool SlotValide(int slot) const { return slot >= 0 && slot < NB_TEXTES; }
};

// The 20 global fonts (index 1, "NORMALE", lays out the multi-line texts) and the
// mask drawn over the cut edge of sliding titles.
extern cFont* lpPolices[NB_POLICES];
extern Unit* lpMasqueTitre;

void InitPackFont();
void ClosePackFont();
void ClearPackFont();

// The screen size the fonts lay out and clip against (640 x 480 without a screen).
int FontScreenWidth();
int FontScreenHeight();
