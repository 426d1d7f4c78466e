/*
 * Takes chat text from the keyboard to the other players, and from the network to the screen.
 * While a line is typed, a hook in the main window feeds characters to the chat that lpChat names;
 * Enter sends the line to its recipients through lpReseau and echoes it locally. Received texts go
 * to the lobby's list or, failing that, into the chat's recent lines. Update does the timed work:
 * closing on Escape, opening on request, blinking, ageing and drawing.
 */
#include "net/Chat.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/Erreur.h"
#include "core/MainWindow.h"
#include "net/NetMessage.h"
#include "net/NetworkScreen.h"
#include "net/PlayerNames.h"
#include "net/Reseau.h"
#include "world/TheCamps.h"

cServiceSlot<IChatControls> ChatControls("chat controls");

cChat* lpChat = nullptr;
int iChatHookId = -1;

namespace {

// Escape is compared with both WM_CHAR characters and WM_KEYUP key codes; 27 stands for it in
// both.
constexpr int ESCAPE = 27;
constexpr int BACKSPACE = 8;
constexpr int ENTER = 13;

// A text as it may travel: up to its NUL, 256 characters at most.
std::string BoundedText(const char* text, size_t capacity) {
  if (!text) return {};
  return std::string(text, strnlen(text, std::min<size_t>(capacity, cChat::MAX_LINE)));
}

// The closing NUL travels and is counted: "abc" gives four bytes and iLength 4.
S_NETMESSAGE TextMessage(const std::string& text) {
  S_NETMESSAGE message;
  message.sType = 15;
  message.Data.assign(text.begin(), text.end());
  message.Data.push_back(0);
  message.iLength = static_cast<int32_t>(message.Data.size());
  if (lpReseau) message.iFrom = lpReseau->iLocalIndex;
  return message;
}

// The local echo of a sent text: the lobby's list when the menus exist, and the chat.
void ShowLocally(const std::string& text) {
  // The local player by the name the others see: its table record's, numbered when
  // an earlier player has the same.
  std::string shown;
  if (lpReseau) {
    const int own = lpReseau->FindPlayer(lpReseau->dwLocalPlayerId);
    shown = lpReseau->szPlayerName;
    if (own >= 0 && ShownPlayerName(*lpReseau, own) != lpReseau->Players[own].szName)
      shown = ShownPlayerName(*lpReseau, own);
  }
  const char* name = shown.c_str();
  if (ChatControls.IsInstalled()) ChatControls->AddLobbyMessage(name, text.c_str(), static_cast<int>(text.size()) + 1);
  if (lpChat) lpChat->AddLine(name, text.c_str());
}

// The recipients leave out the local player, so the sender sees its own text through ShowLocally
// alone. The text is cut once, before both, so the echo matches what was sent.
void SendTextTo(const char* text, bool alliesOnly) {
  if (!lpReseau) return;
  const std::string bounded = BoundedText(text, cChat::MAX_LINE);
  const S_NETMESSAGE message = TextMessage(bounded);
  for (int player : TextRecipients(*lpReseau, alliesOnly)) lpReseau->SendTo(player, &message);
  ShowLocally(bounded);
}

}  // namespace

void AnnounceDeparture(const std::string& name, int reason) {
  const char* text = "has left the game";
  if (reason == Reseau::DEPARTURE_DROPPED)
    text = "has left the game: no answer, dropped";
  else if (reason == Reseau::DEPARTURE_BEATEN)
    text = "has left the game: colony beaten";
  if (lpChat) lpChat->AddLine(name.c_str(), text);
  WriteLog(("Player left : " + name + "> " + text + "\n").c_str());
}

std::vector<int> TextRecipients(const Reseau& r, bool alliesOnly) {
  std::vector<int> players;
  for (int i = 0; i < r.NbPlayers && i < Reseau::MAX_PLAYERS; ++i) {
    // Skipped records leave no renumbering behind: the result holds table indexes, so with three
    // players and the local one at 1 it is 0 and 2.
    if (!r.Players[i].dwId || r.Players[i].dwId == r.dwLocalPlayerId) continue;
    if (alliesOnly && !CampsAllied(r.iLocalIndex, i)) continue;
    players.push_back(i);
  }
  return players;
}

void Reseau::SendText(const char* text) { SendTextTo(text, false); }
void Reseau::SendTextToAllies(const char* text) { SendTextTo(text, true); }

// ---------------------------------------------------------------------------------

void cChat::PlaceCursorMark() {
  // szLine has two bytes beyond MAX_LINE for this: with 256 characters typed, the mark goes to
  // index 256 and the NUL to 257.
  szLine[iLength] = bCursorShown ? '_' : 0;
  szLine[iLength + 1] = 0;
}

void cChat::BeginInput() {
  bTyping = 1;
  bOpenRequest = 0;
  iBlinkMs = 0;
  bCursorShown = 1;
  iLength = 0;
  PlaceCursorMark();
  if (ChatControls.IsInstalled()) ChatControls->SetKeyActionsActive(0);
  // The -1 test keeps a second call from adding a second hook, whose slot number would overwrite
  // the first.
  if (lpWndSarvek && iChatHookId == -1) iChatHookId = lpWndSarvek->AddHook(ChatKeyHook, this);
}

void cChat::EndInput() {
  bTyping = 0;
  // With no hook held there is nothing to undo, so a repeated call leaves the interface's key
  // actions alone.
  if (iChatHookId == -1) return;
  if (lpWndSarvek) lpWndSarvek->RemoveHook(iChatHookId);
  if (ChatControls.IsInstalled()) {
    ChatControls->SetKeyActionsActive(0);
    ChatControls->SetKeyActionsActive(1);
    ChatControls->ResetMouseCursor();
  }
  iChatHookId = -1;
}

void cChat::OnKey(int c) {
  if (c == BACKSPACE) {
    if (iLength >= 1) {
      --iLength;
      PlaceCursorMark();
    }
  } else if (c == ENTER) {
    // Cuts off the cursor mark, which would otherwise be sent as part of the text.
    szLine[iLength] = 0;
    if (lpReseau) {
      if (bToAllies)
        lpReseau->SendTextToAllies(szLine);
      else
        lpReseau->SendText(szLine);
    }
    if (ChatControls.IsInstalled()) ChatControls->SetKeyActionsActive(1);
    EndInput();
  } else if (c >= 32 && c <= 255) {
    // The character that opens the line is also its first: BeginInput empties the line before it
    // is stored.
    if (!bTyping) BeginInput();
    if (iLength < MAX_LINE) {
      szLine[iLength++] = static_cast<char>(c);
      PlaceCursorMark();
    }
  }
}

int cChat::AddLine(const char* name, const char* text) {
  if (NbHistory == NB_HISTORY) {
    // Index 0 is the oldest line. When six are held, 1 to 5 move down to 0 to 4 and the new one
    // takes 5; texts and ages must move together.
    std::move(History + 1, History + NB_HISTORY, History);
    std::move(HistoryAge + 1, HistoryAge + NB_HISTORY, HistoryAge);
    --NbHistory;
  }
  History[NbHistory] = std::string(name ? name : "") + "> " + BoundedText(text, MAX_LINE);
  HistoryAge[NbHistory] = 0;
  return ++NbHistory;
}

void cChat::Update(int elapsed) {
  if (iEscapeCount >= 2) {
    iEscapeCount = 0;
    if (ChatControls.IsInstalled()) ChatControls->SetKeyActionsActive(1);
    EndInput();
  } else if (bTyping) {
    iBlinkMs += elapsed;
    // A long step may toggle more than once: 1500 ms from 0 toggles twice and leaves 100 ms for
    // the next step.
    while (iBlinkMs > BLINK_MS) {
      bCursorShown = bCursorShown ? 0 : 1;
      PlaceCursorMark();
      iBlinkMs -= BLINK_MS;
    }
  } else if (bOpenRequest) {
    BeginInput();
  }
  for (int i = 0; i < NbHistory; ++i) HistoryAge[i] += elapsed;
  // Lines are in order of arrival and age equally, so the first is the oldest and testing it is
  // enough. A line of exactly 20000 ms still stays.
  while (NbHistory > 0 && HistoryAge[0] > HISTORY_MS) {
    std::move(History + 1, History + NbHistory, History);
    std::move(HistoryAge + 1, HistoryAge + NbHistory, HistoryAge);
    History[--NbHistory].clear();
  }
  Draw();
}

void cChat::Draw() const {
  const std::string typed = std::string("Chat : ") + szLine;
  NetworkScreen->ShowChat(bTyping ? typed.c_str() : nullptr, History, NbHistory);
}

namespace {

// The chat made with no world to hold it.
std::unique_ptr<cChat> ownChat;

}  // namespace

cChat* CreateChat() {
  if (!lpChat) {
    ownChat = std::make_unique<cChat>();
    lpChat = ownChat.get();
  }
  return lpChat;
}

void DeleteChat() {
  // The hook holds a pointer to this chat, so it must be removed before the chat is freed.
  if (lpChat) lpChat->EndInput();
  lpChat = nullptr;
  ownChat.reset();
}

BYTE ChatKeyHook(void* user, HWND, UINT message, WPARAM wParam, LPARAM) {
  auto* chat = static_cast<cChat*>(user);
  if (!chat) return 1;
  if (message == WM_CHAR) chat->OnKey(static_cast<int>(wParam));
  // One press counts at WM_CHAR and again at WM_KEYUP, reaching the 2 at which Update closes the
  // line. OnKey has already ignored the character, being below 32.
  if ((message == WM_CHAR || message == WM_KEYUP) && wParam == ESCAPE) {
    ++chat->iEscapeCount;
    return 0;
  }
  return 1;
}

void HandleTextMessage(const S_NETMESSAGE& message) {
  if (message.sType != 15 || !lpReseau) return;
  const Reseau& r = *lpReseau;
  // A sender beyond the table is no player: nothing is shown.
  if (message.iFrom >= r.NbPlayers || message.iFrom >= Reseau::MAX_PLAYERS) return;
  // The announced length is not relied on: a negative one counts as 0, and 500 with 10 bytes
  // received counts as 10.
  const size_t length = std::min<size_t>(std::max<int32_t>(message.iLength, 0), message.Data.size());
  const char* bytes = reinterpret_cast<const char*>(message.Data.data());
  const std::string text = length ? std::string(bytes, strnlen(bytes, std::min<size_t>(length, cChat::MAX_LINE))) : "";
  const std::string name = message.iFrom < 0 ? std::string("Unknown") : ShownPlayerName(r, message.iFrom);
  // Unlike the local echo, which goes to both places, a received text that the lobby shows is not
  // added to the chat.
  if (ChatControls.IsInstalled() &&
      ChatControls->AddLobbyMessage(name.c_str(), text.c_str(), static_cast<int>(text.size()) + 1))
    return;
  if (lpChat) lpChat->AddLine(name.c_str(), text.c_str());
}
