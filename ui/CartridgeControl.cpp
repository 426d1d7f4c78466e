/*
 * Builds, lays out and draws the scrolling panels of cartridges for rooms, units and work
 * preferences, and the strip of laying cells. SetFromFile fixes a panel's type and title, then
 * Fill creates the rows between two arrow rows and computes the sizes. Each DrawPanel scrolls,
 * places the rows in screen coordinates and paints them, so hit tests depend on the last layout. A
 * row owns its icon, which passes clicks back to the row. The root keeps pointers to the panels
 * and to the hovered and pressed controls, so destruction starts by withdrawing them there.
 */
#include "ui/CartridgeControl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include "anthill/Anthill.h"
#include "anthill/RoomFeatures.h"
#include "anthill/RoomTypes.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/IniFile.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "net/Reseau.h"
#include "render/Font.h"
#include "render/PanelHeight.h"
#include "render/Sprite.h"
#include "ui/ControlManager.h"
#include "ui/Ihm.h"
#include "ui/IhmControles.h"
#include "world/Niveaux.h"
#include "world/TheCamps.h"

namespace {

// One row kind of a panel: its LIST.INI key, interface resource and kinds.
struct ROW_KIND {
  const char* key;
  int32_t resource;
  // The number that the rest of the panel works with: a room type whose features give the cost, an
  // insect type, or an index into the work preference counts.
  int32_t kind;
  int32_t secondKind;    // rooms only, -1 otherwise
  const char* itemName;  // units only
};

// The order of each table is the order of the rows after a Fill. A room with two kinds is one row
// with two costs, and FindCartridgeByKey finds it by either: 3 and 4 both lead to the hatchery.
const ROW_KIND RoomRows[] = {
    {"beetleroom", 71, 9, -1, nullptr},   {"corridor", 72, 15, -1, nullptr},  {"hatchery", 73, 3, 4, nullptr},
    {"guardroom", 74, 13, 14, nullptr},   {"gourdroom", 75, 12, -1, nullptr}, {"gnatroom", 76, 11, -1, nullptr},
    {"myceliumroom", 77, 8, -1, nullptr}, {"maturation", 78, 0, 1, nullptr},  {"greenflyroom", 79, 10, -1, nullptr},
    {"nuptial", 80, 2, -1, nullptr},      {"solarium", 81, 5, -1, nullptr},   {"warehouse", 82, 6, 7, nullptr},
};

const ROW_KIND UnitRows[] = {
    {"worker", 83, 31, -1, "Cartouvriere"},
    {"nurse", 84, 30, -1, "Cartnourrice"},
    {"builder", 85, 24, -1, "Cartconstructrice"},
    {"farmer", 86, 26, -1, "Cartcultivatrice"},
    {"soldier", 87, 34, -1, "Cartsoldate"},
    {"melee", 88, 25, -1, "Cartcac"},
    {"gunner", 89, 22, -1, "Cartartilleuse"},
    {"explorer", 90, 27, -1, "Cartexploratrice"},
    {"elite", 91, 35, -1, "Cartsoldatereine"},
    {"tanker", 92, 36, -1, "Carttank"},
    {"gourd", 93, 28, -1, "Cartgourde"},
    {"doorkeeper", 94, 23, -1, "Cartconcierge"},
    {"princess", 95, 32, -1, "Cartprincesse"},
    {"Sartilleuse", 96, 37, -1, "Cartsuperartilleurse"},
    {"explosive", 97, 38, -1, "Cartexplosive"},
    {"PunchingBall", 98, 39, -1, "Cartpunchingball"},
    {"gourdePortee", 99, 40, -1, "Cartgourdeportee"},
};

const ROW_KIND PreferenceRows[] = {
    {"food", 100, 1, -1, nullptr},        {"material", 101, 2, -1, nullptr}, {"egg", 102, 3, -1, nullptr},
    {"maintenance", 103, 4, -1, nullptr}, {"building", 104, 5, -1, nullptr}, {"honey", 105, 6, -1, nullptr},
    {"mycelium", 106, 7, -1, nullptr},    {"breeding", 107, 8, -1, nullptr},
};

const int32_t UPPER_ARROW_RESOURCE = 127, LOWER_ARROW_RESOURCE = 128;
// The function-table rows of the rooms, units and preferences cartridges.
const int32_t CartridgeRows[3] = {5, 6, 7};
// This array and its two neighbours are indexed by the panel type, so their order must follow the
// PANEL_ constants.
const char* const PanelSections[3] = {"Salle", "unite", "preference"};
const int32_t TitleTexts[3] = {200, 201, 202};
// Indexed by the PANEL_SYMBOL_ constants: LoadSprites puts pack i into symbol i.
const char* const SymbolPacks[4] = {
    ".\\ihmgrk\\icones\\symboles\\GS_Pomme2.grk",
    ".\\ihmgrk\\icones\\symboles\\GS_Feuille1.grk",
    ".\\ihmgrk\\icones\\symboles\\GS_Bon.grk",
    ".\\ihmgrk\\icones\\symboles\\GS_Mal.grk",
};
const char* const RowSpritePack = ".\\IHMGRK\\LISTE\\ICARTN.GRK";
// Layout parks the rows here before placing those in the window. The point must lie beyond the
// screen, because Capture asks every row, shown or not.
const int32_t OUT_OF_SIGHT = 2000;

cFont* Font(int n) { return n >= 0 && n < NB_POLICES ? lpPolices[n] : nullptr; }

// The width of a text in a font: each character's width plus 2 pixels.
int32_t TextWidth(const char* text, int fontNumber) {
  // The BYTE cast below keeps characters above 127 from becoming negative indices. Without a font
  // each character still counts its 2 pixels, so "000" measures 6.
  const cFont* font = Font(fontNumber);
  int32_t width = 0;
  for (const char* c = text; *c; ++c) width += (font ? font->LargeurCaractere(static_cast<BYTE>(*c)) : 0) + 2;
  return width;
}

void Write(int fontNumber, const char* text, int32_t x, int32_t y) {
  if (cFont* font = Font(fontNumber)) font->AfficheChaine(text, x, y);
}

std::string Format(const char* format, int32_t value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The root's panels in the order the identifiers search them.
C_PANEL_CONTROL* RootPanel(int i) {
  if (!ihm) return nullptr;
  return i == 0 ? ihm->lpRoomsPanel : i == 1 ? ihm->lpUnitsPanel : ihm->lpPreferencesPanel;
}

}  // namespace

// ---------------------------------------------------------------------------------
// C_PANEL_CONTROL

C_PANEL_CONTROL::PanelSprites C_PANEL_CONTROL::LoadSprites() {
  // The sprites stay in smart pointers until all five are loaded, so a pack that fails frees those
  // read before it.
  PanelSprites sprites;
  sprites.row.reset(LoadIhmSprite(RowSpritePack));
  for (int i = 0; i < 4; ++i) sprites.symbols[i].reset(LoadIhmSprite(SymbolPacks[i]));
  return sprites;
}

// The packs are read before the panel is registered anywhere: a broken one leaves
// nothing behind.
C_PANEL_CONTROL::C_PANEL_CONTROL(ControleConteneur* parent, RessourceControle* resource)
    : C_PANEL_CONTROL(parent, resource, LoadSprites()) {}

// Takes the loaded sprites over as raw pointers, which the destructor deletes.
C_PANEL_CONTROL::C_PANEL_CONTROL(ControleConteneur* parent, RessourceControle* resource, PanelSprites sprites)
    : ControleConteneur(parent, CONTROLE_PANNEAU, resource) {
  lpRowSprite = sprites.row.release();
  for (int i = 0; i < 4; ++i) Symbols[i] = sprites.symbols[i].release();
}

C_PANEL_CONTROL::~C_PANEL_CONTROL() {
  // The root may already be gone when a panel dies, hence the test. Each pointer is cleared only
  // if it names this panel, since another panel may have taken the place.
  if (ihm) {
    if (ihm->lpOpenPanel == this) ihm->lpOpenPanel = nullptr;
    if (ihm->lpRoomsPanel == this) ihm->lpRoomsPanel = nullptr;
    if (ihm->lpUnitsPanel == this) ihm->lpUnitsPanel = nullptr;
    if (ihm->lpPreferencesPanel == this) ihm->lpPreferencesPanel = nullptr;
  }
  DeleteCartridges();
  delete[] lpTitle;
  delete lpRowSprite;
  for (Unit*& symbol : Symbols) {
    delete symbol;
    symbol = nullptr;
  }
}

// The icon makes its row the root's hovered and pressed control, so the root has to forget a row
// before it is deleted. The row's destructor does the same for its icon.
void C_PANEL_CONTROL::DeleteCartridges() {
  for (C_CARTRIDGE_CONTROL* cartridge : Cartridges) {
    if (ihm) ihm->ForgetControl(cartridge);
    delete cartridge;
  }
  Cartridges.clear();
}

// Counts the arrows too: row 0 is the upper one and the last row is the lower one. A row out of
// range gives nullptr.
C_CARTRIDGE_CONTROL* C_PANEL_CONTROL::GetCartridge(int32_t row) const {
  return row >= 0 && row < GetCartridgeCount() ? Cartridges[static_cast<size_t>(row)] : nullptr;
}

void C_PANEL_CONTROL::SetFromFile(cIniFile& file, const char* section) {
  ControleConteneur::SetFromFile(file, section);
  // A section without a type reads as -1 and is refused with the same text as a wrong one, before
  // the title or the root's pointers change.
  const int32_t type = file.GetInt(section, "type", -1);
  if (type < PANEL_ROOMS || type > PANEL_PREFERENCES)
    throw NamedText("C_PANEL_CONTROL::SetFromFile : type error", file.Where(section, "type"));
  iPanelType = type;
  bTitled = type != PANEL_ROOMS;
  // The title has to be read before Fill, which measures it to find the width of the panel.
  cIniFile trad("IHM_TRAD.INI", nullptr, 0);
  char title[255];
  trad.GetString(std::to_string(TitleTexts[type]).c_str(), "STRING", "", title);
  delete[] lpTitle;
  lpTitle = CopyText(title);
  if (ihm) {
    if (type == PANEL_ROOMS) ihm->lpRoomsPanel = this;
    if (type == PANEL_UNITS) ihm->lpUnitsPanel = this;
    if (type == PANEL_PREFERENCES) ihm->lpPreferencesPanel = this;
  }
  Fill();
}

// Starts again from nothing: pointers to the old rows die here, and the order, marks and
// highlights set by PlaceCartridge and MoveCartridge are lost.
void C_PANEL_CONTROL::Fill() {
  DeleteCartridges();
  if (iPanelType < PANEL_ROOMS || iPanelType > PANEL_PREFERENCES) return;
  // The INI reader names a campaign level's file from the INI folder, a skirmish's by
  // its own path.
  const std::string listName = std::string(bSkirmish ? "" : ".") + szLevelsFolder + szMissionName + "\\LIST.INI";
  cIniFile list(listName.c_str(), nullptr, 0);
  cIniFile names("CartridgeName.ini", nullptr, 0);
  const char* section = PanelSections[iPanelType];

  const ROW_KIND* kinds = iPanelType == PANEL_ROOMS ? RoomRows : iPanelType == PANEL_UNITS ? UnitRows : PreferenceRows;
  const size_t nbKinds = iPanelType == PANEL_ROOMS   ? std::size(RoomRows)
                         : iPanelType == PANEL_UNITS ? std::size(UnitRows)
                                                     : std::size(PreferenceRows);
  // The rows are the kinds that the file leaves on, whatever its `nbr` says.
  std::vector<const ROW_KIND*> on;
  // A key that the list lacks reads as 1, so a level has to name only the kinds it turns off.
  for (size_t i = 0; i < nbKinds; ++i)
    if (list.GetInt(section, kinds[i].key, 1) != 0) on.push_back(&kinds[i]);

  // Two more than the kinds, for the arrows: with all 12 rooms on there are 14 rows, the arrows at
  // 0 and 13 and the rooms at 1 to 12.
  const int32_t count = static_cast<int32_t>(on.size()) + 2;
  Cartridges.reserve(static_cast<size_t>(count));
  // The interface starts before the anthills are laid out: until the player's anthill
  // exists, its rooms are those of the race every mission loads.
  C_AH_ROOM_TYPES* roomTypes = nullptr;
  if (iPanelType == PANEL_ROOMS && lpTheAnthills) {
    const C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(CampJoueur);
    roomTypes = lpTheAnthills->GetRoomTypes(anthill ? anthill->iRace : C_AH_THE_ANTHILLS::FIRST_LOADED_RACE);
  }
  // The cost is ten times the construction samples, so 5 samples give 50. A kind of -1, missing
  // room types or missing features give -1.
  auto costOf = [roomTypes](int32_t kind) -> int32_t {
    const C_AH_ROOM_FEATURES* features = roomTypes && kind >= 0 ? roomTypes->GetFeatures(kind) : nullptr;
    return features ? 10 * features->ConstructionSamples : -1;
  };

  for (int32_t row = 0; row < count; ++row) {
    // The upper arrow shifts the kinds by one: row 1 shows on[0].
    const ROW_KIND* kind = row == 0 || row == count - 1 ? nullptr : on[static_cast<size_t>(row - 1)];
    const int32_t number = kind ? kind->resource : row == 0 ? UPPER_ARROW_RESOURCE : LOWER_ARROW_RESOURCE;
    RessourceControle* resource = nullptr;
    // A number past the end of the root's resources leaves the row without a picture or label
    // instead of asking for it.
    if (ihm && number < ihm->GetRessourceCount()) resource = ihm->GetRessource(number, GetName());
    C_CARTRIDGE_CONTROL* cartridge = new (std::nothrow) C_CARTRIDGE_CONTROL(this, 0, 0, resource);
    if (!cartridge) throw ThrowText("C_PANEL_CONTROL::SetFromFile : Allocation Error");
    Cartridges.push_back(cartridge);
    cartridge->iRow = row;
    // Keeps the row given at filling; later moves change only iRow.
    cartridge->iFirstRowOfCartridge = row;
    cartridge->SetManager(new C_CONTROL_MANAGER(CartridgeRows[iPanelType], cartridge));
    // Rows built again in a switched-off panel stay off with it.
    if (!bActive) cartridge->Deactivate();
    if (!kind) continue;
    cartridge->iKind = kind->kind;
    if (iPanelType == PANEL_ROOMS) {
      cartridge->iSecondKind = kind->secondKind;
      // In a network game the costs are left as the row's construction set them.
      if (!IsNetworkGame()) {
        cartridge->Costs[0] = costOf(kind->kind);
        cartridge->Costs[1] = costOf(kind->secondKind);
      }
    } else if (iPanelType == PANEL_UNITS) {
      char name[255];
      // The table's itemName is the key in CartridgeName.ini; the value read there becomes the
      // name that FindCartridge looks for, and a missing key gives the name "NULL".
      names.GetString("Cartridge Name", kind->itemName, "NULL", name);
      cartridge->SetName(name);
    }
  }

  // The width of the widest label or template line.
  const char* const templates[3] = {"%s : 000", "%s : 000     000 / 000", "%s : 000 - 000"};
  char line[512];
  // The template stands for the longest line of figures that a row of this type has to hold, with
  // the panel's title in front.
  std::snprintf(line, sizeof line, templates[iPanelType], lpTitle ? lpTitle : "");
  int32_t width = TextWidth(line, 0);
  for (const C_CARTRIDGE_CONTROL* cartridge : Cartridges)
    if (cartridge->lpLabel) width = std::max(width, TextWidth(cartridge->lpLabel, 0));

  const int32_t tile = PictureWidth(lpRowSprite, 1);
  // Without a tile width the divisions below would divide by zero, so the panel logs the pack and
  // settles for one tile.
  if (tile <= 0) {
    WriteLog((std::string("C_PANEL_CONTROL::SetFromFile : ") + RowSpritePack + " has no row pictures\n").c_str());
    iTiles = 1;
  } else if (iPanelType == PANEL_ROOMS) {
    // Always at least one pixel wider than the text: a width of 130 with tiles of 16 gives 130 /
    // 16 + 1 = 9 tiles, or 144 pixels.
    iTiles = width / tile + 1;
  } else if (iPanelType == PANEL_UNITS) {
    // The half tile adds one more tile when the text fills half of its last one or more: with
    // tiles of 16, a width of 130 gives 9 and 136 gives 10.
    iTiles = (width + tile / 2) / tile + 1;
  } else {
    // Leaves room for two symbols, since these rows show a good and a bad one beside their counts.
    iTiles = (width + 2 * PictureWidth(Symbols[PANEL_SYMBOL_GOOD], 0)) / tile + 1;
  }
  iColumns = iTiles;

  // The tiles lie between a left end, picture 0, and a right end, picture 2: 9 tiles of 16 with
  // two ends of 8 make 160 pixels.
  const int32_t rowWidth = iTiles * tile + PictureWidth(lpRowSprite, 2) + PictureWidth(lpRowSprite, 0);
  const int32_t rowHeight = PictureHeight(lpRowSprite, 0);
  for (C_CARTRIDGE_CONTROL* cartridge : Cartridges) {
    cartridge->iDX = rowWidth;
    cartridge->iDY = rowHeight;
  }
  const Unit* border = lpRessource ? lpRessource->lpUnit : nullptr;
  iDX = iColumns * PictureWidth(border, 1) + PictureWidth(border, 2) + PictureWidth(border, 0);
  // The 2 rows taken off are the arrows. With 400 pixels above the control panel and rows of 30,
  // 400 / 30 - 2 leaves 11 rows.
  iRowsThatFit = rowHeight > 0 ? (ControleScreenHeight() - CONTROL_PANEL_HEIGHT) / rowHeight - 2 : 0;
  if (iRowsThatFit < 0) iRowsThatFit = 0;
  // A short list shrinks the frame: when 11 rows fit but only 8 kinds are on, 8 are visible.
  // Scrolling still works with iRowsThatFit.
  iVisibleRows = std::min(iRowsThatFit, count - 2);
  iDY = iVisibleRows * PictureHeight(border, 3) + PictureHeight(border, 5) + PictureHeight(border, 0);
  // The window starts empty, as iEndRow is exclusive; the next ClampRows opens it.
  iFirstRow = 1;
  iEndRow = 1;
  // The new rows have no unit costs yet, so UpdateCartridgeValues must read them again.
  bUnitCostsRead = 0;
}

// Moves the window of rows, from iFirstRow up to but not including iEndRow, and keeps it between
// the arrows. With 14 rows of which 5 fit, a step of 10 from row 1 would give 11 to 16; the end
// test pulls it back to 14 - 5 - 1 = 8 and 13, so rows 8 to 12 show. When everything fits, the
// first row comes out at 0 or less and is raised to 1.
void C_PANEL_CONTROL::ClampRows(int32_t delta) {
  const int32_t count = GetCartridgeCount();
  iFirstRow += delta;
  if (iFirstRow < 1) iFirstRow = 1;
  iEndRow = iFirstRow + iRowsThatFit;
  if (iEndRow >= count - 1) {
    iFirstRow = count - iRowsThatFit - 1;
    if (iFirstRow <= 0) iFirstRow = 1;
    iEndRow = count - 1;
  }
  if (iEndRow > count) iEndRow = count;
}

void C_PANEL_CONTROL::Scroll(int32_t delta) {
  ClampRows(delta);
  Layout();
}

void C_PANEL_CONTROL::Layout() {
  const Unit* border = lpRessource ? lpRessource->lpUnit : nullptr;
  // The panel stands on its button: with the button's top at 560 and a panel 300 high, iY is 260.
  // A panel taller than the space above starts at the top of the screen.
  if (lpListButton) {
    const ControleConteneur* buttonParent = lpListButton->GetParent();
    iX = (buttonParent ? buttonParent->iX : 0) + lpListButton->iX - 8;
    iY = lpListButton->GetAbsY() - iDY;
    if (iY < 0) iY = 0;
  }
  const int32_t across = iColumns * PictureWidth(border, 1);
  if (iX + across > ControleScreenWidth()) iX = ControleScreenWidth() - across;
  const int32_t rowHeight = PictureHeight(lpRowSprite, 0);
  for (C_CARTRIDGE_CONTROL* cartridge : Cartridges) cartridge->MoveTo(OUT_OF_SIGHT, OUT_OF_SIGHT);
  const int32_t count = GetCartridgeCount();
  // Fill creates both arrows or no row at all, so fewer than two rows means there is nothing to
  // place.
  if (count < 2) return;
  // Unlike MoveTo, which puts the icon 5 pixels from the row's left edge, this centres it: in an
  // arrow row of 160, an icon of 20 starts 70 pixels in.
  auto placeArrow = [](C_CARTRIDGE_CONTROL* arrow, int32_t x, int32_t y) {
    arrow->iX = x;
    arrow->iY = y;
    if (C_ICON_CONTROL* icon = arrow->lpIcon) {
      icon->iX = x + (arrow->iDX - icon->iDX) / 2;
      icon->iY = y + 5;
    }
  };
  placeArrow(Cartridges.front(), iX + 6, iY + 6);
  // A step of 0 keeps the position but recomputes the end of the window, which Fill leaves empty.
  ClampRows(0);
  // Counts lines on the screen, not rows of the list, so the lower arrow lands just under the last
  // row placed.
  int32_t i = 1;
  for (int32_t row = iFirstRow; row < iEndRow && row < count - 1; ++row, ++i)
    Cartridges[static_cast<size_t>(row)]->MoveTo(iX + 6, iY + i * rowHeight + 6);
  placeArrow(Cartridges.back(), iX + 6, iY + i * rowHeight + 6);
}

void C_PANEL_CONTROL::DrawPanel() {
  const Unit* border = lpRessource ? lpRessource->lpUnit : nullptr;
  if (border) {
    // Pictures 0, 2, 4 and 5 are the corners, clockwise from the top left; 1 repeats along the top
    // and bottom, and 3 down both sides. The bottom and right edges are drawn 6 pixels back from
    // the outer side of their corners.
    const int32_t w0 = PictureWidth(border, 0), w1 = PictureWidth(border, 1), w2 = PictureWidth(border, 2);
    const int32_t w5 = PictureWidth(border, 5);
    const int32_t h0 = PictureHeight(border, 0), h2 = PictureHeight(border, 2), h3 = PictureHeight(border, 3);
    const int32_t h5 = PictureHeight(border, 5);
    const int32_t x = iX, y = iY, rows = iVisibleRows;
    DrawPicture(border, 0, x, y);
    for (int32_t i = 0; i < iColumns; ++i) {
      DrawPicture(border, 1, x + w0 + i * w1, y);
      DrawPicture(border, 1, x + w5 + i * w1, y + h5 + h0 + rows * h3 - 6);
    }
    DrawPicture(border, 2, x + w0 + iColumns * w1, y);
    for (int32_t i = 0; i < rows; ++i) {
      DrawPicture(border, 3, x, y + h2 + i * h3);
      DrawPicture(border, 3, x + w0 + w2 + iColumns * w1 - 6, y + h2 + i * h3);
    }
    DrawPicture(border, 4, x + w5 + iColumns * w1, y + h2 + rows * h3);
    DrawPicture(border, 5, x, y + h0 + rows * h3);
  }
  // The step is applied at every draw, so the list keeps moving while iScrollStep is not 0. It has
  // to precede the rest, which uses the window and positions it sets.
  Scroll(iScrollStep);
  const int32_t count = GetCartridgeCount();
  if (count < 2) return;
  C_CARTRIDGE_CONTROL* upper = Cartridges.front();
  C_CARTRIDGE_CONTROL* lower = Cartridges.back();
  if (C_ICON_CONTROL* icon = upper->lpIcon) {
    // An arrow is grey while there is nothing further on its side. On leaving the end only the
    // grey state is reset, so another state set on the icon survives.
    if (iFirstRow == 1)
      icon->iIconState = ICON_STATE_GREY;
    else if (icon->iIconState == ICON_STATE_GREY)
      icon->iIconState = 0;
  }
  if (C_ICON_CONTROL* icon = lower->lpIcon) {
    if (iEndRow == count - 1)
      icon->iIconState = ICON_STATE_GREY;
    else if (icon->iIconState == ICON_STATE_GREY)
      icon->iIconState = 0;
  }
  upper->DrawCartridge();
  for (int32_t row = iFirstRow; row < iEndRow && row < count - 1; ++row) {
    C_CARTRIDGE_CONTROL* cartridge = Cartridges[static_cast<size_t>(row)];
    // A dragged row leaves its place empty; DrawDragged paints it at the mouse.
    if (!cartridge->IsDragged()) cartridge->DrawCartridge();
  }
  lower->DrawCartridge();
}

void C_PANEL_CONTROL::UpdateCartridgeValues() {
  if (iPanelType == PANEL_PREFERENCES) {
    // Each row shows the workers of its own kind of work. The rows stand in the order
    // of the emplacements, so row i is the kind at emplacement i while the level offers
    // every kind; a kind the level leaves out would shift every later row onto its
    // neighbour's counts, so the row's own kind is taken.
    const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
    const C_AH_THE_WORK_PREFERENCES* preferences = anthill ? anthill->m_cWorkThePreferences : nullptr;
    if (!preferences) return;
    for (int32_t row = 1; row < GetCartridgeCount() - 1; ++row) {
      C_CARTRIDGE_CONTROL* cartridge = Cartridges[static_cast<size_t>(row)];
      const int32_t kind = cartridge->iKind;
      // The kind indexes the two count arrays below, so one outside them is skipped.
      if (kind < 0 || kind >= NB_WORK_PREFERENCES) continue;
      // Value A is drawn beside the bad symbol and value B beside the good one.
      cartridge->iValueA = preferences->NbOfOtherWorkersAffectedToPreference[kind];
      cartridge->iValueB = preferences->NbOfAppropriateWorkersAffectedToPreference[kind];
    }
    return;
  }
  // The preferences are refreshed at each call, but the unit costs are read once per Fill. The
  // insect types must therefore be loaded before the first call, or the costs stay 0 until the
  // next Fill.
  if (iPanelType != PANEL_UNITS || bUnitCostsRead) return;
  bUnitCostsRead = 1;
  for (int32_t row = 1; row < GetCartridgeCount() - 1; ++row) {
    C_CARTRIDGE_CONTROL* cartridge = Cartridges[static_cast<size_t>(row)];
    const C_INSECT_FEATURES* features =
        cartridge->iKind != -1 && lpInsecteTypes ? lpInsecteTypes->GetFeatures(cartridge->iKind) : nullptr;
    cartridge->iUnitCost = features ? features->FoodCostPerPeriod : 0;
  }
}

Controle* C_PANEL_CONTROL::Capture(int32_t px, int32_t py) {
  if (bMasked) return nullptr;
  iCaptureX = bAbsolute ? iMouseX - iX : px - iX;
  iCaptureY = bAbsolute ? iMouseY - iY : py - iY;
  // The rows are placed on the screen: they are asked with the cursor's position.
  for (C_CARTRIDGE_CONTROL* cartridge : Cartridges)
    if (Controle* hit = cartridge->Capture(iMouseX, iMouseY)) return hit;
  // Once no row is hit, the panel itself takes the points on its frame and between the rows.
  return IsInside(px, py) ? this : nullptr;
}

Controle* C_PANEL_CONTROL::FindByName(const char* name) {
  for (int32_t row = 1; row < GetCartridgeCount() - 1; ++row)
    if (Controle* found = Cartridges[static_cast<size_t>(row)]->FindByName(name)) return found;
  return Controle::FindByName(name);
}

void C_PANEL_CONTROL::Activate() {
  bActive = 1;
  for (C_CARTRIDGE_CONTROL* cartridge : Cartridges) cartridge->Activate();
}

void C_PANEL_CONTROL::Deactivate() {
  bActive = 0;
  for (C_CARTRIDGE_CONTROL* cartridge : Cartridges) cartridge->Deactivate();
}

// Searches between the arrows by the item name; Fill gives one to unit rows only.
C_CARTRIDGE_CONTROL* C_PANEL_CONTROL::FindCartridge(const char* name) const {
  for (int32_t row = 1; row < GetCartridgeCount() - 1; ++row)
    if (C_CARTRIDGE_CONTROL* found = Cartridges[static_cast<size_t>(row)]->IsNamed(name)) return found;
  return nullptr;
}

// Matches either kind and looks at the arrow rows too, so a caller that wants a real cartridge has
// to check the row, as FindCartridgeControl does.
int32_t C_PANEL_CONTROL::FindCartridgeByKey(int32_t key) const {
  for (int32_t row = 0; row < GetCartridgeCount(); ++row) {
    const C_CARTRIDGE_CONTROL* cartridge = Cartridges[static_cast<size_t>(row)];
    if (cartridge->iKind == key || cartridge->iSecondKind == key) return row;
  }
  return -1;
}

// Swaps two rows and leaves the others alone: with the key found at row 7 and a target of 2, the
// old row 2 goes to 7. A laying marks the icon in the units panel, and a call without one
// highlights it in the preferences panel. Returns 0, changing nothing, when the key or the target
// row is missing.
int32_t C_PANEL_CONTROL::PlaceCartridge(int32_t row, int32_t key, int32_t laying) {
  const int32_t from = FindCartridgeByKey(key);
  if (from == -1 || row < 0 || row >= GetCartridgeCount()) return 0;
  std::swap(Cartridges[static_cast<size_t>(from)], Cartridges[static_cast<size_t>(row)]);
  Cartridges[static_cast<size_t>(from)]->iRow = from;
  C_CARTRIDGE_CONTROL* placed = Cartridges[static_cast<size_t>(row)];
  placed->iRow = row;
  if (placed->lpIcon) {
    if (laying && iPanelType == PANEL_UNITS) placed->lpIcon->bLayingMarkShown = 1;
    if (!laying && iPanelType == PANEL_PREFERENCES) placed->lpIcon->bHighlighted = 1;
  }
  return 1;
}

// Takes a row out and closes the gap, so the others keep their order: with A, B, C, D at rows 1 to
// 4, moving 1 to 3 gives B, C, A, D. A row that is disabled or has no kind stays where it is.
void C_PANEL_CONTROL::MoveCartridge(int32_t to, int32_t from) {
  C_CARTRIDGE_CONTROL* moved = GetCartridge(from);
  if (!moved || !GetCartridge(to) || moved->iKind == -1 || !moved->bEnabled) return;
  if (from < to)
    for (int32_t row = from; row < to; ++row)
      Cartridges[static_cast<size_t>(row)] = Cartridges[static_cast<size_t>(row + 1)];
  else
    for (int32_t row = from; row > to; --row)
      Cartridges[static_cast<size_t>(row)] = Cartridges[static_cast<size_t>(row - 1)];
  Cartridges[static_cast<size_t>(to)] = moved;
  // The shift moved every row in between, so all are renumbered.
  for (int32_t row = 0; row < GetCartridgeCount(); ++row) Cartridges[static_cast<size_t>(row)]->iRow = row;
}

void C_PANEL_CONTROL::SetLayingMark(int32_t row, int32_t value) {
  if (iPanelType != PANEL_UNITS) return;
  if (C_CARTRIDGE_CONTROL* cartridge = GetCartridge(row))
    if (cartridge->lpIcon) cartridge->lpIcon->bLayingMarkShown = value ? 1 : 0;
}

// ---------------------------------------------------------------------------------
// C_CARTRIDGE_CONTROL

C_CARTRIDGE_CONTROL::C_CARTRIDGE_CONTROL(C_PANEL_CONTROL* panel, int32_t x, int32_t y, RessourceControle* resource)
    : Bouton(panel, CONTROLE_ONGLET, nullptr, x, y, false), lpPanel(panel) {
  // The resource goes to the icon, not to the button, which gets none and so takes its size from
  // the panel below.
  lpIcon = new C_ICON_CONTROL(panel, resource, this);
  // The label is borrowed from the resource and not deleted with the row, so the resource must
  // outlive it.
  lpLabel = resource ? resource->m_InfoBulle : nullptr;
  const std::string name = std::string("Cart ") + (lpLabel ? lpLabel : "");
  lpNom = CopyText(name.c_str());
  iDX = panel ? panel->iDX : 0;
  iDY = panel ? PictureHeight(panel->lpRowSprite, 0) : 0;
}

C_CARTRIDGE_CONTROL::~C_CARTRIDGE_CONTROL() {
  if (ihm) ihm->ForgetControl(lpIcon);
  delete lpIcon;
  delete[] lpItemName;
}

void C_CARTRIDGE_CONTROL::MoveTo(int32_t x, int32_t y) {
  iX = x;
  iY = y;
  if (lpIcon) {
    lpIcon->iX = x + 5;
    lpIcon->iY = y + 5;
  }
}

// Gives a text only while the cursor is over one of the row's symbols. The offsets repeat those of
// DrawTexts, so both must change together, or the texts would appear beside their symbols.
const char* C_CARTRIDGE_CONTROL::GetInfoBulle() {
  if (!ihm || !lpPanel || iKind == -1) return nullptr;
  // With iX at 100, a left end of 8 and a row 200 wide, the material symbol below starts at 108 +
  // 200 - 8 - 45 = 255.
  const int32_t x = iX + PictureWidth(lpPanel->lpRowSprite, 0), y = iY, w = iDX;
  const int32_t e = PictureWidth(lpPanel->lpRowSprite, 0);
  auto over = [](const Unit* symbol, int32_t sx, int32_t sy) {
    return symbol && iMouseX >= sx && iMouseX < sx + PictureWidth(symbol, 0) && iMouseY >= sy &&
           iMouseY < sy + PictureHeight(symbol, 0);
  };
  switch (lpPanel->iPanelType) {
    case PANEL_ROOMS:
      if (over(lpPanel->Symbols[PANEL_SYMBOL_MATERIAL], x + w - e - 45, y + 8)) return ihm->GetTexte(208);
      break;
    case PANEL_UNITS:
      if (over(lpPanel->Symbols[PANEL_SYMBOL_FOOD], x + w - TextWidth("000", 0) - e - 22, y + 9))
        return ihm->GetTexte(209);
      break;
    case PANEL_PREFERENCES: {
      const int32_t m = x + w - e - 45;
      if (over(lpPanel->Symbols[PANEL_SYMBOL_BAD], m, y + 6)) return ihm->GetTexte(203);
      if (over(lpPanel->Symbols[PANEL_SYMBOL_GOOD], m - TextWidth("000", 10) - 26, y + 8)) return ihm->GetTexte(204);
      break;
    }
    default: break;
  }
  return nullptr;
}

Controle* C_CARTRIDGE_CONTROL::Capture(int32_t px, int32_t py) {
  // The icon lies over the row, so it is asked first; its handlers then pass the click to the row.
  if (lpIcon)
    if (Controle* hit = lpIcon->Capture(px, py)) return hit;
  return Controle::Capture(px, py);
}

Controle* C_CARTRIDGE_CONTROL::FindByName(const char* name) {
  if (lpIcon)
    if (Controle* found = lpIcon->FindByName(name)) return found;
  return Controle::FindByName(name);
}

// Returns the row itself rather than a flag, so a search can hand the result straight on. The
// comparison is exact, case included, and a row without a name matches nothing.
C_CARTRIDGE_CONTROL* C_CARTRIDGE_CONTROL::IsNamed(const char* name) {
  return lpItemName && name && std::strcmp(lpItemName, name) == 0 ? this : nullptr;
}

void C_CARTRIDGE_CONTROL::SetName(const char* name) {
  // The old name is freed before the copy, so the argument must not point into it.
  delete[] lpItemName;
  lpItemName = CopyText(name);
}

void C_CARTRIDGE_CONTROL::Disable() {
  bEnabled = 0;
  // Value C is the count the anthill's laying asks of this row: none any more.
  iValueC = 0;
}

void C_CARTRIDGE_CONTROL::SetDragOffset(int32_t mx, int32_t my) {
  // DrawDragged takes this offset off the mouse position, which keeps the row under the point
  // where it was grabbed: a row at 300 taken at 320 is drawn at 480 when the mouse is at 500.
  iDragX = mx - iX;
  iDragY = my - iY;
}

void C_CARTRIDGE_CONTROL::DrawRow(int32_t x, int32_t y, bool lit) {
  const Unit* row = lpPanel ? lpPanel->lpRowSprite : nullptr;
  if (!row) return;
  // Pictures 0 to 2 are the left end, tile and right end of a plain row, and 3 to 5 the same for a
  // lit one.
  const int32_t first = lit ? 3 : 0;
  int32_t at = x;
  DrawPicture(row, first, at, y);
  at += PictureWidth(row, first);
  const int32_t tiles = lpPanel->iTiles;
  for (int32_t i = 0; i < tiles; ++i) {
    DrawPicture(row, first + 1, at, y);
    at += PictureWidth(row, first + 1);
  }
  DrawPicture(row, first + 2, at, y);
}

void C_CARTRIDGE_CONTROL::DrawTexts(int32_t left, int32_t y, bool lit) {
  if (!lpPanel || iKind == -1) return;
  const Unit* row = lpPanel->lpRowSprite;
  const int32_t x = left + PictureWidth(row, lit ? 3 : 0), w = iDX, e = PictureWidth(row, 0);
  const char* label = lpLabel ? lpLabel : "";
  const char* title = lpPanel->lpTitle ? lpPanel->lpTitle : "";
  switch (lpPanel->iPanelType) {
    case PANEL_ROOMS:
      Write(10, label, x, y + 8);
      DrawPicture(lpPanel->Symbols[PANEL_SYMBOL_MATERIAL], 0, x + w - e - 45, y + 8);
      // The selector chooses between the costs of the row's two kinds; any value but 0 takes the
      // second.
      Write(10, Format("%d", Costs[iCostSelector ? 1 : 0]).c_str(), x + w - e - 27, y + 8);
      break;
    case PANEL_UNITS: {
      if (!bEnabled) break;
      Write(10, Format("%d", iUnitCost).c_str(), x + w - e - 24, y + 4);
      DrawPicture(lpPanel->Symbols[PANEL_SYMBOL_FOOD], 0, x + w - TextWidth("000", 0) - e - 22, y + 9);
      Write(10, label, x, y + 4);
      char text[512];
      std::snprintf(text, sizeof text, "%s : %d", title, iValueA);
      Write(8, text, x, y + 14);
      const int32_t t = x + w - e - 38;
      const std::string b = Format("%d", iValueB);
      // Value B is aligned on the right against the slash at t, so its last digit stays in place
      // as the number grows.
      Write(8, b.c_str(), t - TextWidth(b.c_str(), 0) + 2, y + 14);
      std::snprintf(text, sizeof text, "%s%d", " / ", iValueC);
      Write(8, text, t, y + 14);
      break;
    }
    case PANEL_PREFERENCES: {
      Write(8, title, x, y + 14);
      const int32_t m = x + w - e - 45, W = TextWidth("000", 10);
      DrawPicture(lpPanel->Symbols[PANEL_SYMBOL_GOOD], 0, m - W - 26, y + 8);
      Write(10, Format("%d", iValueB).c_str(), m - W + 2, y + 8);
      DrawPicture(lpPanel->Symbols[PANEL_SYMBOL_BAD], 0, m, y + 6);
      Write(11, Format("%d", iValueA).c_str(), m + 25, y + 8);
      Write(10, label, x, y + 4);
      break;
    }
    default: break;
  }
}

void C_CARTRIDGE_CONTROL::DrawCartridge() {
  if (bMasked) return;
  DrawRow(iX, iY, IsOn());
  // A disabled row keeps its empty strip, so the list has no hole. An enabled row without a kind
  // gets its icon but no texts.
  if (!bEnabled) return;
  DrawTexts(iX, iY, IsOn());
  if (lpIcon) lpIcon->DrawIcon();
}

void C_CARTRIDGE_CONTROL::DrawDragged(int32_t mx, int32_t my) {
  if (iKind == -1 || !bEnabled || bMasked) return;
  const int32_t x = mx - iDragX, y = my - iDragY;
  DrawRow(x, y, true);
  // Draw takes the position as given and leaves the icon's own place in the list unchanged.
  if (lpIcon) lpIcon->Draw(x + 5, y + 5);
  DrawTexts(x, y, true);
}

// ---------------------------------------------------------------------------------
// C_ICON_CONTROL

C_ICON_CONTROL::C_ICON_CONTROL(C_PANEL_CONTROL* panel, RessourceControle* resource, Controle* owner)
    : Controle(panel, CONTROLE_ICONE_VOLANTE, resource, 0, 0, 0, 0, false), lpOwner(owner) {
  // The largest picture sets the size, so the clickable area is the same in every icon state.
  if (const Unit* unit = resource ? resource->lpUnit : nullptr) {
    iDX = unit->iMaxWidth;
    iDY = unit->iMaxHeight;
  }
}

void C_ICON_CONTROL::OnLButtonDown() {
  if (!IsUsable() || !lpOwner) return;
  if (ihm) {
    // The click landed on the icon, but the row must be the root's hovered and pressed control
    // before its handler runs, because a button checks that it is the one pressed.
    ihm->SetHoveredControl(lpOwner);
    ihm->SetPressedControl(lpOwner);
  }
  lpOwner->OnLButtonDown();
}

void C_ICON_CONTROL::OnLButtonUp() {
  if (!IsUsable() || !lpOwner) return;
  // Only the hover moves to the row here; the pressed control remains the one set by the press, so
  // a release that began elsewhere can be told apart.
  if (ihm) ihm->SetHoveredControl(lpOwner);
  lpOwner->OnLButtonUp();
}

void C_ICON_CONTROL::OnRButtonDown() {
  if (!IsUsable() || !lpOwner) return;
  if (ihm) ihm->SetHoveredControl(lpOwner);
  lpOwner->OnRButtonDown();
}

void C_ICON_CONTROL::OnRButtonUp() {
  if (!IsUsable() || !lpOwner) return;
  if (ihm) ihm->SetHoveredControl(lpOwner);
  lpOwner->OnRButtonUp();
}

void C_ICON_CONTROL::OnMouseEnter() {
  // The event goes straight to the row's manager, here and on leaving, without the row's own mouse
  // handlers. Bouton's would undo a press when the mouse leaves, and the icon lies inside the row.
  if (!lpOwner || !lpOwner->lpManager) return;
  if (auto* cartridge = dynamic_cast<C_CARTRIDGE_CONTROL*>(lpOwner)) cartridge->bLeftMark = 0;
  lpOwner->lpManager->RaiseEvent(CONTROL_EVENT_MOUSE_ENTER);
}

void C_ICON_CONTROL::OnMouseLeave() {
  if (lpOwner && lpOwner->lpManager) lpOwner->lpManager->RaiseEvent(CONTROL_EVENT_MOUSE_LEAVE);
}

void C_ICON_CONTROL::Draw(int32_t x, int32_t y) {
  // DrawIcon paints at iX and iY, so they are lent to the given position and then restored; hit
  // tests go on using the place in the list.
  const int32_t ox = iX, oy = iY;
  iX = x;
  iY = y;
  DrawIcon();
  iX = ox;
  iY = oy;
}

void C_ICON_CONTROL::DrawIcon() {
  const Unit* unit = lpRessource ? lpRessource->lpUnit : nullptr;
  if (bMasked || !unit) return;
  DrawPicture(unit, iIconState, iX, iY);
  if (bHighlighted && ihm) DrawPicture(ihm->GetSprite(IHM_ICROSS), 0, iX, iY);
  if (bLayingMarkShown && ihm) {
    const Unit* alarm = ihm->GetSprite(IHM_IALARM);
    // The mark advances one picture per draw and wraps round: with 8 pictures, 7 is followed by 0.
    // A sprite without pictures would make the remainder divide by zero.
    if (alarm && alarm->iNbAtomes > 0) {
      iLayingMarkFrame = (iLayingMarkFrame + 1) % alarm->iNbAtomes;
      DrawPicture(alarm, iLayingMarkFrame, iX, iY);
    }
  }
}

// ---------------------------------------------------------------------------------
// C_LAYING_LIST

C_LAYING_LIST::C_LAYING_LIST() {
  // A broken second pack gives the first one back.
  std::unique_ptr<Unit> symbols(LoadIhmSprite(".\\IHMGRK\\ICONES\\LISTPONTE\\SYMB.GRK"));
  std::unique_ptr<Unit> progress(LoadIhmSprite(".\\IHMGRK\\ICONES\\LISTPONTE\\PROGRESS.GRK"));
  lpSymbols = symbols.release();
  lpProgress = progress.release();
}

C_LAYING_LIST::~C_LAYING_LIST() {
  delete lpSymbols;
  delete lpProgress;
}

// Draw and HitTest rely on this clamp: the count never exceeds the cells that the two frame arrays
// hold.
void C_LAYING_LIST::SetCount(int32_t count) { iCount = count < 0 ? 0 : count > NB_CELLS ? NB_CELLS : count; }

void C_LAYING_LIST::SetSymbol(int32_t i, int32_t frame) {
  if (i >= 0 && i < NB_CELLS) SymbolFrames[i] = frame;
}
// A cell out of range reads as 0, the same value that SymbolOfInsectType gives for a type without
// a symbol.
int32_t C_LAYING_LIST::GetSymbol(int32_t i) const { return i >= 0 && i < NB_CELLS ? SymbolFrames[i] : 0; }
void C_LAYING_LIST::SetProgress(int32_t i, int32_t frame) {
  if (i >= 0 && i < NB_CELLS) ProgressFrames[i] = frame;
}
int32_t C_LAYING_LIST::GetProgress(int32_t i) const { return i >= 0 && i < NB_CELLS ? ProgressFrames[i] : 0; }

void C_LAYING_LIST::GetCellSize(int32_t* w, int32_t* h) const {
  if (w) *w = PictureWidth(lpProgress, 0);
  if (h) *h = PictureHeight(lpProgress, 0);
}

// Cells are spaced by the width of the first progress picture, and the symbol goes over the
// progress.
void C_LAYING_LIST::Draw(int32_t x, int32_t y) {
  const int32_t w = PictureWidth(lpProgress, 0);
  for (int32_t i = 0; i < iCount; ++i) {
    DrawPicture(lpProgress, ProgressFrames[i], x + i * w, y);
    DrawPicture(lpSymbols, SymbolFrames[i], x + i * w, y);
  }
}

// The right and bottom edges are outside. With 5 cells of 20 pixels starting at 100, a point at
// 145 is in cell 2 and one at 200 gives -1. An empty list or a missing sprite also gives -1,
// before the division by the width.
int32_t C_LAYING_LIST::HitTest(int32_t x0, int32_t y0, int32_t px, int32_t py) const {
  int32_t w = 0, h = 0;
  GetCellSize(&w, &h);
  if (iCount <= 0 || w <= 0 || px < x0 || py < y0 || px >= x0 + iCount * w || py >= y0 + h) return -1;
  return (px - x0) / w;
}

// The symbol is the type's place in the table plus one: 23 gives 1 and 30, the seventh entry,
// gives 7. Types not listed, such as 29, give 0, so the order must match the pictures of the
// symbols.
int32_t C_LAYING_LIST::SymbolOfInsectType(int32_t type) {
  static const int32_t Types[] = {23, 24, 25, 26, 27, 28, 30, 31, 32, 34, 35, 36, 37, 38, 39, 40};
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(Types)); ++i)
    if (Types[i] == type) return i + 1;
  return 0;
}

// The panels share one range of numbers and the first match wins: preferences use 1 to 8, which
// are room kinds as well, so 3 finds the hatchery while the rooms panel has it. The row test drops
// matches on the arrows.
C_CARTRIDGE_CONTROL* FindCartridgeControl(int32_t id) {
  for (int i = 0; i < 3; ++i)
    if (C_PANEL_CONTROL* panel = RootPanel(i)) {
      const int32_t row = panel->FindCartridgeByKey(id);
      if (row > 0 && row < panel->GetCartridgeCount() - 1) return panel->GetCartridge(row);
    }
  return nullptr;
}
