// The scenario script file: its text form, the reader's fields for every payload
// layout, its limits and refusals, and how a level names its script.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/IniFile.h"
#include "mission/ScenarioGroups.h"
#include "mission/ScenarioKinds.h"
#include "mission/VodizoZcenario.h"
#include "platform/ByteStream.h"
#include "platform/win/MessageBox.h"
#include "tests/support/TestSupport.h"
#include "tools/lib/SceText.h"
#include "world/Niveaux.h"

namespace {

// Loads scripts written as text lines into a real list. A line holds the type, the event waited
// for, the delay, the stored state and the element's own id, then the payload of its type.
class ScenarioFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearMessageBoxRecords();
    lpVodizoZcenarioList = &list;
  }
  // The global pointer is dropped here, before the list it points to is destroyed with the
  // fixture.
  void TearDown() override {
    lpVodizoZcenarioList = nullptr;
    ClearMessageBoxRecords();
  }
  // The name given here is the one the message boxes are searched for; no file of that name is
  // opened.
  int Load(const std::string& text) {
    const std::vector<uint8_t> bytes = SceFromText(text);
    return list.LoadBytes(bytes, "TEST.SCE");
  }
  template <class T>
  T& At(int slot) {
    T* element = dynamic_cast<T*>(list.lpScenariolist[slot]);
    EXPECT_NE(element, nullptr) << slot;
    return *element;
  }
  cVodizoZcenarioList list;
};

// One script line and the check run on the element read from it, in slot 0.
struct ShapeCase {
  const char* line;
  std::function<void(cVodizoZcenario&)> check;
};

// A cast to a reference throws when the element is of another class, so a wrongly built element
// fails the test instead of being read through the wrong fields.
cVodizoZcenarioWords& Words(cVodizoZcenario& e) { return dynamic_cast<cVodizoZcenarioWords&>(e); }

TEST_F(ScenarioFile, EveryPayloadLayoutLandsInItsFieldsAndTheNextRecordFollows) {
  const ShapeCase cases[] = {
      {"8 -1 0 0 5", [](cVodizoZcenario&) {}},
      {"1 -1 0 0 5 700", [](cVodizoZcenario& e) { EXPECT_EQ(Words(e).Word(0), 700); }},
      {"3 -1 0 0 5 11 12",
       [](cVodizoZcenario& e) {
         EXPECT_EQ(Words(e).Word(0), 11);
         EXPECT_EQ(Words(e).Word(1), 12);
       }},
      {"13 -1 0 0 5 20 1.5 -2.25",
       [](cVodizoZcenario& e) {
         // Types 13 and 14 share this class: 13 fills the group and a point, 14 the group and a
         // target id.
         auto& o = dynamic_cast<cVodizoZcenarioGroupOrder&>(e);
         EXPECT_EQ(o.m_iID, 20);
         EXPECT_FLOAT_EQ(o.m_fX, 1.5f);
         EXPECT_FLOAT_EQ(o.m_fY, -2.25f);
       }},
      {"14 -1 0 0 5 20 21",
       [](cVodizoZcenario& e) {
         auto& o = dynamic_cast<cVodizoZcenarioGroupOrder&>(e);
         EXPECT_EQ(o.m_iID, 20);
         EXPECT_EQ(o.m_iTargetID, 21);
       }},
      {"17 -1 0 0 5 1 2 3 4", [](cVodizoZcenario& e) { EXPECT_EQ(Words(e).Word(3), 4); }},
      {"18 -1 0 0 5 1 2 3 4 5", [](cVodizoZcenario& e) { EXPECT_EQ(Words(e).Word(4), 5); }},
      {"5 -1 0 0 5 1 2 3 10.5 20.5 6",
       [](cVodizoZcenario& e) {
         // Words and floats share one numbering: after the words 1 2 3, the floats are at 3 and 4
         // and the last integer at 5.
         EXPECT_FLOAT_EQ(Words(e).Float(3), 10.5f);
         EXPECT_FLOAT_EQ(Words(e).Float(4), 20.5f);
         EXPECT_EQ(Words(e).Word(5), 6);
       }},
      {"0 -1 0 0 5 1 2 3 4 5 \"PIC.GRK\"",
       [](cVodizoZcenario& e) {
         EXPECT_EQ(Words(e).Word(4), 5);
         EXPECT_EQ(Words(e).m_szText, "PIC.GRK");
       }},
      {"12 -1 0 0 5 \"RENFORT\"",
       [](cVodizoZcenario& e) { EXPECT_EQ(dynamic_cast<cVodizoZcenarioCreateGroup&>(e).m_szSection, "RENFORT"); }},
      {"53 -1 0 0 5 \".\\\\SON\\\\A.WAV\"", [](cVodizoZcenario& e) { EXPECT_EQ(Words(e).m_szText, ".\\SON\\A.WAV"); }},
      {"117 -1 0 0 5 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31",
       [](cVodizoZcenario& e) { EXPECT_EQ(Words(e).Word(31), 31); }},
      {"60 -1 0 0 5 \"Bouton\"", [](cVodizoZcenario& e) { EXPECT_EQ(Words(e).m_szText, "Bouton"); }},
      {"69 -1 0 0 5 \"Fleche\" 9",
       [](cVodizoZcenario& e) {
         EXPECT_EQ(Words(e).m_szText, "Fleche");
         // The text comes first on the line but takes no word index: 9 is word 0.
         EXPECT_EQ(Words(e).Word(0), 9);
       }},
      {"115 -1 0 0 5 2 \"AB\" \"C\" 1 7.5 -8.0 2 4 5 1000 3000 1 6.0 6.5 7.0",
       [](cVodizoZcenario& e) {
         // Each of the three lists is preceded by its count: 2 names, 1 offset pair, 2 anchors.
         // Then come the period, the duration, the patrol flag and, as the flag is 1, a point
         // (6.0, 6.5) and the radius 7.0.
         auto& wave = dynamic_cast<cVodizoZcenarioBigCreateGroup&>(e);
         EXPECT_EQ(wave.m_Sections, (std::vector<std::string>{"AB", "C"}));
         ASSERT_EQ(wave.m_Offsets.size(), 1u);
         EXPECT_FLOAT_EQ(wave.m_Offsets[0].dx, 7.5f);
         EXPECT_FLOAT_EQ(wave.m_Offsets[0].dy, -8.0f);
         EXPECT_EQ(wave.m_Anchors, (std::vector<int32_t>{4, 5}));
         EXPECT_EQ(wave.m_iPeriod, 1000);
         EXPECT_EQ(wave.m_iDuration, 3000);
         EXPECT_EQ(wave.m_bPatrol, 1);
         EXPECT_FLOAT_EQ(wave.m_fPatrolRadius, 7.0f);
       }},
      {"115 -1 0 0 5 0 0 0 1 2 0",
       [](cVodizoZcenario& e) {
         auto& wave = dynamic_cast<cVodizoZcenarioBigCreateGroup&>(e);
         // Three zero counts, then period 1, duration 2 and patrol 0. With the flag at 0 no point
         // or radius follows.
         EXPECT_TRUE(wave.m_Sections.empty() && wave.m_Offsets.empty() && wave.m_Anchors.empty());
         EXPECT_EQ(wave.m_iDuration, 2);
         EXPECT_EQ(wave.m_bPatrol, 0);
       }},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.line);
    ClearMessageBoxRecords();
    // The second record is the probe for the payload's length: if the reader took a byte too many
    // or too few for the first one, the fields of this one would not come out as 10, 5, -1, 2 and
    // 77.
    ASSERT_EQ(Load(std::string(c.line) + "\n10 5 -1 2 77\n"), 0);
    ASSERT_EQ(list.iNbScenarii, 2);
    cVodizoZcenario& e = *list.lpScenariolist[0];
    EXPECT_EQ(e.m_iEventID, 5);
    c.check(e);
    const cVodizoZcenario& next = *list.lpScenariolist[1];
    EXPECT_EQ(next.m_iEventType, 10);
    EXPECT_EQ(next.m_lWaitForEvent, 5);
    EXPECT_EQ(next.m_lTimeBeforeActivate, -1);
    EXPECT_EQ(next.m_dwEventState, 2u);
    EXPECT_EQ(next.m_iEventID, 77);
    EXPECT_TRUE(GetMessageBoxRecords().empty());
  }
}

TEST_F(ScenarioFile, TextRoundTripsThroughTheFile) {
  // The text must already be in the form SceToText writes, since it is compared character by
  // character: floats keep a decimal point, and quotes and control characters are escaped.
  const std::string text =
      "0 -1 0 0 0 1 2 3 4 5 \"a \\\"quoted\\\" \\x01 text\"\n"
      "5 0 100 0 1 0 0 0 3200.0 -0.5 0\n"
      "12 1 -1 1 2 \"RENFORT\"\n"
      "13 2 0 0 3 20 3000.0 3600.0\n"
      "69 3 0 0 4 \"x\" -7\n"
      "115 -1 0 0 5 1 \"NAME\" 1 2 3 1 4 500 0 1 5 6 7\n"
      "119 -1 0 0 6 -1 2147483647\n";
  const std::vector<uint8_t> bytes = SceFromText(text);
  EXPECT_EQ(SceToText(bytes), text);
  EXPECT_EQ(SceFromText(SceToText(bytes)), bytes);
}

TEST_F(ScenarioFile, BadTextLinesAreRefusedWithTheirLine) {
  // In order: a type past the last one, a payload word missing, one too many, a number where a
  // text belongs, a name of 32 characters that leaves no room for its zero in a 32-byte field, and
  // a quote left open.
  const char* lines[] = {"120 -1 0 0 0",
                         "1 -1 0 0 0",
                         "1 -1 0 0 0 5 6",
                         "12 -1 0 0 0 5",
                         "12 -1 0 0 0 \"THIRTY-TWO CHARACTERS LONG NAME!\"",
                         "12 -1 0 0 0 \"open"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    try {
      SceFromText(std::string("8 -1 0 0 0\n") + line + "\n");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
  }
}

// Builds a file whose header count can disagree with the records that follow. Record i has the
// event id i, which tells how far the reader got.
std::vector<uint8_t> WithCount(int32_t count, int records) {
  std::string text;
  for (int i = 0; i < records; ++i) text += "8 -1 0 0 " + std::to_string(i) + "\n";
  std::vector<uint8_t> bytes = SceFromText(text);
  // The count is the 32-bit integer at byte 4 of the 16-byte header.
  std::memcpy(&bytes[4], &count, 4);
  return bytes;
}

// A move order's point that is no place of any map (NaN, an infinity, or farther than a
// hundred of the largest maps) is refused, named in the box; the rest of the script runs.
TEST_F(ScenarioFile, AMoveToAPointOfNoMapIsRefusedAndTheRestRuns) {
  // A number without a decimal point is stored as an integer word: -1 is 0xFFFFFFFF and 2147483647
  // is 0x7FFFFFFF, both NaN when read as a float. The last point is one unit past the limit of
  // 10000000.
  for (const char* point : {"-1 5.0", "2147483647 5.0", "5.0 1e20", "-10000001.0 5.0"}) {
    SCOPED_TRACE(point);
    ClearMessageBoxRecords();
    // Refusing one element is not refusing the file: the load still returns 0.
    ASSERT_EQ(Load(std::string("13 -1 0 0 1 20 ") + point + "\n8 1 0 0 2\n"), 0);
    // The refused element keeps its slot, so those after it keep their index.
    ASSERT_EQ(list.iNbScenarii, 2);
    EXPECT_EQ(dynamic_cast<cVodizoZcenarioGroupOrder*>(list.lpScenariolist[0]), nullptr);
    ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
    EXPECT_NE(GetMessageBoxRecords()[0].text.find("TEST.SCE"), std::string::npos) << GetMessageBoxRecords()[0].text;
    EXPECT_NE(GetMessageBoxRecords()[0].text.find("element 0"), std::string::npos) << GetMessageBoxRecords()[0].text;
  }
  // So is a box of no map, or a camera's point (the words of a kind that are floats).
  for (const char* line : {"90 -1 0 0 1 2800.0 -1 3200.0 3800.0", "90 -1 0 0 1 2800.0 3400.0 3200.0 1e20",
                           "29 -1 0 0 1 20 5800.0 6200.0 2147483647 5800.0"}) {
    SCOPED_TRACE(line);
    ClearMessageBoxRecords();
    // Only the float words are checked against the map: in the type 29 line the group id 20 is an
    // integer, and the box is for the fourth word.
    ASSERT_EQ(Load(std::string(line) + "\n"), 0);
    ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
    EXPECT_NE(GetMessageBoxRecords()[0].text.find("element 0"), std::string::npos) << GetMessageBoxRecords()[0].text;
  }
  ClearMessageBoxRecords();
  // Exactly 10000000 is still accepted, on either side of zero.
  ASSERT_EQ(Load("13 -1 0 0 1 20 -10000000.0 10000000.0\n"), 0);
  EXPECT_NE(dynamic_cast<cVodizoZcenarioGroupOrder*>(list.lpScenariolist[0]), nullptr);
  EXPECT_TRUE(GetMessageBoxRecords().empty());
}

// A patrol's point and radius go to the group, whose radius a saved game must take
// back: a radius below 0, beyond the world or NaN, or a point of no map, refuses the
// element (the stay-in-a-circle order and the waves' patrol alike); the rest runs.
TEST_F(ScenarioFile, APatrolOfNoMapOrOfARadiusNoSaveTakesIsRefused) {
  // The radius is the third word of type 102 and the last of type 115, where it is read because
  // the patrol flag before the point is 1.
  const char* refused[] = {
      "102 -1 0 0 1 100.0 200.0 -5.0 20",
      "102 -1 0 0 1 100.0 200.0 3e9 20",
      "102 -1 0 0 1 100.0 200.0 -1 20",  // the word 0xFFFFFFFF: a NaN
      "102 -1 0 0 1 1e20 200.0 50.0 20",
      "115 -1 0 0 1 1 \"AB\" 0 0 500 1000 1 100.0 200.0 -5.0",
      "115 -1 0 0 1 1 \"AB\" 0 0 500 1000 1 100.0 200.0 3e9",
      "115 -1 0 0 1 1 \"AB\" 0 0 500 1000 1 100.0 1e20 50.0",
  };
  for (const char* line : refused) {
    SCOPED_TRACE(line);
    ClearMessageBoxRecords();
    ASSERT_EQ(Load(std::string(line) + "\n8 1 0 0 2\n"), 0);
    ASSERT_EQ(list.iNbScenarii, 2);
    const cVodizoZcenario& kept = *list.lpScenariolist[0];
    // typeid asks for the exact class: a cast to the base would also succeed on a working order.
    // The slot must hold a plain element, without the fields of the refused kind.
    EXPECT_EQ(typeid(kept), typeid(cVodizoZcenario));
    ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
    EXPECT_NE(GetMessageBoxRecords()[0].text.find("element 0"), std::string::npos) << GetMessageBoxRecords()[0].text;
  }
  for (const char* line : {"102 -1 0 0 1 100.0 200.0 1000000.0 20", "102 -1 0 0 1 100.0 200.0 0.0 20",
                           "115 -1 0 0 1 1 \"AB\" 0 0 500 1000 1 100.0 200.0 300.0"}) {
    SCOPED_TRACE(line);
    ClearMessageBoxRecords();
    ASSERT_EQ(Load(std::string(line) + "\n"), 0);
    EXPECT_TRUE(GetMessageBoxRecords().empty());
    // Radius 0 and radius 1000000 are both taken, and an accepted element carries no refusal text.
    EXPECT_TRUE(list.lpScenariolist[0]->m_szRefusal.empty());
  }
}

TEST_F(ScenarioFile, CountsAboveTheListOrNegativeRead512) {
  for (int32_t count : {600, -1}) {
    SCOPED_TRACE(count);
    // 600 records are present in both passes, so it is the list's 512 slots that stop the reader.
    // The other 88 records are left unread, without failing the load.
    ASSERT_EQ(list.LoadBytes(WithCount(count, 600), "BIG.SCE"), 0);
    EXPECT_EQ(list.iNbScenarii, 512);
    EXPECT_EQ(list.lpScenariolist[511]->m_iEventID, 511);
  }
}

TEST_F(ScenarioFile, ATextWithoutItsZeroEndsWithinItsField) {
  std::vector<uint8_t> bytes = SceFromText("12 -1 0 0 0 \"\"\n");
  // The name starts after the 16-byte header and the 24-byte record head. Filling all 32 bytes
  // leaves no ending zero, so the reader must stop at the field's size.
  std::memset(&bytes[16 + 24], 'A', 32);
  ASSERT_EQ(list.LoadBytes(bytes, "T.SCE"), 0);
  EXPECT_EQ(At<cVodizoZcenarioCreateGroup>(0).m_szSection, std::string(32, 'A'));
}

// A damaged file and the words its message box must contain to say where reading stopped.
struct Refusal {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* where;
};

TEST_F(ScenarioFile, ABrokenFileRefusesTheWholeScriptWithOneBox) {
  std::vector<uint8_t> good = SceFromText("8 -1 0 0 0\n1 -1 0 0 1 500\n8 -1 0 0 2\n");
  // Drops the last record (24 bytes) and the 4-byte payload of the one before. The count still
  // says 3, and element 1 has a whole head but no payload.
  std::vector<uint8_t> shortPayload(good.begin(), good.end() - 24 - 4);
  std::vector<uint8_t> unknown = good;
  const int32_t type120 = 120;
  // The type is the first word of a record head; element 1 starts at byte 40.
  std::memcpy(&unknown[16 + 24], &type120, 4);
  std::vector<uint8_t> big = SceFromText("8 -1 0 0 0\n115 -1 0 0 1 1 \"AB\" 0 0 1 0 0\n");
  const int32_t huge = 1000000;
  // Byte 68: the header, element 0, element 1's head and its count of names come before it. A
  // length of 1000000 runs far past the end of the file.
  std::memcpy(&big[16 + 24 + 24 + 4], &huge, 4);  // the first name's length
  const Refusal cases[] = {
      {"header", {0, 0, 0, 0, 3, 0}, "en-tete"},
      {"short record", shortPayload, "element 1"},
      {"type 120", unknown, "element 1"},
      {"type 115 count", big, "element 1"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMessageBoxRecords();
    EXPECT_EQ(list.LoadBytes(c.bytes, "LEVEL.SCE"), -1);
    EXPECT_EQ(list.iNbScenarii, 0);
    // Nothing is kept, not even element 0, which was read whole before the error in the last three
    // cases.
    for (cVodizoZcenario* e : list.lpScenariolist) EXPECT_EQ(e, nullptr);
    ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
    const std::string text = GetMessageBoxRecords()[0].text;
    EXPECT_NE(text.find("LEVEL.SCE"), std::string::npos) << text;
    EXPECT_NE(text.find(c.where), std::string::npos) << text;
  }
  ClearMessageBoxRecords();
  // A file that cannot be opened ends like a broken one: -1 and one box with its name.
  EXPECT_EQ(list.Load("NO_SUCH_FOLDER/NONE.SCE"), -1);
  ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
  EXPECT_NE(GetMessageBoxRecords()[0].text.find("NONE.SCE"), std::string::npos);
}

TEST(ScenarioFileName, TheValueIsUpperCasedAndCutAfterTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"null", "NULL"}, {"NuLl", "NULL"}, {"test.sce ; x", "TEST.SCE"}, {"level1", "LEVEL1"}, {"a.sce.sce", "A.SCE"}};
  // The cut comes after the first extension, so "a.sce.sce" gives "A.SCE"; a value without one,
  // such as "level1", is only upper-cased.
  for (const auto& [value, name] : cases) EXPECT_EQ(ScenarioFileName(value), name) << value;
  // Separators, a drive colon, ".." and the empty name are all refused, so a bare name cannot lead
  // out of the folder it is joined to.
  for (const char* bad : {"..\\OTHER.SCE", "SUB/A.SCE", "C:A.SCE", "..", ""}) EXPECT_FALSE(IsBareFileName(bad)) << bad;
  EXPECT_TRUE(IsBareFileName("TEST.SCE"));
}

// A level folder in a temporary data folder and the list its MISSTP.INI gives.
class LevelScript : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearMessageBoxRecords();
    // The mission name selects the level folder, NIVEAUX/TEST under the temporary data folder. It
    // is a global buffer, hence the clearing in TearDown.
    std::snprintf(szMissionName, sizeof szMissionName, "%s", "TEST");
    bSkirmish = 0;
  }
  void TearDown() override {
    // Closing sets the global list pointer to null, and must come before the fixture destroys the
    // list.
    ClosePackVodizoZcenario();
    szMissionName[0] = 0;
    ClearMessageBoxRecords();
  }
  void Level(const std::string& filename) {
    if (!filename.empty()) folder.Write("NIVEAUX/TEST/MISSTP.INI", Crlf("[SCENARIO]\nFILENAME=" + filename + "\n"));
    const std::vector<uint8_t> bytes = SceFromText("8 -1 0 0 0\n9 0 0 0 1\n");
    // The script is written whatever the filename says, so an empty list in a test comes from the
    // name given and not from an absent TEST.SCE.
    folder.Write("NIVEAUX/TEST/TEST.SCE", std::string(bytes.begin(), bytes.end()));
    // This destroys the list of an earlier call, so a test that calls Level twice closes the pack
    // in between.
    script = std::make_unique<cVodizoZcenarioList>();
    InitPackVodizoZcenario(*script);
    ASSERT_EQ(lpVodizoZcenarioList, script.get());
  }
  TempDataFolder folder;
  std::unique_ptr<cVodizoZcenarioList> script;
};

TEST_F(LevelScript, TheNamedScriptIsLoadedFromTheLevelFolder) {
  Level("test.sce ; the sample script");
  // The value is in lower case with a remark behind it, yet both elements written by Level are
  // there.
  EXPECT_EQ(lpVodizoZcenarioList->iNbScenarii, 2);
  EXPECT_TRUE(GetMessageBoxRecords().empty());
}

TEST_F(LevelScript, NullOrNoIniMeansNoScriptAndNoBox) {
  for (const char* value : {"null", ""}) {
    SCOPED_TRACE(value);
    Level(value);
    EXPECT_EQ(lpVodizoZcenarioList->iNbScenarii, 0);
    EXPECT_TRUE(GetMessageBoxRecords().empty());
    ClosePackVodizoZcenario();
    EXPECT_EQ(lpVodizoZcenarioList, nullptr);
  }
}

TEST_F(LevelScript, ANameOutsideTheLevelFolderIsRefused) {
  Level("..\\OTHER\\TEST.SCE");
  EXPECT_EQ(lpVodizoZcenarioList->iNbScenarii, 0);
  ASSERT_EQ(GetMessageBoxRecords().size(), 1u);
  // The caption names the ini file, where the bad value stands, rather than the script.
  EXPECT_NE(GetMessageBoxRecords()[0].caption.find("MISSTP.INI"), std::string::npos);
}

}  // namespace
