// The message diary (least form until the interface is built).
#pragma once

class cMessages {
 public:
  // Ages the diary entries.
  void AdvanceTime(int ms);
};

extern cMessages* lpMessages;
