#include "mission/ScenarioMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Erreur.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "mission/ScenarioKindsOwn.h"
#include "save/FileChunked.h"
#include "save/SaveLoad.h"
#include "sound/SoundKernel.h"
#include "world/GroupeDravonel.h"
#include "world/Niveaux.h"
#include "world/PlayerMessages.h"
#include "world/PlayerOverlays.h"

namespace {

enum { SCENARIO_TEXT_BYTES = 1024, SCENARIO_PLAY_LIMIT = 50 };

// A time the script gave, less a step's time: a time already spent stays spent at
// the lowest int rather than running past it.
int32_t Spent(int32_t left, int32_t elapsed) {
  return static_cast<int32_t>(std::max<int64_t>(int64_t{left} - elapsed, INT32_MIN));
}

}  // namespace

bool IsScriptDataPath(const char* path) {
  if (!path || !path[0] || path[0] == '\\' || path[0] == '/' || std::strchr(path, ':')) return false;
  const std::string text(path);
  size_t start = 0;
  for (;;) {
    const size_t end = text.find_first_of("\\/", start);
    if (text.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

int32_t VoiceRaisedDisplayTime(int32_t displayTime, int32_t voiceMs) {
  const int32_t voice = static_cast<int32_t>(1.2f * static_cast<float>(voiceMs));
  return voice > displayTime ? voice : displayTime;
}

// ---------------------------------------------------------------------------------
// Message

cVodizoZcenarioMessage::cVodizoZcenarioMessage()
    : m_lpTextIni(std::make_unique<cIniFile>("SCENARII_TRAD.INI", nullptr, 1024)) {}

cVodizoZcenarioMessage::~cVodizoZcenarioMessage() { ReleasePicture(); }

void cVodizoZcenarioMessage::ReleasePicture() {
  if (m_lpPicture >= 0) PlayerOverlays->ReleasePicture(m_lpPicture);
  m_lpPicture = -1;
}

int cVodizoZcenarioMessage::Fire() {
  // The picture is kept while the message runs; the message does not draw it.
  if (!m_szPicture().empty()) {
    if (IsScriptDataPath(m_szPicture().c_str())) {
      ReleasePicture();
      m_lpPicture = PlayerOverlays->LoadPicture(m_szPicture().c_str());
    } else {
      WriteLog(("cVodizoZcenarioMessage : image hors du dossier du jeu refusee : " + m_szPicture() + "\n").c_str());
    }
  }
  const int32_t position = m_iPosition();
  int32_t width = 0, height = 0;
  PlayerOverlays->GetScreenSize(&width, &height);
  RECT box{0, 0, width, height};
  const bool inMessageZone = position == 0 && PlayerMessages->GetMessageBox(&box);
  if (!inMessageZone && position != 1) box = RECT{0, 0, width / 2, height / 2};

  char text[SCENARIO_TEXT_BYTES] = {};
  m_lpTextIni->GetString(std::to_string(m_iTextID()).c_str(), "STRING", "NULL", text, sizeof text);
  m_lpText = text;
  m_iDisplayTime = m_iWords[3];
  PlayVoice();

  m_iWords[1] = static_cast<int32_t>(m_dwTextFlags() | OVERLAY_TEXT_MULTILINE);
  m_iFontSlot = PlayerOverlays->ShowText(m_iFont(), m_lpText.c_str(), box, -1, m_iDisplayTime, m_dwTextFlags());
  return SCENARIO_FIRED;
}

// In a tutorial, a text of more than two characters is spoken; the text stays at least
// as long as its voice. One voice speaks at a time: while the kernel still holds one
// (a page's or an earlier message's), the text is shown with its own time, unspoken.
void cVodizoZcenarioMessage::PlayVoice() {
  if (!lpSoundKernel || !lpNiveaux || lpNiveaux->iTutorial == 0 || m_lpText.size() <= 2) return;
  if (lpSoundKernel->iVoiceSlot != -1) return;
  char name[SCENARIO_TEXT_BYTES] = {};
  if (GetVoiceFileName(iCurrentMission, m_iTextID(), name, sizeof name) != 1) return;
  const int slot = lpSoundKernel->PlayFile(name, 0, SCENARIO_PLAY_LIMIT, 0, 0, 0, 0, 1);
  if (slot == -1) return;
  lpSoundKernel->SetVoiceSlot(slot);
  // The voice was played extended: its own length is the slot's less the extension.
  const int voiceMs = std::max(0, lpSoundKernel->GetSoundLength(slot) - SOUND_FILE_EXTEND_MS);
  m_iDisplayTime = VoiceRaisedDisplayTime(m_iDisplayTime, voiceMs);
}

bool cVodizoZcenarioMessage::IsFinished() {
  // No slot, or the font has dropped the text (its own time ran out, or a newer text
  // took the slot).
  const int32_t progress = m_iFontSlot < 0 ? OVERLAY_TEXT_GONE : PlayerOverlays->TextProgress(m_iFont(), m_iFontSlot);
  if (progress == OVERLAY_TEXT_GONE) {
    ReleasePicture();
    return true;
  }
  // The display time runs once the font has written the whole text.
  if (progress != OVERLAY_TEXT_SHOWN) return false;
  m_iDisplayTime = Spent(m_iDisplayTime, m_iElapsed);
  if (m_iDisplayTime >= 0) return false;
  ReleasePicture();
  m_iDisplayTime = -1;
  return true;
}

namespace {

// A text a font holds, in a saved game: its numbers in this order, then its bytes.
struct S_SHOWN_TEXT_NUMBERS {
  int32_t left, top, right, bottom, flags, time, delay, counter, drawn, maxChars, pixelPerChar, pixelCounter,
      pixelsDrawn, charsDrawn, scroll, shift;
  float angle;
  int32_t disabled, size;
};
static_assert(sizeof(S_SHOWN_TEXT_NUMBERS) == 19 * 4);

// The longest text a font is given: a script's text laid out, with its margin.
constexpr int32_t kMostShownBytes = 2 * SCENARIO_TEXT_BYTES + 32;

}  // namespace

int cVodizoZcenarioMessage::SaveLoadShown(C_SAVELOAD& s, C_FILE_CHUNKED* stream) {
  int32_t slot = m_iFontSlot, display = m_iDisplayTime, held = 0;
  S_OVERLAY_TEXT text;
  S_SHOWN_TEXT_NUMBERS n{};
  if (s.IsSaving() && slot >= 0 && PlayerOverlays->GetText(m_iFont(), slot, &text) && !text.Bytes.empty()) {
    held = 1;
    n = {text.rc.left,
         text.rc.top,
         text.rc.right,
         text.rc.bottom,
         static_cast<int32_t>(text.dwFlags),
         text.lTime,
         text.lDelayBeforeDraw,
         text.lSequentialCurrentCounter,
         text.lNumberOfCharacterToDraw,
         text.iMaxCharOnX,
         text.iPixelPerCharacterDrawn,
         text.iPixelPerCharacterDrawnCounter,
         text.NbPixelDrawn,
         text.NbCharacterDrawn,
         text.cpt_scroll,
         text.iDecalX,
         text.fAlternativeAngle,
         text.bDisabled,
         static_cast<int32_t>(text.Bytes.size())};
  }
  int bytes = s.Scratch(&slot, 4) + s.Scratch(&display, 4) + s.Scratch(&held, 4);
  if (s.IsSaving()) {
    if (!held) return bytes;
    return bytes + s.Scratch(&n, sizeof n) + s.Scratch(text.Bytes.data(), n.size);
  }
  if (stream->Failed()) return 0;
  if (slot < -1 || slot >= OVERLAY_TEXT_SLOTS || (held != 0 && held != 1) || (held && slot < 0)) {
    s.Refuse("Probleme: message du script sauve invalide: police " + std::to_string(slot) + "\n");
    return 0;
  }
  if (held) {
    s.Scratch(&n, sizeof n);
    if (stream->Failed()) return 0;
    if (n.size < 1 || n.size > kMostShownBytes || n.maxChars < 0 || n.drawn < 0 || n.drawn > n.size ||
        (n.disabled != 0 && n.disabled != 1)) {
      s.Refuse("Probleme: texte du message du script sauve invalide\n");
      return 0;
    }
    text.Bytes.resize(static_cast<size_t>(n.size));
    s.Scratch(text.Bytes.data(), n.size);
    if (stream->Failed()) return 0;
    if (text.Bytes.back() != 0) {
      s.Refuse("Probleme: texte du message du script sauve sans fin\n");
      return 0;
    }
    text.rc = RECT{n.left, n.top, n.right, n.bottom};
    text.dwFlags = static_cast<DWORD>(n.flags);
    text.lTime = n.time;
    text.lDelayBeforeDraw = n.delay;
    text.lSequentialCurrentCounter = n.counter;
    text.lNumberOfCharacterToDraw = n.drawn;
    text.iMaxCharOnX = n.maxChars;
    text.iPixelPerCharacterDrawn = n.pixelPerChar;
    text.iPixelPerCharacterDrawnCounter = n.pixelCounter;
    text.NbPixelDrawn = n.pixelsDrawn;
    text.NbCharacterDrawn = n.charsDrawn;
    text.cpt_scroll = n.scroll;
    text.iDecalX = n.shift;
    text.fAlternativeAngle = n.angle;
    text.bDisabled = static_cast<uint8_t>(n.disabled);
  }
  s.Remember(&m_iFontSlot, 4);
  s.Remember(&m_iDisplayTime, 4);
  m_iDisplayTime = display;
  m_iFontSlot = slot;
  // The slot of a text the font had dropped stays empty, as in the saved game; a font
  // that cannot take the text leaves the message without one.
  if (slot >= 0 && !PlayerOverlays->PutText(m_iFont(), slot, held ? &text : nullptr) && held) m_iFontSlot = -1;
  if (!m_szPicture().empty() && IsScriptDataPath(m_szPicture().c_str())) {
    ReleasePicture();
    m_lpPicture = PlayerOverlays->LoadPicture(m_szPicture().c_str());
  }
  return 0;
}

// ---------------------------------------------------------------------------------
// Pointer signs

cVodizoZcenarioCreateSign::cVodizoZcenarioCreateSign(int32_t type) {
  m_iEventType = type;
  m_Sign.bMarker = type == 4;
  m_Sign.iArrowPicture = PlayerOverlays->LoadPicture(".\\GRK\\SIGN.GRK");
  if (m_Sign.bMarker) m_Sign.iMarkerPicture = PlayerOverlays->LoadPicture(".\\GRK\\SIGN2.GRK");
}

cVodizoZcenarioCreateSign::~cVodizoZcenarioCreateSign() {
  for (int32_t picture : {m_Sign.iArrowPicture, m_Sign.iMarkerPicture})
    if (picture >= 0) PlayerOverlays->ReleasePicture(picture);
}

int cVodizoZcenarioCreateSign::Fire() {
  const GroupeDravonel* group = GetScenarioGroup(m_iID());
  if (!group) return GiveUp();
  m_iOnlyID = group->iUniqueId;
  return SCENARIO_FIRED;
}

bool cVodizoZcenarioCreateSign::IsFinished() {
  m_iMaxTime() = Spent(m_iMaxTime(), m_iElapsed);
  const GroupeDravonel* group = GetScenarioGroup(m_iID());
  if (!group || group->iUniqueId != m_iOnlyID) {
    m_iMaxTime() = -1;
  } else {
    // Type 3 points at where the group stands and ends once that is in view; type 4
    // marks the middle of its members.
    const float* point = m_Sign.bMarker ? group->Barycentre : group->Position;
    if (PlayerOverlays->ShowSign(m_Sign, point, m_iElapsed) == SIGN_IN_VIEW && !m_Sign.bMarker) m_iMaxTime() = -1;
  }
  return m_iMaxTime() <= 0;
}

int cVodizoZcenarioCreateSign::SaveLoadOwn(C_SAVELOAD& s) {
  return s.Raw(&m_iID(), 4) + s.Raw(&m_iMaxTime(), 4) + s.Raw(&m_Sign.iBlinkingCounter, 4) + s.Raw(&m_iOnlyID, 4);
}

// ---------------------------------------------------------------------------------
// Key and sound

namespace {

// Type 4: the sign with its marker over a group in view.
class cVodizoZcenarioCreateSign2 final : public cVodizoZcenarioCreateSign {
 public:
  cVodizoZcenarioCreateSign2() : cVodizoZcenarioCreateSign(4) {}
};

// Type 34: waits for the next key, which the keyboard hook swallows.
class cVodizoZcenarioWait4KeyPressed : public cVodizoZcenarioWords {
 protected:
  int Fire() override {
    if (lpGlobals) lpGlobals->bWaitForKey = 1;
    return SCENARIO_FIRED;
  }
  bool IsFinished() override {
    if (lpGlobals && lpGlobals->bWaitForKey) return false;
    if (lpGlobals) lpGlobals->bWaitForKey = 0;
    return true;
  }
};

// Type 53: at the first update after firing, a WAV file (a text that starts with a
// dot) or the sound bank's entry of that number.
class cVodizoZcenarioPlaySound : public cVodizoZcenarioWords {
 public:
  const std::string& m_szSound() const { return m_szText; }

 protected:
  bool IsFinished() override {
    if (!lpSoundKernel) return true;
    if (!m_szSound().empty() && m_szSound()[0] == '.') {
      if (IsScriptDataPath(m_szSound().c_str())) {
        lpSoundKernel->PlayFile(m_szSound().c_str(), 0, SCENARIO_PLAY_LIMIT, 0, 0, 0, 0, 0);
      } else {
        WriteLog(("cVodizoZcenarioPlaySound : son hors du dossier du jeu refuse : " + m_szSound() + "\n").c_str());
      }
      return true;
    }
    const int index = std::atoi(m_szSound().c_str());
    if (index >= 0) {
      lpSoundKernel->PlaySound(index, 0);
    } else {
      WriteLog(("cVodizoZcenarioPlaySound : numero de son invalide : " + m_szSound() + "\n").c_str());
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<cVodizoZcenario> CreateScenarioMessageKind(int32_t type) {
  switch (type) {
    case 0: return std::make_unique<cVodizoZcenarioMessage>();
    case 3: return std::make_unique<cVodizoZcenarioCreateSign>(3);
    case 4: return std::make_unique<cVodizoZcenarioCreateSign2>();
    case 34: return std::make_unique<cVodizoZcenarioWait4KeyPressed>();
    case 53: return std::make_unique<cVodizoZcenarioPlaySound>();
    default: return nullptr;
  }
}
