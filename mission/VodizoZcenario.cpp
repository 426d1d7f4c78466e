#include "mission/VodizoZcenario.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "ai/ArmyManager.h"
#include "core/Erreur.h"
#include "core/File.h"
#include "core/IniFile.h"
#include "core/Trace.h"
#include "mission/ScenarioKinds.h"
#include "mission/ScenarioKindsOwn.h"
#include "platform/ByteStream.h"
#include "platform/win/MessageBox.h"
#include "world/Niveaux.h"
#include "world/PlayerView.h"
#include "world/TutorialControls.h"

cVodizoZcenarioList* lpVodizoZcenarioList = nullptr;

void cVodizoZcenario::ReadPayload(ByteReader&) {}

int cVodizoZcenario::Update(int ms) {
  if (IsActivated()) {
    m_iElapsed = ms;
    if (!IsFinished()) return SCENARIO_WAITING;
    m_dwEventState |= SCENARIO_DONE;
    return SCENARIO_FINISHED;
  }
  if (m_lWaitForEvent != -1) {
    // A trigger that names no element never counts as done (reported at load).
    const cVodizoZcenario* trigger =
        lpVodizoZcenarioList ? lpVodizoZcenarioList->FindElement(m_lWaitForEvent) : nullptr;
    if (!trigger || !trigger->IsDone()) return SCENARIO_WAITING;
  }
  if (m_lTimeBeforeActivate >= 0) {
    m_lTimeBeforeActivate -= ms;
    if (m_lTimeBeforeActivate >= 0) return SCENARIO_WAITING;
  }
  m_lTimeBeforeActivate = -1;
  m_dwEventState |= SCENARIO_ACTIVATED;
  return Fire();
}

cVodizoZcenarioList::~cVodizoZcenarioList() { Clear(); }

void cVodizoZcenarioList::Clear() {
  for (cVodizoZcenario*& element : lpScenariolist) {
    delete element;
    element = nullptr;
  }
  iNbScenarii = 0;
}

namespace {

void Refuse(const char* name, const std::string& reason) {
  const std::string text = std::string("Probleme: le script ") + name + " est refuse : " + reason + "\n";
  MessageBox(nullptr, text.c_str(), name, MB_OK);
}

}  // namespace

int cVodizoZcenarioList::Load(const char* path) {
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!ReadWholeFile(path, &data, &size)) {
    Clear();
    Refuse(path, "fichier introuvable ou illisible");
    return -1;
  }
  std::unique_ptr<BYTE[]> owned(data);
  return LoadBytes({data, size}, path);
}

int cVodizoZcenarioList::LoadBytes(std::span<const uint8_t> bytes, const char* name) {
  Clear();
  ByteReader in(bytes, name);
  int32_t record = -1;
  std::string refusals;
  try {
    in.Skip(4);
    uint32_t count = in.U32();
    if (count > SCENARIO_MAX_ELEMENTS) count = SCENARIO_MAX_ELEMENTS;
    in.Skip(8);
    for (record = 0; record < static_cast<int32_t>(count); ++record) {
      const int32_t type = in.I32();
      const int32_t trigger = in.I32();
      const int32_t delay = in.I32();
      const uint32_t state = in.U32();
      const int32_t id = in.I32();
      in.Skip(4);
      std::unique_ptr<cVodizoZcenario> element = CreateVodizoZcenario(type);
      if (!element) {
        Clear();
        Refuse(name, "element " + std::to_string(record) + " : type " + std::to_string(type) + " inconnu");
        return -1;
      }
      element->ReadPayload(in);
      if (!element->m_szRefusal.empty()) {
        // One element the script cannot act on: the rest of the script still runs, and
        // its place holds an element that is done as soon as it fires.
        refusals += "element " + std::to_string(record) + " : " + element->m_szRefusal + "\n";
        element = std::make_unique<cVodizoZcenario>();
      }
      element->m_iEventType = type;
      element->m_lWaitForEvent = trigger;
      element->m_lTimeBeforeActivate = delay;
      element->m_dwEventState = state;
      element->m_iEventID = id;
      lpScenariolist[record] = element.release();
      iNbScenarii = record + 1;
    }
  } catch (const ByteStreamError& e) {
    Clear();
    const std::string where = record < 0 ? std::string("en-tete") : "element " + std::to_string(record);
    const bool refused = dynamic_cast<const ScenarioPayloadError*>(&e) != nullptr;
    Refuse(name, where + " : " + (refused ? e.what() : "fichier trop court"));
    return -1;
  }
  if (!refusals.empty()) {
    const std::string text = std::string("Probleme: dans le script ") + name +
                             ", ces elements sont refuses, le reste est garde :\n" + refusals;
    MessageBox(nullptr, text.c_str(), name, MB_OK);
  }
  for (int32_t i = 0; i < iNbScenarii; ++i) {
    const int32_t trigger = lpScenariolist[i]->m_lWaitForEvent;
    if (trigger != -1 && !FindElement(trigger)) {
      const std::string line = std::string("cVodizoZcenarioList::Load : ") + name + " : element " + std::to_string(i) +
                               " attend l'element " + std::to_string(trigger) + " qui n'existe pas\n";
      WriteLog(line.c_str());
    }
  }
  WarnUnknownScriptIds(*this, name);
  return 0;
}

void cVodizoZcenarioList::Update(int ms) {
  // The frame's order of steps is followed through this line.
  NoteTrace("cVodizoZcenarioList::Update", ms);
  for (int32_t i = 0; i < iNbScenarii; ++i) {
    cVodizoZcenario* element = lpScenariolist[i];
    if (!element || element->IsDone()) continue;
    if (element->Update(ms) == SCENARIO_FINISHED) return;
  }
}

cVodizoZcenario* cVodizoZcenarioList::FindElement(int32_t id) const {
  const uint32_t slot = static_cast<uint32_t>(id);
  if (slot < SCENARIO_MAX_ELEMENTS && lpScenariolist[slot] && lpScenariolist[slot]->m_iEventID == id)
    return lpScenariolist[slot];
  for (cVodizoZcenario* element : lpScenariolist)
    if (element && element->m_iEventID == id) return element;
  return nullptr;
}

std::string ScenarioFileName(const char* value) {
  std::string name = value ? value : "";
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const size_t sce = name.find(".SCE");
  if (sce != std::string::npos) name.resize(sce + 4);
  return name;
}

bool IsBareFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
}

void InitPackVodizoZcenario(cVodizoZcenarioList& list) {
  lpVodizoZcenarioList = &list;
  const std::string folder = std::string(szLevelsFolder) + szMissionName + "\\";
  const std::string misstp = (bSkirmish ? "" : ".") + folder + "MISSTP.INI";
  char value[2048];
  {
    cIniFile ini(misstp.c_str(), nullptr, 1024);
    ini.GetString("SCENARIO", "FILENAME", "NULL", value);
  }
  const std::string name = ScenarioFileName(value);
  if (name == "NULL") return;
  // The script lives in the level folder: a value naming another folder is refused.
  if (!IsBareFileName(name)) {
    const std::string text = "Probleme: [SCENARIO] FILENAME=" + name + " ne nomme pas un fichier du niveau\n";
    MessageBox(nullptr, text.c_str(), misstp.c_str(), MB_OK);
    return;
  }
  lpVodizoZcenarioList->Load((folder + name).c_str());
}

void ClosePackVodizoZcenario() {
  // The script's pause (type 58) holds the game while the script alone runs. Left set
  // after its script has gone, nothing would lift it and the next mission, or a game
  // loaded in its place, would stand still; so it ends with the script that set it,
  // where the help object alone would keep it until another unfreeze element.
  if (ITutorialControls* controls = TutorialControls.Installed()) controls->SetGameFrozen(false);
  // So do the mouse buttons a script turned off (type 108): a network game's start
  // loads no mission units, which turn them on again for the other games.
  if (IPlayerView* view = PlayerView.Installed()) view->EnableMouseButtons();
  lpVodizoZcenarioList = nullptr;
}

int32_t MissionPercentSuccess() {
  return lpVodizoZcenarioList ? lpVodizoZcenarioList->iMissionPercentSuccessCounter : 0;
}
