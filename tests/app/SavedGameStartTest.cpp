// A mission started on a saved game: the save names the level, the level's start
// units stay out, and the save is read over the finished set-up. Straight to the
// mission, a save that cannot be read, or that is not the game the start set up, ends
// the start with the file and the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "app/MainJeu.h"
#include "app/StateTable.h"
#include "core/Chronos.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Options.h"
#include "frontend/MenuEffects.h"
#include "frontend/MenuPreferences.h"
#include "insects/ElementGroupe.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Time.h"
#include "render/CameraSarvekliere.h"
#include "render/Lumiere.h"
#include "save/SaveLoad.h"
#include "save/SaveLoadGame.h"
#include "surface/Terrain.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "tests/app/MissionFixture.h"
#include "ui/Bouton.h"
#include "ui/ControlManager.h"
#include "ui/Ihm.h"
#include "ui/MessageWindow.h"
#include "ui/Messages.h"
#include "ui/ViewSwitch.h"
#include "world/GroupeDravonel.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

class SavedGameStartTest : public MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    LoadMenuPreferences();
    InitPackSAVELOAD();
    ClearMessageBoxRecords();
  }
  void TearDown() override {
    PopAllStates();
    ClosePackSAVELOAD();
    MissionFixture::TearDown();
    szPlayerName[0] = 0;
    szSavedGamePath[0] = 0;
    CampJoueur = 0;
    iNextPage = -1;
    bLastGamePending = 0;
    // A game loaded and left before its first game frame leaves the flag up.
    bMissionOnSave = 0;
  }
  std::string SaveFile(const char* name) const { return folder.Path() + "/SAVEGAME/J/" + name; }
  static int32_t Groups() {
    int32_t n = 0;
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id) n += GetGroupFromWorldId(id) ? 1 : 0;
    return n;
  }
  // Plays the sample mission and leaves it with the player in `camp`: the last game
  // is written with that camp.
  int32_t PlayAndLeaveAs(int32_t camp) {
    PushState(STATE_MISSION);
    StepState();
    const int32_t groups = Groups();
    CampJoueur = camp;
    PopAllStates();
    return groups;
  }
  // The mission start thrown out by a save, with the text it ended on.
  std::string StartThrown() {
    std::string text;
    try {
      PushState(STATE_MISSION);
    } catch (const std::exception& e) {
      text = e.what();
    }
    // The program ends here; what the start left open is not closed as a mission.
    ResetStateMachine();
    InitStateTable();
    return text;
  }
};

TEST_F(SavedGameStartTest, ASavedGameReadsItsHeaderFirstPlacesNoStartUnitsAndLoadsLast) {
  const int32_t startGroups = PlayAndLeaveAs(0);
  ASSERT_GT(startGroups, 0) << "the level alone starts with units";
  ASSERT_TRUE(std::filesystem::exists(SaveFile("LastSave.SAV")));

  // Another level is chosen; the save's header brings its own back before the level loads.
  std::snprintf(szMissionName, sizeof szMissionName, "%s", "NOTHERE");
  ASSERT_TRUE(LaunchSavedGame("LastSave"));
  EXPECT_EQ(std::string(szSavedGamePath), ".\\SAVEGAME\\J\\LastSave.SAV");
  ASSERT_TRUE(IsLoadingSavedGame());
  PushState(STATE_MISSION);

  EXPECT_STREQ(szMissionName, "TEST");
  EXPECT_NE(sol, nullptr);
  EXPECT_EQ(Groups(), startGroups) << "the save's units, none of the level's beside them";
  EXPECT_EQ(CampJoueur, 0);
  EXPECT_FALSE(IsLoadingSavedGame()) << "the flag ends with the start";
  EXPECT_EQ(lpSaveLoad->GetMode(), SAVELOAD_IDLE);
  EXPECT_TRUE(GetMessageBoxRecords().empty());
}

// The resource zones' show counts: how many loaded ground blocks show each zone's items.
std::vector<int32_t> ZoneShowCounts() {
  std::vector<int32_t> counts;
  for (int32_t i = 0; lpZRList && i < lpZRList->GetNbSlots(); ++i)
    counts.push_back(lpZRList->GetZone(i) ? lpZRList->GetZone(i)->iShowCount : -1);
  return counts;
}

// A game launched in the anthill view whose frames are each one step of game time,
// however long the machine takes over them; the launch view and the clock are put back
// however the test ends.
class AnthillLaunchFrames {
 public:
  AnthillLaunchFrames() : launchView(i_LocalOptionLancement) {
    i_LocalOptionLancement = 1;
    clock.tickCount = clock.counter = 1;
    SetManualClock(&clock);
  }
  ~AnthillLaunchFrames() {
    SetManualClock(nullptr);
    i_LocalOptionLancement = launchView;
  }
  AnthillLaunchFrames(const AnthillLaunchFrames&) = delete;
  AnthillLaunchFrames& operator=(const AnthillLaunchFrames&) = delete;
  void operator()() {
    clock.Advance(50);
    StepState();
  }

 private:
  int32_t launchView;
  ManualClock clock;
};

// The first of the player's groups on the surface walks into the player's anthill (its
// entrance); none when the player has no group outside.
GroupeDravonel* SendAPlayersGroupIntoItsAnthill(C_AH_ANTHILL* anthill) {
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    GroupeDravonel* group = GetGroupFromWorldId(id);
    if (!group || group->Camp != CampJoueur || group->iSituation != 0) continue;
    group->EnterAnthill(CampJoueur, anthill->InAndOutPlaceID);
    return group;
  }
  return nullptr;
}

// A game saved in the anthill view after the surface was seen: the surface's ground
// stays loaded behind the anthill view, and its zones show their items (falling items
// fall only where their zone shows them). The loaded game, opening on the anthill
// view, finds the surface as the saved game left it.
TEST_F(SavedGameStartTest, AGameSavedInTheAnthillViewFindsTheSurfacesZonesShownAsTheyWere) {
  AnthillLaunchFrames frame;
  PushState(STATE_MISSION);
  StepState();
  ASSERT_EQ(GetCurrentState(), STATE_SURFACE);
  // The surface light comes up over the first frames; the ground loads under it.
  ASSERT_NE(lpLumiereManager, nullptr);
  lpLumiereManager->Puissance = 256;
  frame();
  GoToView(0, CampJoueur);
  frame();
  ASSERT_EQ(GetCurrentState(), STATE_ANTHILL);
  const std::vector<int32_t> shown = ZoneShowCounts();
  ASSERT_GT(std::count_if(shown.begin(), shown.end(), [](int32_t n) { return n > 0; }), 0) << "the view showed zones";
  // Leaving the mission writes the last game, in the anthill view.
  PopAllStates();

  ASSERT_TRUE(LaunchSavedGame("LastSave"));
  PushState(STATE_MISSION);
  frame();
  EXPECT_EQ(GetCurrentState(), STATE_ANTHILL);
  EXPECT_EQ(ZoneShowCounts(), shown);
  PopAllStates();
}

// A game saved in play over the whole anthill comes back over it, its camera as it
// stood (the view it goes back to when the whole anthill closes) and the button on. One
// saved after its camera turned to a place comes back looking at that place, not where
// the view last looked when it closed.
TEST_F(SavedGameStartTest, AGameSavedInTheAnthillViewComesBackWithItsCameraAsItStood) {
  AnthillLaunchFrames frame;
  const auto button = [] { return dynamic_cast<Bouton*>(ihm ? ihm->FindByName("BoutonMaxiMap") : nullptr); };
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "over the whole anthill" : "turned to a place");
    PushState(STATE_MISSION);
    StepState();
    GoToView(0, CampJoueur);
    frame();
    ASSERT_EQ(GetCurrentState(), STATE_ANTHILL);
    ASSERT_NE(lpCameraSarvekliere, nullptr);
    if (whole) {
      ASSERT_NE(button(), nullptr);
      button()->SetOn();
      button()->GetManager()->RaiseEvent(CONTROL_EVENT_PRESSED);
      ASSERT_EQ(lpCameraSarvekliere->iMode, CameraSarvekliere::MODE_WHOLE_ANTHILL);
    } else {
      float look[4];
      lpCameraSarvekliere->GetLookAt(look);
      look[0] += 150.0f;
      lpCameraSarvekliere->LookAtPosition(look);
    }
    const V3E_VECTOR position = lpCameraSarvekliere->Position;
    const V3E_MATRIX matrix = lpCameraSarvekliere->Matrix;
    // Saved in play: the view stays open.
    Time.SetSavedElapsed(Time.GetElapsed());
    ASSERT_TRUE(lpSaveLoad->Save(SavedPartsOfTheWorld(), SaveFile("T.SAV").c_str()).Done());
    PopAllStates();

    ASSERT_TRUE(LaunchSavedGame("T"));
    PushState(STATE_MISSION);
    frame();
    ASSERT_EQ(GetCurrentState(), STATE_ANTHILL);
    EXPECT_EQ(lpCameraSarvekliere->iMode,
              whole ? CameraSarvekliere::MODE_WHOLE_ANTHILL : CameraSarvekliere::MODE_NORMAL);
    EXPECT_EQ(lpCameraSarvekliere->Position.x, position.x);
    EXPECT_EQ(lpCameraSarvekliere->Position.y, position.y);
    EXPECT_EQ(std::memcmp(&lpCameraSarvekliere->Matrix, &matrix, sizeof matrix), 0);
    if (whole) {
      EXPECT_TRUE(button()->IsOn());
    }
    PopAllStates();
  }
}

// The diary's window keeps the diary, while it is open, to the entries it shows. A game
// saved with it open comes back with it open and its button on; one saved with it
// closed comes back closed.
TEST_F(SavedGameStartTest, TheDiarysWindowComesBackOpenOrClosedAsSaved) {
  const auto window = [] { return dynamic_cast<C_WINDOW_MESSAGE*>(ihm ? ihm->FindByName("windowmsg") : nullptr); };
  const auto button = [] { return dynamic_cast<Bouton*>(ihm ? ihm->FindByName("BoutonJournal") : nullptr); };
  for (const bool open : {true, false}) {
    PushState(STATE_MISSION);
    StepState();
    ASSERT_NE(window(), nullptr);
    ASSERT_NE(button(), nullptr);
    if (open) {
      // A click on the button.
      button()->SetOn();
      button()->GetManager()->RaiseEvent(CONTROL_EVENT_PRESSED);
      ASSERT_TRUE(window()->bOpen);
    }
    // Leaving the mission writes the last game.
    PopAllStates();

    ASSERT_TRUE(LaunchSavedGame("LastSave"));
    PushState(STATE_MISSION);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->bOpen != 0, open);
    EXPECT_EQ(!window()->IsMasked(), open);
    EXPECT_EQ(button()->IsOn(), open);
    PopAllStates();
  }
}

// When each message was last shown comes back with the game, those kept out of the
// diary too: a message the saved game had told a moment before is not told again at
// once after the load, nor held back longer than in the saved game.
TEST_F(SavedGameStartTest, EachMessagesLastShowingComesBackWithTheGame) {
  // The messages live as long as the program.
  const bool made = lpMessages == nullptr;
  InitPackMessages();
  struct Close {
    bool made;
    ~Close() {
      if (made) ClosePackMessages();
    }
  } close{made};
  PushState(STATE_MISSION);
  StepState();
  ASSERT_NE(lpMessages, nullptr);
  const int32_t now = Time.GetElapsed();
  lpMessages->LastShown[22] = now - 1000;
  lpMessages->LastShown[5] = now - 400000;
  lpMessages->LastShown[0] = -7;
  const std::array<int32_t, cMessages::NB_MESSAGES> saved = lpMessages->LastShown;
  ASSERT_TRUE(lpMessages->Entries.empty() || lpMessages->Entries.back().text != lpMessages->Texts[22]);
  // Leaving the mission writes the last game; a program started afresh loads it.
  PopAllStates();
  lpMessages->LastShown.fill(0);

  ASSERT_TRUE(LaunchSavedGame("LastSave"));
  PushState(STATE_MISSION);
  ASSERT_NE(lpMessages, nullptr);
  EXPECT_EQ(lpMessages->LastShown, saved);
  PopAllStates();
}

// A game saved in the anthill view: its members there had been shown when the view
// opened, long before, and play on as the steps move them (one walks between two
// floors). The loaded game opening on that view shows them as they were saved, not
// as a view entered afresh stands them on the floor.
TEST_F(SavedGameStartTest, AGameSavedInTheAnthillViewShowsItsMembersAsTheyWereSaved) {
  AnthillLaunchFrames frame;
  PushState(STATE_MISSION);
  StepState();
  frame();
  // One of the player's groups outside goes into the anthill.
  C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
  ASSERT_NE(anthill, nullptr);
  if (const GroupeDravonel* entered = SendAPlayersGroupIntoItsAnthill(anthill)) {
    ASSERT_EQ(entered->iSituation, CampJoueur + 1);
  }
  GoToView(0, CampJoueur);
  frame();
  ASSERT_EQ(GetCurrentState(), STATE_ANTHILL);
  // A member shown in the player's anthill, walking a little above the floor.
  struct Pose {
    int32_t group = -1, slot = -1, animation = 0;
    float frame = 0.0f, z = 0.0f, floor = 0.0f;
  } saved;
  for (int32_t id = 0; id < NB_WORLD_IDS && saved.group == -1; ++id) {
    GroupeDravonel* group = GetGroupFromWorldId(id);
    if (!group || group->iSituation != CampJoueur + 1) continue;
    for (int32_t slot = 0; slot <= group->Members.GetHighestSlot() && saved.group == -1; ++slot) {
      ElementGroupe* m = group->Members.Get(slot);
      if (!m || !m->IsShown() || !m->bCanMove) continue;
      m->SetAnimation(ANIM_WALK, 1, ANIM_NONE);
      m->FrameCourante = 7.5f;
      m->z = m->old_z + 0.25f;
      saved = {id, slot, m->GetAnimation(), m->FrameCourante, m->z, m->old_z};
    }
  }
  ASSERT_NE(saved.group, -1) << "the player's anthill shows a member";
  ASSERT_EQ(saved.animation, ANIM_WALK);
  // Leaving the mission writes the last game, in the anthill view.
  PopAllStates();

  ASSERT_TRUE(LaunchSavedGame("LastSave"));
  PushState(STATE_MISSION);
  // The mission's frame opens the saved view; no step has run yet.
  StepState();
  ASSERT_EQ(GetCurrentState(), STATE_ANTHILL);
  GroupeDravonel* group = GetGroupFromWorldId(saved.group);
  ElementGroupe* m = group ? group->Members.Get(saved.slot) : nullptr;
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->IsShown());
  EXPECT_EQ(m->GetAnimation(), saved.animation);
  EXPECT_FLOAT_EQ(m->FrameCourante, saved.frame);
  EXPECT_FLOAT_EQ(m->z, saved.z);
  EXPECT_FLOAT_EQ(m->old_z, saved.floor);
  PopAllStates();
}

// A member's feet can reach the next place of the anthill before its position does: it
// is filed there, and its group with it, while the position still lies in the place it
// left. A game saved so in the anthill view comes back with both filed as saved, and
// the place each last left, when the view opens on it.
TEST_F(SavedGameStartTest, AGameSavedInTheAnthillViewKeepsAMemberInThePlaceItWalkedInto) {
  AnthillLaunchFrames frame;
  PushState(STATE_MISSION);
  StepState();
  frame();
  C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
  ASSERT_NE(anthill, nullptr);
  GroupeDravonel* group = SendAPlayersGroupIntoItsAnthill(anthill);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->iSituation, CampJoueur + 1);
  GoToView(0, CampJoueur);
  frame();
  ASSERT_EQ(GetCurrentState(), STATE_ANTHILL);
  ElementGroupe* m = nullptr;
  int32_t slot = 0;
  for (; slot <= group->Members.GetHighestSlot(); ++slot)
    if (m = group->Members.Get(slot); m && m->IsShown()) break;
  ASSERT_LE(slot, group->Members.GetHighestSlot()) << "the group's members are shown";
  const int32_t left = m->iSituation_Index;
  // Another built place of the anthill, found by its own middle; the member's feet step
  // into it.
  int32_t next = -1;
  for (int32_t i = 0; i < C_AH_ANTHILL::NB_PLACES && next == -1; ++i) {
    const C_AH_PLACE* place = anthill->GetBuiltPlace(i);
    if (place && i != left && lpTheAnthills->GetPlaceIndexFromPos(place->x, place->y) == i) next = i;
  }
  ASSERT_NE(next, -1) << "the player's anthill has a second place";
  const C_AH_PLACE* place = anthill->GetPlace(next);
  m->UpdatePlace(place->x + anthill->OrigineAH[0], place->y + anthill->OrigineAH[1]);
  using Filing = std::pair<int32_t, int32_t>;  // the place, the place last left
  const Filing member{m->iSituation_Index, m->Old_iSituation_Index},
      filed{group->iSituation_Index, group->Old_iSituation_Index};
  ASSERT_EQ(member, (Filing{next, left}));
  ASSERT_EQ(filed.first, next);
  const int32_t id = group->Id;
  // Leaving the mission writes the last game, in the anthill view.
  PopAllStates();

  ASSERT_TRUE(LaunchSavedGame("LastSave"));
  PushState(STATE_MISSION);
  StepState();
  ASSERT_EQ(GetCurrentState(), STATE_ANTHILL);
  group = GetGroupFromWorldId(id);
  ASSERT_NE(group, nullptr);
  m = group->Members.Get(slot);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->IsShown());
  EXPECT_EQ((Filing{m->iSituation_Index, m->Old_iSituation_Index}), member) << "the member: place, place it left";
  EXPECT_EQ((Filing{group->iSituation_Index, group->Old_iSituation_Index}), filed) << "its group";
  PopAllStates();
}

// Bytes of a file, and the same written back.
std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}
void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
// Sets the 4-byte body of the first chunk of that id ("CK" and the id, then the size).
bool SetChunkValue(std::vector<char>& bytes, uint32_t id, int32_t value) {
  for (size_t at = 16; at + 12 <= bytes.size(); ++at) {
    uint32_t header, size;
    std::memcpy(&header, &bytes[at], 4);
    std::memcpy(&size, &bytes[at + 4], 4);
    if (header != (id << 16 | 0x4B43u) || size != 4) continue;
    std::memcpy(&bytes[at + 8], &value, 4);
    return true;
  }
  return false;
}

TEST_F(SavedGameStartTest, ASaveThatCannotBeReadEndsTheStartNamingTheFile) {
  PlayAndLeaveAs(0);
  const std::vector<char> good = ReadBytes(SaveFile("LastSave.SAV"));
  ASSERT_FALSE(good.empty());
  std::vector<char> badLevel = good, badView = good, otherCamp = good;
  // The preview reads the level's name; only the whole load reads the view, and the
  // player's camp, which must be the one the start chose.
  ASSERT_TRUE(SetChunkValue(badView, CHUNK__CONTEXT, 7));
  ASSERT_TRUE(SetChunkValue(otherCamp, CHUNK__PLAYER_CAMP, 1));
  const char* const header = "CHUNKED";
  std::memcpy(badLevel.data(), "BROKEN!", std::strlen(header));

  struct Case {
    const char* name;
    const std::vector<char>* bytes;  // null: no file
    const char* reason;
  } cases[] = {
      {"Missing", nullptr, "Probleme a l'ouverture du fichier!"},
      {"BadSignature", &badLevel, ""},
      {"BadView", &badView, "CHUNK__CONTEXT"},
      {"OtherCamp", &otherCamp, "CHUNK__PLAYER_CAMP"},
  };
  const uint8_t straight = bStraightToMission;
  bStraightToMission = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bytes) WriteBytes(SaveFile((std::string(c.name) + ".SAV").c_str()), *c.bytes);
    ASSERT_TRUE(LaunchSavedGame(c.name));
    const std::string text = StartThrown();
    EXPECT_NE(text.find(std::string("SAVEGAME\\J\\") + c.name + ".SAV"), std::string::npos) << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    EXPECT_FALSE(IsLoadingSavedGame());
    EXPECT_EQ(lpSaveLoad->GetMode(), SAVELOAD_IDLE);
    if (sol) {
      // The whole load failed after the set-up: the modules close as the program would.
      GameStateTable[STATE_MISSION].leave();
    }
  }
  bStraightToMission = straight;
}

TEST(LaunchSavedGame, NeedsAPlayerAndANameAndKeepsTheNameOneFile) {
  InitPackSAVELOAD();
  szPlayerName[0] = 0;
  EXPECT_FALSE(LaunchSavedGame("Game"));
  std::snprintf(szPlayerName, sizeof szPlayerName, "%s", "J");
  EXPECT_FALSE(LaunchSavedGame(""));
  EXPECT_FALSE(IsLoadingSavedGame());
  // A name that is not one plain file name of the player's folder loads nothing.
  EXPECT_FALSE(LaunchSavedGame("..\\..\\Other"));
  EXPECT_EQ(std::string(szSavedGamePath), "");
  EXPECT_FALSE(IsLoadingSavedGame());
  EXPECT_TRUE(LaunchSavedGame("Other"));
  EXPECT_EQ(std::string(szSavedGamePath), ".\\SAVEGAME\\J\\Other.SAV");
  EXPECT_TRUE(IsLoadingSavedGame());
  ClosePackSAVELOAD();
  szPlayerName[0] = 0;
  szSavedGamePath[0] = 0;
}

}  // namespace
