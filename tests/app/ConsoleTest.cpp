// The tester's console on the sample mission: which lines run a command, what the
// commands do to the world, and the line that F11 opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Console.h"
#include "core/Globals.h"
#include "core/Options.h"
#include "core/Sender.h"
#include "frontend/MenuPreferences.h"
#include "insects/ElementGroupe.h"
#include "insects/Insecte.h"
#include "net/Reseau.h"
#include "render/Font.h"
#include "render/S3DEngine.h"
#include "save/SaveLoad.h"
#include "surface/Terrain.h"
#include "surface/ZRList.h"
#include "tests/app/MissionFixture.h"
#include "ui/InterfaceJeu.h"
#include "ui/Selection.h"
#include "ui/ViewSwitch.h"
#include "world/CodedAction.h"
#include "world/GroupCreation.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

// Most tests hand a line straight to the dispatcher. The network and F11 tests instead queue
// keystrokes on the game's window, so the console reads them as typed text. The commands act on
// globals that outlive a test, so TearDown puts back those the tests change.
class ConsoleTest : public MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this check the
    // mission state would be pushed on a fixture that is half built.
    if (HasFatalFailure()) return;
    PushState(STATE_MISSION);
    bDebugConsoleAllowed = 1;
  }
  void TearDown() override {
    FreeCheatSynchroBuffer();
    bDebugConsoleAllowed = 0;
    bMarche = 1;
    bFreezeAnimations = 0;
    bFreezeLights = 0;
    bOpenMenusRequest = 0;
    iNextPage = -1;
    MissionFixture::TearDown();
  }

  // The groups of a camp, by world index.
  static std::vector<GroupeDravonel*> GroupsOfCamp(int32_t camp) {
    std::vector<GroupeDravonel*> groups;
    // Walks the whole table in index order, so groups[0] is the living group with the lowest world
    // index and groups[1] the next. Tests use the first as the target and the second as the one to
    // be left alone.
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
      if (GroupeDravonel* g = GetGroupFromWorldId(id); g && g->Camp == camp && !g->mort) groups.push_back(g);
    return groups;
  }

  static int32_t LiveMembers(GroupeDravonel* g) {
    int32_t n = 0;
    // The highest slot is itself a valid slot, hence the <=. Slots below it can be empty, so each
    // one is checked for null before its status is read.
    for (int32_t slot = 0; slot <= g->Members.GetHighestSlot(); ++slot)
      if (ElementGroupe* m = g->Members.Get(slot); m && m->status != STATE_DEAD) ++n;
    return n;
  }

  // The result tells whether the first word named a command, not whether the command did anything:
  // "kill 9000" gives 0 though it kills nothing, while "marcher" gives -1.
  static int32_t Dispatch(const std::string& line) { return CheatDispatch(line.c_str()); }

  // Types the text into the line F11 opens, then Enter (or Escape when cancel).
  void TypeIntoConsole(const std::string& text, bool cancel = false) {
    // The cast keeps a character above 127 from being sign-extended into a huge wParam. The
    // messages are only posted here; nothing runs until the console opens and reads the queue.
    for (char c : text) PostMessage(wnd.m_hWnd, WM_CHAR, static_cast<unsigned char>(c), 1);
    PostMessage(wnd.m_hWnd, WM_CHAR, cancel ? 0x1B : 0x0D, 1);
  }
};

TEST_F(ConsoleTest, ALineRunsACommandOnlyWhenItsFirstWordNamesOne) {
  struct Case {
    std::string line;
    int32_t result;
    uint8_t marche;  // bMarche after the line, from 1
  };
  // 206 characters that begin with a real command name: neither a matching prefix nor a long word
  // may pass for "marche".
  const std::string longWord = std::string("marche").append(200, 'x');
  const Case cases[] = {
      {"marche", 0, 0},   {"MARCHE", 0, 0},   {"mArChE and more", 0, 0}, {"", -1, 1},
      {" marche", -1, 1},  // the first word ends at the first blank: it is empty
      {"marcher", -1, 1}, {"nothing", -1, 1}, {longWord, -1, 1},         {std::string(300, 'z'), -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 20));
    // The command toggles the flag, so each case has to start from 1 for the expected value to
    // mean anything.
    bMarche = 1;
    EXPECT_EQ(Dispatch(c.line), c.result);
    EXPECT_EQ(bMarche, c.marche);
  }
  EXPECT_EQ(CheatDispatch(nullptr), -1);
}

// A line that does nothing says why; one that runs a command says nothing.
TEST_F(ConsoleTest, ALineThatCannotRunAnswersWhy) {
  // Result 0 together with an answer means the command was recognised but its arguments were
  // refused. 2147483647 is the largest 32-bit int, so that line gets past the number and fails on
  // the class; one more and the number itself is refused.
  const struct {
    const char* line;
    int32_t result;
    const char* answer;  // part of the answer; empty: no answer
  } cases[] = {
      {"marche", 0, ""},
      {"nothing at all", -1, "Unknown command \"nothing\""},
      {"nothing", -1, "CreateGroup"},  // the answer lists the commands
      {"CreateGroup 1 5 mNoSuchClass", 0, "there is no class \"mNoSuchClass\""},
      {"CreateGroup 1 5", 0, "no class name"},
      // The members' number is refused beyond what an int holds.
      {"CreateGroup 1 2147483647 mNoSuchClass", 0, "there is no class"},
      {"CreateGroup 1 2147483648 mNoSuchClass", 0, "\"2147483648\" is too large"},
      {"CreateGroup 1 88888888888888888888 mX", 0, "is too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    bMarche = 1;
    EXPECT_EQ(Dispatch(c.line), c.result);
    // An empty expectation is compared for equality, because find("") succeeds on any string and
    // would let an unwanted answer through.
    if (*c.answer)
      EXPECT_NE(GetCheatAnswer().find(c.answer), std::string::npos) << GetCheatAnswer();
    else
      EXPECT_EQ(GetCheatAnswer(), "");
  }
}

// The answer to an unknown command (the list of the commands, longer than a line) is
// laid out in lines from just under the console's line: none of it above the screen.
TEST_F(ConsoleTest, ALongAnswerStartsUnderTheConsolesLine) {
  // The fonts may already be loaded when the test starts. It loads them only if they are missing,
  // and at the end closes only what it loaded.
  const bool ownFonts = lpPolices[0] == nullptr;
  if (ownFonts) InitPackFont();
  ASSERT_NE(lpPolices[0], nullptr);
  // Starts from an empty text list, so that the multi-line text found below can only be the answer
  // to this line.
  lpPolices[0]->VideTextes();
  EXPECT_EQ(Dispatch("nothing"), -1);
  const cTextLine* answer = nullptr;
  for (const cTextLine& t : lpPolices[0]->Textes)
    if (t.lpString && (t.dwFlags & TEXTE_MULTILIGNES)) answer = &t;
  ASSERT_NE(answer, nullptr);
  EXPECT_GE(answer->rc.top, 18) << "under the console's line";
  EXPECT_LT(answer->rc.top, 60);
  int lines = 0;
  // The layout ends each line with a zero byte inside the same buffer, so the zeros are counted
  // over the stored length; a plain string search would stop after the first line.
  for (int i = 0; i < answer->iMaxCharOnX; ++i) lines += answer->lpString[i] == 0;
  EXPECT_GT(lines, 1) << "the list of the commands takes more than one line";
  lpPolices[0]->VideTextes();
  if (ownFonts) ClosePackFont();
}

// Each command is sent twice: the first flips the global and the second brings it back, which
// tells a toggle from a command that only sets a value.
TEST_F(ConsoleTest, SwitchesToggleTheirGlobals) {
  ASSERT_NE(lpZRList, nullptr);
  ASSERT_EQ(lpZRList->bActiveRessourceGeneration, 1);
  EXPECT_EQ(Dispatch("ressource"), 0);
  EXPECT_EQ(lpZRList->bActiveRessourceGeneration, 0) << "the zones' resources stand still";
  EXPECT_EQ(Dispatch("RESSOURCE"), 0);
  EXPECT_EQ(lpZRList->bActiveRessourceGeneration, 1);
  EXPECT_EQ(Dispatch("daynight"), 0);
  EXPECT_EQ(bFreezeLights, 1);
  EXPECT_EQ(Dispatch("daynight"), 0);
  EXPECT_EQ(bFreezeLights, 0);
  EXPECT_EQ(Dispatch("marche"), 0);
  EXPECT_EQ(Dispatch("marche"), 0);
  EXPECT_EQ(bMarche, 1);
}

TEST_F(ConsoleTest, KillTakesAWorldIndexOrNothingOutsideTheTable) {
  const auto groups = GroupsOfCamp(0);
  ASSERT_GE(groups.size(), 2u);
  GroupeDravonel* target = groups[0];
  const int32_t id = target->GetId();
  ASSERT_GT(LiveMembers(target), 0);
  // The members are noted before the kill, because the group may no longer be found by its index
  // afterwards and their cause of death is still to be read.
  std::vector<ElementGroupe*> members;
  for (int32_t slot = 0; slot <= target->Members.GetHighestSlot(); ++slot)
    if (ElementGroupe* m = target->Members.Get(slot)) members.push_back(m);
  const int32_t others = LiveMembers(groups[1]);
  EXPECT_EQ(Dispatch("kill 9000"), 0);
  EXPECT_EQ(Dispatch("kill -3"), 0);
  EXPECT_GT(LiveMembers(target), 0);
  // Two blanks before the number and letters after it are both accepted: with index 12 the line is
  // "kill  12junk", and group 12 dies.
  EXPECT_EQ(Dispatch("kill  " + std::to_string(id) + "junk"), 0);
  GroupeDravonel* still = GetGroupFromWorldId(id);
  // Once its members are dead the group may or may not still be in the table. Both are accepted,
  // as long as nobody in it is alive.
  if (still) {
    EXPECT_EQ(LiveMembers(still), 0);
  }
  for (ElementGroupe* m : members) EXPECT_EQ(m->iDeathCause, 5);
  EXPECT_EQ(LiveMembers(groups[1]), others);
}

// "kill" alone kills every member of the selected groups as a blow does: a flyer shot
// in the air plays its death and falls to the ground, and each death of a selected
// group tells the bus that a selected icon was lost. Groups outside the selection live.
int32_t iIconLostEvents = 0;
// The bus calls a plain function, so the count lives in a variable outside the test, which resets
// it before subscribing. Events for other camps are ignored.
void HearIconLost(S_EVENEMENTSENT* event, S_RECEIVER*) {
  if (event->Id == 2 && event->a == CampJoueur) ++iIconLostEvents;
}

TEST_F(ConsoleTest, KillAloneKillsTheSelectionAsBlowsDo) {
  ASSERT_NE(lpS3DEngine, nullptr);
  ASSERT_NE(lpS3DEngine->lpFallingList, nullptr);
  ASSERT_NE(sol, nullptr);
  const auto groups = GroupsOfCamp(CampJoueur);
  ASSERT_GE(groups.size(), 2u);
  GroupeDravonel* walkers = groups[0];
  GroupeDravonel* spared = groups[1];
  const int32_t sparedLive = LiveMembers(spared);
  DefObjet3D* hornet = nullptr;
  ASSERT_TRUE(lpS3DEngine->FindDefObjet3D("mSoldateFrelon", &hornet) && hornet);
  // The sample groups serve as walkers, so three flyers are created for the player's camp where
  // the first group stands.
  S_GROUP_CREATION record;
  record.camp = CampJoueur;
  record.x = walkers->Position[0];
  record.y = walkers->Position[1];
  record.count = 3;
  record.lpModel = hornet;
  GroupeDravonel* flyers = CreateGroup(GROUP_FLYING_FIGHTERS, hornet->iClasse, &record);
  ASSERT_NE(flyers, nullptr);
  ASSERT_NE(flyers->lpIcon, nullptr);
  ASSERT_NE(walkers->lpIcon, nullptr);
  std::vector<ElementGroupe*> flying, walking;
  for (int32_t slot = 0; slot <= flyers->Members.GetHighestSlot(); ++slot)
    if (ElementGroupe* m = flyers->Members.Get(slot)) {
      ASSERT_NE(m->lpFlyingPart, nullptr);
      // Puts each flyer in the air by hand, 30 above the ground under it, so the kill meets it in
      // flight without any frame having to be played.
      m->bFlying = 1;
      m->z = sol->GetHauteur(m->x, m->y) + 30.0f;
      flying.push_back(m);
    }
  for (int32_t slot = 0; slot <= walkers->Members.GetHighestSlot(); ++slot)
    if (ElementGroupe* m = walkers->Members.Get(slot)) walking.push_back(m);
  ASSERT_EQ(flying.size(), 3u);
  ASSERT_FALSE(walking.empty());
  // Leaves exactly the two groups chosen here in the selection, since "kill" without an index acts
  // on whatever is selected.
  ClearSelection();
  SelectIcon(flyers->lpIcon);
  SelectIcon(walkers->lpIcon);
  const int32_t fallingBefore = lpS3DEngine->lpFallingList->NbInsertedSlots;
  // The bus is created only if there is none, and closed below only in that case. The receiver is
  // removed before that, while the bus still exists.
  const bool ownBus = lpSender == nullptr;
  if (ownBus) InitSender();
  iIconLostEvents = 0;
  S_RECEIVER* receiver = lpSender->AddReceiver({HearIconLost, nullptr, nullptr, nullptr});
  lpSender->Subscribe(receiver, 2);

  EXPECT_EQ(Dispatch("kill"), 0);
  lpSender->RemoveReceiver(receiver);
  if (ownBus) CloseSender();

  for (ElementGroupe* m : walking) {
    EXPECT_EQ(m->status, STATE_DEAD);
    EXPECT_EQ(m->iDeathCause, 5);
  }
  for (ElementGroupe* m : flying) {
    EXPECT_EQ(m->status, STATE_DEAD);
    EXPECT_EQ(m->iDeathCause, 5);
    EXPECT_EQ(m->bDyingAnimation, 1) << "a flyer plays its death";
    // No frame runs between the kill and this check, so a flyer that started at 30 must still be
    // above 20. One dropped straight to the ground would fail.
    EXPECT_GT(m->z, sol->GetHauteur(m->x, m->y) + 20.0f) << "and falls from where it flew";
  }
  // One new entry for each of the three flyers; the walkers, killed by the same command, add none.
  EXPECT_EQ(lpS3DEngine->lpFallingList->NbInsertedSlots, fallingBefore + 3);
  EXPECT_GE(iIconLostEvents, 2) << "each selected group's deaths reach the bus";
  EXPECT_EQ(LiveMembers(spared), sparedLive);
}

TEST_F(ConsoleTest, CodeActionGivesThePlayersOrderOfItsLetter) {
  const auto groups = GroupsOfCamp(0);
  ASSERT_FALSE(groups.empty());
  GroupeDravonel* g = groups[0];
  const std::string id = std::to_string(g->GetId());
  struct Case {
    const char* letter;
    int32_t code;
  };
  // Only the first letter counts, in either case, so "Attack" is read as A and "r" as R.
  for (const Case& c : {Case{"G", ORDER_MOVE}, Case{"r", ORDER_JOIN}, Case{"Attack", ORDER_ATTACK},
                        Case{"P", ORDER_IDLE}, Case{"f", ORDER_FLEE}, Case{"C", ORDER_HOLD}}) {
    SCOPED_TRACE(c.letter);
    // Clears the order left by the previous case, so that a line that did nothing cannot pass on
    // old values.
    g->Actions[LEVEL_PLAYER] = cCodedAction();
    EXPECT_EQ(Dispatch("CodeAction " + id + " " + c.letter + " 1000 700"), 0);
    EXPECT_EQ(g->Actions[LEVEL_PLAYER].code, c.code);
    EXPECT_EQ(g->Actions[LEVEL_PLAYER].a, 1000.0f);
    EXPECT_EQ(g->Actions[LEVEL_PLAYER].b, 700.0f);
  }
  g->Actions[LEVEL_PLAYER] = cCodedAction();
  // Refused in turn for an index outside the table, a letter that names no order, and a missing
  // second coordinate. Each still returns 0, as the command word is known.
  for (const char* line : {"CodeAction 9000 G 1 2", "CodeAction 12 X 1 2", "CodeAction 12 G 1"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Dispatch(line), 0);
  }
  EXPECT_TRUE(g->Actions[LEVEL_PLAYER].IsEmpty());
}

TEST_F(ConsoleTest, AFreezesEveryInsectInAnAnimationAndAAloneFreesThem) {
  ASSERT_NE(lpS3DEngine, nullptr);
  EXPECT_EQ(Dispatch("a 1"), 0);
  EXPECT_EQ(bFreezeAnimations, 1);
  int32_t units = 0;
  for (int32_t i = 0; i <= lpS3DEngine->iHighestUnit; ++i)
    if (Unit3D* u = lpS3DEngine->GetUnit(i); u && u->lpOwner) {
      // Counts the units checked, so the test cannot pass on a mission where the loop found none.
      ++units;
      EXPECT_EQ(u->lpOwner->iCurrentAnimation, 1);
    }
  EXPECT_GT(units, 0);
  EXPECT_EQ(Dispatch("a"), 0);
  EXPECT_EQ(bFreezeAnimations, 0);
}

TEST_F(ConsoleTest, StopTogglesAnObjectsFlagWithinTheTable) {
  // at() throws when the camp has no group, which fails the test instead of reading past the end
  // of an empty vector.
  GroupeDravonel* g = GroupsOfCamp(0).at(0);
  const std::string id = std::to_string(g->GetId());
  // Without a blank the number becomes part of the first word, which then names no command, and
  // the flag stays as it was.
  EXPECT_EQ(Dispatch("stop" + id), -1);  // the word is "stop<n>"
  EXPECT_EQ(g->bCheatStop, 0);
  EXPECT_EQ(Dispatch("stop " + id), 0);
  EXPECT_EQ(g->bCheatStop, 1);
  EXPECT_EQ(Dispatch("stop " + id), 0);
  EXPECT_EQ(g->bCheatStop, 0);
  EXPECT_EQ(Dispatch("stop 8193"), 0);
}

TEST_F(ConsoleTest, CampCommandsActOnlyOnCampsThatExist) {
  ASSERT_NE(lpTheCamps, nullptr);
  EXPECT_FALSE(lpTheCamps->AreAllied(0, 8));
  EXPECT_EQ(Dispatch("Alliance 0 12"), 0);
  EXPECT_FALSE(lpTheCamps->AreAllied(0, 12));
  EXPECT_EQ(Dispatch("alliance 0 8"), 0);
  EXPECT_TRUE(lpTheCamps->AreAllied(0, 8));
  // The command names the camps in one order, but the alliance must hold in both.
  EXPECT_TRUE(lpTheCamps->AreAllied(8, 0));

  // A known start, so that the refused camps 20 and 5 can be seen to leave the value alone.
  iCurrentAnthillCamp = 0;
  EXPECT_EQ(Dispatch("GoToAnthill 20"), 0);
  EXPECT_EQ(iCurrentAnthillCamp, 0);
  EXPECT_EQ(Dispatch("GoToAnthill 5"), 0);  // no anthill
  EXPECT_EQ(iCurrentAnthillCamp, 0);
  // The number is found even behind letters: "camp8" gives camp 8. With no argument at all, the
  // command goes to the player's own camp.
  EXPECT_EQ(Dispatch("GoToAnthill camp8"), 0);
  EXPECT_EQ(iCurrentAnthillCamp, 8);
  EXPECT_EQ(Dispatch("GoToAnthill"), 0);
  EXPECT_EQ(iCurrentAnthillCamp, CampJoueur);
}

TEST_F(ConsoleTest, WinAndLoseOpenTheirPages) {
  EXPECT_EQ(Dispatch("LoseLevel"), 0);
  EXPECT_EQ(bOpenMenusRequest, 1);
  EXPECT_EQ(iNextPage, DefeatPage);
  // Lowers the request again so that WinLevel has to raise it itself; otherwise the one left by
  // LoseLevel would satisfy the check.
  bOpenMenusRequest = 0;
  EXPECT_EQ(Dispatch("WinLevel"), 0);
  EXPECT_EQ(bOpenMenusRequest, 1);
  EXPECT_EQ(iNextPage, VictoryPage);
}

TEST_F(ConsoleTest, SynchroSaveEmptiesTheWorldAndSynchroLoadTakesTheBufferOnce) {
  InitPackSAVELOAD();
  EXPECT_EQ(Dispatch("SynchroLoad"), 0);  // no save: nothing
  ASSERT_FALSE(GroupsOfCamp(0).empty());
  EXPECT_EQ(Dispatch("SynchroSave"), 0);
  ASSERT_NE(GetCheatSynchroBuffer(), nullptr);
  EXPECT_GT(GetCheatSynchroBuffer()->size(), 200u);
  EXPECT_TRUE(GroupsOfCamp(0).empty());
  ASSERT_NE(monde, nullptr);
  // A second save replaces the first buffer.
  EXPECT_EQ(Dispatch("SynchroSave"), 0);
  // Loading uses the buffer up, so the getter gives null afterwards and another load would need a
  // new save.
  EXPECT_EQ(Dispatch("SynchroLoad"), 0);
  EXPECT_EQ(GetCheatSynchroBuffer(), nullptr);
  ClosePackSAVELOAD();
}

TEST_F(ConsoleTest, ANetworkGameRefusesEveryLine) {
  InitPackReseau();
  lpReseau->bGameStarted = 1;
  bMarche = 1;
  EXPECT_EQ(Dispatch("marche"), -1);
  EXPECT_EQ(bMarche, 1);
  // The refusal is also checked by opening the console directly, with a complete line already
  // waiting in the queue.
  TypeIntoConsole("marche");
  ShowCheatMenu();
  EXPECT_EQ(bMarche, 1);
  ClosePackReseau();
  // Characters typed for a console that refused them may still be queued, and must not reach the
  // next test.
  ClearMessageQueue();
}

TEST_F(ConsoleTest, F11OpensTheLineOnlyWithTheSwitch) {
  ASSERT_NE(InterfaceJeu, nullptr);
  struct Case {
    int32_t allowed;
    bool cancel;
    const char* typed;
    uint8_t marche;
  };
  // In the last case the backspace removes the x before the E is typed, which leaves "marchE"; the
  // command matches whatever the case of its letters.
  for (const Case& c : {Case{0, false, "marche", 1}, Case{1, false, "marche", 0}, Case{1, true, "marche", 1},
                        Case{1, false, "marchx\bE", 0}}) {
    SCOPED_TRACE(c.typed);
    bDebugConsoleAllowed = c.allowed;
    bMarche = 1;
    ClearMessageQueue();
    // The text must be queued before F11 (0x7A) is sent: SendMessage returns only once the key has
    // been handled, so the console has to find its whole line, Enter or Escape included, already
    // waiting.
    TypeIntoConsole(c.typed, c.cancel);
    SendMessage(wnd.m_hWnd, WM_KEYDOWN, 0x7A, 1);
    EXPECT_EQ(bMarche, c.marche);
    // Without the switch the typed line stays for the game; with it, the line took it.
    EXPECT_EQ(GetQueuedMessageCount() > 0, c.allowed == 0);
  }
  ClearMessageQueue();
}

TEST(CheatLine, KeepsAtMost255CharactersAndEndsOnEnterOrEscape) {
  cCheatLine line;
  MSG msg{};
  msg.message = WM_CHAR;
  for (int i = 0; i < 300; ++i) {
    msg.wParam = 'a';
    // Characters past the 255th are dropped without ending the line, so the feed goes on through
    // all 300.
    EXPECT_EQ(line.Feed(msg), cCheatLine::GOES_ON);
  }
  EXPECT_EQ(line.Text().size(), 255u);
  msg.wParam = 0x08;
  line.Feed(msg);
  EXPECT_EQ(line.Text().size(), 254u);
  // Text comes only from WM_CHAR. A key-down for B must change nothing, or a real key press, which
  // sends both messages, would be entered twice.
  msg.message = WM_KEYDOWN;
  msg.wParam = 'B';
  EXPECT_EQ(line.Feed(msg), cCheatLine::GOES_ON);
  EXPECT_EQ(line.Text().size(), 254u);
  msg.message = WM_CHAR;
  msg.wParam = 0x0D;
  EXPECT_EQ(line.Feed(msg), cCheatLine::OK);
  msg.wParam = 0x1B;
  EXPECT_EQ(line.Feed(msg), cCheatLine::CANCEL);
}

}  // namespace
