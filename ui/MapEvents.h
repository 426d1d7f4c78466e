// Map events: short animated marks drawn on the minimap, the anthill map and the whole
// map where something happened (a discovery, a fight, an invasion of the player's
// anthill, a click that sent the camera or the troops somewhere). The container is a
// member of the minimap, which ages, projects and draws them; it also watches the
// player's anthill and raises the invasion alert.
#pragma once
#include <cstdint>

#include "core/SlotList.h"

// The kinds' table: shape, colour, lifetime.
enum { MAP_EVENT_KINDS = 7, MAP_EVENT_MAX = 64, MAP_EVENT_MERGE = 25, MAP_EVENT_CLICK = 6 };
enum { MAP_VIEW_ANTHILL = 0, MAP_VIEW_SURFACE = 1 };

struct S_MAP_EVENT_KIND {
  int32_t iShape;
  uint16_t wColour;
  int32_t iLifetime;
  int32_t iSound;  // interface sound, -1 for none
};
extern const S_MAP_EVENT_KIND MapEventKinds[MAP_EVENT_KINDS];

class C_MapEvent {
 public:
  C_MapEvent() = default;
  virtual ~C_MapEvent() = default;

  // Fills the event and plays its kind's sound; a shape outside 0..4 marks it expired.
  void Set(int32_t kind, int32_t shape, int32_t x, int32_t y, uint8_t view, uint16_t colour, uint16_t* picture,
           int32_t rowLength, int32_t height);
  void AddTime(int32_t ms) { iAge += ms; }
  bool IsExpired() const { return bExpired != 0; }
  uint8_t GetView() const { return bView; }
  int32_t GetX() const { return iWorldX; }
  int32_t GetY() const { return iWorldY; }
  int32_t GetIndex() const { return iKind; }
  // Projects the event onto its picture when it belongs to that view.
  void UpdatePosition(int32_t view);
  // Draws the event onto its picture when it belongs to that view and is alive.
  void Draw(int32_t view);
  // Draws a live surface event on the locked back buffer at its whole-map point.
  void DrawOnWholeMap();
  // Draws the event's shape centred at (x, y) into a picture.
  void DrawShape(uint16_t* picture, int32_t pitch, int32_t width, int32_t height, int32_t x, int32_t y) const;

  int32_t iX = 0, iY = 0;  // projected
  int32_t iKind = -1, iShape = -1, iAge = 0;
  int32_t iColour = -1;
  int32_t iWorldX = 0, iWorldY = 0;
  uint8_t bView = 0, bExpired = 0;
  uint16_t* lpPicture = nullptr;
  int32_t iRowLength = 0, iHeight = 0, iWidth = 0;
};

class C_TheMapEvents {
 public:
  C_TheMapEvents();
  virtual ~C_TheMapEvents();
  C_TheMapEvents(const C_TheMapEvents&) = delete;
  C_TheMapEvents& operator=(const C_TheMapEvents&) = delete;

  // Adds a mark of that kind (0..6) at a point: the only entry for other parts. A full
  // container, a kind out of range or a mark of the same kind closer than 25 units in
  // both x and y drops it.
  void AddEvent(int32_t kind, int32_t x, int32_t y);
  // Ages the marks (from the game clock) and runs the invasion alert.
  void Update();
  void UpdatePositions(int32_t view);
  void DrawAll(int32_t view);
  void DrawAllOnWholeMap();
  // The last mark's position (click marks aside); true when there is one.
  bool GetLastPosition(int32_t* x, int32_t* y) const;
  // The invasion alert with the time passed and the number of enemy groups in the
  // player's anthill.
  void RunInvasionAlert(int32_t elapsed, int32_t enemies);
  int32_t GetCount() const { return Events.iNb_Slot_Inserted; }
  // The picture new marks and the next drawing go to: the minimap's scratch picture.
  void SetPicture(uint16_t* picture, int32_t width, int32_t height);

  C_SLOTLIST<C_MapEvent> Events{MAP_EVENT_MAX};
  int32_t iLastUpdate = -1;
  int32_t NbEventsOfView[2] = {0, 0};
  int32_t iLastEnemies = 0;
  int32_t iAlertMs = 0;
  // A loaded game's: the time from the saved game's last update to its save (-1 none),
  // which the first update after the load counts with the frame's own time.
  int32_t iResumeSince = -1;
  int32_t iLastX = -1, iLastY = -1;
  uint16_t* lpPicture = nullptr;
  int32_t iPictureWidth = 0, iPictureHeight = 0;
};

// The minimap's map events; null outside a mission.
extern C_TheMapEvents* lpTheMapEvents;
