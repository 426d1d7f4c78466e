// The script's kinds that talk to the player: a message typed out by a font (with a
// spoken voice in the tutorials), a sound, a wait for any key, and the two pointer
// signs towards a group, which the interface shows as an arrow blinking at the edge of
// the 3D view.
#pragma once
#include <cstdint>
#include <memory>

#include "mission/ScenarioKinds.h"
#include "world/PlayerOverlays.h"

class cIniFile;

// Whether a path that a script names stays in the data folder: relative, no drive and
// no ".." component.
bool IsScriptDataPath(const char* path);

// The display time of a message whose voice lasts `voiceMs`: raised to 1.2 times the
// voice when that is longer.
int32_t VoiceRaisedDisplayTime(int32_t displayTime, int32_t voiceMs);

// Type 0. Payload words: text number, flags, position, display time (ms), font; then
// the picture pack's name.
class cVodizoZcenarioMessage : public cVodizoZcenarioWords {
 public:
  cVodizoZcenarioMessage();
  ~cVodizoZcenarioMessage() override;

  int32_t m_iTextID() const { return m_iWords[0]; }
  uint32_t m_dwTextFlags() const { return static_cast<uint32_t>(m_iWords[1]); }
  int32_t m_iPosition() const { return m_iWords[2]; }
  int32_t m_iFont() const { return m_iWords[4]; }
  const std::string& m_szPicture() const { return m_szText; }

  int32_t m_iFontSlot = -1;
  int32_t m_iDisplayTime = 0;  // the time left once the text is wholly shown
  std::string m_lpText;        // the element's copy of the text

  // Fired and not finished: its text is on screen, or its end is at the next update.
  bool IsShowing() const { return IsActivated() && !IsDone(); }
  // A showing message in a saved game: its font slot, the time left and the text its
  // font holds there as far as written, so that a loaded game's message ends when the
  // saved one's would. A load takes the picture back.
  int SaveLoadShown(C_SAVELOAD& s, C_FILE_CHUNKED* stream);

 protected:
  int Fire() override;
  bool IsFinished() override;

 private:
  void PlayVoice();
  void ReleasePicture();
  std::unique_ptr<cIniFile> m_lpTextIni;
  // The picture pack the message names, kept while it runs (the interface's picture,
  // -1 none).
  int32_t m_lpPicture = -1;
};

// Types 3 and 4. Payload words: the group's world id, the longest time (ms).
class cVodizoZcenarioCreateSign : public cVodizoZcenarioWords {
 public:
  // The arrow (and, for type 4, the marker) is loaded with the element.
  explicit cVodizoZcenarioCreateSign(int32_t type);
  cVodizoZcenarioCreateSign(const cVodizoZcenarioCreateSign&) = delete;
  cVodizoZcenarioCreateSign& operator=(const cVodizoZcenarioCreateSign&) = delete;
  ~cVodizoZcenarioCreateSign() override;

  int32_t& m_iID() { return m_iWords[0]; }
  int32_t& m_iMaxTime() { return m_iWords[1]; }
  int32_t m_iOnlyID = -1;
  // What the interface shows of the sign, kept from one update to the next.
  S_POINTER_SIGN m_Sign;

 protected:
  int Fire() override;
  bool IsFinished() override;
  int SaveLoadOwn(C_SAVELOAD& s) override;
};
