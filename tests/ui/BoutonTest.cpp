// The buttons under the mouse: what a press, a drag out and back, and a release do to
// each kind of button, which events they give, and which frame is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "sound/SoundKernel.h"
#include "tests/ui/Colours.h"
#include "tests/ui/IhmFixture.h"
#include "ui/Bouton.h"

namespace {

// Frame k of a test pack is a solid block of FrameColours[k]. The seven colours differ from one
// another and none is BLACK, so one drawn pixel is enough to tell which frame a button showed, or
// that it showed none.
const WORD FrameColours[7] = {RED, GREEN, BLUE, GREY, WHITE, 0x0010, 0x8000};

// Shared by all the handlers, which are plain functions with no fixture to write to; SetUp empties
// it once the buttons are built, so a test reads only its own events.
std::vector<std::string> heard;
template <int N>
void Heard(Controle* c) {
  heard.push_back(std::string(c->GetName()) + ":" + std::to_string(N));
}
// Eleven slots cover events 0 to 10, the highest one heard. The events left without a handler here
// leave no trace in the log.
void HearAll(C_CONTROL_MANAGER* m) {
  m->AllocEvents(11);
  m->SetEvent(0, Heard<0>);
  m->SetEvent(1, Heard<1>);
  m->SetEvent(5, Heard<5>);
  m->SetEvent(6, Heard<6>);
  m->SetEvent(10, Heard<10>);
}

// One button of each kind at 100 + 50 k across, 100 down, each 20 x 20.
const char* kButtons = R"([ressources]
nb=4
[0]
type=11
graf=frames4.grk
[1]
type=12
graf=frames4.grk
[2]
type=14
graf=frames7.grk
[3]
type=23
graf=frames4.grk
[ihm]
controles="toggle push cyclic switch"
[toggle]
ressource=0
x=g100
y=h100
Fonction=5
[push]
ressource=1
x=g150
y=h100
Fonction=5
[cyclic]
ressource=2
x=g200
y=h100
Fonction=5
[switch]
ressource=3
x=g250
y=h100
Fonction=5
)";

}  // namespace

class BoutonTest : public IhmTest {
 protected:
  // The function row and the sprite packs must be in place before Build, since the sections name
  // row 5 and the buttons take their size and states from the packs.
  void SetUp() override {
    IhmTest::SetUp();
    FonctionTable[5] = FONCTION_ROW{nullptr, HearAll, nullptr, nullptr, nullptr, nullptr, nullptr};
    Frames("IHMGRK/frames4.grk", 4);
    Frames("IHMGRK/frames7.grk", 7);
    ResetStateMachine();
    PushState(STATE_SURFACE);
    lpSoundKernel = &kernel;
    Build(kButtons);
    heard.clear();
  }
  void TearDown() override {
    lpSoundKernel = nullptr;
    ResetStateMachine();
    IhmTest::TearDown();
  }
  // A pack of n 20 x 20 frames, frame k of colour FrameColours[k].
  void Frames(const std::string& path, int n) {
    std::vector<PackImage> images;
    // The last argument is 1 on each image but the last one: for n = 4 it runs 1, 1, 1, 0.
    for (int k = 0; k < n; ++k) images.push_back(Solid(20, 20, FrameColours[k], k < n - 1 ? 1 : 0));
    folder.Write(path, PackBytes(images));
  }
  Controle* Named(const char* name) { return ihm->FindByName(name); }
  // The mouse moves to (x, y) and the root finds the control under it.
  void MoveTo(int32_t x, int32_t y) {
    SetMousePosition(x, y);
    ihm->Update();
  }
  // The frame a control shows, by the colour drawn at its corner.
  int Frame(Controle* c) {
    // The back is blackened first, so a control that draws nothing leaves BLACK at its corner,
    // matches no frame and gives -1.
    FillBack(BLACK);
    c->Draw(0, 0);
    const WORD colour = Pixel(c->iX + 1, c->iY + 1);
    for (int k = 0; k < 7; ++k)
      if (FrameColours[k] == colour) return k;
    return -1;
  }
  cSoundKernel kernel;
};

TEST_F(BoutonTest, ButtonsTakeTheSizeOfTheirSprite) {
  for (const char* name : {"toggle", "push", "cyclic", "switch"}) {
    EXPECT_EQ(Named(name)->iDX, 20) << name;
    EXPECT_EQ(Named(name)->iDY, 20) << name;
  }
  // Seven frames make three states: two frames for each state, released and pressed, and a seventh
  // for the hidden button.
  EXPECT_EQ(static_cast<cCyclicButton*>(Named("cyclic"))->GetStateCount(), 3);
}

TEST_F(BoutonTest, AToggleCompletedOverItIsOnWithEventTen) {
  Bouton* toggle = static_cast<Bouton*>(Named("toggle"));
  MoveTo(105, 105);
  ihm->OnLButtonDown();
  ihm->OnLButtonUp();
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(Frame(toggle), 1);
  // Event 5 comes from the mouse moving onto the button, 0 from the press, and 1 then 10 from the
  // release over it.
  EXPECT_EQ(heard, (std::vector<std::string>{"toggle:5", "toggle:0", "toggle:1", "toggle:10"}));
  EXPECT_TRUE(toggle->TestStateBit(1));

  // A second press turns it off again.
  ihm->OnLButtonDown();
  ihm->OnLButtonUp();
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_EQ(Frame(toggle), 0);
}

TEST_F(BoutonTest, AToggleLeftWhilePressedEndsOffWithoutEventTen) {
  Bouton* toggle = static_cast<Bouton*>(Named("toggle"));
  MoveTo(105, 105);
  ihm->OnLButtonDown();
  EXPECT_TRUE(toggle->IsOn());
  MoveTo(400, 400);
  EXPECT_FALSE(toggle->IsOn());
  ihm->OnLButtonUp();
  EXPECT_FALSE(toggle->IsOn());
  // Leaving gives event 6, and the release elsewhere adds neither 1 nor 10.
  EXPECT_EQ(heard, (std::vector<std::string>{"toggle:5", "toggle:0", "toggle:6"}));

  // Back in before the release redoes the press.
  heard.clear();
  // The toggle is off again here, so the press turns it on, leaving undoes that and coming back
  // turns it on once more; the release then keeps it on.
  MoveTo(105, 105);
  ihm->OnLButtonDown();
  MoveTo(400, 400);
  MoveTo(105, 105);
  EXPECT_TRUE(toggle->IsOn());
  ihm->OnLButtonUp();
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(heard.back(), "toggle:10");
}

TEST_F(BoutonTest, APushButtonIsOnOnlyWhileHeldOverIt) {
  Controle* push = Named("push");
  MoveTo(155, 105);
  ihm->OnLButtonDown();
  std::vector<int> frames{Frame(push)};
  MoveTo(400, 400);
  frames.push_back(Frame(push));
  MoveTo(155, 105);
  frames.push_back(Frame(push));
  ihm->OnLButtonUp();
  frames.push_back(Frame(push));
  EXPECT_EQ(frames, (std::vector<int>{1, 0, 1, 0}));
  int tens = 0;
  // Each comparison adds 0 or 1. The drag out and back must not make the single release count
  // twice.
  for (const std::string& e : heard) tens += e == "push:10";
  EXPECT_EQ(tens, 1);
}

TEST_F(BoutonTest, ACyclicButtonStepsThroughItsStatesAndShowsItsLastFrameHidden) {
  auto* cyclic = static_cast<cCyclicButton*>(Named("cyclic"));
  MoveTo(205, 105);
  std::vector<int> states;
  for (int i = 0; i < 5; ++i) {
    ihm->OnLButtonDown();
    // The state moves on at the release, not at the press. In the first round state 0 shows frame
    // 1 while pressed, then the release makes it state 1 and shows frame 2; from state 2 the next
    // release goes back to 0.
    EXPECT_EQ(Frame(cyclic), 2 * cyclic->GetState() + 1);  // pressed
    ihm->OnLButtonUp();
    EXPECT_EQ(Frame(cyclic), 2 * cyclic->GetState());
    states.push_back(cyclic->GetState());
  }
  EXPECT_EQ(states, (std::vector<int>{1, 2, 0, 1, 2}));
  cyclic->Hide();
  EXPECT_EQ(Frame(cyclic), 6);
}

TEST_F(BoutonTest, ACyclicButtonOfOneFrameHasNoState) {
  Frames("IHMGRK/frames7.grk", 1);
  // The interface built in SetUp is closed first, so that the second Build makes the buttons from
  // the rewritten one-frame pack.
  ClosePackIHM();
  Build(kButtons);
  auto* cyclic = static_cast<cCyclicButton*>(Named("cyclic"));
  EXPECT_EQ(cyclic->GetStateCount(), 0);
  // With no states there is nothing to step round, and the answer stays 0.
  EXPECT_EQ(cyclic->NextState(), 0);
}

TEST_F(BoutonTest, TheMouseNeverChangesASwitchButtonsPictureButMayTurnItOn) {
  auto* sw = static_cast<C_SWITCH_BUTTON*>(Named("switch"));
  MoveTo(255, 105);
  ihm->OnLButtonDown();
  ihm->OnLButtonUp();
  EXPECT_FALSE(sw->IsOn());
  EXPECT_EQ(Frame(sw), 0);
  EXPECT_EQ(heard.back(), "switch:10");

  // The same press and release as above, but with the mouse leaving and coming back in between:
  // this time the switch ends on.
  ihm->OnLButtonDown();
  MoveTo(400, 400);
  MoveTo(255, 105);
  ihm->OnLButtonUp();
  EXPECT_TRUE(sw->IsOn());
  EXPECT_EQ(Frame(sw), 1);
  sw->Unselect();  // the game's own switch
  EXPECT_FALSE(sw->IsOn());
  EXPECT_FALSE(sw->bOn);  // the toggle state was never touched
}

TEST_F(BoutonTest, AMaskedOrInactiveButtonIgnoresPresses) {
  Bouton* toggle = static_cast<Bouton*>(Named("toggle"));
  toggle->Deactivate();
  MoveTo(105, 105);
  ihm->OnLButtonDown();
  ihm->OnLButtonUp();
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "toggle:10"), 0);
  // Made active again before it is masked, so that the mask alone accounts for the missing
  // picture.
  toggle->Activate();
  toggle->Mask();
  EXPECT_EQ(Frame(toggle), -1);  // nothing drawn
}

TEST_F(BoutonTest, ADraggedButtonShowsFrameThreeAtTheMouseLessItsOffset) {
  Bouton* toggle = static_cast<Bouton*>(Named("toggle"));
  toggle->StartDrag(110, 108);  // 10, 8 into the button
  FillBack(BLACK);
  toggle->DrawDragged(300, 300);
  // The button stands at (100, 100) and was taken at (110, 108), so with the mouse at (300, 300)
  // its corner falls at (290, 292). GREY is the colour of frame 3, and the pixel just left of the
  // corner stays black.
  EXPECT_EQ(Pixel(290, 292), GREY);
  EXPECT_EQ(Pixel(289, 292), BLACK);
}

// The buttons whose size and states come from their sprite are refused without one,
// and a list button must name a panel; the text names the section.
TEST_F(IhmTest, ButtonsWithoutSpriteOrPanelAreRefused) {
  // The resource text fills section [0]; the keys are added at the very end of the file, so they
  // continue section [b] and may open sections of their own, as [b2] does.
  struct Case {
    const char* resource;
    const char* keys;
    const char* text;
  } cases[] = {
      {"type=12", "", "IHM.INI [b] : ressource 0 gives the button no sprite"},
      {"type=14", "", "IHM.INI [b] : ressource 0 gives the button no sprite"},
      {"type=21", "", "IHM.INI [b] : ressource 0 gives the button no sprite"},
      {"type=21\ngraf=one.grk", "", "IHM.INI [b] : Panel names no panel"},
      {"type=21\ngraf=one.grk", "Panel=b2\n[b2]\nressource=1\n",
       "IHM.INI [b] : Panel [b2] is not a panel ([b2] ressource = 1, of type 11)"},
  };
  Pack("IHMGRK/one.grk", 10, 10, RED);
  for (const Case& c : cases) {
    const std::string ini = std::string("[ressources]\nnb=2\n[0]\n") + c.resource +
                            "\n[1]\ntype=11\n[ihm]\ncontroles=b\n[b]\nressource=0\n" + c.keys;
    // Build throws its message as a const char*. If it refuses nothing, this stays empty and the
    // comparison fails.
    std::string caught;
    try {
      Build(ini);
    } catch (const char* text) {
      caught = text;
    }
    EXPECT_EQ(caught, c.text) << c.resource;
    // The root is freed and cleared after each refusal, so the next case starts with no interface.
    delete ihm;
    ihm = nullptr;
  }
}
