/*
 * Shows blinking arrows for a limited time. The list owns the arrows through its slots, along with
 * the one sprite they share, which Add creates when it is first needed. UpdateAndDraw removes the
 * expired arrows and calls Draw on those in the visible part of their period; the derived Draw
 * works out a screen position, and the base Draw picks the frame and copies it to the back buffer.
 * Positions are computed at each draw, so an arrow follows its control or the camera.
 */
#include "ui/ShowingArrows.h"

#include <cstring>

#include "core/Chronos.h"
#include "core/GameState.h"
#include "core/SlotList.h"
#include "platform/engine3d/V3e.h"
#include "render/CameraSarvek.h"
#include "render/PakGraf.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "ui/Ihm.h"

namespace {

// One slot of the list: its links, then the arrow it owns.
struct S_ARROW_SLOT {
  int32_t next;
  int32_t prev;
  // An owning raw pointer: it must be deleted before its slot is released or the list destroyed.
  C_SHOWING_ARROW* arrow;
};

constexpr const char* kArrowPack = "Ihmgrk\\Tutorial\\Arrow.grk";
constexpr float kArrowReach = 0.35f;

S_ARROW_SLOT* SlotAt(T_SLOTLIST* list, int32_t slot) {
  // Slots lie one after another, SlotSize apart: slot 3 starts at 3 * SlotSize.
  return reinterpret_cast<S_ARROW_SLOT*>(list->slots + static_cast<size_t>(slot) * list->SlotSize);
}

int32_t ScreenWidth() { return lpScreen ? lpScreen->GetWidth() : 0; }
int32_t ScreenHeight() { return lpScreen ? lpScreen->GetHeight() : 0; }

}  // namespace

int32_t ShowingArrowFrame(int32_t x, int32_t y, int32_t W, int32_t H) {
  // On an 800 by 600 screen, (100, 100) gives 7, (100, 500) gives 5, (700, 100) gives 1 and (700,
  // 500) gives 3. A point exactly on the middle counts as right or bottom.
  const bool left = x < W / 2, top = y < H / 2;
  if (left) return top ? 7 : 5;
  return top ? 1 : 3;
}

void C_SHOWING_ARROW::Draw() {
  const int32_t W = ScreenWidth(), H = ScreenHeight();
  // Without a screen W and H are 0, so this test always returns; that is why lpScreen can be used
  // below without a check of its own.
  if (x < 0 || x >= W || y < 0 || y >= H || !sprite) return;
  const int32_t frame = ShowingArrowFrame(x, y, W, H);
  if (frame >= sprite->iNbAtomes) return;
  // The sprite is shared by the list's arrows, so the frame is set again before each draw.
  sprite->AtomCourant = frame;
  AtomGraf* atom = sprite->AtomeCourant();
  if (!atom) return;
  sprite->InitPosition(x, y);
  if (atom->lpSurface && lpScreen->GetBackBuffer())
    atom->lpSurface->AfficheSurface(lpScreen->GetBackBuffer(), x - atom->Header.iHotX, y - atom->Header.iHotY,
                                    atom->dwAttributs);
}

C_SHOWING_ARROW_ON_CONTROL::C_SHOWING_ARROW_ON_CONTROL(const char* controlName, uint32_t time)
    : C_SHOWING_ARROW(time), name(controlName ? controlName : "") {
  control = ihm ? ihm->FindByName(name.c_str()) : nullptr;
}

void C_SHOWING_ARROW_ON_CONTROL::Draw() {
  if (!control) return;
  const int32_t a = control->GetAbsX(), b = control->GetAbsY();
  const int32_t w = control->iDX, h = control->iDY;
  const int32_t W = ScreenWidth(), H = ScreenHeight();
  const int32_t cx = a + (w - 1) / 2, cy = b + (h - 1) / 2;
  // With W 800, a control at 100 that is 61 wide has its centre at 130 and its facing edge at 160;
  // 35 % of 30 is 10.5, cut to 10, so x is 140. At 700 the facing edge is the left one, and x is
  // 730 - 10 = 720.
  const int32_t towardX = cx < W / 2 ? a + w - 1 : a;
  const int32_t towardY = cy < H / 2 ? b + h - 1 : b;
  x = cx + static_cast<int32_t>(static_cast<float>(towardX - cx) * kArrowReach);
  y = cy + static_cast<int32_t>(static_cast<float>(towardY - cy) * kArrowReach);
  C_SHOWING_ARROW::Draw();
}

C_SHOWING_ARROW_ON_WORLD::C_SHOWING_ARROW_ON_WORLD(const float p[4], uint32_t time) : C_SHOWING_ARROW(time) {
  // The size is that of the member array, four floats, so p must supply four.
  std::memcpy(point, p, sizeof point);
}

void C_SHOWING_ARROW_ON_WORLD::Draw() {
  if (GetCurrentState() != STATE_SURFACE || !lpCameraSarvek) return;
  const V3E_VECTOR v{point[0], point[1], point[2], point[3]};
  float sx = 0.0f, sy = 0.0f;
  // A point projected outside the screen needs no test here, since the base Draw rejects it.
  lpCameraSarvek->ProjectPoint(&v, &sx, &sy);
  x = static_cast<int32_t>(sx);
  y = static_cast<int32_t>(sy);
  C_SHOWING_ARROW::Draw();
}

C_LIST_OF_SHOWING_ARROWS::C_LIST_OF_SHOWING_ARROWS()
    : arrows(SlotList_init(static_cast<int32_t>(sizeof(S_ARROW_SLOT)), SHOWING_ARROWS_SLOTS, 0)) {}

C_LIST_OF_SHOWING_ARROWS::~C_LIST_OF_SHOWING_ARROWS() {
  if (!arrows) return;
  // Only the arrow is deleted in the loop; the slot stays in the list, so its link to the next one
  // is still valid.
  for (int32_t s = arrows->FirstSlot; s != -1; s = SlotList_next(arrows, s)) delete SlotAt(arrows, s)->arrow;
  SlotList_destroy(arrows);
}

int32_t C_LIST_OF_SHOWING_ARROWS::Add(std::unique_ptr<C_SHOWING_ARROW> arrow) {
  if (!arrow || !arrows) return -1;
  // An arrow beyond the tenth alive is not shown: a tutorial never needs more.
  if (arrows->NbInsertedSlots >= arrows->ListMaxSize) return -1;
  // The pack is read before a slot is taken: if reading throws, the list is unchanged and the next
  // Add tries again.
  if (!sprite) {
    PakGraf pack(kArrowPack);
    sprite = std::make_unique<Unit>(&pack);
  }
  const int32_t slot = SlotList_alloc(arrows);
  if (slot < 0) return -1;
  arrow->slot = slot;
  arrow->sprite = sprite.get();
  arrow->start = static_cast<uint32_t>(Time.GetElapsed());
  // The slot owns the arrow from here; until this point an early return deletes it.
  SlotAt(arrows, slot)->arrow = arrow.release();
  return slot;
}

void C_LIST_OF_SHOWING_ARROWS::Remove(int32_t slot) {
  if (!arrows || !SlotList_isUsed(arrows, slot)) return;
  delete SlotAt(arrows, slot)->arrow;
  SlotAt(arrows, slot)->arrow = nullptr;
  SlotList_release(arrows, slot);
}

int32_t C_LIST_OF_SHOWING_ARROWS::UpdateAndDraw() {
  if (!arrows) return -1;
  const uint32_t now = static_cast<uint32_t>(Time.GetElapsed());
  for (int32_t s = arrows->FirstSlot; s != -1;) {
    // Fetched before Remove can release the slot that holds the link.
    const int32_t next = SlotList_next(arrows, s);
    C_SHOWING_ARROW* arrow = SlotAt(arrows, s)->arrow;
    // Unsigned subtraction stays right when the clock wraps: a start of 4294967290 and a now of 10
    // give 16.
    const uint32_t elapsed = now - arrow->start;
    // A duration of 0 is removed at the first update without being drawn. One of 3000 shows from 0
    // to 999, 1200 to 2199 and 2400 to 2999 ms.
    if (elapsed >= arrow->duration)
      Remove(s);
    else if (elapsed % SHOWING_ARROW_PERIOD_MS < SHOWING_ARROW_SHOWN_MS)
      arrow->Draw();
    s = next;
  }
  return -1;
}

int32_t C_LIST_OF_SHOWING_ARROWS::GetCount() const { return arrows ? arrows->NbInsertedSlots : 0; }

C_SHOWING_ARROW* C_LIST_OF_SHOWING_ARROWS::GetArrow(int32_t slot) const {
  // A slot out of use gives null. The returned arrow still belongs to the list and lasts only
  // until it is removed.
  if (!arrows || !SlotList_isUsed(arrows, slot)) return nullptr;
  return SlotAt(arrows, slot)->arrow;
}
