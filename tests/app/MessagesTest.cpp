// The player's messages in the sample mission: events of his colony become a line on
// the HUD, a sound and a diary entry, within their timing rules; the diary window
// wraps the newest entries that fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Chronos.h"
#include "core/Sender.h"
#include "render/Font.h"
#include "sound/SoundKernel.h"
#include "tests/app/MissionFixture.h"
#include "ui/Ihm.h"
#include "ui/MessageWindow.h"
#include "ui/Messages.h"
#include "ui/ZoneTexte.h"
#include "world/Niveaux.h"
#include "world/TheCamps.h"

namespace {

// The diary cap of 3 set here holds for each test except the window test, which lifts it through
// iMaxNbMessInDiary.
const char* const kMessagesIni = "[Divers]\nMaxNbMessInDiary=3\nAlertTimeBeforeWinter=5000\n";
// The section numbers are the message indices the tests pass to ShowMessage. Sections 17 and 43
// set no repeat gap, 30 asks for 30000 ms, and 18 gives -1.
const char* const kMessagesTrad =
    "[17]\nSTRING=\"The queen has stopped laying\"\n"
    "[30]\nSTRING=\"Food is running low\"\nMinTimeBetweenSameMessages=30000\n"
    "[43]\nSTRING=\"Workers have hatched\"\n"
    "[18]\nSTRING=\"The queen lays again\"\nMinTimeBetweenSameMessages=-1\n";

class MessagesTest : public MissionFixture {
 protected:
  // Both INI files must be in the data folder before InitPackMessages, since the messages take
  // their texts, gaps and diary capacity from them.
  void SetUp() override {
    MissionFixture::SetUp();
    if (HasFatalFailure()) return;
    folder.Write("INI/MESSAGES.INI", kMessagesIni);
    folder.Write("INI/MESSAGES_TRAD.INI", kMessagesTrad);
    InitSender();
    // Whatever the font loading prints is captured and thrown away, which keeps it out of the
    // test's output.
    testing::internal::CaptureStdout();
    InitPackFont();
    testing::internal::GetCapturedStdout();
    PushState(STATE_MISSION);
    SetGameTime(0);
    InitPackMessages();
    lpSoundKernel = &sound;
  }
  // lpSoundKernel points at a member of this fixture, so it is cleared before anything else is
  // closed and cannot outlive the object.
  void TearDown() override {
    lpSoundKernel = nullptr;
    ClosePackMessages();
    MissionFixture::TearDown();
    ClosePackFont();
    CloseSender();
  }

  // Game time is the distance between the two fields, so 9000 gives dwCurrent 10000 over a dwBegin
  // of 1000.
  static void SetGameTime(int32_t ms) {
    Time.dwBegin = 1000;
    Time.dwCurrent = 1000 + static_cast<DWORD>(ms);
  }
  // The event lives on the stack for the length of the call, and the tests read the diary and the
  // line straight after it.
  static void Send(int32_t id, int32_t camp) {
    S_EVENEMENTSENT e{id, camp, 0};
    lpSender->Send(&e);
  }
  // A negative slot means no line is up; otherwise the slot indexes the texts of font 12. A slot
  // without a string also reads as empty.
  static std::string LineShown() {
    if (!lpZoneTexte || lpZoneTexte->iMessageSlot < 0) return "";
    const cTextLine& t = lpPolices[12]->Textes[lpZoneTexte->iMessageSlot];
    return t.lpString ? t.lpString : "";
  }

  cSoundKernel sound;
};

TEST_F(MessagesTest, AnEventShowsNothingInTheFirstTenSecondsThenItsLineAndEntry) {
  ASSERT_NE(lpMessages, nullptr);
  ASSERT_NE(lpZoneTexte, nullptr);
  SetGameTime(9000);
  Send(0x40003, CampJoueur);
  EXPECT_TRUE(lpMessages->Diary().empty());
  EXPECT_EQ(LineShown(), "");
  // The event refused at 9000 is not kept for later: one entry, not two, follows the second
  // sending.
  SetGameTime(11000);
  Send(0x40003, CampJoueur);
  ASSERT_EQ(lpMessages->Diary().size(), 1u);
  EXPECT_EQ(lpMessages->Diary()[0].text, "The queen has stopped laying");
  EXPECT_EQ(LineShown(), "The queen has stopped laying");
  EXPECT_EQ(lpZoneTexte->iMessagePriority, cMessages::EVENT_PRIORITY);
}

TEST_F(MessagesTest, OnlyThePlayersKnownEventsOutsideTutorialsCount) {
  // 20 s is past the silent opening seconds, so each refusal below comes from the camp, the event
  // or the tutorial flag.
  SetGameTime(20000);
  struct Case {
    int32_t id, camp, tutorial;
  };
  for (const Case& c : {Case{0x40003, CampJoueur + 8, 0}, Case{0x40013, CampJoueur, 0}, Case{0x40003, CampJoueur, 1}}) {
    SCOPED_TRACE(c.id);
    lpNiveaux->iTutorial = c.tutorial;
    Send(c.id, c.camp);
  }
  lpNiveaux->iTutorial = 0;
  EXPECT_TRUE(lpMessages->Diary().empty());
  // Hatched workers show but stay out of the diary.
  Send(0x4001c, CampJoueur);
  EXPECT_TRUE(lpMessages->Diary().empty());
  EXPECT_EQ(LineShown(), "Workers have hatched");
}

TEST_F(MessagesTest, AMessageWithAGapWaitsItOut) {
  struct Step {
    int32_t ms;
    size_t entries;
  };
  // Measured from the message shown at 40000, 60000 is only 20000 ms later and is refused, while
  // 71000 is 31000 ms later and passes. The refused try does not restart the gap, or 71000 would
  // come just 11000 ms after it.
  for (const Step& s : {Step{40000, 1}, Step{60000, 1}, Step{71000, 2}}) {
    SCOPED_TRACE(s.ms);
    SetGameTime(s.ms);
    lpMessages->ShowMessage(30, 84, 100, true);
    EXPECT_EQ(lpMessages->Diary().size(), s.entries);
  }
  // -1 is no gap: twice in a row.
  lpMessages->ShowMessage(18, -1, 100, true);
  lpMessages->ShowMessage(18, -1, 100, true);
  EXPECT_EQ(lpMessages->Diary().size(), 3u);
}

TEST_F(MessagesTest, TheDiaryKeepsItsCapacityAndWritesAges) {
  SetGameTime(20000);
  for (int i : {17, 18, 43, 18}) lpMessages->ShowMessage(i, -1, 100, true);
  ASSERT_EQ(lpMessages->Diary().size(), 3u);
  EXPECT_EQ(lpMessages->Diary()[0].text, "The queen lays again");
  // Ages grow through AdvanceTime, not through the game clock set above: 125000 ms is 125 s,
  // written as 2 minutes and a two-digit 05.
  lpMessages->AdvanceTime(125000);
  std::string age, text;
  ASSERT_TRUE(lpMessages->GetDiaryEntry(0, &age, &text));
  EXPECT_EQ(age, "2:05");
  // With three entries the last valid index is 2, so 3 is the first one refused.
  EXPECT_FALSE(lpMessages->GetDiaryEntry(3, &age, &text));
  // Indices outside the table are refused.
  lpMessages->ShowMessage(54, -1, 100, true);
  lpMessages->ShowMessage(-1, -1, 100, true);
  EXPECT_EQ(lpMessages->Diary().size(), 3u);
}

TEST_F(MessagesTest, ALowerPriorityIsRefusedWhileALineShowsAndAnEqualOneAppended) {
  ASSERT_NE(lpZoneTexte, nullptr);
  EXPECT_GE(lpZoneTexte->SetText("first", 100, -1), 0);
  EXPECT_EQ(lpZoneTexte->SetText("second", 50, -1), -1);
  EXPECT_GE(lpZoneTexte->SetText("third", 100, -1), 0);
  EXPECT_EQ(LineShown(), "first - third");
  // A panel of units takes the line away.
  lpZoneTexte->RemoveMessageLine();
  EXPECT_EQ(LineShown(), "");
  // Priority 10 would lose to the earlier 100; it is accepted because removing the line also
  // forgets its priority.
  EXPECT_GE(lpZoneTexte->SetText("again", 10, -1), 0);
  EXPECT_EQ(lpZoneTexte->iMessagePriority, 10);
  lpZoneTexte->SetCounters(120, 35, 7, -4);
  EXPECT_STREQ(lpPolices[10]->Textes[lpZoneTexte->CounterSlots[0]].lpString, "120 (-4)");
  EXPECT_STREQ(lpPolices[10]->Textes[lpZoneTexte->CounterSlots[1]].lpString, "35");
  // Here -1 leaves a counter's value as it was: 120 stays while its bracketed figure changes from
  // -4 to +3, always written with its sign.
  lpZoneTexte->SetCounters(-1, -1, 9, 3);
  EXPECT_STREQ(lpPolices[10]->Textes[lpZoneTexte->CounterSlots[0]].lpString, "120 (+3)");
  EXPECT_STREQ(lpPolices[10]->Textes[lpZoneTexte->CounterSlots[2]].lpString, "9");
}

TEST_F(MessagesTest, TextsWrapAtTheLastBlankOrBeforeTheCharacterThatDoesNotFit) {
  const cFont* font = lpPolices[12];
  ASSERT_NE(font, nullptr);
  // Each character takes its own width plus 2, so 4 * w holds exactly four letters, and a line
  // that just fills the width still fits.
  const int32_t w = font->LargeurCaractere('a') + 2;
  // The blank must take some room, or four letters would still fit after the leading blank in the
  // third case.
  ASSERT_EQ(font->LargeurCaractere(' ') + 2 > 0, true);
  struct Case {
    std::string text;
    int32_t width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"aaaa", 10 * w, {"aaaa"}},
      {"aaaaaa", 4 * w, {"aaaa", "aa"}},  // no blank: cut before the character
      {" aaaaa", 4 * w, {" aaa", "aa"}},  // a leading blank does not count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WrapText(c.text, c.width, font), c.lines);
  }
  // With a blank, the cut falls on it and the blank is dropped.
  const auto lines = WrapText("aa aaaa", 2 * w + (font->LargeurCaractere(' ') + 2) + 2 * w, font);
  // The width holds exactly "aa aa", so the overflow comes inside the second word and the cut goes
  // back to the blank before it.
  EXPECT_EQ(lines, (std::vector<std::string>{"aa", "aaaa"}));
}

TEST_F(MessagesTest, TheWindowKeepsTheNewestEntriesThatFit) {
  // -1 lifts the cap, so all 20 entries stay until the window opens.
  lpMessages->iMaxNbMessInDiary = -1;
  SetGameTime(20000);
  for (int i = 0; i < 20; ++i) {
    SetGameTime(20000 + i);
    lpMessages->ShowMessage(17, -1, 100, true);
  }
  ASSERT_EQ(lpMessages->Diary().size(), 20u);
  C_WINDOW_MESSAGE window(nullptr, nullptr);
  // Far wider than the text, so that each entry takes one line and lines can be counted as
  // entries.
  window.iTextWidth = 10000;
  window.RefreshLines();
  EXPECT_EQ(window.iNbLines, 0);  // closed: nothing
  window.Open();
  EXPECT_EQ(window.iNbLines, 15);
  // Opening the window also trims the diary itself: the five entries that do not fit leave
  // lpMessages, not just the display.
  EXPECT_EQ(lpMessages->Diary().size(), 15u);
  EXPECT_EQ(window.Lines[0], "The queen has stopped laying");
  EXPECT_FALSE(window.Ages[0].empty());
}

}  // namespace
