// What the simulation tells the player in words and numbers: the messages, the HUD
// counters and the marks on the maps, and the messages' record in a saved game.
#pragma once

#include <cstdint>

#include "core/Service.h"
#include "platform/win/Win.h"

class C_FILE_CHUNKED;

class IPlayerMessages {
 public:
  virtual ~IPlayerMessages() = default;

  // A mark of `kind` at a world point, on the minimap and the whole map.
  virtual void AddMapEvent(int32_t kind, int32_t x, int32_t y) = 0;
  // Message `index` of the messages file on the message line, with its sound and
  // priority, kept in the diary when asked.
  virtual void ShowMessage(int32_t index, int32_t sound, int32_t priority, bool diary) = 0;
  // The HUD counters are read again from the player's anthill and camp.
  virtual void RefreshPlayerCounters() = 0;
  // The messages shown age by `ms` of game time.
  virtual void AdvanceMessagesTime(int32_t ms) = 0;
  // Sets the HUD counters given (-1 leaves one as it is).
  virtual void SetPlayerCounters(int32_t a, int32_t b, int32_t c, int32_t d) = 0;
  // The screen point of the message line's zone (0, 0 without one).
  virtual void GetMessageZonePosition(int32_t* x, int32_t* y) = 0;
  // The box the message line's texts are written in; false without the zone.
  virtual bool GetMessageBox(RECT* box) = 0;

  // The interface's own record in a saved game: the messages shown.
  virtual int32_t SaveLoadMessages(C_FILE_CHUNKED* stream) = 0;
};

extern cServiceSlot<IPlayerMessages> PlayerMessages;
