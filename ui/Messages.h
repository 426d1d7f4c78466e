// The game's messages to the player: a line on the HUD for a while, a sound, and the
// diary of past messages with their ages that the message window shows. Messages come
// from the events of the bus and from direct calls.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Sender.h"

class C_FILE_CHUNKED;

class cMessages {
 public:
  enum { NB_MESSAGES = 54, TEXT_SIZE = 256, DEFAULT_DIARY_CAPACITY = 200 };
  // A minimum gap of this value means none.
  static constexpr int32_t NO_GAP = INT32_MIN;
  // The first ten seconds of a game show nothing.
  static constexpr int32_t QUIET_START_MS = 10000;
  // The priority of the messages that events show.
  static constexpr int32_t EVENT_PRIORITY = 100;

  struct S_DIARY_ENTRY {
    std::string text;
    int32_t age = 0;  // milliseconds since it was written
  };

  // Reads MESSAGES.INI and MESSAGES_TRAD.INI and subscribes to the categories 4 and 5
  // of the event bus.
  cMessages();
  ~cMessages();
  cMessages(const cMessages&) = delete;
  cMessages& operator=(const cMessages&) = delete;

  // Shows message `index` (0..53; others are refused): on the HUD line when no panel
  // of units is open, into the diary when `diary` is set, with the sound of the bank
  // unless -1. Nothing in the first ten seconds, nor within the message's gap.
  void ShowMessage(int32_t index, int32_t sound, int32_t priority, bool diary);
  // The receiver's callback: the local player's events, outside tutorials.
  void OnEvent(const S_EVENEMENTSENT* event);
  // Ages every diary entry.
  void AdvanceTime(int ms);
  // The entry's text and its age as "minutes:seconds"; false past the last entry.
  bool GetDiaryEntry(int32_t i, std::string* age, std::string* text) const;
  void RemoveOldest();

  const std::vector<S_DIARY_ENTRY>& Diary() const { return Entries; }
  // The most entries the diary keeps: MaxNbMessInDiary, or 200 without a limit.
  int32_t DiaryCapacity() const;

  // The diary in a saved game: the entry count, then each entry's text (256 bytes,
  // zero-terminated) and age. A load replaces the diary; a count above the diary's
  // capacity, a text without its end or a negative age fails it.
  static int cMessages__SaveLoad(C_FILE_CHUNKED* stream, void* object);
  const std::string& GetText(int32_t index) const { return Texts[index]; }

  int32_t iMaxNbMessInDiary = -1;  // -1: no limit of the file's own
  int32_t iAlertTimeBeforeWinter = -1;
  std::array<std::string, NB_MESSAGES> Texts;
  std::array<int32_t, NB_MESSAGES> MinGaps;
  std::array<int32_t, NB_MESSAGES> LastShown;
  std::vector<S_DIARY_ENTRY> Entries;

 private:
  S_RECEIVER* lpReceiver = nullptr;
};

extern cMessages* lpMessages;

// The message diary: created at program start, closed at its end.
void InitPackMessages();
void ClosePackMessages();
