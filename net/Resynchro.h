// The resynchronisation of a network game: when a machine ran an order after its
// turn, every machine stops, the host sends its whole game state, every machine (the
// host too) rebuilds its world from it and the game resumes in step. The same object
// keeps the players' states of the checkpoint wait and dispatches the local queue.
//
// The host's state comes in as a header (type 21) and 100 pieces (type 22); what it
// says is checked before anything is kept: types 20 to 23 only from the host and only
// while a resynchronisation runs here, one header per transfer, pieces only after it,
// one uncompressed size for all of them, no byte beyond the announced size and the
// 100 pieces filling it exactly, a zone state of the size this machine packs. A
// message that breaks a rule spoils the transfer, which then fails at once.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/Win.h"

struct S_NETMESSAGE;

class Resynchro {
 public:
  enum { MAX_PLAYERS = 16, NB_PIECES = 100, WAIT_MS = 30000, COUNTDOWN = 40, MESSAGE_NODE_SIZE = 264 };
  // The largest uncompressed state a machine accepts, and the largest compressed one:
  // what the host's deflate buffer would hold for it.
  static constexpr int32_t MAX_STATE_SIZE = 32 << 20;
  static constexpr int32_t MAX_COMPRESSED_SIZE = MAX_STATE_SIZE / 10 * 12 + 1024;

  Resynchro();
  ~Resynchro();
  Resynchro(Resynchro&&) noexcept;
  Resynchro& operator=(Resynchro&&) noexcept;

  BYTE bRequested = 0;     // a resynchronisation has been requested and not yet run
  BYTE bStateArrived = 0;  // a game-state message (21 or 22) was handled since last cleared
  // The compressed game state: on the host the one it sent, on a guest the one received.
  std::vector<uint8_t> lpState;
  int32_t iStateSize = 0;       // uncompressed size
  int32_t iCompressedSize = 0;  // compressed size
  int32_t iReceived = 0;        // compressed bytes received so far
  BYTE bZoneState = 0;          // the set-up modules' state (type 23) arrived
  std::vector<uint8_t> lpZoneState;
  int32_t iZoneStateSize = 0;
  BYTE bRestartStep = 0;  // the host's motion step (type 20) arrived
  int32_t iRestartStep = 0;
  // One message list per player while a network game runs (see SetMessageLists).
  std::unique_ptr<std::vector<uint8_t>> PlayerMessageLists[MAX_PLAYERS];

  // The checkpoint wait.
  BYTE bScreenCaptured = 0;
  int32_t iCheckpointStep = 0;
  int32_t PlayerState[MAX_PLAYERS];  // 0 awaited, 1 reported, 2 left
  // Time spent by the last checkpoint wait; the fixed step subtracts it from its
  // accumulator once and clears it.
  int32_t iWaitedMs = 0;
  int32_t PlayerCountdown[MAX_PLAYERS];  // seconds of waiting left before a drop

  // The transfer under way: pieces handled, a rule broken by the host's messages, and
  // whether a resynchronisation runs on this machine now.
  int32_t iPiecesReceived = 0;
  BYTE bStateRefused = 0;
  BYTE bRunning = 0;
  // The motion step every machine restarted at after the last resynchronisation that
  // succeeded here, -1 before any: a run that ends some steps after it reads it.
  int32_t iLastRestartStep = -1;

  // A guest heard its host's checkpoint report in the last second of its wait: a host
  // that reports, even an older checkpoint, is behind, not silent.
  BYTE bHostHeard = 0;

  // Dispatches the local message queue (each step).
  void DispatchLocal();
  // Every player that has not left is reported, with its whole countdown.
  void ResetWaitStates();
  // Waits for lagging players (every tenth step).
  void WaitPlayers();
  void SetPlayerLeft(int index);
  // Copies the screen (in grey when asked) for the waiting screen.
  void CaptureScreen(BYTE grey);

  // Host: the state saved, compressed and sent as a header and 100 pieces, one bar
  // step each.
  void SendGameState(bool bar);
  // Guest: waits for the header and the 100 pieces, one bar step each; false on a
  // time-out or a refused transfer.
  bool ReceiveGameState(bool bar);
  // Every machine: the state inflated and checked, the world torn down and rebuilt
  // from it, the local camp's selection given back. False when the state does not
  // inflate to its size (the world is then untouched) or the load refuses it.
  bool ApplyGameState();
  // On the resume signal: the all-players barrier, then the transfer reset.
  bool PrepareResynchRestart();
  // With 1, every player without a message list gets an empty one; with 0 they go.
  void SetMessageLists(BYTE create);
  // Clears the request and the arrival flags and forgets the transfer.
  void ResetTransfer();
  // After a failed resynchronisation: page "DisconnectedPage", every state popped,
  // the menu state pushed, the transfer reset.
  void EndOnDisconnect();
  // Services the network (received messages, the local queue, the window) until the
  // flag is set: false after 30 s (shortened like every network wait), when the
  // transfer was refused or the program closes.
  bool WaitFor(const BYTE& flag);

  // What the local queue's dispatcher calls for each type of the resynchronisation.
  void HandleResynchroRequest(const S_NETMESSAGE& message);  // 18
  void HandleRestartStep(const S_NETMESSAGE& message);       // 20
  void HandleGameStateHeader(const S_NETMESSAGE& message);   // 21
  void HandleGameStatePiece(const S_NETMESSAGE& message);    // 22
  void HandleZoneState(const S_NETMESSAGE& message);         // 23

 private:
  // A message of types 20 to 23 counts only from the host while a resynchronisation
  // runs here.
  bool FromHostDuringRun(const S_NETMESSAGE& message) const;
};

extern Resynchro TheResynchro;

// Asks every other player for a resynchronisation and ends this machine's game frame
// on "ResynchroPage".
void RequestResynchro();
// The whole resynchronisation, run by the menu frame: true when the game resumes.
bool ResynchRestart();
// The host's motion step handed to the guests; every machine's clock then set on it.
bool ManageResynchRestart();
// The host's set-up modules' state handed to every machine, the host included.
bool ManageResynchMPZones();
// The world emptied and its containers made anew, ready for a state to be read back.
void TearDownWorld();
// Where piece k of a compressed state of c bytes starts (k = 100 is its end).
int32_t GameStatePieceStart(int32_t k, int32_t c);
