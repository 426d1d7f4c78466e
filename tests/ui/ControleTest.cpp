// The control tree: positions read from a section, the tree that IHM.INI declares, and
// the faults a broken file can carry.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "net/Reseau.h"
#include "tests/ui/Colours.h"
#include "tests/ui/IhmFixture.h"
#include "ui/IhmControles.h"

namespace {

std::vector<std::string> events;
template <int N>
void ControleHeard(Controle* c) {
  events.push_back(std::string(c->GetName() ? c->GetName() : "?") + ":" + std::to_string(N));
}
// A row whose events 0 to 6 are all heard.
void ControleHearAll(C_CONTROL_MANAGER* m) {
  m->AllocEvents(7);
  m->SetEvent(0, ControleHeard<0>);
  m->SetEvent(1, ControleHeard<1>);
  m->SetEvent(5, ControleHeard<5>);
  m->SetEvent(6, ControleHeard<6>);
}
int Selectable(Controle*) { return 1; }

// The tree of the tests: an icon zone holding a named control, and a panel holding a,
// b and c, which overlap and have their own colours.
const char* kTree = R"([ressources]
nb=5
[0]
type=18
[1]
type=15
graf=red.grk
infobulle=7
[2]
type=15
graf=green.grk
[3]
type=15
graf=blue.grk
[4]
type=9
[ihm]
controles="zone panel"
[zone]
ressource=4
dx=640
dy=480
controles=inzone
[inzone]
ressource=1
[panel]
ressource=0
x=g100
y=h100
dx=200
dy=200
controles="a b c"
[a]
ressource=1
x=g0
y=h0
Fonction=40
[b]
ressource=2
x=g10
y=h10
[c]
ressource=3
x=g20
y=h20
Fonction=5
)";

}  // namespace

class ControleTest : public IhmTest {
 protected:
  void StartTree() {
    Pack("IHMGRK/red.grk", 30, 30, RED);
    Pack("IHMGRK/green.grk", 30, 30, GREEN);
    Pack("IHMGRK/blue.grk", 30, 30, BLUE);
    Build(kTree, "[7]\nSTRING=\"Tooltip of a\"\n");
  }
  Controle* Named(const char* name) { return ihm->FindByName(name); }
};

// Positions and sizes in a parent of 300 x 200 on a 1024 x 768 screen.
TEST(ControlePositionTest, AnchorsAndSizesFollowTheirLetter) {
  struct Case {
    const char* keys;
    int32_t x, y, dx, dy, absolute;
  } cases[] = {
      {"x=p320", 512, 0, 33, 44, 0},
      {"y=p240", 0, 384, 33, 44, 0},
      {"x=d-100", 200, 0, 33, 44, 0},
      {"y=b-30", 0, 170, 33, 44, 0},
      {"x=ad-64", 960, 0, 33, 44, 1},
      {"y=ab-8", 0, 760, 33, 44, 1},
      {"x=ag15", 15, 0, 33, 44, 1},
      {"x=a7", 7, 0, 33, 44, 1},
      {"x=100", 0, 0, 33, 44, 0},
      {"x=g10\ndx=0", 10, 0, 290, 44, 0},
      {"x=g10\ndx=-20", 10, 0, 270, 44, 0},
      {"x=g10\ndx=40", 10, 0, 40, 44, 0},
      {"y=h50\ndy=-10", 0, 50, 33, 140, 0},
      {"x=ag10\ndx=0", 10, 0, 1014, 44, 1},
      // Numbers beyond any screen are cut back to 65536 either way.
      {"x=d2147483647\ndx=-2147483647", 65536, 0, -65536, 44, 0},
      {"y=p2147483647\ndy=2147483647", 0, 65536, 33, 65536, 0},
  };
  TempDataFolder folder;
  InitPackScreen(nullptr);
  lpScreen->iWidth = 1024;
  lpScreen->iHeight = 768;
  for (const Case& c : cases) {
    folder.Write("INI/POS.INI", std::string("[k]\n") + c.keys + "\n");
    cIniFile file("POS.INI", nullptr, 0);
    ControleConteneur parent(nullptr, 0, nullptr, 5, 5, 300, 200);
    Controle* control = new Controle(&parent, 0, nullptr, 0, 0, 33, 44, true);
    control->SetFromFile(file, "k");
    EXPECT_EQ(control->iX, c.x) << c.keys;
    EXPECT_EQ(control->iY, c.y) << c.keys;
    EXPECT_EQ(control->iDX, c.dx) << c.keys;
    EXPECT_EQ(control->iDY, c.dy) << c.keys;
    EXPECT_EQ(control->bAbsolute, c.absolute) << c.keys;
    EXPECT_STREQ(control->GetName(), "k");
  }
  ClosePackScreen();
}

TEST_F(ControleTest, DeclaresDrawsAndHitsInTheOrderOfTheFile) {
  StartTree();
  ControleConteneur* panel = dynamic_cast<ControleConteneur*>(Named("panel"));
  ASSERT_NE(panel, nullptr);
  // The first name is the oldest child: last of the newest-first walk.
  std::vector<std::string> newestFirst;
  for (int32_t s = panel->FirstSlot(); s != -1; s = panel->NextSlot(s))
    newestFirst.push_back(panel->GetChild(s)->GetName());
  EXPECT_EQ(newestFirst, (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(Named("a")->GetAbsX(), 100);
  EXPECT_EQ(Named("c")->GetAbsY(), 120);

  // Drawn oldest first: c lies on top where all three overlap, b over a beside it.
  // (These are minimap controls: away from the map tabs they show their sprite.)
  ihm->iCurrentTab = 2;
  FillBack(GREY);
  ihm->Draw(0, 0, 0);
  EXPECT_EQ(Pixel(125, 125), BLUE);
  EXPECT_EQ(Pixel(115, 115), GREEN);
  EXPECT_EQ(Pixel(105, 105), RED);
  EXPECT_EQ(Pixel(99, 99), GREY);

  // Hit newest first and depth first; the panel answers only where no child is.
  EXPECT_EQ(ihm->Capture(125, 125), Named("c"));
  EXPECT_EQ(ihm->Capture(115, 115), Named("b"));
  EXPECT_EQ(ihm->Capture(250, 250), panel);
  // The icon zone hits what it holds, never itself.
  EXPECT_EQ(ihm->Capture(50, 50), nullptr);
  ASSERT_NE(ihm->Capture(5, 5), nullptr);
  EXPECT_STREQ(ihm->Capture(5, 5)->GetName(), "inzone");
}

TEST_F(ControleTest, FindByNameSkipsTheIconZoneWherever) {
  StartTree();
  EXPECT_EQ(Named("inzone"), nullptr);
  EXPECT_EQ(Named("zone"), nullptr);
  EXPECT_NE(Named("b"), nullptr);
  EXPECT_EQ(Named("B"), nullptr);  // names match case-sensitively
  EXPECT_NE(ihm->FindChildByType(CONTROLE_ZONE_ICONES), nullptr);
}

TEST_F(ControleTest, AHiddenControlStillCapturesButRaisesNothing) {
  FonctionTable[5] = FONCTION_ROW{nullptr, ControleHearAll, nullptr, nullptr, Selectable, nullptr, nullptr};
  StartTree();
  Controle* c = Named("c");
  events.clear();
  c->OnLButtonDown();
  c->OnMouseEnter();
  EXPECT_EQ(events, (std::vector<std::string>{"c:0", "c:5"}));

  events.clear();
  c->Hide();
  EXPECT_EQ(ihm->Capture(125, 125), c);  // it still hides the controls under it
  c->OnLButtonDown();
  c->OnLButtonUp();
  c->Click();
  EXPECT_TRUE(c->TestStateBit(1));  // the release is noted usable or not
  c->OnMouseEnter();                // entering and leaving need no usability
  EXPECT_EQ(events, (std::vector<std::string>{"c:5"}));

  // A masked control is neither hit nor drawn.
  c->Mask();
  EXPECT_EQ(ihm->Capture(125, 125), Named("b"));
}

TEST_F(ControleTest, ControlsWithoutAManagerOrBeyondTheTableRaiseNothing) {
  StartTree();
  Controle* a = Named("a");  // Fonction=40
  Controle* b = Named("b");  // no Fonction
  ASSERT_NE(a->GetManager(), nullptr);
  EXPECT_EQ(b->GetManager(), nullptr);
  EXPECT_EQ(a->GetManager()->iNbEvents, 0);
  a->GetManager()->RaiseEvent(0);  // nothing allocated, nothing called
  EXPECT_FALSE(a->CanBeSelected());
  EXPECT_FALSE(b->CanBeSelected());
  Controle* out[8] = {};
  EXPECT_EQ(ihm->CollectInRect(0, 0, 640, 480, out, 0, 8), 0);
}

TEST_F(ControleTest, BoxSelectionCollectsSelectableControlsThatOverlap) {
  FonctionTable[5] = FONCTION_ROW{nullptr, ControleHearAll, nullptr, nullptr, Selectable, nullptr, nullptr};
  StartTree();
  Controle* out[8] = {};
  EXPECT_EQ(ihm->CollectInRect(0, 0, 640, 480, out, 0, 8), 1);
  EXPECT_EQ(out[0], Named("c"));
  // c covers 120..149 on the screen: a box ending at 120 misses it, one at 121 meets it.
  EXPECT_EQ(ihm->CollectInRect(0, 0, 120, 120, out, 0, 8), 0);
  EXPECT_EQ(ihm->CollectInRect(0, 0, 121, 121, out, 0, 8), 1);
  // No room: nothing is written.
  out[0] = nullptr;
  EXPECT_EQ(ihm->CollectInRect(0, 0, 640, 480, out, 0, 0), 0);
  EXPECT_EQ(out[0], nullptr);
  Named("c")->ForbidSelection();
  EXPECT_EQ(ihm->CollectInRect(0, 0, 640, 480, out, 0, 8), 0);
}

TEST_F(ControleTest, TooltipAndParagraphComeFromTheResource) {
  StartTree();
  EXPECT_STREQ(Named("a")->GetInfoBulle(), "Tooltip of a");
  EXPECT_EQ(Named("b")->GetInfoBulle(), nullptr);
  EXPECT_EQ(Named("a")->lpRessource->iTypeInsecte, -1);  // no IHM2INSECT.INI
}

TEST_F(ControleTest, NoRezoHidesOnlyInANetworkGame) {
  const char* ini = "[ressources]\nnb=1\n[0]\ntype=11\n[ihm]\ncontroles=n\n[n]\nressource=0\nNoRezo=1\n";
  for (BYTE network : {0, 1}) {
    Reseau reseau;
    reseau.bGameStarted = network;
    lpReseau = &reseau;
    Start(ini);
    Controle* n = ihm->FindByName("n");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->IsMasked(), network == 1);
    EXPECT_EQ(n->IsVisible(), network == 0);
    EXPECT_EQ(n->IsActive(), network == 0);
    ClosePackIHM();
    lpReseau = nullptr;
  }
}

TEST_F(ControleTest, EmptyNamesInTheListDeclareNothing) {
  Start("[ressources]\nnb=1\n[0]\ntype=11\n[ihm]\ncontroles=\"a  b \"\n[a]\n[b]\n");
  EXPECT_EQ(ihm->GetChildCount(), 2);
  EXPECT_NE(ihm->FindByName("a"), nullptr);
  EXPECT_NE(ihm->FindByName("b"), nullptr);
}

TEST_F(ControleTest, BrokenDeclarationsThrowAndLeaveNoRoot) {
  struct Case {
    const char* ini;
    const char* text;  // part of the thrown text
  } cases[] = {
      {"[ressources]\nnb=1\n[0]\ntype=5\n[ihm]\ncontroles=x\n[x]\n",
       "DeclareControle : Unhandled control : IHM.INI : [0] type"},
      {"[ressources]\nnb=1\n[0]\ntype=25\n[ihm]\ncontroles=x\n[x]\n",
       "DeclareControle : Unhandled control : IHM.INI : [0] type"},
      {"[ressources]\nnb=2\n[0]\ntype=11\n[ihm]\ncontroles=x\n[x]\nressource=2\n", "[x]"},
      {"[ressources]\nnb=2\n[0]\ntype=11\n[ihm]\ncontroles=x\n[x]\nressource=-1\n", "[x]"},
      {"[ihm]\ncontroles=x\n[x]\n", "[x]"},
      // No resources, or a count below none: the count's key is named beside the control's.
      {"[ressources]\nnb=0\n[ihm]\ncontroles=x\n[x]\nressource=0\n",
       "[x] : ressource 0 outside the 0 resources of [ressources] nb"},
      {"[ressources]\nnb=-1\n[ihm]\ncontroles=x\n[x]\nressource=0\n", "[ressources] nb"},
      {"[ressources]\nnb=1\n[0]\ntype=20\n[ihm]\ncontroles=p\n[p]\ncontroles=\"q\"\n[q]\ncontroles=p\n",
       "[p] : declared inside itself"},
      {"[ressources]\nnb=1\n[0]\ntype=20\n[ihm]\ncontroles=c0\n[c0]\ncontroles=c1\n[c1]\ncontroles=c2\n[c2]\ncontroles="
       "c3\n[c3]\ncontroles=c4\n[c4]\ncontroles=c5\n[c5]\ncontroles=c6\n[c6]\ncontroles=c7\n[c7]\ncontroles=c8\n[c8]"
       "\ncontroles=c9\n[c9]\ncontroles=c10\n[c10]\ncontroles=c11\n[c11]\ncontroles=c12\n[c12]\ncontroles=c13\n[c13]"
       "\ncontroles=c14\n[c14]\ncontroles=c15\n[c15]\ncontroles=c16\n[c16]\ncontroles=c17\n[c17]\ncontroles=c18\n[c18]"
       "\ncontroles=c19\n[c19]\ncontroles=c20\n[c20]\ncontroles=c21\n[c21]\ncontroles=c22\n[c22]\ncontroles=c23\n[c23]"
       "\ncontroles=c24\n[c24]\ncontroles=c25\n[c25]\ncontroles=c26\n[c26]\ncontroles=c27\n[c27]\ncontroles=c28\n[c28]"
       "\ncontroles=c29\n[c29]\ncontroles=c30\n[c30]\ncontroles=c31\n[c31]\ncontroles=c32\n[c32]\ncontroles=c33\n[c33]"
       "\ncontroles=c34\n[c34]\ncontroles=c35\n[c35]\ncontroles=c36\n[c36]\ncontroles=c37\n[c37]\ncontroles=c38\n[c38]"
       "\ncontroles=c39\n[c39]\ncontroles=c40\n",
       "nested too deep"},
  };
  for (const Case& c : cases) {
    std::string thrown;
    try {
      Start(c.ini);
    } catch (const char* text) {
      thrown = text;
    }
    EXPECT_NE(thrown.find(c.text), std::string::npos) << c.ini << " threw " << thrown;
    EXPECT_EQ(ihm, nullptr);
  }
}

TEST_F(ControleTest, RemoveChildMakesTheRootForgetIt) {
  StartTree();
  ControleConteneur* panel = dynamic_cast<ControleConteneur*>(Named("panel"));
  Controle* b = Named("b");
  SetMousePosition(115, 115);
  ihm->Update();
  ASSERT_EQ(ihm->GetHoveredControl(), b);
  ihm->SetPressedControl(b);
  panel->RemoveChild(b);
  EXPECT_EQ(ihm->GetHoveredControl(), nullptr);
  EXPECT_EQ(ihm->GetPressedControl(), nullptr);
  EXPECT_EQ(panel->GetChildCount(), 2);
  EXPECT_EQ(Named("b"), nullptr);
  ihm->Update();
  EXPECT_EQ(ihm->GetHoveredControl(), Named("a"));
}

TEST_F(ControleTest, DeactivatingAContainerReachesEveryChild) {
  StartTree();
  Controle* panel = Named("panel");
  panel->Deactivate();
  for (const char* name : {"a", "b", "c"}) EXPECT_FALSE(Named(name)->IsActive()) << name;
  panel->Activate();
  for (const char* name : {"a", "b", "c"}) EXPECT_TRUE(Named(name)->IsActive()) << name;
}
