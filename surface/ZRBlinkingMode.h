// The blinking of resource zones that a mission script points out: for a while their
// items are hidden for the last 200 ms of every 1200 ms.
#pragma once
#include <cstdint>
#include <vector>

class C_ZR_BLINKING_MODE {
 public:
  enum { MAX_ZONES = 10, PERIOD = 1200, SHOWN_PART = 999 };
  struct S_ENTRY {
    int32_t iZoneId;
    int32_t iZoneIndex;
    uint32_t dwStart;  // ms of the game clock
    int32_t iDuration;
    bool bHidden;
  };

  // A new entry while fewer than ten zones blink; otherwise nothing.
  void AddZone(int32_t zoneId, int32_t durationMs);
  void Update();

  std::vector<S_ENTRY> Entries;

 private:
  static void SetItemsHidden(int32_t zoneIndex, bool hidden);
};

extern C_ZR_BLINKING_MODE* lpZRBlinkingMode;

void C_ZR_BLINKING_MODE_InitPack();
void C_ZR_BLINKING_MODE_ClosePack();
void C_ZR_BLINKING_MODE_AddZone(int32_t zoneId, int32_t durationMs);
// Per frame, right after the resources.
void C_ZR_BLINKING_MODE_Update();
