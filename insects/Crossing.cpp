/*
 * Keeps the passages of the level, which are pairs of tunnel mouths on neighbouring cells, and
 * shows or hides their models. InitPackcCrossing makes the single cCrossing, which loads three
 * hidden master models and a cell array sized for the current grid. BuildPassage then checks both
 * cells and creates a passage object for each mouth, recording its list slot in the array.
 * ShowPassageModel and HidePassageModel find a passage again through that array and give it a copy
 * of a master or delete that copy.
 */
#include "insects/Crossing.h"

#include <memory>
#include <string>

#include "core/Erreur.h"
#include "render/ObjetSarvek3D.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"

cCrossing* lpCrossing = nullptr;

namespace {

const char* const kTunnelModels[3] = {".\\O3D\\PASSAGE\\1TUN1.O3D", ".\\O3D\\PASSAGE\\2TUN1.O3D",
                                      ".\\O3D\\PASSAGE\\3TUN1.O3D"};

// The other end by orientation, and the mouth types of (this cell, other end).
const int32_t kOtherEnd[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
// Types and sides share one numbering: 0 is towards lower y, 1 higher x, 2 higher y, 3 lower x.
// With orientation 0 the other end lies at column + 1, so this cell's mouth is 3 and the other's
// is 1.
const int32_t kMouthTypes[4][2] = {{3, 1}, {2, 0}, {1, 3}, {0, 2}};
const int32_t kSides[4] = {1, 0, 3, 2};

const NiveauCell* CellOf(int32_t column, int32_t row) {
  return lpCodageNiveau ? lpCodageNiveau->GetCell(column, row) : nullptr;
}

// Asks for water as well as the kind; BuildPassage tests the kind alone.
bool IsCrossingCellRecord(const NiveauCell* cell) { return cell && IsCrossingKind(cell->kind) && cell->water != 0; }

void Refuse(int32_t column, int32_t row, const char* why) {
  const std::string text = "cCrossing::BuildPassage : crossing at (" + std::to_string(column) + ", " +
                           std::to_string(row) + ") refused: " + why + "\n";
  WriteLog(text.c_str());
}

}  // namespace

cCrossingObject::~cCrossingObject() { delete lpModel; }

bool IsCrossingKind(int32_t kind) {
  // Three runs of four kinds, ends included; 32 to 39 and 44 to 51 are not crossings.
  return (kind >= 28 && kind <= 31) || (kind >= 40 && kind <= 43) || (kind >= 52 && kind <= 55);
}

// Returns the side of the cell that faces the other end, or -1 with the outputs untouched when
// there is no cell. The other end is not checked against the map here. Cell (5, 7) with
// orientation 1 gives (5, 6) and side 0.
int32_t CrossingNeighbourCell(int32_t column, int32_t row, int32_t* outColumn, int32_t* outRow) {
  const NiveauCell* cell = CellOf(column, row);
  if (!cell) return -1;
  const int32_t o = cell->orientation & 3;
  *outColumn = column + kOtherEnd[o][0];
  *outRow = row + kOtherEnd[o][1];
  return kSides[o];
}

bool IsCrossingCell(int32_t column, int32_t row) {
  int32_t otherColumn = 0, otherRow = 0;
  if (!IsCrossingCellRecord(CellOf(column, row))) return false;
  if (CrossingNeighbourCell(column, row, &otherColumn, &otherRow) < 0) return false;
  return IsCrossingCellRecord(CellOf(otherColumn, otherRow));
}

cCrossing::cCrossing() {
  // A model that cannot be read throws: those loaded before it go with their owners.
  std::unique_ptr<ObjetSarvek3D> models[3];
  for (int i = 0; i < 3; ++i) {
    models[i] = std::make_unique<ObjetSarvek3D>(kTunnelModels[i]);
    models[i]->Hide(1);
  }
  // Ownership moves to the raw pointers only once all three models have loaded.
  for (int i = 0; i < 3; ++i) lpTunnelModels[i] = models[i].release();
  lpCrossingObjectsList = new C_SLOTLIST<cCrossingObject>(MAX_PASSAGES);
  // Without a level the size is 0, the array is empty and GetPassage finds nothing.
  iSize = lpCodageNiveau ? lpCodageNiveau->iSize : 0;
  lpiWorldIDArray.assign(static_cast<size_t>(iSize) * static_cast<size_t>(iSize), -1);
}

cCrossing::~cCrossing() {
  lpiWorldIDArray.clear();
  // Each passage deletes its own model.
  delete lpCrossingObjectsList;
  for (ObjetSarvek3D* model : lpTunnelModels) delete model;
}

cCrossingObject* cCrossing::GetPassage(int32_t column, int32_t row) const {
  if (column < 0 || row < 0 || column >= iSize || row >= iSize) return nullptr;
  // Cells are stored row by row: on a grid of size 64, column 3 and row 2 give index 131. A stored
  // -1 means no passage.
  const int32_t slot = lpiWorldIDArray[static_cast<size_t>(column + row * iSize)];
  return slot < 0 ? nullptr : lpCrossingObjectsList->C_SLOTLIST_GetPointeurOnSlot(slot);
}

int32_t cCrossing::BuildPassage(int32_t column, int32_t row) {
  const NiveauCell* cell = CellOf(column, row);
  // The cell array was sized for the grid the mission had when this object was made.
  if (!cell || column >= iSize || row >= iSize) {
    Refuse(column, row, "the cell is off the map");
    return -1;
  }
  // A cell of another kind is an ordinary answer and is not logged, unlike a position off the map.
  if (!IsCrossingKind(cell->kind)) return -1;
  const int32_t o = cell->orientation & 3;
  int32_t otherColumn = 0, otherRow = 0;
  CrossingNeighbourCell(column, row, &otherColumn, &otherRow);
  const NiveauCell* other = CellOf(otherColumn, otherRow);
  if (!other || otherColumn >= iSize || otherRow >= iSize) {
    Refuse(column, row, "its other end is off the map");
    return -1;
  }
  if (!IsCrossingKind(other->kind)) return -1;
  CreatePassageObject(column, row, kMouthTypes[o][0]);
  CreatePassageObject(otherColumn, otherRow, kMouthTypes[o][1]);
  return 0;
}

void cCrossing::CreatePassageObject(int32_t column, int32_t row, int32_t type) {
  // A reference into the array, so the assignment below records the slot for GetPassage.
  int32_t& cellSlot = lpiWorldIDArray[static_cast<size_t>(column + row * iSize)];
  // Building the same passage again, or from its other end, adds no second object to the cell.
  if (cellSlot != -1) return;
  const int32_t slot = lpCrossingObjectsList->InsertElement();
  if (slot == -1) return;
  cCrossingObject* passage = lpCrossingObjectsList->C_SLOTLIST_GetPointeurOnSlot(slot);
  cellSlot = slot;
  // Each mouth lies on the far side of its cell from the other end.
  float x = static_cast<float>(column) * 100.0f;
  float y = static_cast<float>(row) * 100.0f;
  // Column 12, row 4 and type 1 put the mouth at (1235, 400), turned by one quarter turn.
  switch (type) {
    case 0: y -= 35.0f; break;
    case 1: x += 35.0f; break;
    case 2: y += 35.0f; break;
    default: x -= 35.0f; break;
  }
  passage->fPosX = x;
  passage->fPosY = y;
  passage->fOrientation = static_cast<float>(type) * 1.5707964f;
  passage->SetKindFlag(KIND_PASSAGE);
  passage->vCurrentPos[0] = x;
  passage->vCurrentPos[1] = y;
  passage->vCurrentPos[2] = sol ? sol->GetHauteur(x, y) : 0.0f;
  passage->CreateIcon(ICON_PASSAGE);
}

ObjetSarvek3D* cCrossing::NewTunnelModel(int32_t column, int32_t row) {
  const NiveauCell* cell = CellOf(column, row);
  const int32_t cellClass = cell ? GetCellClass(*cell) : 0;
  // A missing cell or a class outside 0 to 2 falls back to the first model. The caller owns the
  // copy returned.
  const ObjetSarvek3D* master = lpTunnelModels[cellClass >= 0 && cellClass <= 2 ? cellClass : 0];
  return master ? new ObjetSarvek3D(*master) : nullptr;
}

void cCrossing::ShowPassageModel(int32_t index) {
  if (index < 0 || iSize <= 0 || index >= iSize * iSize) return;
  const int32_t column = index % iSize;
  const int32_t row = index / iSize;
  cCrossingObject* passage = GetPassage(column, row);
  // A passage already shown keeps its model, so repeated calls do not make another copy.
  if (!passage || passage->lpModel) return;
  passage->lpModel = NewTunnelModel(column, row);
  if (!passage->lpModel) return;
  float attitude[3] = {0.0f, 0.0f, 0.0f};
  if (sol) sol->GetInclinaison(passage->fPosX, passage->fPosY, attitude);
  // The third value from GetInclinaison serves as the height, and the model is set 0.2 above it.
  passage->lpModel->SetPosition(passage->fPosX, passage->fPosY, attitude[2] + 0.2f);
  passage->lpModel->Unhide(1);
  passage->lpModel->SetRotationZ(passage->fOrientation);
}

void cCrossing::HidePassageModel(int32_t index) {
  if (index < 0 || iSize <= 0 || index >= iSize * iSize) return;
  cCrossingObject* passage = GetPassage(index % iSize, index / iSize);
  if (!passage) return;
  delete passage->lpModel;
  // The passage itself stays in the list. The null lets ShowPassageModel make a new copy and keeps
  // the destructor from deleting the old one twice.
  passage->lpModel = nullptr;
}

void InitPackcCrossing() {
  // The old object goes first, so lpCrossing stays null if the constructor throws on an unreadable
  // model.
  ClosePackcCrossing();
  lpCrossing = new cCrossing;
}

void ClosePackcCrossing() {
  delete lpCrossing;
  lpCrossing = nullptr;
}
