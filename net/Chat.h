// The chat of a mission: up to six recent lines at the top left of the screen (the
// other players' texts, the local player's own and the computer colonies' remarks),
// and in a network game a line typed at the bottom left and sent to every player or
// to the allies only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Service.h"
#include "platform/win/Win.h"

struct S_NETMESSAGE;
class Reseau;

// What the chat asks of the player's interface while a line is typed, and of the
// menus for the texts that arrive while they are shown.
class IChatControls {
 public:
  virtual ~IChatControls() = default;
  // The interface's key actions on or off.
  virtual void SetKeyActionsActive(BYTE on) = 0;
  // The mouse cursor switched off and on again.
  virtual void ResetMouseCursor() = 0;
  // Shows a text in the lobby's message list when the menus exist; false otherwise.
  virtual bool AddLobbyMessage(const char* name, const char* text, int length) = 0;
};

extern cServiceSlot<IChatControls> ChatControls;

class cChat {
 public:
  enum {
    MAX_LINE = 256,
    NB_HISTORY = 6,
    BLINK_MS = 700,
    HISTORY_MS = 20000,
  };

  cChat() = default;
  ~cChat() = default;
  cChat(const cChat&) = delete;
  cChat& operator=(const cChat&) = delete;

  void Update(int elapsed);
  void OnKey(int character);
  // Adds "name> text", pushing out the oldest of six lines; the line count.
  int AddLine(const char* name, const char* text);
  void BeginInput();
  void EndInput();

  char szLine[MAX_LINE + 2] = {};
  int32_t iLength = 0;
  BYTE bTyping = 0;
  int32_t iEscapeCount = 0;
  BYTE bCursorShown = 0;
  int32_t iBlinkMs = 0;
  BYTE bToAllies = 0;
  std::string History[NB_HISTORY];
  int32_t HistoryAge[NB_HISTORY] = {};
  int32_t NbHistory = 0;
  BYTE bOpenRequest = 0;

 private:
  // The line as typed, the cursor mark after it while shown.
  void PlaceCursorMark();
  // Shown by the player's interface: the line being typed and the recent lines.
  void Draw() const;
};

// The chat that stands: the world's, made at every mission start, or the module's own
// made with no world.
extern cChat* lpChat;
// The chat's slot in the main window's hooks, -1 when none.
extern int iChatHookId;

// The module's own chat, made with no world when none stands; the one that stands.
cChat* CreateChat();
// Ends the line being typed, clears the name and frees the module's own chat; one the
// world holds stays the world's.
void DeleteChat();

// The main window's hook while a line is typed: characters go to the line, Escape is
// counted (twice per press) and consumed. Non-zero lets the message go on.
BYTE ChatKeyHook(void* chat, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A text (message type 15) received from a player: to the lobby's list while the menus
// are shown, else to the chat. Only the bytes before the text's NUL within its length
// count, 256 at most.
void HandleTextMessage(const S_NETMESSAGE& message);

// Tells the local player that the player shown as `name` left the network game, and
// why (one of `Reseau`'s departure reasons): a line of the chat, and of the trace.
void AnnounceDeparture(const std::string& name, int reason);

// The players a text goes to: every other player of the table, or only those whose
// camp the local camp counts as allied.
std::vector<int> TextRecipients(const Reseau& reseau, bool alliesOnly);
