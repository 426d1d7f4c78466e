// The key table of the game: for each of the 256 virtual-key codes an action number
// and a callback; its window hook turns key messages into action events. It belongs
// to the in-game controller, which fills it.
//
// Like the software cursor it belongs with the application core but lives beside the
// controller that holds it, above the core's library.
#pragma once
#include <cstdint>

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
