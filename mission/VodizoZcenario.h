// The mission's scenario script: a flat list of at most 512 elements read from the
// level's ".SCE" file. Every element waits for its trigger element to be done, counts
// down its delay, fires once, and then runs its completion test in each update until
// it is done.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/ByteStream.h"

class C_FILE_CHUNKED;
class C_SAVELOAD;

// A payload that holds a value its kind cannot take (a count or a length beyond what
// the reader allows, a period of no length): the script is refused with this reason.
class ScenarioPayloadError : public ByteStreamError {
 public:
  using ByteStreamError::ByteStreamError;
};

enum {
  SCENARIO_MAX_ELEMENTS = 512,
  SCENARIO_NB_KINDS = 120,
  SCENARIO_HEADER_BYTES = 16,
  SCENARIO_RECORD_HEADER_BYTES = 24,
};

// Bits of cVodizoZcenario::m_dwEventState.
enum : uint32_t { SCENARIO_ACTIVATED = 1, SCENARIO_DONE = 2 };

// What one update of an element returns.
enum { SCENARIO_WAITING = 0, SCENARIO_FIRED = 1, SCENARIO_FINISHED = 2 };

class cVodizoZcenario {
 public:
  cVodizoZcenario() = default;
  virtual ~cVodizoZcenario() = default;
  cVodizoZcenario(const cVodizoZcenario&) = delete;
  cVodizoZcenario& operator=(const cVodizoZcenario&) = delete;

  // The common step: completion test once activated; otherwise trigger, delay and
  // firing. Returns SCENARIO_WAITING, SCENARIO_FIRED or SCENARIO_FINISHED.
  int Update(int ms);

  // Reads the kind's payload, pads included, in file order. Throws ByteStreamError
  // on a short payload, ScenarioPayloadError on a value the kind refuses. A kind that
  // can read its whole payload and still not act on it sets m_szRefusal instead.
  virtual void ReadPayload(ByteReader& in);

  // The element's run-time state in a saved game: its trigger, its delay and its
  // state, then what its kind keeps. The element of a loaded game is the one the
  // level's script made; the save brings back how far it got.
  static int cVodizoZcenario__SaveLoad(C_FILE_CHUNKED* stream, void* object);

  bool IsActivated() const { return (m_dwEventState & SCENARIO_ACTIVATED) != 0; }
  bool IsDone() const { return (m_dwEventState & SCENARIO_DONE) != 0; }

  int32_t m_iEventType = 0;
  int32_t m_lWaitForEvent = -1;
  int32_t m_lTimeBeforeActivate = 0;
  uint32_t m_dwEventState = 0;
  int32_t m_iEventID = 0;
  // Why the payload read cannot be acted on, empty when it can: the list then keeps
  // the element's place with one that does nothing and names it.
  std::string m_szRefusal;

 protected:
  // The kind's action when it fires. Returns SCENARIO_FIRED, or SCENARIO_FINISHED
  // after setting the state itself when the kind finds its object missing.
  virtual int Fire() { return SCENARIO_FIRED; }
  // The completion test, in each update after firing; m_iElapsed holds the update's
  // milliseconds.
  virtual bool IsFinished() { return true; }
  // What the kind keeps beyond the common state, through the save/load object.
  virtual int SaveLoadOwn(C_SAVELOAD&) { return 0; }
  // For a kind that cannot act: activated and done at once.
  int32_t m_iElapsed = 0;
  int GiveUp() {
    m_dwEventState |= SCENARIO_ACTIVATED | SCENARIO_DONE;
    return SCENARIO_FINISHED;
  }
};

class cVodizoZcenarioList {
 public:
  cVodizoZcenarioList() = default;
  virtual ~cVodizoZcenarioList();
  cVodizoZcenarioList(const cVodizoZcenarioList&) = delete;
  cVodizoZcenarioList& operator=(const cVodizoZcenarioList&) = delete;

  // Reads the script file into the slots. A file that is missing, short, or holds a
  // record of an unknown kind refuses the whole script: one message box names the
  // file, the record and the reason, the list stays empty, and the result is -1.
  // Returns 0 when the script was read.
  int Load(const char* path);
  // The same from bytes already read; `name` is the file named in the box.
  int LoadBytes(std::span<const uint8_t> bytes, const char* name);
  // One update pass over the slots in order; an element that finishes ends it.
  void Update(int ms);
  // The element of that id: the slot equal to the id first, else the lowest slot.
  cVodizoZcenario* FindElement(int32_t id) const;
  // Deletes every element; count 0.
  void Clear();
  // The script's state in a saved game: the success counter, the number of leading
  // elements, then each of them. A load of more elements than the level's script has,
  // or of a counter outside 0-100, fails.
  static int cVodizoZcenarioList__SaveLoad(C_FILE_CHUNKED* stream, void* object);

  cVodizoZcenario* lpScenariolist[SCENARIO_MAX_ELEMENTS] = {};
  int32_t iNbScenarii = 0;
  int32_t iMissionPercentSuccessCounter = 0;
};

// The mission's script, owned by the mission's world; null outside a mission.
extern cVodizoZcenarioList* lpVodizoZcenarioList;

// Mission start: `list` becomes the list lpVodizoZcenarioList names, with the script
// that the level's MISSTP.INI names ([SCENARIO] FILENAME; "NULL" for none). The close
// forgets it.
void InitPackVodizoZcenario(cVodizoZcenarioList& list);
void ClosePackVodizoZcenario();

// The script file name in a FILENAME value: upper-cased, cut right after ".SCE".
std::string ScenarioFileName(const char* value);
// Whether a name is one file of the level folder (no folder part).
bool IsBareFileName(const std::string& name);
