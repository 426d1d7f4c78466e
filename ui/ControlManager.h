// The behaviour of a control: a manager bound to one row of the function table. A row's
// hooks fill the manager with event callbacks and event-bus receivers; the control's
// input raises numbered events; the receivers only mark the control, which runs its
// refresh hook the next time it is drawn or refreshed.
//
// The table gives each row its shape (which hooks, how many callbacks, which bus ids,
// which buttons start hidden, which controls the root records); the feature each row
// serves installs what its events, refresh and icon queries do (the order buttons, the
// icons, the minimap, the panels' and cameras' controls).
#pragma once
#include <cstdint>
#include <vector>

class Controle;
class C_CONTROL_MANAGER;
struct S_RECEIVER;

typedef void (*CONTROL_MANAGER_HOOK)(C_CONTROL_MANAGER* manager);
typedef void (*CONTROL_REFRESH_HOOK)(Controle* owner);
typedef int (*CONTROL_QUERY_HOOK)(Controle* owner);
typedef void (*CONTROL_EVENT_CALLBACK)(Controle* owner);

// One row of the function table, in its column order.
struct FONCTION_ROW {
  CONTROL_MANAGER_HOOK InitA;
  CONTROL_MANAGER_HOOK InitB;
  CONTROL_MANAGER_HOOK InitC;
  CONTROL_REFRESH_HOOK Refresh;
  CONTROL_QUERY_HOOK Selectable;
  CONTROL_QUERY_HOOK Drag;
  CONTROL_MANAGER_HOOK Destroy;
};

#define NB_FONCTIONS 36

// Events raised by the controls.
enum {
  CONTROL_EVENT_LBUTTON_DOWN = 0,
  CONTROL_EVENT_LBUTTON_UP = 1,
  CONTROL_EVENT_RBUTTON_DOWN = 2,
  CONTROL_EVENT_RBUTTON_UP = 3,
  CONTROL_EVENT_DOUBLE_CLICK = 4,
  CONTROL_EVENT_MOUSE_ENTER = 5,
  CONTROL_EVENT_MOUSE_LEAVE = 6,
  CONTROL_EVENT_ICON_DRAWN = 9,
  CONTROL_EVENT_PRESSED = 10,
};

// Filled by C_CONTROL_MANAGER_InitPack, read-only afterwards.
extern FONCTION_ROW FonctionTable[NB_FONCTIONS];

class C_CONTROL_MANAGER {
 public:
  // Runs init A, B and C of the row (a row of 36 or more has no hooks).
  C_CONTROL_MANAGER(int32_t row, Controle* owner);
  // Frees the callbacks, takes every receiver off the bus, then runs the destroy hook.
  virtual ~C_CONTROL_MANAGER();
  C_CONTROL_MANAGER(const C_CONTROL_MANAGER&) = delete;
  C_CONTROL_MANAGER& operator=(const C_CONTROL_MANAGER&) = delete;

  Controle* GetOwner() const { return lpOwner; }
  int32_t GetRow() const { return iRow; }
  void AllocEvents(int32_t n);
  // i must be below the count given to AllocEvents.
  void SetEvent(int32_t i, CONTROL_EVENT_CALLBACK callback);
  // Calls callback i with the owner; nothing past the count or for a null one.
  void RaiseEvent(int32_t i);
  // Keeps the bus's copy of a receiver, to take it off the bus when the manager dies.
  void AddReceiver(S_RECEIVER* receiver);
  // An active owner runs the refresh hook and loses its mark; an inactive one keeps it.
  void Refresh();
  int IsSelectable();
  int CanDrag();

  int32_t iRow;
  Controle* lpOwner;
  CONTROL_EVENT_CALLBACK* lpEvents = nullptr;
  int32_t iNbEvents = 0;
  std::vector<S_RECEIVER*> Receivers;  // newest first
  CONTROL_REFRESH_HOOK lpRefresh = nullptr;
  CONTROL_QUERY_HOOK lpSelectable = nullptr;
  CONTROL_QUERY_HOOK lpDrag = nullptr;
};

void C_CONTROL_MANAGER_InitPack();
void C_CONTROL_MANAGER_ClosePack();
// Whether a row has exactly the hooks its kind of control calls for (a refresh for the
// buttons whose state follows the game, the selection and drag rules for the icons, the
// init and destroy hooks of its shape), and no other: each is installed by the feature
// the row serves.
bool IsFonctionRowWhole(int32_t row);

// A selection or drag hook that never takes the control (the compass, most icons).
int Never(Controle*);
