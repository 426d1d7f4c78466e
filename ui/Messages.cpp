/*
 * Turns the events of the player's colony into on-screen text, sounds and diary entries. An event
 * reaches OnMessagesEvent through the sender, OnEvent finds its row in EventMessages, and
 * ShowMessage applies the time limits before it shows, records or plays anything. Entries runs
 * from oldest to newest; the message window reads it and also shortens it. Subscription happens
 * only in the constructor, so lpSender must exist before InitPackMessages is called. A save holds
 * the diary alone, and loading rebuilds the repeat limits from it.
 */
#include "ui/Messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "core/Chronos.h"
#include "core/IniFile.h"
#include "save/FileChunked.h"
#include "save/SaveLoad.h"
#include "sound/SoundKernel.h"
#include "ui/Ihm.h"
#include "ui/MessageWindow.h"
#include "ui/ZoneTexte.h"
#include "world/Niveaux.h"
#include "world/TheCamps.h"

cMessages* lpMessages = nullptr;

namespace {

const int32_t NO_SOUND = -1;

// The message field indexes Texts and MinGaps. The row {0x40022, 26, 79, true} answers the
// invasion alert of the map events with text 26, sound 79 and a diary entry.
struct S_EVENT_MESSAGE {
  int32_t id, message, sound;
  bool diary;
};

// What each event of the player's colony tells him.
const S_EVENT_MESSAGE EventMessages[] = {
    {0x40001, 15, 82, true},       {0x40002, 16, 82, true},       {0x40003, 17, 59, true},
    {0x40004, 18, 60, true},       {0x40005, 19, NO_SOUND, true}, {0x40006, 20, 61, true},
    {0x40007, 28, 72, true},       {0x40008, 29, 80, true},       {0x40009, 30, 84, true},
    {0x4000a, 31, 84, true},       {0x4000b, 27, 71, true},       {0x4000e, 21, 62, true},
    {0x4000f, 22, 63, true},       {0x40010, 23, 64, true},       {0x40011, 24, NO_SOUND, true},
    {0x40012, 25, NO_SOUND, true}, {0x40015, 36, 92, true},       {0x40016, 37, 93, true},
    {0x40017, 38, 94, true},       {0x40018, 39, 93, true},       {0x40019, 40, 92, true},
    {0x4001a, 41, 95, true},       {0x4001b, 42, 96, true},       {0x4001c, 43, 90, false},
    {0x4001d, 44, 90, false},      {0x4001e, 8, 55, true},        {0x4001f, 9, 56, true},
    {0x40020, 10, 57, true},       {0x40021, 11, 58, true},       {0x40022, 26, 79, true},
    {0x40023, 12, 89, true},       {0x40024, 13, 68, true},       {0x40025, 14, 86, true},
    {0x40026, 48, 6, true},        {0x40027, 49, NO_SOUND, true}, {0x40028, 51, 69, true},
    {0x40029, 52, 70, true},       {0x50001, 33, 81, true},       {0x50002, 34, 85, true},
    {0x50003, 35, 66, true},
};

// Owner is the object that registered itself in the constructor, which leads the plain callback
// back to its instance.
void OnMessagesEvent(S_EVENEMENTSENT* event, S_RECEIVER* receiver) {
  if (receiver && receiver->Owner) static_cast<cMessages*>(receiver->Owner)->OnEvent(event);
}

}  // namespace

cMessages::cMessages() {
  cIniFile settings("MESSAGES.INI", nullptr, 16);
  iMaxNbMessInDiary = settings.GetInt("Divers", "MaxNbMessInDiary", -1);
  iAlertTimeBeforeWinter = settings.GetInt("Divers", "AlertTimeBeforeWinter", -1);
  cIniFile texts("MESSAGES_TRAD.INI", nullptr, 64);
  char buffer[TEXT_SIZE];
  for (int32_t i = 0; i < NB_MESSAGES; ++i) {
    const std::string section = std::to_string(i);
    texts.GetString(section.c_str(), "STRING", "", buffer, sizeof buffer);
    Texts[i] = buffer;
    const int32_t gap = texts.GetInt(section.c_str(), "MinTimeBetweenSameMessages", -2);
    // A missing key (-2) and an explicit -1 both mean no limit.
    MinGaps[i] = gap == -1 || gap == -2 ? NO_GAP : gap;
    // Gaps count from construction, so a message that has one stays silent until it has passed
    // once.
    LastShown[i] = Time.GetElapsed();
  }
  if (lpSender) {
    lpReceiver = lpSender->AddReceiver(S_RECEIVER{OnMessagesEvent, this, nullptr, nullptr});
    lpSender->Subscribe(lpReceiver, SENDER_EVENT_ID(4, 0));
    lpSender->Subscribe(lpReceiver, SENDER_EVENT_ID(5, 0));
  }
}

cMessages::~cMessages() {
  // The receiver holds a raw pointer to this object, so it has to go first, or a later event would
  // reach a destroyed one.
  if (lpSender && lpReceiver) lpSender->RemoveReceiver(lpReceiver);
}

void cMessages::ShowMessage(int32_t index, int32_t sound, int32_t priority, bool diary) {
  if (index < 0 || index >= NB_MESSAGES) return;
  const int32_t now = Time.GetElapsed();
  if (now <= QUIET_START_MS) return;
  if (MinGaps[index] != NO_GAP) {
    // Unsigned: a last-shown time later than now counts as long ago.
    const uint32_t passed = static_cast<uint32_t>(now) - static_cast<uint32_t>(LastShown[index]);
    // With a gap of 5000 and a last showing at 20000, time 24999 is refused and 25000 passes. A
    // refusal leaves LastShown alone, so repeated events do not prolong the wait.
    if (passed < static_cast<uint32_t>(MinGaps[index])) return;
  }
  LastShown[index] = now;
  // Another interface mode holds back only this text; the diary and the sound go on.
  if ((!ihm || ihm->GetMode() == 0) && lpZoneTexte) lpZoneTexte->SetText(Texts[index].c_str(), priority, -1);
  if (diary) {
    if (static_cast<int32_t>(Entries.size()) >= DiaryCapacity() && !Entries.empty()) RemoveOldest();
    Entries.push_back({Texts[index], 0});
    // If the window is open, its refresh can remove further old entries.
    if (ihm)
      if (auto* window = dynamic_cast<C_WINDOW_MESSAGE*>(ihm->FindByName("windowmsg"))) window->RefreshLines();
  }
  if (sound != NO_SOUND && lpSoundKernel) lpSoundKernel->PlaySound(sound, 0);
}

void cMessages::OnEvent(const S_EVENEMENTSENT* event) {
  if (!event) return;
  if (lpNiveaux && lpNiveaux->iTutorial != 0) return;
  if (event->a != CampJoueur) return;
  for (const S_EVENT_MESSAGE& e : EventMessages)
    if (e.id == event->Id) {
      ShowMessage(e.message, e.sound, EVENT_PRIORITY, e.diary);
      return;
    }
}

void cMessages::AdvanceTime(int ms) {
  for (S_DIARY_ENTRY& e : Entries) e.age += ms;
}

// Index 0 is the oldest entry, and the false past the end is what stops RefreshLines. An age of
// 125000 reads 2:05; minutes do not roll into hours, so 3725000 reads 62:05.
bool cMessages::GetDiaryEntry(int32_t i, std::string* age, std::string* text) const {
  if (i < 0 || i >= static_cast<int32_t>(Entries.size())) return false;
  const int32_t a = Entries[i].age;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d:%02d", a / 60000, (a % 60000) / 1000);
  if (age) *age = buffer;
  if (text) *text = Entries[i].text;
  return true;
}

void cMessages::RemoveOldest() {
  if (!Entries.empty()) Entries.erase(Entries.begin());
}

void InitPackMessages() {
  if (!lpMessages) lpMessages = new cMessages;
}

void ClosePackMessages() {
  delete lpMessages;
  lpMessages = nullptr;
}

int32_t cMessages::DiaryCapacity() const { return iMaxNbMessInDiary >= 0 ? iMaxNbMessInDiary : DEFAULT_DIARY_CAPACITY; }

// The block is a 4-byte count, then a TEXT_SIZE text and a 4-byte age per entry. Loading returns 0
// whether it succeeds or not, so failure shows only through the stream or Refuse. A null object
// saves as an empty diary.
int cMessages::cMessages__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !lpSaveLoad) return 0;
  auto* messages = static_cast<cMessages*>(object);
  C_SAVELOAD& s = *lpSaveLoad;
  char text[TEXT_SIZE];
  int32_t age = 0;
  if (s.IsSaving()) {
    int32_t count = messages ? static_cast<int32_t>(messages->Entries.size()) : 0;
    int bytes = s.Scratch(&count, 4);
    for (int32_t i = 0; i < count; ++i) {
      const S_DIARY_ENTRY& entry = messages->Entries[static_cast<size_t>(i)];
      // The zeros pad the fixed-size record and end the text, which is cut to TEXT_SIZE - 1
      // characters.
      std::memset(text, 0, sizeof text);
      std::memcpy(text, entry.text.data(), std::min(entry.text.size(), sizeof text - 1));
      age = entry.age;
      bytes += s.Scratch(text, TEXT_SIZE);
      bytes += s.Scratch(&age, 4);
    }
    return bytes;
  }
  int32_t count = 0;
  s.Scratch(&count, 4);
  const int32_t capacity = messages ? messages->DiaryCapacity() : DEFAULT_DIARY_CAPACITY;
  if (stream->Failed()) return 0;
  if (count < 0 || count > capacity) {
    s.Refuse("Probleme: journal invalide: " + std::to_string(count) + " messages\n");
    return 0;
  }
  // Entries are gathered apart, so a failure midway leaves the current diary untouched.
  std::vector<S_DIARY_ENTRY> read;
  for (int32_t i = 0; i < count && !stream->Failed(); ++i) {
    std::memset(text, 0, sizeof text);
    age = 0;
    s.Scratch(text, TEXT_SIZE);
    s.Scratch(&age, 4);
    if (stream->Failed()) return 0;
    // Without a zero in the buffer, building the string below would read past its end.
    if (!std::memchr(text, 0, sizeof text) || age < 0) {
      s.Refuse("Probleme: journal invalide: le message " + std::to_string(i) + "\n");
      return 0;
    }
    read.push_back({text, age});
  }
  if (!messages || stream->Failed()) return 0;
  messages->Entries = std::move(read);
  // The diary tells when each of its messages was last shown, which the gap between two
  // showings of a message counts from: a loaded game does not repeat at once what the
  // saved one had just said. The game time the load restores is the save's.
  const int32_t now = Time.dwDifferenceBetweenCurrentAndBeginTimeOnSaveLoad;
  // Entries come oldest first, so when a text occurs twice the newer one is written last and wins:
  // at time 60000 an age of 5000 gives 55000. Empty texts are skipped, since one would match every
  // message that has no string.
  for (const S_DIARY_ENTRY& entry : messages->Entries)
    for (int32_t i = 0; i < NB_MESSAGES; ++i)
      if (!entry.text.empty() && messages->Texts[static_cast<size_t>(i)] == entry.text)
        messages->LastShown[static_cast<size_t>(i)] = now - entry.age;
  return 0;
}
