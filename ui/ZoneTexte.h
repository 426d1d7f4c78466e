// The HUD's text zone: the message line of the bottom bar and the player's three
// counters (food with its change, material, zedi).
//
// The zone is not part of a saved game: after a load it shows what the mission set-up
// gave it and the counters refill on the next refresh. It has no save routine, since
// nothing would call one: its line lives in the font's text queue, not here.
#pragma once
#include <cstdint>

#include "platform/win/Win.h"
#include "ui/Controle.h"

class cZoneTexte {
 public:
  // Lays the line and the counters out along the text zone control of the root.
  cZoneTexte();
  virtual ~cZoneTexte();
  cZoneTexte(const cZoneTexte&) = delete;
  cZoneTexte& operator=(const cZoneTexte&) = delete;

  // Shows a text on the message line: appended to a line still showing unless its
  // priority is lower (-1 then), else a new line of that priority. The text's slot.
  int32_t SetText(const char* text, int32_t priority, int32_t delay);
  // Each argument other than -1 replaces its counter; the texts follow.
  void SetCounters(int32_t value, int32_t second, int32_t third, int32_t change);
  // Takes the message line off the screen.
  void RemoveMessageLine();

  RECT MessageRect{0, 0, 0, 0};
  int32_t iMessageSlot = -1;
  int32_t iMessagePriority = -1;
  int32_t Counters[4] = {0, 0, 0, 0};  // value, change, second, third
  int32_t CounterSlots[3] = {-1, -1, -1};

 private:
  // Whether the recorded line is still queued in its font.
  bool MessageShowing();
};

extern cZoneTexte* lpZoneTexte;

void InitPackZoneTexte();
void ClosePackZoneTexte();

// The text zone control: 50 high, as wide as its parent's sprite less 15. The root
// records it as its text zone; while a panel of units is open it takes the message
// line away.
class C_TEXTZONE_CONTROL : public Controle {
 public:
  C_TEXTZONE_CONTROL(ControleConteneur* parent, RessourceControle* resource);
  ~C_TEXTZONE_CONTROL() override;
  // The zone lies over the bar that explains its counters: the bar's tooltip answers
  // for it, so that hovering a counter tells what it counts.
  const char* GetInfoBulle() override;
  void Draw(int32_t ox, int32_t oy) override;
  // The cell of the laying strip under a screen point while a units panel is open; -1
  // elsewhere or while no units panel is open.
  int32_t HitTestLayingStrip(int32_t px, int32_t py) const;
};

// The text zone control the root recorded; null without one.
extern C_TEXTZONE_CONTROL* lpTextZoneControl;
