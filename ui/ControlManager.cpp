#include "ui/ControlManager.h"

#include <algorithm>

#include "core/Sender.h"
#include "ui/ControlCallbacks.h"
#include "ui/Controle.h"
#include "ui/IconFunctions.h"
#include "ui/IconeVolante.h"
#include "ui/Ihm.h"
#include "ui/MinimapSlot.h"
#include "ui/OrderButtons.h"
#include "world/ArmeeManager.h"

FONCTION_ROW FonctionTable[NB_FONCTIONS];

namespace {

// What each row's hooks are made of.
enum : unsigned { A = 1, B = 2, C = 4, R = 8, S = 16, D = 32, X = 64 };
// Where a row records its control in the root.
enum Record { NONE, PATROL, PUSH, SWITCH, BEETLE, BLOCKING, VIEW, SHOWN };

struct ROW_SHAPE {
  unsigned hooks;
  int32_t callbacks;
  unsigned busIds;  // bit n: the receiver hears event id n of category 0
  Record record;
};

constexpr unsigned BIT(int n) { return 1u << n; }

const ROW_SHAPE Rows[NB_FONCTIONS] = {
    {A | B | C | R | X, 11, BIT(1), PATROL},         // 0 patrol button
    {A | B | C | R | X, 11, BIT(1), NONE},           // 1 army button
    {A | B | C | R | X, 11, BIT(1) | BIT(2), PUSH},  // 2 merge button
    {A | B | S | D | X, 10, 0, NONE},                // 3 group icon
    {A | B | X, 10, 0, NONE},                        // 4 minimap
    {A | B | X, 11, 0, NONE},                        // 5 rooms cartridge
    {A | B | X, 10, 0, NONE},                        // 6 units cartridge
    {A | B | X, 10, 0, NONE},                        // 7 preferences cartridge
    {A | B | X, 11, 0, NONE},                        // 8 view button
    {A | B | X, 11, 0, NONE},                        // 9 rotate
    {A | B | X, 11, 0, NONE},                        // 10 rotate
    {A | B | X, 11, 0, NONE},                        // 11 zoom
    {A | B | X, 11, 0, NONE},                        // 12 zoom
    {A | B | X, 11, 0, NONE},                        // 13 map zoom
    {A | B | X, 11, 0, NONE},                        // 14 map zoom
    {A | B | S | D | X, 10, 0, NONE},                // 15 resource zone icon
    {A | B | S | D | X, 10, 0, NONE},                // 16 anthill room icon
    {B | S | D, 10, 0, NONE},                        // 17 compass
    {A | B | X, 11, 0, NONE},                        // 18 previous series
    {A | B | X, 11, 0, NONE},                        // 19 next series
    {A | B | X, 11, 0, SWITCH},                      // 20 statistics switch
    {A | B | X, 11, 0, NONE},                        // 21 statistics switch
    {A | B | X, 11, 0, NONE},                        // 22 statistics switch
    {A | B | S | D | X, 10, 0, NONE},                // 23 army icon
    {A | B | X, 11, 0, NONE},                        // 24 quit button
    {A | B | C | R | X, 11, BIT(1), BEETLE},         // 25 beetle button
    {B | S | D, 10, 0, NONE},                        // 26 beetle group icon
    {A | B | S | D | X, 10, 0, NONE},                // 27 anthill icon
    {A | B | C | R | X, 11, BIT(1), BLOCKING},       // 28 corridor-blocking button
    {A | B | X, 11, 0, SHOWN},                       // 29 workers-indoors button
    {A | B | C | R | X, 11, BIT(1), NONE},           // 30 blood-lust button
    {A | B | S | D, 10, 0, NONE},                    // 31 worker group icon
    {A | B | X, 11, 0, VIEW},                        // 32 whole-map button
    {B | X, 11, 0, NONE},                            // 33 diary button
    {A | B | S | D, 10, 0, NONE},                    // 34 crossing icon
    {B | S | D, 10, 0, NONE},                        // 35 queen group icon
};

const ROW_SHAPE& ShapeOf(const C_CONTROL_MANAGER* m) { return Rows[m->iRow]; }

// init A: the button rows whose state follows the game start hidden, the
// workers-indoors button starts shown, and the controls the root must reach are
// recorded there. A row's feature installs its own init A over this one when it has
// more to do.
void InitA(C_CONTROL_MANAGER* m) {
  Controle* owner = m->GetOwner();
  const ROW_SHAPE& shape = ShapeOf(m);
  if (shape.hooks & R) owner->Hide();
  if (shape.record == SHOWN) owner->Show();
  if (ihm) {
    switch (shape.record) {
      case PATROL: ihm->lpPatrolButton = owner; break;
      case PUSH: ihm->lpPushButton = owner; break;
      case SWITCH: ihm->lpSwitchButton = owner; break;
      case BEETLE: ihm->SetBeetleButton(owner); break;
      case BLOCKING: ihm->SetBlockingButton(owner); break;
      case VIEW: ihm->lpViewButton = owner; break;
      default: break;
    }
  }
}

// The army button asks the army manager for an army of the selection (or to dissolve
// the selected armies) at the next step.
const int32_t ARMY_BUTTON_ROW = 1;
void ArmyButtonPressed(Controle*) {
  if (lpArmeeManager) lpArmeeManager->PostRequest(ArmeeManager::REQUEST_MAKE, 0);
}

// init B: the callback array and the callbacks of the row's events.
void InitB(C_CONTROL_MANAGER* m) {
  const ROW_SHAPE& shape = ShapeOf(m);
  m->AllocEvents(shape.callbacks);
  if (m->iRow == ARMY_BUTTON_ROW) m->SetEvent(10, ArmyButtonPressed);
  if (m->iRow == COMPASS_ROW) {
    m->SetEvent(CONTROL_EVENT_RBUTTON_DOWN, CompassRightPress);
    m->SetEvent(CONTROL_EVENT_ICON_DRAWN, CompassDraw);
  }
}

void MarkDirty(S_EVENEMENTSENT*, S_RECEIVER* receiver) { static_cast<Controle*>(receiver->Owner)->SetDirty(); }

// init C: a receiver that marks the control when the selection changes (and, for the
// merge button, when an insect of a selected group dies).
void InitC(C_CONTROL_MANAGER* m) {
  if (!lpSender) return;
  S_RECEIVER receiver{MarkDirty, m->GetOwner(), nullptr, nullptr};
  S_RECEIVER* stored = lpSender->AddReceiver(receiver);
  m->AddReceiver(stored);
  const unsigned ids = ShapeOf(m).busIds;
  for (int32_t id = 1; id < 32; ++id)
    if (ids & BIT(id)) lpSender->SubscribeCurrent(SENDER_EVENT_ID(0, id));
}

// destroy: a button hides itself; the others do nothing.
void Destroy(C_CONTROL_MANAGER* m) {
  if (ShapeOf(m).callbacks == 11) m->GetOwner()->Hide();
}

}  // namespace

int Never(Controle*) { return 0; }

C_CONTROL_MANAGER::C_CONTROL_MANAGER(int32_t row, Controle* owner) : iRow(row), lpOwner(owner) {
  if (row < 0 || row >= NB_FONCTIONS) return;
  const FONCTION_ROW& r = FonctionTable[row];
  if (r.InitA) r.InitA(this);
  if (r.InitB) r.InitB(this);
  if (r.InitC) r.InitC(this);
  lpRefresh = r.Refresh;
  lpSelectable = r.Selectable;
  lpDrag = r.Drag;
}

C_CONTROL_MANAGER::~C_CONTROL_MANAGER() {
  delete[] lpEvents;
  lpEvents = nullptr;
  iNbEvents = 0;
  for (S_RECEIVER* receiver : Receivers)
    if (lpSender) lpSender->RemoveReceiver(receiver);
  Receivers.clear();
  if (iRow >= 0 && iRow < NB_FONCTIONS && FonctionTable[iRow].Destroy) FonctionTable[iRow].Destroy(this);
}

void C_CONTROL_MANAGER::AllocEvents(int32_t n) {
  delete[] lpEvents;
  lpEvents = n > 0 ? new CONTROL_EVENT_CALLBACK[n]() : nullptr;
  iNbEvents = n > 0 ? n : 0;
}

void C_CONTROL_MANAGER::SetEvent(int32_t i, CONTROL_EVENT_CALLBACK callback) {
  if (lpEvents && i >= 0 && i < iNbEvents) lpEvents[i] = callback;
}

void C_CONTROL_MANAGER::RaiseEvent(int32_t i) {
  if (lpEvents && i >= 0 && i < iNbEvents && lpEvents[i]) lpEvents[i](lpOwner);
}

void C_CONTROL_MANAGER::AddReceiver(S_RECEIVER* receiver) { Receivers.insert(Receivers.begin(), receiver); }

void C_CONTROL_MANAGER::Refresh() {
  if (!lpOwner->IsActive()) return;
  if (lpRefresh) lpRefresh(lpOwner);
  lpOwner->ClearDirty();
}

int C_CONTROL_MANAGER::IsSelectable() { return lpSelectable ? lpSelectable(lpOwner) : 0; }

int C_CONTROL_MANAGER::CanDrag() { return lpDrag ? lpDrag(lpOwner) : 0; }

void C_CONTROL_MANAGER_InitPack() {
  for (int32_t row = 0; row < NB_FONCTIONS; ++row) {
    const unsigned h = Rows[row].hooks;
    FonctionTable[row] = FONCTION_ROW{
        h & A ? InitA : nullptr,  h & B ? InitB : nullptr, h & C ? InitC : nullptr, nullptr, nullptr, nullptr,
        h & X ? Destroy : nullptr};
  }
  FonctionTable[COMPASS_ROW].Selectable = Never;
  FonctionTable[COMPASS_ROW].Drag = Never;
  InstallMinimapRows();
  InstallIconFunctionRows();
  InstallOrderButtonRows();
  InstallControlCallbackRows();
}

void C_CONTROL_MANAGER_ClosePack() {}

bool IsFonctionRowWhole(int32_t row) {
  if (row < 0 || row >= NB_FONCTIONS) return false;
  const unsigned h = Rows[row].hooks;
  const FONCTION_ROW& r = FonctionTable[row];
  // Each column holds a hook exactly where the row's shape has one.
  auto has = [h](unsigned hook, bool set) { return ((h & hook) != 0) == set; };
  return has(A, r.InitA) && has(B, r.InitB) && has(C, r.InitC) && has(R, r.Refresh) && has(S, r.Selectable) &&
         has(D, r.Drag) && has(X, r.Destroy);
}
