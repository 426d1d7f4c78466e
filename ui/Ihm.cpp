/*
 * Runs the root of the game's interface: it loads pictures, texts and widget resources, builds the
 * control tree from IHM.INI, and updates and draws it each frame. InitPackIHM creates the single
 * root and publishes it in a global, because the controls look up their resources through it while
 * they are being declared. UpdateIHM then drives each pass: Update works out the selection
 * rectangle, the hovered control and the cursor shape from the mouse state, and Draw paints from
 * that result, layer by layer. The remaining methods switch tabs and views, mask or lock parts of
 * the interface, and refresh panels. ClosePackIHM takes everything down again.
 */
#include "ui/Ihm.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "anthill/Anthill.h"
#include "anthill/BuildMarker.h"
#include "anthill/LayCycle.h"
#include "anthill/Room.h"
#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Trace.h"
#include "net/Reseau.h"
#include "render/Animation.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/Font.h"
#include "render/FontTexts.h"
#include "render/PanelHeight.h"
#include "render/S3DEngine.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "surface/NetworkModules.h"
#include "surface/ReinforcementBranches.h"
#include "surface/Terrain.h"
#include "surface/ZoneRessource.h"
#include "ui/Bouton.h"
#include "ui/CartridgeControl.h"
#include "ui/ControlManager.h"
#include "ui/GroundSelect.h"
#include "ui/IconeVolante.h"
#include "ui/IconsAssociations.h"
#include "ui/IhmControles.h"
#include "ui/InterfaceJeu.h"
#include "ui/MinimapSlot.h"
#include "ui/OrderButtons.h"
#include "ui/Selection.h"
#include "ui/SelectionLights.h"
#include "ui/ShowingArrows.h"
#include "ui/TabControl.h"
#include "ui/UnitPick.h"
#include "ui/ViewSwitch.h"
#include "ui/WholeMap.h"
#include "world/GroupeDravonel.h"
#include "world/IconizedObject.h"
#include "world/TheCamps.h"

// Owned by this module: set by InitPackIHM before the controls are declared, null again after
// ClosePackIHM or a failed start. UpdateIHM does nothing while it is null.
Ihm* ihm = nullptr;

namespace {

// The pictures in their loading order, with the number each one takes: upgrade is
// loaded before Predat and GS_Zedi but takes the number after them.
struct SPRITE_PACK {
  const char* path;
  int number;
};
// The numbers index the constructor's array of loaded pictures, so each must be below
// IHM_NB_SPRITES and used once; a second entry with the same number would delete the first
// picture.
const SPRITE_PACK SpritePacks[IHM_NB_SPRITES] = {
    {".\\GRK\\LIFE1.GRK", 0},
    {".\\GRK\\LIFE2.GRK", 1},
    {".\\GRK\\LIFE3.GRK", 2},
    {".\\GRK\\LIFE4.GRK", 3},
    {".\\GRK\\STRS1.GRK", 4},
    {".\\GRK\\STRS2.GRK", 5},
    {".\\GRK\\STRS3.GRK", 6},
    {".\\GRK\\STRS4.GRK", 7},
    {".\\IHMGRK\\ICONES\\JAUGES\\SGAUGE.GRK", IHM_SGAUGE},
    {".\\IHMGRK\\LISTE\\ICROSS.GRK", IHM_ICROSS},
    {".\\ihmgrk\\icones\\iconefond\\ifd.grk", IHM_IFD},
    {".\\IHMGRK\\ICONES\\ALARM\\IALARM.GRK", IHM_IALARM},
    {".\\ihmgrk\\icones\\symboles\\GS_Pomme1.grk", IHM_GS_POMME1},
    {".\\ihmgrk\\icones\\symboles\\GS_Feuille1.grk", IHM_GS_FEUILLE1},
    {".\\ihmgrk\\icones\\upgrade\\upgrade.grk", IHM_UPGRADE},
    {".\\ihmgrk\\icones\\symboles\\Predat.grk", IHM_PREDAT},
    {".\\ihmgrk\\icones\\symboles\\GS_Zedi.grk", IHM_GS_ZEDI},
    {".\\ihmgrk\\icones\\panique\\icblust.grk", IHM_ICBLUST},
};

// Serves both as the height of the box and as the distance its top is raised above the anchor
// point.
const int kTooltipHeight = 18;

int32_t Now() { return Time.GetElapsed(); }

// A sprite's current frame where its position puts it.
void DrawSprite(Unit* unit) {
  // A missing picture, frame, surface or back buffer skips the drawing, so callers may pass a
  // sprite that was never loaded.
  AtomGraf* atom = unit ? unit->AtomeCourant() : nullptr;
  if (!atom || !atom->lpSurface || !lpScreen || !lpScreen->GetBackBuffer()) return;
  atom->lpSurface->AfficheSurface(lpScreen->GetBackBuffer(), unit->iCoinX, unit->iCoinY, atom->dwAttributs);
}

// The branches' icons where the outdoor camera shows them: the icon background, then
// the picture of the branch's insect class.
class BranchIconScreen : public C_BRANCH_ICON_SCREEN {
 public:
  // Keeps only a reference to the root, so it must not outlive it; Draw makes one on the stack for
  // a single call.
  explicit BranchIconScreen(const Ihm& root) : Root(root) {}
  bool ProjectToScreen(const V3E_VECTOR& point, int32_t* x, int32_t* y) override {
    if (!lpCameraSarvek) return false;
    float sx = 0, sy = 0;
    lpCameraSarvek->ProjectPoint(&point, &sx, &sy);
    *x = static_cast<int32_t>(sx), *y = static_cast<int32_t>(sy);
    // The sign is tested on the floats because the cast rounds toward zero: -0.4 becomes 0 and
    // would otherwise pass as a point on the screen.
    return sx >= 0.0f && sy >= 0.0f && *x < ControleScreenWidth() && *y < ControleScreenHeight();
  }
  void DrawBranchIcon(int32_t x, int32_t y, int32_t iconClass) override {
    DrawCentred(Root.GetSprite(IHM_IFD), x, y);
    // An icon class is used directly as a resource number. One outside the list leaves the bare
    // background.
    if (iconClass >= 0 && iconClass < Root.GetRessourceCount())
      DrawCentred(Root.Ressources[static_cast<size_t>(iconClass)]->lpUnit, x, y);
  }

 private:
  static void DrawCentred(Unit* unit, int32_t x, int32_t y) {
    AtomGraf* atom = unit ? unit->AtomeCourant() : nullptr;
    if (!atom || !atom->lpSurface || !lpScreen || !lpScreen->GetBackBuffer()) return;
    // Half the largest frame size is taken off, so a picture 32 wide centred at x = 100 starts at
    // 84.
    atom->lpSurface->AfficheSurface(lpScreen->GetBackBuffer(), x - unit->iMaxWidth / 2, y - unit->iMaxHeight / 2,
                                    atom->dwAttributs);
  }
  const Ihm& Root;
};

}  // namespace

// The root has no parent and no resource of its own, and covers the whole screen.
Ihm::Ihm() : ControleConteneur(nullptr, CONTROLE_IHM, nullptr, 0, 0, ControleScreenWidth(), ControleScreenHeight()) {
  iHoverStart = Now();
  // A broken pack stops the start: the pictures read before it are given back.
  std::unique_ptr<Unit> loaded[IHM_NB_SPRITES];
  for (const SPRITE_PACK& p : SpritePacks) {
    // Pictures are read in table order but stored under their number. InitPosition is called only
    // for a picture that has at least one frame.
    loaded[p.number].reset(LoadIhmSprite(p.path));
    if (loaded[p.number] && loaded[p.number]->iNbAtomes > 0) loaded[p.number]->InitPosition(0, 0);
  }
  // If one of the next three allocations throws, the local owner frees the list; the member takes
  // it over only once they have succeeded.
  std::unique_ptr<C_LAYING_LIST> layingList(new C_LAYING_LIST);
  lpControlArrows = std::make_unique<C_LIST_OF_SHOWING_ARROWS>();
  lpWorldArrows = std::make_unique<C_LIST_OF_SHOWING_ARROWS>();
  lpSelectionLights = new C_SELECTION_LIGHTS;
  lpLayingList = layingList.release();
  // From here on the root owns the pictures through raw pointers, which the destructor deletes.
  for (int i = 0; i < IHM_NB_SPRITES; ++i) Sprites[i] = loaded[i].release();
  for (int32_t& unit : PickedUnits) unit = IHM_NO_UNIT;
  cIniFile trad("IHM_TRAD.INI", nullptr, 0);
  // Text i is stored under the key 203 + i, the same offset GetTexte takes off again. A missing
  // key gives an empty text, not a null one.
  for (int i = 0; i < IHM_NB_TEXTES; ++i) {
    char text[1024];
    trad.GetString(std::to_string(203 + i).c_str(), "STRING", "", text);
    Textes[i] = CopyText(text);
  }
}

// The root deletes what it holds by raw pointer and nulls the members as it goes, so code run
// later in the destruction finds null and not a dangling address.
Ihm::~Ihm() {
  for (char*& text : Textes) {
    delete[] text;
    text = nullptr;
  }
  for (Unit*& sprite : Sprites) {
    delete sprite;
    sprite = nullptr;
  }
  delete lpSelectionLights;
  lpSelectionLights = nullptr;
  delete lpLayingList;
  lpLayingList = nullptr;
  ReleaseBuildMarker();
  // Markers are released before they are deleted, as when their animation ends in Update.
  for (C_ANIMATION* marker : Markers) {
    marker->Release();
    delete marker;
  }
  Markers.clear();
  // The children die with the container, before the resources they point to.
  lpOpenPanel = nullptr;
  // Called here explicitly because the base class destructor runs only after this body, when the
  // resources the children point to would already be deleted.
  DeleteChildren();
  for (RessourceControle* resource : Ressources) delete resource;
  Ressources.clear();
}

// Replaces the whole list: the old resources are deleted first, and a count of zero or less leaves
// it empty. Each resource is read from the section named by its number, \"0\" to nb - 1.
void Ihm::LoadRessources(cIniFile& file) {
  const int nb = file.GetInt("ressources", "nb", 0);
  for (RessourceControle* resource : Ressources) delete resource;
  Ressources.clear();
  if (nb <= 0) return;
  // A count no file of the game comes near is refused before anything is allocated.
  if (nb > 65536)
    throw NamedText("Ihm::LoadRessources : m_ListeRessources allocation error", file.Where("ressources", "nb"));
  // All slots start as null, so if reading stops halfway the destructor can still delete the whole
  // list; deleting a null pointer does nothing.
  Ressources.assign(static_cast<size_t>(nb), nullptr);
  cIniFile trad("IHM_TRAD.INI", nullptr, 0);
  cIniFile insects("IHM2INSECT.INI", nullptr, 0);
  for (int i = 0; i < nb; ++i) {
    const std::string section = std::to_string(i);
    // Flying-icon resources (type 10) also read their distance thresholds. The
    // encyclopedia number and the part numbers of composite widgets (types 2, 5 and 6)
    // name nothing that a control of the game uses, so they are not read.
    const bool icon = file.GetInt(section.c_str(), "type", 0) == CONTROLE_ICONE_VOLANTE;
    RessourceControle* resource = icon ? new RessourceIconeVolante : new RessourceControle;
    // Stored before it is read, so the list already owns the resource if ReadFromFile throws.
    Ressources[static_cast<size_t>(i)] = resource;
    resource->ReadFromFile(file, section.c_str(), trad, insects);
    resource->iNumero = i;
    if (icon) static_cast<RessourceIconeVolante*>(resource)->ReadThresholds(file, section.c_str());
  }
}

// Builds the children from the comma-free point of view of this class: it only fetches the names,
// at most what 255 characters hold, and DeclareChildren does the rest.
void Ihm::SetFromFile(cIniFile& file, const char* section) {
  char names[256];
  file.GetString(section, "controles", "", names);
  DeclareChildren(this, file, names);
}

// Valid numbers run from 0 to the count minus one. Anything else is logged and thrown, so a caller
// that gets a value back need not check the range.
RessourceControle* Ihm::GetRessource(int32_t number, const char* section) const {
  if (number < 0 || number >= GetRessourceCount()) {
    // The count comes from the file too: the message names both keys.
    const std::string text = std::string("IHM.INI [") + (section ? section : "") + "] : ressource " +
                             std::to_string(number) + " outside the " + std::to_string(GetRessourceCount()) +
                             " resources of [ressources] nb";
    // Static so that the characters handed to ThrowText still exist once this function has been
    // left by the exception. The next failure overwrites them.
    static std::string thrown;
    thrown = text;
    WriteLog((text + "\n").c_str());
    throw ThrowText(thrown.c_str());
  }
  return Ressources[static_cast<size_t>(number)];
}

// A double click is passed on to the hovered control only, and is dropped while the right button
// is held.
void Ihm::OnDoubleClick() {
  if (!IsUsable() || bRightDown) return;
  if (lpHovered && lpHovered->IsUsable()) lpHovered->OnDoubleClick();
}

Controle* Ihm::Capture(int32_t px, int32_t py) { return CaptureChildren(px, py); }

namespace {

// The resource of an object whose kind the tables do not know.
const int32_t ICON_GRAPHIC_UNKNOWN = 36;

}  // namespace

int32_t Ihm::GetInsectIconGraphic(int32_t insectType) {
  // {first type, last type, resource}: the types of one picture, in ascending order.
  static const int32_t ranges[][3] = {
      {2, 2, 28},    {5, 5, 27},    {6, 6, 22},    {8, 11, 22},     {12, 13, 20},    {15, 15, 20},
      {16, 17, 23},  {19, 21, 23},  {22, 22, 12},  {23, 23, 15},    {25, 25, 17},    {27, 27, 13},
      {29, 29, 126}, {32, 32, 120}, {34, 34, 11},  {35, 35, 14},    {36, 36, 16},    {37, 37, 129},
      {38, 38, 130}, {39, 39, 131}, {40, 40, 132}, {41, 42, 26},    {45, 45, 26},    {46, 46, 21},
      {48, 52, 21},  {53, 77, 29},  {79, 106, 29}, {108, 108, 118}, {109, 109, 119},
  };
  // The first range that holds the type wins and both ends belong to it: type 10 falls in 8 to 11
  // and gives 22, while type 24 lies in a gap and gives 36.
  for (const auto& r : ranges)
    if (insectType >= r[0] && insectType <= r[1]) return r[2];
  return ICON_GRAPHIC_UNKNOWN;
}

// The object may be null. Beetle groups, crossings and queen groups have one fixed picture and
// never look at it; the other types then fall back to the unknown resource.
int32_t Ihm::GetIconGraphic(int32_t iconType, C_ICONIZED_OBJECT* object) {
  switch (iconType) {
    case ICON_GROUP: {
      const GroupeDravonel* group = object ? object->lpGroup : nullptr;
      // Having a group is not enough: the object must also carry one of the two kind flags before
      // its insect class chooses the picture.
      if (!group || !(object->HasKindFlag(KIND_FIGHTERS) || object->HasKindFlag(KIND_GROUP)))
        return ICON_GRAPHIC_UNKNOWN;
      return GetInsectIconGraphic(group->iClassIndex);
    }
    case ICON_RESOURCE_ZONE: {
      const cZoneRessource* zone = object ? object->AsResourceZone() : nullptr;
      const int32_t kind = zone ? zone->iType : -1;
      if (kind == 1) return 31;
      if (kind == 2) return 30;
      if (kind == 4 || kind == 8) return 71;
      return ICON_GRAPHIC_UNKNOWN;
    }
    case ICON_ANTHILL: {
      // Indexed by iRace, so race 5 gives 19. The range test after the cast also covers an object
      // that is no anthill, whose kind is -1.
      static const int32_t byKind[8] = {110, 111, 112, 113, 114, 19, 115, 116};
      const auto* anthill = dynamic_cast<const C_AH_ANTHILL*>(object);
      const int32_t kind = anthill ? anthill->iRace : -1;
      return kind >= 0 && kind < 8 ? byKind[kind] : ICON_GRAPHIC_UNKNOWN;
    }
    case ICON_ARMY: return object && object->lpArmy ? 18 : ICON_GRAPHIC_UNKNOWN;
    case ICON_ANTHILL_ROOM: {
      // Indexed by PlaceType, and several types share a picture: 3 and 4 both give 73. A new type
      // needs an entry here and a larger bound below.
      static const int32_t byType[15] = {78, 78, 80, 73, 73, 81, 82, 82, 77, 71, 79, 76, 75, 74, 74};
      const auto* room = dynamic_cast<const C_AH_ROOM*>(object);
      const int32_t type = room ? room->PlaceType : -1;
      return type >= 0 && type < 15 ? byType[type] : ICON_GRAPHIC_UNKNOWN;
    }
    case ICON_BEETLE_GROUP: return 118;
    case ICON_WORKER_GROUP:
      // Only workers of the player's own camp get the worker picture.
      return object && object->lpGroup && object->HasKindFlag(KIND_WORKERS) && object->Camp == CampJoueur
                 ? 122
                 : ICON_GRAPHIC_UNKNOWN;
    case ICON_CROSSING: return 125;
    case ICON_QUEEN_GROUP: return 126;
    default: return ICON_GRAPHIC_UNKNOWN;
  }
}

// ---------------------------------------------------------------------------------
// The frame

void Ihm::Update() {
  if (lpBlockingButton && lpBlockingButton->IsDirty()) lpBlockingButton->RefreshIfDirty();

  // The index moves on only when nothing was erased: erasing shifts the next marker into slot i,
  // and a plain increment would skip it.
  for (size_t i = 0; i < Markers.size();) {
    if (Markers[i]->Animate(IHM_MARKER_STEP_MS, false)) {
      Markers[i]->Release();
      delete Markers[i];
      Markers.erase(Markers.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }

  if (lpSelectionLights) lpSelectionLights->Update(lpGlobals ? lpGlobals->iElapsed : 0);
  // The order matters. The bands are judged with the control hovered in the previous pass, then
  // the hover is brought up to date, and the cursor is chosen last from the results of both.
  UpdateBands();
  UpdateHover();
  UpdateCursorShape();
}

// Spans a rectangle from the point of the press to the mouse while a button is held. A drag of
// icons or a pressed control rules it out, since the mouse movement then belongs to them.
void Ihm::UpdateBands() {
  if (!(bLeftDown || bRightDown) || iDragging || lpPressed) return;
  // While a marker is being placed on the bare ground the drag sets its radius.
  if (lpGroundSelect && lpGroundSelect->iBoundObject == IHM_NO_UNIT) return;
  // The corners are sorted so that left <= right and top <= bottom whichever way the mouse moved:
  // pressed at x = 300 and now at 120, the band runs from 120 to 300.
  iBandLeft = iPressX < iMouseX ? iPressX : iMouseX;
  iBandRight = iPressX < iMouseX ? iMouseX : iPressX;
  iBandTop = iPressY < iMouseY ? iPressY : iMouseY;
  iBandBottom = iPressY < iMouseY ? iMouseY : iPressY;
  // Over a control the rectangle still follows the mouse, but the two band flags keep the value of
  // an earlier pass.
  if (lpHovered) return;
  const int32_t w = ControleScreenWidth(), h = ControleScreenHeight();
  // The smallest size is two pixels of a 640 by 480 screen, scaled up: at 1024 by 768 it is 2048 /
  // 640 = 3 by 1536 / 480 = 3 pixels. A plain click with a slightly shaky hand thus opens no band.
  const bool bigEnough =
      iBandRight - iBandLeft >= (2 * w) / 640 && iBandBottom - iBandTop >= (2 * h) / 480 && !IsWholeMapHeldOpen();
  // With both buttons down the right one decides. Its band also needs a selection, as there would
  // be nothing to give an order to.
  if (bRightDown)
    bRightBand = bigEnough && lpSelection && lpSelection->GetCount() > 0;
  else if (bLeftDown)
    bLeftBand = bigEnough;
}

void Ihm::UpdateHover() {
  // Without a mouse no control is under it: the corner the mouse position rests at
  // is no place anyone points at, and the icons standing there are only where their
  // last showing left them.
  Controle* now = bMousePositionKnown ? Capture(iMouseX, iMouseY) : nullptr;
  if (now == lpHovered) return;
  if (lpHovered) lpHovered->OnMouseLeave();
  if (now) {
    // The control just entered starts from the plain cursor, except in the anthill view, where the
    // shape is left alone.
    if (GetCurrentState() != STATE_ANTHILL) SetCursorShape(0);
    // Restarts the tooltip delay, so moving from one control to the next makes the player wait
    // again.
    iHoverStart = Now();
    now->OnMouseEnter();
  } else {
    iHoverStart = Now();
  }
  // Set last: while OnMouseLeave and OnMouseEnter run, lpHovered still names the control being
  // left.
  lpHovered = now;
}

void Ihm::SetCursorShape(int shape) {
  if (InterfaceJeu && InterfaceJeu->Curseur) InterfaceJeu->Curseur->SetShape(shape);
}

namespace {

// The cursor over a unit: selects (own), designates (foreign, 10 with nothing
// selected), attacks (foreign, not allied with the selection), or plain.
int UnitCursorShape(const GroupeDravonel* group, bool emptySelection) {
  // The caller must pass true when lpSelection is null, because the code below uses it without a
  // test.
  if (emptySelection) return group->Camp == CampJoueur ? 2 : 10;
  if (group->Camp == CampJoueur) return 2;
  Controle* first = lpSelection->GetFirst();
  const ObjetMonde* firstObject = SelectedObject(first);
  // The first selected icon's camp speaks for the whole selection. An ally, or a first control
  // that is no flying icon with an object, gives the plain cursor.
  if (!firstObject || first->iType != CONTROLE_ICONE_VOLANTE || CampsAllied(firstObject->Camp, group->Camp)) return 0;
  int32_t beetles = 0, carrying = 0;
  CountSelectedBeetles(&beetles, &carrying);
  // A lone beetle group with nothing to unload cannot act on a foreign unit.
  if (beetles == 1 && lpSelection->GetCount() == 1 && carrying == 0) return 0;
  return 4;
}

}  // namespace

// Chooses the cursor in order of priority: the whole map's key first, then a hovered control,
// whose cursor is left untouched, then an open band, and last the unit or the ground under the
// mouse.
void Ihm::UpdateCursorShape() {
  if (bShiftKeyDown) {
    // The whole map's key: the map's square is pointed at, the 3D view around it not.
    if (GetCurrentState() == STATE_SURFACE) {
      float x = 0.0f, y = 0.0f;
      // Shape 10 is shown only above the control panel and beside the map; over the panel itself
      // the cursor stays plain.
      const bool offMap =
          !MaxiMapToWorld(iMouseX, iMouseY, &x, &y) && iMouseY <= ControleScreenHeight() - CONTROL_PANEL_HEIGHT;
      SetCursorShape(offMap ? 10 : 0);
    } else if (GetCurrentState() == STATE_ANTHILL) {
      SetCursorShape(0);
    }
    return;
  }
  // Returning without a call to SetCursorShape keeps the shape that UpdateHover or the control
  // itself has set.
  if (lpHovered || !sol) return;
  int shape = 0;
  // Picking the ground and the units is the costly part of a pass; without a mouse there
  // is no point to pick.
  if (GetCurrentState() == STATE_SURFACE && bMousePositionKnown) {
    float gx = 0, gy = 0;
    sol->PickGroundPoint(iMouseX, iMouseY, &gx, &gy);
    const int32_t unit = PickUnitAtScreenPoint(iMouseX, iMouseY);
    const bool empty = !lpSelection || lpSelection->GetCount() == 0;
    // A unit under the mouse takes precedence over the ground, and the ground counts only when
    // something is selected to send there.
    if (unit != IHM_NO_UNIT) {
      const GroupeDravonel* group = GetLiveGroup(unit);
      // An id that no longer leads to a live group leaves the cursor as it was for this pass.
      if (!group) return;
      shape = UnitCursorShape(group, empty);
    } else if (!empty) {
      shape = 6;
      if (!IsPointOnGroundInView(STATE_SURFACE, gx, gy, 0.0f)) shape = 10;
      // A doorkeeper group alone goes only to its own camp's doors.
      if (GetSoleSelectedWithKind(KIND_DOORKEEPERS) && lpTheAnthills) {
        const int32_t camp = lpTheAnthills->FindAnthillNear(gx, gy);
        if (camp != CampJoueur) shape = 10;
      }
    }
  }
  // An open band overrides whatever was found under the mouse: 2 as for selecting, 4 as for
  // attacking.
  if (bLeftBand)
    shape = 2;
  else if (bRightBand)
    shape = 4;
  SetCursorShape(shape);
}

// The inherited form without a time: it draws the same picture, with zero milliseconds passed on
// to the texts and the build marker.
void Ihm::Draw(int32_t ox, int32_t oy) { Draw(ox, oy, 0); }

void Ihm::Draw(int32_t ox, int32_t oy, int32_t frameTime) {
  // The calls below run from back to front, so moving one changes what covers what.
  if (bMasked) return;
  // Arrows on the world go under the panels; arrows on controls over everything.
  if (lpWorldArrows) lpWorldArrows->UpdateAndDraw();
  if (IsNetworkGame())
    if (const C_REINFORCEMENT_BRANCHES* branches = GetNetworkLevelModules().lpReinforcements) {
      BranchIconScreen screen(*this);
      branches->DrawIcons(screen);
    }
  ControleConteneur::Draw(ox, oy);
  AfficheTextesPolices(frameTime);
  AfficheTextesMultiLignesPolices(frameTime);

  // These three symbols are left out while tab 2 is current. A network game shows the Predat
  // picture in place of the leaf.
  if (iCurrentTab != 2) {
    DrawSprite(Sprites[IHM_GS_POMME1]);
    DrawSprite(Sprites[IsNetworkGame() ? IHM_PREDAT : IHM_GS_FEUILLE1]);
    DrawSprite(Sprites[IHM_GS_ZEDI]);
  }

  // The hovered control's text once the tooltip delay has run; a flying icon whose 3D
  // information is shown draws that text itself.
  if (lpHovered && Now() - iHoverStart > IHM_TOOLTIP_DELAY_MS)
    if (const char* text = lpHovered->GetInfoBulle()) DrawTooltip(iMouseX, iMouseY, text);
  if (lpInfoControl)
    if (const char* text = lpInfoControl->GetInfoBulle())
      DrawTooltip(lpInfoControl->GetAbsX(), lpInfoControl->GetAbsY(), text);

  if (iDragging && lpSelection)
    for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) c->DrawDragged(iMouseX, iMouseY);

  if ((bLeftBand || bRightBand) && lpScreen && lpScreen->GetBackBuffer()) {
    if (bRightBand)
      lpScreen->SetCouleur(255, 0, 0);
    else
      lpScreen->SetCouleur(255, 255, 255);
    // The corners come from UpdateBands and are already sorted.
    const RECT band{iBandLeft, iBandTop, iBandRight, iBandBottom};
    lpScreen->AfficheRectangle(&band);
  }

  if (GetCurrentState() == STATE_ANTHILL && lpBuildMarker) lpBuildMarker->Update(frameTime);
  // A tab being dragged is drawn at the mouse, after the panels, so that it passes over them.
  if (lpPressed && lpPressed->iType == CONTROLE_ONGLET && lpPressed->IsDragged())
    lpPressed->DrawDragged(iMouseX, iMouseY);
  if (lpControlArrows) lpControlArrows->UpdateAndDraw();
}

// The minimap shows the portrait of what the hovered control stands for: a group's
// insect type for a group's flying icon, else the insect type of the control's
// resource.
void Ihm::RequestHoveredPortrait() {
  // Reached from DrawTooltip, so the portrait changes when a tooltip appears and not as soon as
  // the mouse enters a control.
  if (!lpHovered || !InterfaceJeu) return;
  const auto* icon = dynamic_cast<const IconeVolante*>(lpHovered);
  const GroupeDravonel* group = icon && icon->lpObject ? icon->lpObject->lpGroup : nullptr;
  if (group)
    InterfaceJeu->MiniMap.Portrait.RequestPicture(group->iClassIndex);
  else if (lpHovered->lpRessource)
    InterfaceJeu->MiniMap.Portrait.RequestPicture(lpHovered->lpRessource->iTypeInsecte);
}

// Draws the text in a filled, framed box above the anchor point. The box is measured first,
// because its width decides whether it must be moved left.
void Ihm::DrawTooltip(int32_t x, int32_t y, const char* text) {
  if (!text) return;
  RequestHoveredPortrait();
  cFont* font = lpPolices[0];
  int32_t width = 8;
  // Each character adds its width and 2 pixels to a margin of 8, so five characters 6 wide give 8
  // + 5 * 8 = 48. The cast to BYTE keeps accented characters from becoming negative.
  for (const char* c = text; *c; ++c) width += (font ? font->LargeurCaractere(static_cast<BYTE>(*c)) : 0) + 2;
  const int32_t screenW = ControleScreenWidth();
  // On a screen 640 wide a box of 48 anchored at 620 would end at 668, so it starts at 640 - 48 -
  // 1 = 591.
  const int32_t left = x + width > screenW ? screenW - width - 1 : x;
  // A box that would start above the screen starts on its first row.
  const int32_t top = y - kTooltipHeight < 0 ? 0 : y - kTooltipHeight;
  if (!lpScreen || !lpScreen->GetBackBuffer()) return;
  const RECT box{left, top, left + width, top + kTooltipHeight};
  lpScreen->SetCouleur(0, 0, 0);
  lpScreen->AfficheBlockCouleur(&box);
  lpScreen->SetCouleur(23, 85, 96);
  lpScreen->AfficheRectangle(&box);
  if (font) font->AfficheChaineRect(text, &box, TEXTE_CENTRE_X | TEXTE_CENTRE_Y);
}

// ---------------------------------------------------------------------------------
// Accessors

namespace {
// Reaches the icons through the zone that holds them, found by its type. Slots are walked until
// -1, and children of the zone that are no flying icons are left alone.
void MaskFlyingIcons(Ihm& root, bool masked) {
  auto* zone = dynamic_cast<ControleConteneur*>(root.FindChildByType(CONTROLE_ZONE_ICONES));
  if (!zone) return;
  for (int32_t slot = zone->FirstSlot(); slot != -1; slot = zone->NextSlot(slot)) {
    auto* icon = dynamic_cast<IconeVolante*>(zone->GetChild(slot));
    if (!icon) continue;
    if (masked)
      icon->Mask();
    else
      icon->Unmask();
  }
}
}  // namespace

// The zone is found by its place, not by name: it is the root's last child. The interface below is
// the child just before it, so the order in which the root's children are declared must be kept.
void Ihm::HideIconZone() {
  if (Controle* c = GetChild(LastSlot())) c->Mask();
}
void Ihm::ShowIconZone() {
  if (Controle* c = GetChild(LastSlot())) c->Unmask();
}
void Ihm::HideInterface() {
  // A root without children has no last slot, so there is none to step back from.
  if (LastSlot() == -1) return;
  if (Controle* c = GetChild(PrevSlot(LastSlot()))) c->Mask();
}
void Ihm::ShowInterface() {
  if (LastSlot() == -1) return;
  if (Controle* c = GetChild(PrevSlot(LastSlot()))) c->Unmask();
}

// The flag is stored apart from the masks, so the choice is remembered even when there is no icon
// zone yet.
void Ihm::ShowFlyingIcons() {
  bFlyingIconsHidden = 0;
  MaskFlyingIcons(*this, false);
}
void Ihm::HideFlyingIcons() {
  bFlyingIconsHidden = 1;
  MaskFlyingIcons(*this, true);
}

void Ihm::ActivateControl(const char* name) {
  if (Controle* c = FindByName(name)) c->Activate();
}
void Ihm::DeactivateControl(const char* name) {
  if (Controle* c = FindByName(name)) c->Deactivate();
}

// Moves the selection to tab n; a number without a tab changes nothing. Choosing the current tab
// again skips the switching off and only sets it on once more.
void Ihm::SwitchTab(int32_t n) {
  C_TAB_CONTROL* next = lpTabBlock ? lpTabBlock->GetTab(n) : nullptr;
  if (!next) return;
  C_TAB_CONTROL* current = lpTabBlock->GetTab(lpTabBlock->GetCurrentTab());
  if (current && current != next) {
    current->Unselect();
    current->SetOff();
  }
  // The number is kept twice, in the tab block and in the root, and Draw reads the root's copy.
  // Both must change together.
  lpTabBlock->iCurrentTab = n;
  iCurrentTab = n;
  next->bSelected = 1;
  next->SetOn();
}

// The range is checked before anything is done; otherwise a wrong number would leave the tab
// unchanged and still deactivate all of them. UnlockPanels lifts the lock.
void Ihm::SwitchAndLockPanel(int32_t tab) {
  if (!lpTabBlock || tab < 0 || tab >= lpTabBlock->GetTabCount()) return;
  SwitchTab(tab);
  for (int32_t i = 0; i < lpTabBlock->GetTabCount(); ++i)
    if (C_TAB_CONTROL* other = lpTabBlock->GetTab(i); other && i != tab) other->Deactivate();
}

void Ihm::LockMinimapClicks(int32_t n) {
  if (MinimapSlot* minimap = GetMiniMapControl()) minimap->RaiseLock(n);
}
void Ihm::UnlockMinimapClicks(int32_t n) {
  if (MinimapSlot* minimap = GetMiniMapControl()) minimap->LowerLock(n);
}

// Activates all the tabs without recalling which were active before the lock.
void Ihm::UnlockPanels() {
  if (!lpTabBlock) return;
  for (int32_t i = 0; i < lpTabBlock->GetTabCount(); ++i)
    if (C_TAB_CONTROL* tab = lpTabBlock->GetTab(i)) tab->Activate();
}

// Only visible icons are changed; a hidden one keeps its flag until a later call finds it visible.
void Ihm::SetObjects3DInfo(bool shown) {
  auto* zone = dynamic_cast<ControleConteneur*>(FindChildByType(CONTROLE_ZONE_ICONES));
  if (!zone) return;
  for (int32_t slot = zone->FirstSlot(); slot != -1; slot = zone->NextSlot(slot))
    if (auto* icon = dynamic_cast<IconeVolante*>(zone->GetChild(slot)); icon && icon->IsVisible())
      icon->b3DInfo = shown ? 1 : 0;
}
void Ihm::HideAllObjects3DInfo() { SetObjects3DInfo(false); }
void Ihm::ShowAllObjects3DInfo() { SetObjects3DInfo(true); }

namespace {
// Sends both button releases, whichever button was down. While a band is being drawn nothing is
// sent, because the buttons then belong to the band and not to the control.
void ReleaseControl(Controle* control, bool drawingBox) {
  if (!control || !control->IsUsable() || drawingBox) return;
  control->OnLButtonUp();
  control->OnRButtonUp();
}
}  // namespace

void Ihm::ReleaseHoveredControl() { ReleaseControl(lpHovered, bLeftBand || bRightBand); }
void Ihm::ReleasePressedControl() { ReleaseControl(lpPressed, bLeftBand || bRightBand); }

// Any context other than 0 counts as 1. The open panel, the build marker and the current anthill
// are dealt with in every case; the view is toggled, and the tab changed, only when the current
// state equals that number.
void Ihm::ChangeContext(int32_t context) {
  const int32_t g = context != 0 ? 1 : 0;
  // The open panel's list button is pressed as the mouse would do it, so the button's own handling
  // runs.
  if (lpOpenPanel && lpOpenPanel->lpListButton) lpOpenPanel->lpListButton->OnLButtonDown();
  ReleaseBuildMarker();
  SetCurrentAnthill(CampJoueur);
  if (GetCurrentState() != g) return;
  ToggleView();
  if (iCurrentTab == g) return;
  SwitchTab(g);
}

void Ihm::ActivateAllPanels() {
  if (LastSlot() == -1) return;
  // The type is checked here, unlike in HideInterface, so a child of another kind in that place is
  // not touched.
  Controle* panel = GetChild(PrevSlot(LastSlot()));
  if (panel && panel->iType == CONTROLE_BLOC_ONGLETS) panel->Activate();
}
void Ihm::DeactivateAllPanels() {
  if (LastSlot() == -1) return;
  Controle* panel = GetChild(PrevSlot(LastSlot()));
  if (panel && panel->iType == CONTROLE_BLOC_ONGLETS) panel->Deactivate();
}

// Takes the mark off each picked object before its id is forgotten. An object that has gone since
// is skipped, and the whole array is reset, not only the part in use.
void Ihm::ClearPickedUnits() {
  for (int32_t i = 0; i < iNbPickedUnits && i < IHM_NB_PICKED_UNITS; ++i)
    if (ObjetMonde* object = GetObjetMonde(PickedUnits[i])) object->SetMarked(false);
  for (int32_t& unit : PickedUnits) unit = IHM_NO_UNIT;
  iNbPickedUnits = 0;
}

void Ihm::RefreshBlockingButton() {
  if (lpBlockingButton) lpBlockingButton->RefreshIfDirty();
}

// Works with the view being left, read before ToggleView. Leaving the surface switches off and
// hides the patrol button; leaving the anthill brings it back if something is selected.
void Ihm::SwitchView() {
  // Raised for the whole switch, so code called from the steps below can tell that it is under
  // way.
  bSwitchingView = 1;
  const int state = GetCurrentState();
  auto* patrol = dynamic_cast<Bouton*>(lpPatrolButton);
  if (state == STATE_SURFACE && lpPatrolButton) {
    if (patrol && patrol->IsOn()) patrol->SetOff();
    bPatrolPlacing = 0;
    lpPatrolButton->Hide();
  } else if (state == STATE_ANTHILL && lpPatrolButton) {
    if (!lpPatrolButton->IsVisible() && lpSelection && !lpSelection->IsEmpty()) lpPatrolButton->Show();
  }
  if (lpViewButton && lpViewButton->GetManager()) lpViewButton->GetManager()->RaiseEvent(CONTROL_EVENT_PRESSED);
  ClosePackGroundSelection();
  ToggleView();
  // Cleared after the toggle, so no control of the old view still counts as pressed in the new
  // one.
  lpPressed = nullptr;
  bSwitchingView = 0;
}

void Ihm::UseBoardOfView(int32_t view) {
  if (view != STATE_ANTHILL && view != STATE_SURFACE) return;
  // The first tab's board holds the surface's orders, the second's the anthill's rooms.
  const int32_t own = view == STATE_SURFACE ? 0 : 1;
  // The other board is deactivated before the view's own is activated. Network games leave both
  // boards as they are.
  if (lpTabBlock && !IsNetworkGame()) {
    if (C_TAB_CONTROL* other = lpTabBlock->GetTab(1 - own); other && other->lpBoard) other->lpBoard->Deactivate();
    if (C_TAB_CONTROL* tab = lpTabBlock->GetTab(own); tab && tab->lpBoard) tab->lpBoard->Activate();
  }
}

void Ihm::RefreshLayingList() {
  if (!lpLayingList) return;
  const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
  const C_AH_THE_LAY_CYCLES* cycles = anthill ? anthill->LayCycles.get() : nullptr;
  if (!cycles) {
    lpLayingList->SetCount(0);
    return;
  }
  // The list shows at most NB_CELLS cycles; any further ones are not looked at.
  const int32_t n =
      cycles->GetNbLayCycles() < C_LAYING_LIST::NB_CELLS ? cycles->GetNbLayCycles() : C_LAYING_LIST::NB_CELLS;
  // Counts the cells filled, apart from i, so that a missing cycle leaves no gap: of three cycles
  // with the middle one missing, the others fill cells 0 and 1 and the count is 2.
  int32_t shown = 0;
  for (int32_t i = 0; i < n; ++i) {
    const C_AH_LAY_CYCLE* cycle = cycles->GetLayCycle(cycles->GetLayCycleAt(i));
    if (!cycle) continue;
    // The progress picture shows how far the batch went, from laid to hatching.
    lpLayingList->SetProgress(shown, cycle->iState);
    lpLayingList->SetSymbol(shown, C_LAYING_LIST::SymbolOfInsectType(cycle->iType));
    ++shown;
  }
  lpLayingList->SetCount(shown);
}

// Panels that do not exist are skipped, so this may be called before all three have been built.
void Ihm::RefillPanels() {
  for (C_PANEL_CONTROL* panel : {lpRoomsPanel, lpUnitsPanel, lpPreferencesPanel}) {
    if (!panel) continue;
    panel->Fill();
    // An open panel's new rows are placed at once, so that the mouse finds them before
    // the next drawing.
    if (panel == lpOpenPanel) panel->Layout();
  }
}

// The pointer is nulled after the deletion, so a second call does nothing; the destructor and
// ChangeContext both call it without asking.
void Ihm::ReleaseBuildMarker() {
  if (!lpBuildMarker) return;
  lpBuildMarker->Release();
  delete lpBuildMarker;
  lpBuildMarker = nullptr;
}

// Brings the camera of the current view back to a fixed heading. The rotation speed is zeroed as
// well, or the camera could turn away from it again.
void Ihm::OnMiddleButtonUp() {
  if (bMasked) return;
  if (GetCurrentState() == STATE_SURFACE && lpCameraSarvek) {
    lpCameraSarvek->SetRotationSpeed(0.0f);
    lpCameraSarvek->SetCurrentRotationSpeed(0.0f);
    lpCameraSarvek->fHeading = -1.5697960f;
  } else if (GetCurrentState() == STATE_ANTHILL && lpCameraSarvekliere) {
    lpCameraSarvekliere->SetRotationSpeed(0.0f);
    lpCameraSarvekliere->SetHeading(-7.8539815f);
    lpCameraSarvekliere->Update(1.0f);
  }
}

const char* Ihm::GetTexte(int32_t number) const {
  // Number 203 is the first text, so 205 gives index 2. Numbers outside the table give null, not
  // an empty text.
  const int32_t i = number - 203;
  return i >= 0 && i < IHM_NB_TEXTES ? Textes[i] : nullptr;
}

// ---------------------------------------------------------------------------------
// Module functions

void InitPackIHM() {
  // Starts the interface in order of need: the control manager and the action table before the
  // root, the resources before the controls that refer to them, and the selection last.
  C_CONTROL_MANAGER_InitPack();
  WriteLog("C_CONTROL_MANAGER_InitPack : OK\n");
  IconsAssociations_InitPack();
  // nothrow covers only the memory of the object itself; what the constructor throws still passes
  // through to the caller.
  std::unique_ptr<Ihm> root(new (std::nothrow) Ihm);
  if (!root) throw ThrowText("InitPackIHM : ihm allocation error");
  // The declarations reach the resource table through the global; a file that stops
  // them leaves no root behind.
  struct ClearOnThrow {
    // The guard is declared after root and so destroyed before it: on an exception the global is
    // already null when the root's destructor runs.
    ~ClearOnThrow() {
      if (!bDone) ihm = nullptr;
    }
    bool bDone = false;
  } guard;
  ihm = root.get();
  cIniFile file("IHM.INI", nullptr, 0);
  ihm->LoadRessources(file);
  ihm->SetFromFile(file, "ihm");
  // From here the global is the owner, and ClosePackIHM deletes the root. Setting bDone tells the
  // guard to leave the global alone.
  root.release();
  guard.bDone = true;
  C_SELECTION_InitPack();
}

// Closes in the reverse order of the start: the selection goes before the controls, and the
// control manager after them.
void ClosePackIHM() {
  C_SELECTION_ClosePack();
  delete ihm;
  ihm = nullptr;
  ForgetMousePosition();
  C_CONTROL_MANAGER_ClosePack();
}

void UpdateIHM(int ms) {
  NoteTrace("UpdateIHM", ms);
  if (!ihm) return;
  // The state is updated before it is drawn, so the picture matches the mouse of the same pass.
  // Only the drawing is given the frame time.
  ihm->Update();
  ihm->Draw(0, 0, ms);
}

// Gives the id of the group a picked unit belongs to. IHM_NO_UNIT stands for no engine or terrain,
// no unit found, and a unit without a group alike.
int32_t PickUnitAtScreenPoint(int32_t x, int32_t y) {
  if (!lpS3DEngine || !sol) return IHM_NO_UNIT;
  float gx = 0.0f, gy = 0.0f;
  sol->PickGroundPoint(x, y, &gx, &gy);
  IUnitScreen& screen = SurfaceUnitScreen();
  QspItem* unit = PickUnitAtScreenPoint(&lpS3DEngine->QspRoot, gx, gy, static_cast<float>(iMouseX),
                                        static_cast<float>(iMouseY), screen);
  GroupeDravonel* group = unit ? screen.GroupOf(unit) : nullptr;
  return group ? group->GetId() : IHM_NO_UNIT;
}
