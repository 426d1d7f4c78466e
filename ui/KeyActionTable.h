// The key table of the game: for each of the 256 virtual-key codes an action number
// and a callback; its window hook turns key messages into action events. It belongs
// to the in-game controller, which fills it.
//
// Like the software cursor it belongs with the application core but lives beside the
// controller that holds it, above the core's library.
#pragma once
#include <cstdint>

#include "net/Chat.h"
#include "platform/win/Win.h"
#include "ui/CurseurSouris.h"

#define NB_TOUCHES 256
#define VK_AIDE 112  // F1: the only key heard while the help shows its frozen picture

// Key event kinds.
#define TOUCHE_ENFONCEE 8
#define TOUCHE_RELACHEE 10
#define TOUCHE_SYSTEME_ENFONCEE 24
#define TOUCHE_SYSTEME_RELACHEE 26

struct KEY_ACTION {
  int32_t iAction;  // -1 none
  INPUT_CALLBACK lpCallback;
};

class cKeyActionTable {
 public:
  cKeyActionTable();
  ~cKeyActionTable();
  cKeyActionTable(const cKeyActionTable&) = delete;
  cKeyActionTable& operator=(const cKeyActionTable&) = delete;

  void Reset();
  void SetActive(BYTE flag);
  void Uninstall();
  // Binds a key to an action and its callback.
  void SetEntry(int key, int32_t action, INPUT_CALLBACK callback);

  // The main window's hook: non-zero lets the message go on.
  static BYTE HookProc(void* user, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  KEY_ACTION Entries[NB_TOUCHES];
  BYTE bInstalled;
  int iHookSlot;

 private:
  BYTE Message(UINT message, WPARAM wParam, LPARAM lParam);
  void Appel(int key, int kind);
};

// ---------------------------------------------------------------------------------
// The controller's key rows (ui/KeyShortcuts.cpp)

// True for a key string of hexadecimal digit pairs; the registry's "Keyboard" string
// binds the keys only when it is one.
bool IsKeyString(const char* keys);

// What the keys share with the order buttons: every selected army's groups and every
// selected group start their blood lust; the groups on the screen that are not the
// player's enemies become the selection (700 at most).
void StartBloodLustOfSelection();
void SelectGroupsOnScreen();
// A map event's point: inside the level's square the surface camera centres on it;
// otherwise the anthill view looks at the place of the player's anthill there.
void GoToMapPoint(float x, float y);

// The chat's input line opens at its next update, for the allies or every player.
void OpenChatInput(bool toAll);

// What the chat asks of the interface and the menus.
class cChatControls : public IChatControls {
 public:
  void SetKeyActionsActive(BYTE on) override;
  void ResetMouseCursor() override;
  bool AddLobbyMessage(const char* name, const char* text, int length) override;
};

// The zoom speed of the surface map (0) or of the anthill map (1) of the minimap, and
// the point of the last map event (false while there is none).
enum { SURFACE_MAP = 0, ANTHILL_MAP = 1 };
void SetMapZoomSpeed(int32_t map, int32_t speed);
bool GetLastMapEventPosition(float* x, float* y);
