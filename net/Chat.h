// The chat of a network game (least form until network play is built).
#pragma once

class cChat {
 public:
  void Update(int ms);
};

// Created at every mission start.
extern cChat* lpChat;
