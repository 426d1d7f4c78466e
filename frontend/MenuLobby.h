// The lobby of a network game in the menus: the eight slots of the player list (the
// host opens and closes them, gives teams and ejects players; a guest sees the host's
// table), the message box of the players' texts, the page that waits for an outside
// lobby program, the network's part of each menu frame, and the connection, session
// and chat effects. The skirmish set-up's computer players sit in the same slots.
#pragma once
#include <string>

#include "frontend/Menus.h"
#include "platform/win/Win.h"

class cIniFile;

class cMenuLobby {
 public:
  explicit cMenuLobby(cMenus& owner) : menus(owner) {}
  cMenuLobby(const cMenuLobby&) = delete;
  cMenuLobby& operator=(const cMenuLobby&) = delete;

  // The names of the empty slots' codes, from the menus' names file.
  void LoadNames(cIniFile& names);

  // Slot s, 0 to MENU_NB_SLOTS - 1, is camp s.
  MenuSlot& Slot(int s) { return Slots[s]; }
  const MenuSlot& Slot(int s) const { return Slots[s]; }
  // The name an empty slot shows for its code.
  const char* SlotCodeName(int code) const;
  // The name a slot shows: its own, and for a player whose name an earlier slot's
  // player has too (two programs of one machine share the player's name) the slot's
  // number after it, "J (2)", so that every machine shows the players apart.
  std::string ShownSlotName(int slot) const;

  // The lobby's player list at a fresh entry of its page.
  void FillPlayerList(const MenuControl& control);
  // A guest's table from the host's settings: the slots' codes, players and teams and
  // the nine options.
  void RefreshLobby(const int slotCodes[MENU_NB_SLOTS], const int slotIds[MENU_NB_SLOTS],
                    const int slotTeams[MENU_NB_SLOTS], const int options[MENU_NB_GAME_OPTIONS]);
  // The host fits the session's players into the open slots.
  void SyncPlayerSlots();
  // The host's slots, teams and options to every player.
  void SendSettings();
  // Another player closed the menus: the next frame goes back to the game.
  void ResumeAtNextFrame() { bResume = 1; }

  // A chat text received in the menus (bytes and their count, terminated or not).
  void AddLobbyMessage(const char* sender, const char* text, int length);
  // One message into the lobby's text, cut into lines under the message box's width.
  void AddLobbyText(const char* sender, const char* text);
  // The lobby's text, oldest line first.
  int LineCount() const { return iNbLobbyLines; }
  const char* Line(int i) const { return LobbyLines[i]; }
  void ClearText() { iNbLobbyLines = 0; }

  // The network's part of a frame: -2 when the menus were left.
  int NetworkTick();
  // A guest looking for the host's session one pass a frame, so that the window
  // stays alive meanwhile: input waits, the session found is joined and `link`
  // entered; after 30 s without one the page takes input again.
  void StartHostSearch(int link);
  bool SearchingHost() const { return bHostSearch != 0; }

  // Whether the control's connection kind can be used here (true for other controls).
  bool ConnectionAvailable(const MenuControl& control) const;
  // The connection, session and chat effects; the link is -1 when the page must stay.
  void NetworkEffect(int effect, int& link, int param);

  // The player list's part of hover and mouse, and the lobby's drawing.
  void UpdateHover(MenuHover& hover) const;
  void HandleInput();
  void DrawPlayerList(const MenuControl& control);
  void DrawMessageBox(const MenuControl& control);

 private:
  // The team cells are drawn no taller than a row, so that two rows' cells never
  // overlap: their scale in 1/1024ths, and the width they take.
  int TeamCellScale() const;
  int TeamCellWidth() const;
  // The name a slot shows: its player's, else the name of its code.
  void NameSlot(MenuSlot& slot) const;
  // Slots 0 to camps - 1 open and enabled, the others closed and disabled, none with a
  // player.
  void ResetSlots(int camps);
  // Every slot empty and disabled, waiting for the host's settings.
  void ClearSlots();
  // The network game's set-up from the lobby, as the start of the game hands it on.
  void BuildMultiGameSetup();
  // Leaves a session that is gone and goes back a page.
  void Leave();
  void ContinueHostSearch();
  void WaitForMaster();
  // The session effects: false, the page staying, when there is no session to have.
  bool CreateSessionEffect(const MenuControl* named);
  bool JoinSessionEffect();
  bool ChooseLobbyMapEffect(const MenuControl* named);

  cMenus& menus;
  MenuSlot Slots[MENU_NB_SLOTS];
  char SlotNames[MENU_SLOT_NAMES][MENU_LABEL_LENGTH] = {};
  // The lobby's text, the ticks of the last slot click and player refresh, the team
  // cell's press (a click acts once per press), and the flag that the network's
  // messages raise when another player closed its menus.
  char LobbyLines[LOBBY_NB_LINES][LOBBY_LINE_LENGTH + 1] = {};
  int iNbLobbyLines = 0;
  DWORD dwSlotTick = 0, dwPlayersTick = 0;
  BYTE bTeamHeld = 0;
  BYTE bResume = 0;
  int iHostSearchLink = -1;
  DWORD dwHostSearchStart = 0;
  BYTE bHostSearch = 0;
};
