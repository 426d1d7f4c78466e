// The player's interface of the simulation's tests: each recorder plays one role, shows
// nothing, as the quiet one, and notes what the simulation tells the player through
// that role so that a test can read it at the simulation's boundary. A test installs
// the recorder of the role it looks at (cInstalled<cRecordingPlayerMessages>), the
// other roles staying quiet, or the whole recording interface when it looks at several.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "surface/Seasons.h"
#include "world/IconizedObject.h"
#include "world/ObjetMonde.h"
#include "world/PlayerInterface.h"

// The flying icons and the selection: the recorder keeps a selection of its icons as
// the screen does, since the simulation reads the selection back.
class cRecordingPlayerIcons : public cQuietPlayerIcons, public cQuietPlayerSelection {
 public:
  // What the interface was told of one flying icon.
  struct Icon {
    C_ICONIZED_OBJECT* object = nullptr;
    int32_t type = -1;
    bool deleted = false;
    int32_t forgotten = 0;  // times the interface was asked to let go of it
    int32_t highlights = 0;
    bool dropMark = false;
    bool armyMember = false;
    bool masked = false;
    bool tunnelMark = false;
  };
  // The record of an icon this interface made, nullptr for any other pointer.
  const Icon* Find(const IconeVolante* icon) const {
    for (const auto& i : icons)
      if (Handle(i.get()) == icon) return i.get();
    return nullptr;
  }
  Icon* Find(const IconeVolante* icon) { return const_cast<Icon*>(std::as_const(*this).Find(icon)); }
  // The icons made and not deleted.
  int32_t LiveIcons() const {
    return static_cast<int32_t>(std::count_if(icons.begin(), icons.end(), [](const auto& i) { return !i->deleted; }));
  }

  IconeVolante* CreateIcon(C_ICONIZED_OBJECT* object, int32_t iconType) override {
    icons.push_back(std::make_unique<Icon>());
    icons.back()->object = object;
    icons.back()->type = iconType;
    return Handle(icons.back().get());
  }
  void DeleteIcon(IconeVolante* icon) override {
    if (Icon* i = Find(icon)) i->deleted = true;
    Deselect(icon);
  }
  // The screen lets go of the icon: it leaves the selection.
  void ForgetIcon(IconeVolante* icon) override {
    if (Icon* i = Find(icon)) ++i->forgotten;
    Deselect(icon);
  }
  void HighlightIcon(IconeVolante* icon) override {
    if (Icon* i = Find(icon)) ++i->highlights;
  }
  void MarkIconDropped(IconeVolante* icon) override {
    if (Icon* i = Find(icon)) i->dropMark = true;
  }
  void ClearIconDropMark(IconeVolante* icon) override {
    if (Icon* i = Find(icon)) i->dropMark = false;
  }
  bool CanIconBeSelected(const IconeVolante* icon) override {
    const Icon* i = Find(icon);
    return i && !i->deleted;
  }
  bool IsIconSelected(const IconeVolante* icon) override {
    return std::find(selection.begin(), selection.end(), icon) != selection.end();
  }
  void SetIconArmyMember(IconeVolante* icon, bool member) override {
    if (Icon* i = Find(icon)) i->armyMember = member;
  }
  void MaskIcon(IconeVolante* icon, bool masked) override {
    if (Icon* i = Find(icon)) i->masked = masked;
  }
  void SetIconTunnelMark(IconeVolante* icon, bool inTunnel) override {
    if (Icon* i = Find(icon)) i->tunnelMark = inTunnel;
  }
  void ShowFlyingIcons(bool shown) override { flyingIconsShown = shown; }
  void ShowIconZone(bool shown) override { iconZoneShown = shown; }

  void ClearSelection() override {
    selection.clear();
    ++selectionClears;
  }
  // As on the screen, the icon of an object whose icon is hidden is not selected.
  void SelectIcon(IconeVolante* icon) override {
    const Icon* i = Find(icon);
    if (!i || (i->object && !i->object->IsIconShown())) return;
    AddIconToSelection(icon);
  }
  void AddIconToSelection(IconeVolante* icon) override {
    if (icon && !IsIconSelected(icon)) selection.push_back(icon);
  }
  std::vector<int32_t> SelectedObjectIds() override {
    std::vector<int32_t> ids;
    for (const IconeVolante* icon : selection)
      if (const Icon* i = Find(icon))
        if (const auto* object = dynamic_cast<const ObjetMonde*>(i->object)) ids.push_back(object->Id);
    return ids;
  }
  int32_t SelectionCount() override { return static_cast<int32_t>(selection.size()); }
  void ForgetSelectedGroup(int32_t groupId) override { forgottenSelectedGroups.push_back(groupId); }
  void ForgetGroundSelectObject(int32_t objectId) override { forgottenGroundSelectObjects.push_back(objectId); }
  void ExcludeFromSelectionLights(ElementGroupe* member) override { excludedFromLights.push_back(member); }

  std::vector<std::unique_ptr<Icon>> icons;
  std::vector<IconeVolante*> selection;
  int32_t selectionClears = 0;
  std::vector<int32_t> forgottenSelectedGroups;
  std::vector<int32_t> forgottenGroundSelectObjects;
  std::vector<ElementGroupe*> excludedFromLights;
  bool flyingIconsShown = true;
  bool iconZoneShown = true;

 private:
  // The simulation holds an icon as an opaque pointer and never looks inside it: the
  // pointer handed out is the record's own address.
  static IconeVolante* Handle(Icon* icon) { return reinterpret_cast<IconeVolante*>(icon); }
  void Deselect(const IconeVolante* icon) {
    selection.erase(std::remove(selection.begin(), selection.end(), icon), selection.end());
  }
};

// Messages, the HUD's counters and the maps' marks.
class cRecordingPlayerMessages : public cQuietPlayerMessages {
 public:
  struct MapEvent {
    int32_t kind, x, y;
    bool operator==(const MapEvent& o) const { return kind == o.kind && x == o.x && y == o.y; }
  };
  struct Message {
    int32_t index, sound, priority;
    bool diary;
    bool operator==(const Message& o) const {
      return index == o.index && sound == o.sound && priority == o.priority && diary == o.diary;
    }
  };
  struct Counters {
    int32_t a, b, c, d;
    bool operator==(const Counters& o) const { return a == o.a && b == o.b && c == o.c && d == o.d; }
  };
  void AddMapEvent(int32_t kind, int32_t x, int32_t y) override { mapEvents.push_back({kind, x, y}); }
  void ShowMessage(int32_t index, int32_t sound, int32_t priority, bool diary) override {
    messages.push_back({index, sound, priority, diary});
  }
  void RefreshPlayerCounters() override { ++counterRefreshes; }
  void SetPlayerCounters(int32_t a, int32_t b, int32_t c, int32_t d) override { counters.push_back({a, b, c, d}); }

  std::vector<MapEvent> mapEvents;
  std::vector<Message> messages;
  int32_t counterRefreshes = 0;
  std::vector<Counters> counters;
};

// Texts, pictures and signs over the view.
class cRecordingPlayerOverlays : public cQuietPlayerOverlays {
 public:
  // A text given to a font; its slot is its place in `texts`, and a test moves its
  // progress as the font would.
  struct Text {
    int32_t font;
    std::string text;
    RECT box;
    LONG delay, time;
    DWORD flags;
    int32_t progress = OVERLAY_TEXT_TYPING;
    // What the font would hold of it; GetText answers it, PutText sets it.
    S_OVERLAY_TEXT state{};
  };
  struct Picture {
    std::string path;
    bool released = false;
  };
  struct PictureDraw {
    int32_t picture, frame, x, y;
    bool operator==(const PictureDraw& o) const {
      return picture == o.picture && frame == o.frame && x == o.x && y == o.y;
    }
  };
  // Fonts 0 to 19 exist, as on the screen.
  int32_t ShowText(int32_t font, const char* text, const RECT& box, LONG delay, LONG time, DWORD flags) override {
    if (font < 0 || font >= 20) return -1;
    texts.push_back({font, text, box, delay, time, flags});
    S_OVERLAY_TEXT& state = texts.back().state;
    state.Bytes.assign(text, text + std::strlen(text) + 1);
    state.rc = box;
    state.dwFlags = flags;
    state.lTime = time;
    state.lDelayBeforeDraw = delay;
    state.iMaxCharOnX = static_cast<int32_t>(std::strlen(text));
    return static_cast<int32_t>(texts.size()) - 1;
  }
  bool GetText(int32_t font, int32_t slot, S_OVERLAY_TEXT* text) override {
    if (TextProgress(font, slot) == OVERLAY_TEXT_GONE) return false;
    *text = texts[static_cast<size_t>(slot)].state;
    return true;
  }
  // A text put back is wholly shown when the font had written all of it.
  bool PutText(int32_t font, int32_t slot, const S_OVERLAY_TEXT* text) override {
    if (font < 0 || font >= 20 || slot < 0 || slot >= OVERLAY_TEXT_SLOTS) return false;
    if (texts.size() <= static_cast<size_t>(slot))
      texts.resize(static_cast<size_t>(slot) + 1, Text{-1, "", {}, 0, 0, 0});
    Text& t = texts[static_cast<size_t>(slot)];
    t.font = font;
    t.progress = OVERLAY_TEXT_GONE;
    if (!text) return true;
    t.state = *text;
    t.text = text->Bytes.data();
    t.progress = text->lNumberOfCharacterToDraw >= text->iMaxCharOnX ? OVERLAY_TEXT_SHOWN : OVERLAY_TEXT_TYPING;
    return true;
  }
  int32_t TextProgress(int32_t font, int32_t slot) override {
    if (slot < 0 || slot >= static_cast<int32_t>(texts.size()) || texts[static_cast<size_t>(slot)].font != font)
      return OVERLAY_TEXT_GONE;
    return texts[static_cast<size_t>(slot)].progress;
  }
  // Every picture loads, with eight frames.
  int32_t LoadPicture(const char* path) override {
    pictures.push_back({path});
    return static_cast<int32_t>(pictures.size()) - 1;
  }
  void ReleasePicture(int32_t picture) override {
    if (picture >= 0 && picture < static_cast<int32_t>(pictures.size()))
      pictures[static_cast<size_t>(picture)].released = true;
  }
  int32_t PictureFrameCount(int32_t) override { return 8; }
  void DrawPicture(int32_t picture, int32_t frame, int32_t x, int32_t y) override {
    pictureDraws.push_back({picture, frame, x, y});
  }
  // Each sign's update, answered with `signAnswer`.
  int32_t ShowSign(S_POINTER_SIGN& sign, const float point[3], int32_t ms) override {
    signs.push_back({sign.bMarker, {point[0], point[1], point[2]}, ms});
    return signAnswer;
  }
  void DrawWinterCounter(const cWinterCounter& counter) override { winterCounterTexts.push_back(counter.szText); }

  std::vector<Text> texts;
  std::vector<Picture> pictures;
  std::vector<PictureDraw> pictureDraws;
  struct Sign {
    bool marker;
    float point[3];
    int32_t ms;
  };
  std::vector<Sign> signs;
  int32_t signAnswer = SIGN_ARROW;
  // The winter countdown's text each time it was shown.
  std::vector<std::string> winterCounterTexts;
};

// The network's waiting screen and chat.
class cRecordingNetworkScreen : public cQuietNetworkScreen {
 public:
  struct WaitingScreen {
    bool host;
    std::vector<S_WAITING_PLAYER> players;
  };

  void ShowWaitingScreen(bool host, const std::vector<S_WAITING_PLAYER>& players) override {
    waitingScreens.push_back({host, players});
  }
  void ShowChat(const char* typed, const std::string* lines, int32_t count) override {
    chatTyped = typed ? typed : "";
    chatLines.assign(lines, lines + count);
  }

  std::vector<WaitingScreen> waitingScreens;
  std::string chatTyped;
  std::vector<std::string> chatLines;
};

// The camera and whether the interface is shown.
class cRecordingPlayerView : public cQuietPlayerView {
 public:
  void TrackWithCamera(int32_t objectId) override {
    trackedObject = objectId;
    trackCalls.push_back(objectId);
  }
  void StopCameraTracking() override { trackedObject = WORLD_ID_NONE; }
  int32_t GetTrackedObject() override { return trackedObject; }
  void ShowInterface(bool shown) override { interfaceShown = shown; }

  bool interfaceShown = true;
  int32_t trackedObject = WORLD_ID_NONE;
  std::vector<int32_t> trackCalls;  // every TrackWithCamera, in order
};

// Every role, for a test that looks at several.
class cRecordingPlayerInterface : public cRecordingPlayerIcons,
                                  public cRecordingPlayerMessages,
                                  public cQuietPlayerPanels,
                                  public cRecordingPlayerView,
                                  public cQuietTutorialControls,
                                  public cRecordingPlayerOverlays,
                                  public cRecordingNetworkScreen {};

// A stand-in installed in the slot of every role it plays for its own life.
template <class StandIn>
class cInstalled : public StandIn {
 public:
  cInstalled() = default;
  cInstalled(const cInstalled&) = delete;
  cInstalled& operator=(const cInstalled&) = delete;

 private:
  cScopedPlayerInterface installed{static_cast<StandIn*>(this)};
};

using cScopedRecordingInterface = cInstalled<cRecordingPlayerInterface>;

// Every role's slot empty for the life of this object, then each gets back what it
// held: a stand-in installed inside it is the only role the code can reach, and a call
// to any other role throws, naming the role.
class cNoPlayerInterface {
 public:
  cNoPlayerInterface() { RemovePlayerInterface(); }
  cNoPlayerInterface(const cNoPlayerInterface&) = delete;
  cNoPlayerInterface& operator=(const cNoPlayerInterface&) = delete;

 private:
  cQuietPlayerInterface quiet;
  cScopedPlayerInterface kept{&quiet};
};
