// Tutorial arrows: a blinking arrow drawn over the game that points at an interface
// control or at a point of the surface world, for a given time. The interface root
// owns one list of each kind and draws them with itself; arrows are not saved.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class Controle;
class Unit;
struct T_SLOTLIST;

enum { SHOWING_ARROWS_SLOTS = 10, SHOWING_ARROW_PERIOD_MS = 1200, SHOWING_ARROW_SHOWN_MS = 1000 };

// The arrow frame for a point of a W by H screen: each quadrant has its own, so that
// the arrow always comes from the middle of the screen.
int32_t ShowingArrowFrame(int32_t x, int32_t y, int32_t W, int32_t H);

class C_SHOWING_ARROW {
 public:
  explicit C_SHOWING_ARROW(uint32_t time) : duration(time) {}
  virtual ~C_SHOWING_ARROW() = default;
  C_SHOWING_ARROW(const C_SHOWING_ARROW&) = delete;
  C_SHOWING_ARROW& operator=(const C_SHOWING_ARROW&) = delete;

  virtual void Draw();

  int32_t slot = -1;
  int32_t x = 0, y = 0;
  Unit* sprite = nullptr;  // the list's
  uint32_t start = 0;
  uint32_t duration = 0;
};

class C_SHOWING_ARROW_ON_CONTROL : public C_SHOWING_ARROW {
 public:
  // Looks the control up once, on the whole interface; a control made later under
  // that name is not found.
  C_SHOWING_ARROW_ON_CONTROL(const char* name, uint32_t duration);
  // The arrow points 35 % of the way from the control's centre to its edge that faces
  // the middle of the screen; an unknown control gives an arrow that never draws.
  void Draw() override;

  std::string name;
  Controle* control = nullptr;
};

class C_SHOWING_ARROW_ON_WORLD : public C_SHOWING_ARROW {
 public:
  C_SHOWING_ARROW_ON_WORLD(const float point[4], uint32_t duration);
  // Drawn only in the surface view, where the outdoor camera projects the point.
  void Draw() override;

  float point[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

class C_LIST_OF_SHOWING_ARROWS {
 public:
  C_LIST_OF_SHOWING_ARROWS();
  virtual ~C_LIST_OF_SHOWING_ARROWS();
  C_LIST_OF_SHOWING_ARROWS(const C_LIST_OF_SHOWING_ARROWS&) = delete;
  C_LIST_OF_SHOWING_ARROWS& operator=(const C_LIST_OF_SHOWING_ARROWS&) = delete;

  // Takes the arrow into the next free slot and starts its time; the sprite is made
  // at the first arrow. A full list drops the arrow: its slot stays -1 and it is
  // deleted. Returns the slot, or -1.
  int32_t Add(std::unique_ptr<C_SHOWING_ARROW> arrow);
  void Remove(int32_t slot);
  // Each arrow in list order: removed once its time has run out, else drawn for the
  // first 1000 ms of every 1200 ms of its life. Returns -1.
  int32_t UpdateAndDraw();

  int32_t GetCount() const;
  C_SHOWING_ARROW* GetArrow(int32_t slot) const;
  Unit* GetSprite() const { return sprite.get(); }

 private:
  T_SLOTLIST* arrows;
  std::unique_ptr<Unit> sprite;
};
