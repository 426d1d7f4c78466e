// What the mouse and the keys do to a page: hover, focus, presses and releases, typed
// text, scroll bars and check-scrolls, key repeat and the wheel.
#include <gtest/gtest.h>

#include <string>

#include "frontend/Menus.h"
#include "platform/win/CrtRandom.h"
#include "tests/frontend/MenusFixture.h"

namespace {

// Page 1: a title, three buttons (the second leads to page 2), an edit of 8
// characters, a scroll bar up to 10, a check box and a check-scroll from 5 to 50.
const char* const kPage =
    "[100]\nType=TITLE\n"
    "[101]\nType=BUTTON\nSelected=1\n"
    "[102]\nType=BUTTON\nLink=2\n"
    "[103]\nType=BUTTON\n"
    "[104]\nType=EDITTEXT\nTypeParam1=8\n"
    "[105]\nType=HSCROLLBAR\nTypeParam1=10\n"
    "[106]\nType=CHECKBOX\n"
    "[107]\nType=CHECKSCROLL\nTypeParam1=5\nTypeParam2=50\nTypeParam4=1\n"
    "[200]\nType=TITLE\n[201]\nType=BUTTON\nLink=-2\n";
const char* const kTrad =
    "[100]\nSTRING=\"Page\"\n[101]\nSTRING=\"One\"\n[102]\nSTRING=\"Two\"\n[103]\nSTRING=\"Three\"\n"
    "[104]\nSTRING=\"Name\"\n[105]\nSTRING=\"Volume\"\n[106]\nSTRING=\"Rain\"\n[107]\nSTRING=\"Units\"\n"
    "[201]\nSTRING=\"Back\"\n";

class MenusInput : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    Open();
    iNextPage = 1;
    Make(kPage, kTrad);
  }
  MenuControl& C(int index) { return *menus->Control(index); }
};

TEST_F(MenusInput, HoverFollowsTheMouseOverActiveControls) {
  Point(2);
  Frame();
  EXPECT_EQ(menus->Hovered().iHover, 2);
  Point(0);
  Frame();
  EXPECT_EQ(menus->Hovered().iHover, -1) << "a title is never hovered";
  C(3).bEnabled = 0;
  Frame();
  Point(3);
  Frame();
  EXPECT_EQ(menus->Hovered().iHover, -1) << "nor a disabled control";
}

TEST_F(MenusInput, AButtonFiresOnReleaseOverTheButtonItWasPressedOn) {
  struct Case {
    const char* name;
    int releaseOver;  // control under the mouse at the release, -1 off any
    int page;
  } cases[] = {{"released on it", 2, 2}, {"released off it", -1, 1}, {"released on another", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    menus->SetPage(1, 0);
    Point(2);
    PressLeft();
    Frame();
    EXPECT_EQ(menus->CurrentPage(), 1) << "a press alone does nothing";
    if (c.releaseOver >= 0) {
      Point(c.releaseOver);
    } else {
      MoveTo(5, 470);
    }
    Frame();
    ReleaseLeft();
    Frame();
    EXPECT_EQ(menus->CurrentPage(), c.page);
  }
  // The back link of page 2 returns to the page it was entered from.
  menus->SetPage(2, 1);
  Point(1);
  PressLeft();
  Frame();
  ReleaseLeft();
  Frame();
  EXPECT_EQ(menus->CurrentPage(), 1);
}

// A click whose press and release both come between two frames (a quick click, or
// one during a slow frame) still presses the button.
TEST_F(MenusInput, AClickBetweenTwoFramesIsNotLost) {
  Point(2);
  Frame();
  PressLeft();
  ReleaseLeft();
  Frame();
  EXPECT_EQ(menus->CurrentPage(), 1) << "the press is seen first";
  Frame();
  EXPECT_EQ(menus->CurrentPage(), 2);
  EXPECT_EQ(menus->Input().bLeftButton, 0);
}

TEST_F(MenusInput, AClickOnNothingRemovesTheFocus) {
  EXPECT_EQ(menus->Focus(), 1);
  MoveTo(5, 470);
  PressLeft();
  Frame();
  EXPECT_EQ(menus->Focus(), -1);
}

// Held on the edit and dragged off it, the press keeps the focus on the edit; only a
// new press over nothing removes it.
TEST_F(MenusInput, APressDraggedOffItsControlKeepsTheFocus) {
  Point(4);
  PressLeft();
  Frame();
  ASSERT_EQ(menus->Focus(), 4);
  MoveTo(5, 470);
  Frame();
  Frame();
  EXPECT_EQ(menus->Focus(), 4) << "still held";
  ReleaseLeft();
  Frame();
  EXPECT_EQ(menus->Focus(), 4);
  PressLeft();
  Frame();
  EXPECT_EQ(menus->Focus(), -1);
}

TEST_F(MenusInput, TabAndArrowsMoveTheFocusOverFocusableControls) {
  struct Step {
    int key, focus;
  } steps[] = {{9, 2}, {9, 3}, {17, 4}, {9, 5}, {9, 6}, {9, 7}, {9, 1}, {18, 7}, {18, 6}};
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(menus->Focus(), s.focus) << "key " << s.key;
  }
  for (int i = 0; i < MENU_NB_CONTROLS; ++i)
    if (MenuControl* c = menus->Control(i)) c->bEnabled = 0;
  Frame();
  Key(9);
  EXPECT_EQ(menus->Focus(), -1) << "no focusable control: no focus";
}

TEST_F(MenusInput, KeyRepeatActsAtThePressThenEveryTwoHundredMilliseconds) {
  // The system repeats the held key in every frame of 50 ms.
  int moves = 0, focus = menus->Focus();
  for (int frame = 0; frame < 11; ++frame) {
    HoldKey(9);
    Frame(50);
    if (menus->Focus() != focus) ++moves;
    focus = menus->Focus();
  }
  EXPECT_EQ(moves, 3) << "frames 1, 6 and 10";
  ReleaseKey();
  Frame(50);
  // Repetitions slower than the frames act each time they come.
  moves = 0;
  for (int frame = 0; frame < 6; ++frame) {
    if (frame % 2 == 0) HoldKey(9);
    Frame(20);
    if (menus->Focus() != focus) ++moves;
    focus = menus->Focus();
  }
  EXPECT_EQ(moves, 3);
  // Keys pressed and let go between two frames each act once, the same key too.
  ReleaseKey();
  moves = 0;
  for (int frame = 0; frame < 2; ++frame) {
    PressKey(9);
    Frame(50);
    if (menus->Focus() != focus) ++moves;
    focus = menus->Focus();
  }
  EXPECT_EQ(moves, 2);
}

TEST_F(MenusInput, TheWheelStepsActAtOnceAsUpAndDown) {
  menus->SetPage(1, 0);
  const bool forward[] = {true, true, false};
  const int focus[] = {7, 6, 7};
  for (int i = 0; i < 3; ++i) {
    Wheel(forward[i]);
    Frame(10);
    EXPECT_EQ(menus->Focus(), focus[i]) << i;
  }
}

TEST_F(MenusInput, AnEditAcceptsItsLengthAndNoLeadingBlank) {
  menus->SetPage(1, 0);
  Point(4);
  PressLeft();
  Frame();
  ReleaseLeft();
  Frame();
  ASSERT_EQ(menus->Focus(), 4);
  for (char ch : std::string(" \x01"
                             "antennae!!"))
    Key(static_cast<unsigned char>(ch));
  EXPECT_STREQ(C(4).szText, "antennae");
  EXPECT_EQ(C(4).iValue, 8);
  struct Step {
    int key;
    const char* text;
    int cursor;
  } steps[] = {{19, "antennae", 7}, {8, "antenne", 6}, {22, "antenne", 6}, {21, "antenn", 6},
               {20, "antenn", 6},   {19, "antenn", 5}, {'s', "antensn", 6}};
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_STREQ(C(4).szText, s.text) << "key " << s.key;
    EXPECT_EQ(C(4).iValue, s.cursor) << "key " << s.key;
  }
}

TEST_F(MenusInput, ScrollBarKeysStayWithinTheEnds) {
  menus->SetPage(1, 0);
  while (menus->Focus() != 5) Key(9);
  C(5).iValue = 0;
  struct Step {
    int key, value;
  } steps[] = {{19, 0}, {20, 1}, {23, 10}, {20, 10}, {13, 10}, {22, 0}, {13, 0}};
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(C(5).iValue, s.value) << "key " << s.key;
  }
}

TEST_F(MenusInput, DraggingOnTheTrackSetsTheBarValue) {
  MenuControl& bar = C(5);
  const int start = menus->TrackStart(), end = menus->TrackEnd();
  struct Case {
    int x, value;
  } cases[] = {{start + 1, 0}, {start + (end - start) / 2, 5}, {end - 1, 10}, {(start + 3 * end) / 4, 8}};
  for (const Case& c : cases) {
    MoveTo(c.x, bar.y1 + 2);
    PressLeft();
    Frame();
    EXPECT_EQ(bar.iValue, c.value) << c.x;
  }
  ReleaseLeft();
  Frame();
}

// The arrows sit in the track's margins: a click on one steps the value by one, from
// the middle as from either end, and never sends it to an end.
TEST_F(MenusInput, AClickOnAnArrowStepsTheBarByOne) {
  MenuControl& bar = C(5);
  struct Case {
    int x, before, after;
  } cases[] = {{menus->TrackStart() - 3, 5, 4},
               {menus->TrackEnd() + 3, 5, 6},
               {menus->TrackStart() - 3, 0, 0},
               {menus->TrackEnd() + 3, 10, 10}};
  for (const Case& c : cases) {
    bar.iValue = c.before;
    MoveTo(c.x, bar.y1 + 2);
    PressLeft();
    Frame();
    EXPECT_EQ(bar.iValue, c.before) << c.x << ": the press alone changes nothing";
    ReleaseLeft();
    Frame();
    EXPECT_EQ(bar.iValue, c.after) << c.x;
  }
}

TEST_F(MenusInput, RightDragOnACheckScrollFollowsTheStem) {
  MenuControl& scroll = C(7);
  Point(7);
  PressRight();
  Frame();
  EXPECT_EQ(scroll.iValue, 1);
  EXPECT_EQ(menus->RightDragged(), 7);
  EXPECT_EQ(menus->Focus(), 7);
  EXPECT_EQ(scroll.iValue2, 5 + 45 * std::min(120, (scroll.x0 + scroll.x1) / 2 - scroll.x0) / 120);
  MoveTo(scroll.x0 + 400, menus->Input().iMouseY);
  Frame();
  EXPECT_EQ(menus->Hovered().iHover, 7) << "the dragged control keeps the hover off its rectangle";
  EXPECT_EQ(scroll.iValue2, 50);
  ReleaseRight();
  Frame();
  EXPECT_EQ(menus->RightDragged(), -1);
}

TEST_F(MenusInput, TheCheckBoxTogglesOnItsBoxAndOnADoubleClickOfItsLabel) {
  MenuControl& box = C(6);
  EXPECT_EQ(box.iValue, 1);
  MoveTo(box.x0 - 5, (box.y0 + box.y1) / 2);
  PressLeft();
  Frame();
  EXPECT_EQ(box.iValue, 1) << "not while pressed";
  ReleaseLeft();
  Frame();
  EXPECT_EQ(box.iValue, 0);
  Point(6);
  PressLeft();
  Frame();
  ReleaseLeft();
  Frame();
  EXPECT_EQ(box.iValue, 0) << "a single click on the label does nothing";
  PressLeft();
  DoubleClick();
  Frame();
  Frame();
  EXPECT_EQ(box.iValue, 1) << "a double click toggles once";
  ReleaseLeft();
  Frame();
}

// The sparks draw from the cosmetic generator: the C run-time sequence the world
// shares is left where it was.
TEST_F(MenusInput, SparksLeaveTheWorldsRandomSequence) {
  win::srand(77);
  const int expected = win::rand();
  win::srand(77);
  for (int i = 0; i < 20; ++i) Key(9);
  EXPECT_EQ(win::rand(), expected);
}

}  // namespace

namespace {

// An edit whose Enter target, list and disabled controls name empty or impossible
// slots: none of them is any control.
TEST_F(MenusTest, IndicesNamingNoControlAreNone) {
  Open();
  iNextPage = 1;
  Make(
      "[100]\nType=EDITTEXT\nTypeParam1=8\nTypeParam2=40\nTypeParam3=9\nTypeParam4=-7\nTypeParam5=16\n"
      "Selected=1\nLink=2\n[200]\nType=TITLE\n");
  ASSERT_EQ(menus->Focus(), 0);
  Key('b');
  Key(13);
  Key(8);
  EXPECT_EQ(menus->CurrentPage(), 1) << "Enter activates no control";
  EXPECT_STREQ(menus->Control(0)->szText, "");
}

}  // namespace
