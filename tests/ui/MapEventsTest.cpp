// Map events: merging, the last position, ageing with the game clock, the invasion
// alert, and the shapes drawn by age.
#include <gtest/gtest.h>

#include <vector>

#include "core/Sender.h"
#include "tests/ui/MinimapFixture.h"

namespace {

class MapEventsTest : public MinimapTest {
 protected:
  void SetUp() override {
    MinimapTest::SetUp();
    Start();
  }
  C_TheMapEvents& Events() { return *lpTheMapEvents; }
};

TEST_F(MapEventsTest, CloseMarksOfOneKindMergeAndClicksKeepTheLastPosition) {
  ASSERT_EQ(lpTheMapEvents, &Map().MapEvents);
  Events().AddEvent(0, 1000, 1000);
  Events().AddEvent(0, 1024, 990);   // 24 away: dropped
  Events().AddEvent(2, 1010, 1010);  // another kind
  Events().AddEvent(0, 1000, 1025);  // 25 away
  Events().AddEvent(7, 500, 500);
  Events().AddEvent(-1, 500, 500);
  EXPECT_EQ(Events().GetCount(), 3);
  EXPECT_EQ(Events().NbEventsOfView[MAP_VIEW_SURFACE], 3);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(Events().GetLastPosition(&x, &y));
  EXPECT_EQ(x, 1000);
  EXPECT_EQ(y, 1025);
  Events().AddEvent(MAP_EVENT_CLICK, 2000, 2000);
  ASSERT_TRUE(Events().GetLastPosition(&x, &y));
  EXPECT_EQ(x, 1000) << "a click leaves the last position";
  // Anthill coordinates lie off the surface map.
  Events().AddEvent(0, -20000, -20000);
  EXPECT_EQ(Events().NbEventsOfView[MAP_VIEW_ANTHILL], 1);
  // At most 64 marks.
  for (int i = 0; i < 100; ++i) Events().AddEvent(0, 100 + i * 30, 100);
  EXPECT_EQ(Events().GetCount(), MAP_EVENT_MAX);
}

TEST_F(MapEventsTest, MarksLiveTheirKindsLifetimeAndAClockGoingBackGivesNoTime) {
  SetTime(5000);
  Events().Update();  // starts the clock
  Events().AddEvent(0, 1000, 1000);
  Events().AddEvent(MAP_EVENT_CLICK, 2000, 2000);
  SetTime(6000);
  Events().Update();
  EXPECT_EQ(Events().GetCount(), 2) << "the click mark reached 1000 ms only now";
  SetTime(6010);
  Events().Update();
  EXPECT_EQ(Events().GetCount(), 1);
  // A load puts the clock back: no time passes.
  SetTime(100);
  Events().Update();
  SetTime(2099);
  Events().Update();
  EXPECT_EQ(Events().GetCount(), 1);
  SetTime(2100);
  Events().Update();
  Events().Update();
  EXPECT_EQ(Events().GetCount(), 0);
  EXPECT_EQ(Events().NbEventsOfView[MAP_VIEW_SURFACE], 0);
}

std::vector<S_EVENEMENTSENT> Alerts;
void HearAlert(S_EVENEMENTSENT* e, S_RECEIVER*) { Alerts.push_back(*e); }

TEST_F(MapEventsTest, TheInvasionAlertIsSentAndMarkedOncePerGrowth) {
  InitSender();
  Alerts.clear();
  lpSender->Subscribe(lpSender->AddReceiver({HearAlert, nullptr, nullptr, nullptr}), 0x40022);
  // No anthill here: the marks land nowhere but the alert's count and clock still run.
  Events().RunInvasionAlert(10001, 2);
  EXPECT_EQ(Events().iAlertMs, 0) << "the first invaders after 10 s";
  Events().RunInvasionAlert(20000, 2);
  EXPECT_EQ(Events().iAlertMs, 20000) << "the same number: no new marks";
  Events().RunInvasionAlert(0, 3);
  EXPECT_EQ(Events().iAlertMs, 0) << "one more invader";
  Events().RunInvasionAlert(5000, 4);
  EXPECT_EQ(Events().iAlertMs, 5000) << "too soon after the last marks";
  Events().RunInvasionAlert(10, 0);
  EXPECT_EQ(Alerts.size(), 3u) << "the bus hears an invasion when it starts or grows, not while it lasts";
  CloseSender();
}

// The picture of one mark drawn at (60, 60) of a 180 x 180 picture.
std::vector<uint16_t> Drawn(int32_t kind, int32_t age) {
  std::vector<uint16_t> picture(180 * 180, 0);
  C_MapEvent e;
  e.Set(kind, MapEventKinds[kind].iShape, 0, 0, 1, 0xFFFF, picture.data(), 180, 180);
  e.iAge = age;
  e.iX = e.iY = 60;
  e.Draw(1);
  return picture;
}

TEST(MapEventShapes, ShapesFollowTheirAge) {
  auto at = [](const std::vector<uint16_t>& p, int x, int y) { return p[static_cast<size_t>(y) * 180 + x] != 0; };
  // A star at 500 ms: rays from 58 to 116 (the first one straight down the picture).
  std::vector<uint16_t> star = Drawn(2, 500);
  EXPECT_TRUE(at(star, 60, 60 + 59));
  EXPECT_TRUE(at(star, 60, 60 + 115));
  EXPECT_FALSE(at(star, 60, 60 + 56));
  EXPECT_FALSE(at(star, 60, 60 + 118));
  EXPECT_FALSE(at(star, 60, 60));
  // A square shrinks to half size 5 at one second; the click circle grows.
  std::vector<uint16_t> square = Drawn(0, 500);
  EXPECT_TRUE(at(square, 60 - 55, 60));
  EXPECT_TRUE(at(square, 60 + 55, 60 + 10));
  square = Drawn(0, 2000);
  EXPECT_TRUE(at(square, 55, 60));
  EXPECT_FALSE(at(square, 54, 60));
  std::vector<uint16_t> circle = Drawn(6, 600);
  EXPECT_TRUE(at(circle, 70, 60));
  EXPECT_FALSE(at(circle, 74, 60));
  // A blinking circle: shown the first 100 ms of every 200 after one second.
  EXPECT_TRUE(at(Drawn(4, 1250), 68, 60));
  EXPECT_FALSE(at(Drawn(4, 1150), 68, 60));
}

}  // namespace
