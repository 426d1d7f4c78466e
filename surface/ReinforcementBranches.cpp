/*
 * Runs the map's reinforcement branches, which give units to a camp that keeps princess groups
 * beside them. The module passes the elapsed time to its branches in order; a branch gathers it in
 * iCycleTimer and, once iCheckPeriod is reached, looks for a holder, adds progress and has the
 * set-up services create the units due. The same timer counts the dark spell of an exhausted
 * branch. Model and light only display this state and are made in Update, not in the constructor,
 * because Apply throws them away and asks for new ones.
 */
#include "surface/ReinforcementBranches.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "core/Erreur.h"
#include "core/Random.h"
#include "platform/ByteStream.h"
#include "render/Animation.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/NetworkModules.h"
#include "surface/Terrain.h"
#include "world/CampCivilized.h"
#include "world/GroupOfPrincess.h"
#include "world/TheCamps.h"

namespace {

// What a type of branch gives: the class of its units, how many before it goes dark, the
// milliseconds of holding each one costs, and the number passed on when its icon is drawn.
struct S_BRANCH_TYPE {
  const char* className;
  int32_t units;
  int32_t timePerUnit;
  int32_t iconClass;
};

// A type is an index into this table, so the order of the rows matters. Type 2, for instance,
// gives two mpk_rousse_soldat at 10000 ms each.
const S_BRANCH_TYPE kTypes[C_REINFORCEMENT_BRANCH::NB_TYPES] = {
    {"mpk_rousse_princess", 1, 10000, 32},      {"mpk_coleoptereN", 1, 30000, 108},
    {"mpk_rousse_soldat", 2, 10000, 34},        {"mpk_rousse_corpsac", 2, 20000, 25},
    {"mpk_rousse_artilleuse", 2, 30000, 22},    {"mpk_rousse_explorat", 1, 90000, 27},
    {"mpk_rousse_soldrein", 1, 120000, 35},     {"mpk_rousse_tank", 1, 80000, 36},
    {"mpk_rousse_artirein", 1, 80000, 37},      {"mpk_rousse_infirmiere", 1, 80000, 40},
    {"mpk_rousse_entrainement", 1, 120000, 39}, {"mpk_r_explosive", 1, 80000, 38},
};

// Null for a type outside the table; the four lookups below turn that into an empty name, -1 or 0
// instead of reading past the end.
const S_BRANCH_TYPE* TypeOf(int32_t type) {
  return type >= 0 && type < C_REINFORCEMENT_BRANCH::NB_TYPES ? &kTypes[type] : nullptr;
}

const char* const kBranchModel = ".\\O3D\\Branche";

// Times grow without passing the largest int, whatever state a peer sent.
int32_t GrowTime(int32_t time, int64_t by) {
  // The sum is made in 64 bits and then clamped: 2147483647 + 50 stays 2147483647 instead of
  // overflowing.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{time} + by, INT32_MIN, INT32_MAX));
}

}  // namespace

// ---------------------------------------------------------------------------------
// One branch

C_REINFORCEMENT_BRANCH::C_REINFORCEMENT_BRANCH(int32_t column, int32_t row, int32_t type, int32_t campCount,
                                               C_SELFRANDOM& random, C_LEVEL_SETUP_SERVICES& setup)
    : fX(static_cast<float>(column) * 100.0f),
      fY(static_cast<float>(row) * 100.0f),
      iType(type),
      iTimePerUnit(TimePerUnitOfType(type)),
      lpClassName(ClassOfType(type)),
      iMaxUnits(MaxUnitsOfType(type)),
      iCampCount(campCount),
      Random(random),
      Setup(setup) {
  // Gives DrawIcon a place to use before the model exists, or when there is no scene to make one
  // in. Cells are 100 wide, so column 12 gives x = 1200.
  LightPosition = {fX, fY, 0.0f, 1.0f};
}

C_REINFORCEMENT_BRANCH::~C_REINFORCEMENT_BRANCH() { DeleteModel(); }

const char* C_REINFORCEMENT_BRANCH::ClassOfType(int32_t type) {
  const S_BRANCH_TYPE* t = TypeOf(type);
  return t ? t->className : "";
}
int32_t C_REINFORCEMENT_BRANCH::IconClassOfType(int32_t type) {
  const S_BRANCH_TYPE* t = TypeOf(type);
  return t ? t->iconClass : -1;
}
int32_t C_REINFORCEMENT_BRANCH::MaxUnitsOfType(int32_t type) {
  const S_BRANCH_TYPE* t = TypeOf(type);
  return t ? t->units : 0;
}
int32_t C_REINFORCEMENT_BRANCH::TimePerUnitOfType(int32_t type) {
  const S_BRANCH_TYPE* t = TypeOf(type);
  return t ? t->timePerUnit : 0;
}

// Camps 14 and 15 are black; a number outside the table, -1 included, gets the grey of camp 0.
void C_REINFORCEMENT_BRANCH::OwnerColour(int32_t camp, int32_t* r, int32_t* g, int32_t* b) {
  static const int32_t colours[5][3] = {{150, 150, 150}, {250, 250, 250}, {250, 40, 40}, {40, 250, 40}, {40, 40, 250}};
  const int32_t* c = camp >= 0 && camp < 5 ? colours[camp] : colours[0];
  if (camp == 14 || camp == 15) {
    *r = *g = *b = 0;
    return;
  }
  *r = c[0], *g = c[1], *b = c[2];
}

// The light goes first because it was created on the model. lpNode points into the model's object,
// so it is cleared rather than released. Calling this with nothing made is harmless.
void C_REINFORCEMENT_BRANCH::DeleteModel() {
  if (lpLight) lpLight->Release();
  lpLight.reset();
  if (lpModel) lpModel->Release();
  lpModel.reset();
  lpNode = nullptr;
}

// Does nothing without a scene or a model, so the game state advances the same whether or not the
// branch is shown.
void C_REINFORCEMENT_BRANCH::SetLit(bool lit) {
  V3E_SCENE* scene = EngineScene();
  if (!scene || !lpModel || !lpModel->lpModel) return;
  if (lit)
    V3e_Scene_All_Light_Include_Object(scene, lpModel->lpModel->lpObject);
  else
    V3e_Scene_All_Light_Exclude_Object(scene, lpModel->lpModel->lpObject);
}

namespace {

// The fourth component of the origin is 1 so that the matrix's translation applies.
V3E_VECTOR WorldPositionOf(const V3E_OBJECT* node) {
  V3E_MATRIX global;
  V3e_Object_Get_Global_Matrix(node, &global);
  const V3E_VECTOR origin{0.0f, 0.0f, 0.0f, 1.0f};
  V3E_VECTOR out;
  V3e_Matrix_Transform(&global, &origin, &out);
  return out;
}

}  // namespace

// Gives a fractional frame: frame 10 plus half a period is 10.5, and with a length of 12, three
// periods on from frame 10 stop at 12. A negative time counts as 0.
float BranchFrameAfter(int32_t frame, int32_t ms, int32_t length) {
  // The animation plays a frame per period from the frame set, up to its last.
  const float shown =
      static_cast<float>(frame) + static_cast<float>(std::max(ms, 0)) / static_cast<float>(C_ANIMATION::FRAME_PERIOD);
  return std::clamp(shown, 0.0f, static_cast<float>(std::max(length, 0)));
}

namespace {

// Shows the frame, stepped on by `ms`.
void ShowFrame(C_ANIMATION& animation, int32_t frame, int32_t ms) {
  if (animation.lpModel && animation.lpAnimation)
    V3e_Object_Set_Frame(animation.lpModel->lpObject, animation.lpAnimation,
                         BranchFrameAfter(frame, ms, animation.iNbFrames));
}

}  // namespace

void C_REINFORCEMENT_BRANCH::MakeModel() {
  // Cleared before anything can fail, so a model that cannot be read is tried once and not at
  // every Update.
  bMustMakeModel = 0;
  // The turn is drawn on every machine, shown or not, so that the set-up's stream
  // stays the same everywhere.
  const int32_t r = Random.RandomModulo(360);
  if (!EngineScene()) return;
  try {
    lpModel = std::make_unique<C_ANIMATION>(kBranchModel, kBranchModel, 0);
  } catch (const char* text) {
    // A branch that cannot be shown still gives its units.
    WriteLog((std::string("C_REINFORCEMENT_BRANCH : ") + text + "\n").c_str());
    lpModel.reset();
    return;
  }
  ObjetSarvek3D* model = lpModel->lpModel;
  const float z = sol ? sol->GetHauteur(fX, fY) : 0.0f;
  model->SetRotationZ(std::cos(static_cast<float>(r)));
  model->SetPosition(fX, fY, z);
  model->Unhide(1);
  V3e_Object_Hide(model->lpObject, 0);
  lpNode = V3e_Object_Get_First_Child(model->lpObject);
  // The light stands where the animation's middle frame puts the node.
  ShowFrame(*lpModel, lpModel->iNbFrames / 2, 50);
  // Must be read while the middle frame is set; the return to frame 0 below moves the node.
  if (lpNode) LightPosition = WorldPositionOf(lpNode);
  iFrame = 0;
  ShowFrame(*lpModel, 0, 0);
  if (!lpNode) return;
  lpLight = std::make_unique<C_AH_LIGHT>();
  lpLight->Create(model, &LightPosition, 0);
  lpLight->IncludeObject(lpNode);
  lpLight->SetMultiplier(1.0f);
  lpLight->SetRange(10.0f, 50.0f, 0.0f, 0.0f);
}

// Turns progress into a target frame and moves at most one frame per call towards it, up or down.
// With 2500 of 10000 ms and 40 frames the target is 10. Without an owner the branch jumps straight
// back to frame 0.
void C_REINFORCEMENT_BRANCH::ShowProgress(int32_t t) {
  if (!lpModel) return;
  const int32_t length = lpModel->iNbFrames;
  if (iOwner == -1) {
    iFrame = 0;
    bAnimating = 0;
  } else {
    // A type without a time has no progress to show.
    const float share = iTimePerUnit > 0 ? static_cast<float>(iProgress) / static_cast<float>(iTimePerUnit) : 0.0f;
    const int32_t target = static_cast<int32_t>(std::min(share, 1.0f) * static_cast<float>(length));
    bAnimating = target != iFrame ? 1 : 0;
    if (bAnimating) iFrame += target > iFrame ? 1 : -1;
    iFrame = std::clamp(iFrame, 0, std::max(length, 0));
    if (lpLight) {
      int32_t r, g, b;
      OwnerColour(iOwner, &r, &g, &b);
      lpLight->SetColor(r, g, b);
    }
  }
  ShowFrame(*lpModel, iFrame, iOwner == -1 ? 0 : t);
  if (lpNode) {
    // The animation moves the node, so the light and the icon's place are read again after each
    // frame set.
    LightPosition = WorldPositionOf(lpNode);
    if (lpLight) lpLight->SetPosition(&LightPosition);
  }
}

// Returns the camp holding the branch, or -1 when nobody is near or two camps present are not
// allied. Among allies the highest camp number wins. The count of groups covers all camps in
// range, so allies with one group each count as two.
int32_t C_REINFORCEMENT_BRANCH::FindHolder(int32_t* groups) const {
  int32_t holder = -1;
  bool contested = false;
  std::vector<int32_t> found;
  *groups = 0;
  for (int32_t c = 0; c < iCampCount; ++c) {
    const C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(c) : nullptr;
    if (!camp || camp->GetPrincessGroupCount() < 1) continue;
    int32_t here = 0;
    int32_t cursor = -1;
    // The cursor, not the pointer, ends the walk; a null group in the middle is skipped.
    for (const GroupOfPrincess* g = camp->GetFirstPrincessGroup(&cursor); cursor != -1;
         g = camp->GetNextPrincessGroup(&cursor)) {
      if (!g) continue;
      const float dx = g->vCurrentPos[0] - fX, dy = g->vCurrentPos[1] - fY;
      // Squared distances avoid a root; height is ignored and the edge of the range counts as
      // inside.
      if (dx * dx + dy * dy <= static_cast<float>(RANGE_SQUARED)) ++here;
    }
    if (here == 0) continue;
    *groups += here;
    // Testing each new camp against all those found before it covers every pair.
    for (int32_t other : found)
      if (!lpTheCamps->AreAllied(c, other)) contested = true;
    found.push_back(c);
    holder = c;
  }
  return contested ? -1 : holder;
}

// An exhausted branch only counts its dark time. Otherwise the display is updated at every call,
// and ownership and progress only when a check falls due.
void C_REINFORCEMENT_BRANCH::Update(int32_t t) {
  if (IsExhausted()) {
    iCycleTimer = GrowTime(iCycleTimer, t);
    if (iCycleTimer >= DARK_MS + 1) {
      iCycleTimer = iUnitsGiven = iProgress = 0;
      iOwner = -1;
      SetLit(true);
    }
    return;
  }
  if (bMustMakeModel)
    MakeModel();
  else
    ShowProgress(t);

  iCycleTimer = GrowTime(iCycleTimer, t);
  if (iCycleTimer < iCheckPeriod) return;
  int32_t groups = 0;
  const int32_t holder = FindHolder(&groups);
  if (holder == -1) {
    iProgress = 0;
    iOwner = -1;
  } else if (holder == iOwner) {
    // Progress grows by the whole time since the last check, doubled for two or more groups: a
    // 10000 ms unit then takes about 5000 ms.
    iProgress = GrowTime(iProgress, groups > 1 ? 2 * int64_t{iCycleTimer} : iCycleTimer);
    if (iProgress >= iTimePerUnit) {
      // Time beyond the cost is dropped: 10400 of 10000 starts again from 0, not 400.
      iProgress = 0;
      Setup.CreateStartUnit(lpClassName, iOwner, static_cast<int32_t>(fX), static_cast<int32_t>(fY));
      if (++iUnitsGiven >= iMaxUnits) {
        iCycleTimer = 0;
        SetLit(false);
      }
    }
  } else {
    // The check that finds a new holder only records it; its time starts to count at the next
    // check. Progress is zeroed only when a check finds no holder, so it survives a direct change
    // of camp.
    iOwner = holder;
  }
  iCycleTimer = 0;
}

void C_REINFORCEMENT_BRANCH::Pack(ByteWriter& out) const {
  out.I32(iProgress);
  out.I32(iCycleTimer);
  out.I32(iCheckPeriod);
  out.I32(iTimePerUnit);
  out.I32(iOwner);
}

// Reads the five values in the order Pack writes them and throws on an impossible owner or a
// negative time. It changes no branch, which lets the module check the whole set first.
C_REINFORCEMENT_BRANCH::S_PACKED C_REINFORCEMENT_BRANCH::Read(ByteReader& in, int32_t index, int32_t campCount) {
  S_PACKED p;
  p.progress = in.I32();
  p.cycleTimer = in.I32();
  p.checkPeriod = in.I32();
  p.timePerUnit = in.I32();
  p.owner = in.I32();
  const std::string which = "reinforcement branch " + std::to_string(index);
  if (p.owner < -1 || p.owner >= campCount)
    throw ByteStreamError(which + ": owner " + std::to_string(p.owner) + " is no camp of the game");
  if (p.progress < 0 || p.cycleTimer < 0 || p.checkPeriod < 0 || p.timePerUnit < 0)
    throw ByteStreamError(which + ": a negative time");
  return p;
}

// The model is dropped and made again by a later Update, which draws its turn from Random once
// more.
void C_REINFORCEMENT_BRANCH::Apply(const S_PACKED& p) {
  iProgress = p.progress;
  iCycleTimer = p.cycleTimer;
  iCheckPeriod = p.checkPeriod;
  iTimePerUnit = p.timePerUnit;
  iOwner = p.owner;
  DeleteModel();
  bMustMakeModel = 1;
}

void C_REINFORCEMENT_BRANCH::Unpack(ByteReader& in) { Apply(Read(in, 0, iCampCount)); }

void C_REINFORCEMENT_BRANCH::DrawIcon(C_BRANCH_ICON_SCREEN& screen) const {
  if (IsExhausted()) return;
  int32_t x, y;
  if (!screen.ProjectToScreen(LightPosition, &x, &y)) return;
  screen.DrawBranchIcon(x, y, IconClassOfType(iType));
}

// ---------------------------------------------------------------------------------
// The module

C_REINFORCEMENT_BRANCHES::C_REINFORCEMENT_BRANCHES(int32_t campCount, C_SELFRANDOM& random,
                                                   C_LEVEL_SETUP_SERVICES& setup)
    : iCampCount(campCount), Random(random), Setup(setup) {}

C_REINFORCEMENT_BRANCHES::~C_REINFORCEMENT_BRANCHES() = default;

// A branch past the limit is logged and left out, and the level goes on without it.
void C_REINFORCEMENT_BRANCHES::AddBranch(int32_t column, int32_t row, int32_t type) {
  if (GetCount() >= MAX_BRANCHES) {
    WriteLog(("C_REINFORCEMENT_BRANCHES::AddBranch : more than 256 branches, the one at " + std::to_string(column) +
              ", " + std::to_string(row) + " is left out\n")
                 .c_str());
    return;
  }
  Branches.push_back(std::make_unique<C_REINFORCEMENT_BRANCH>(column, row, type, iCampCount, Random, Setup));
}

// The branches were built with the same Random, so their order here is also the order of their
// draws.
void C_REINFORCEMENT_BRANCHES::Update(int32_t elapsed) {
  for (const auto& b : Branches) b->Update(elapsed);
}

C_REINFORCEMENT_BRANCH* C_REINFORCEMENT_BRANCHES::GetBranch(int32_t i) const {
  return i >= 0 && i < GetCount() ? Branches[static_cast<size_t>(i)].get() : nullptr;
}

// No count is written: the reader must already have the same number of branches in the same order.
void C_REINFORCEMENT_BRANCHES::Pack(ByteWriter& out) const {
  for (const auto& b : Branches) b->Pack(out);
}

// All records are read and checked before the first is applied, so a bad one throws with every
// branch still as it was.
void C_REINFORCEMENT_BRANCHES::Unpack(ByteReader& in) {
  std::vector<C_REINFORCEMENT_BRANCH::S_PACKED> read;
  read.reserve(Branches.size());
  for (int32_t i = 0; i < GetCount(); ++i) read.push_back(C_REINFORCEMENT_BRANCH::Read(in, i, iCampCount));
  for (size_t i = 0; i < Branches.size(); ++i) Branches[i]->Apply(read[i]);
}

void C_REINFORCEMENT_BRANCHES::DrawIcons(C_BRANCH_ICON_SCREEN& screen) const {
  for (const auto& b : Branches) b->DrawIcon(screen);
}
