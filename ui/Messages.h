// The message diary (least form until the interface is built).
#pragma once

class cMessages {
 public:
  // Ages the diary entries.
  void AdvanceTime(int ms);
};

extern cMessages* lpMessages;

// The message diary: created at program start, closed at its end.
void InitPackMessages();
void ClosePackMessages();
