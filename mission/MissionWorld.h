// The world of a mission as the simulation owns it: its start from the level (or a
// saved game), its 50 ms step with that step's network messages, its checksum and its
// close. The program around it (the loading picture and bar, the interface's modules)
// takes its turns through IMissionShell, at fixed points of the start and close order,
// so that a headless test, a replay and every machine of a network game run the same
// world whatever is shown.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "mission/MissionNetwork.h"

class ArmeeManager;
class C_AH_THE_ANTHILLS;
class C_ZR_BLINKING_MODE;
class C_LIST_OF_OBJECTIVES;
class C_THE_CAMPS;
class C_THE_INSECT_TYPES;
class CameraSarvek;
class CameraSarvekliere;
class cAllResources;
class cCrossing;
class cGlobals;
class cHelix;
class cMeteo3D;
class PlanteMonde;
class PlantTypes;
class C_The_ZoneEffets;
class Monde;
class Niveau;
class Projectile;
struct DeplacementGroupe;
class Riviere;
class Terrain;
class cSeasons;
class cVodizoZcenarioList;
class cZRList;
struct S_SAVED_PARTS;

// The interface's modules that start and close among the world's, in their places of
// the order.
enum class eShellStage {
  LOADING,           // the per-mission reset of the view, the loading picture and bar
  PANELS,            // the interface's panels, on the player's anthill
  CONTROLLER,        // the in-game controller
  GROUND_SELECTION,  // the marker of the ground selection
  FLYING_ICONS,      // the flying icons
  GROUP_SELECTION,   // the selection of groups
  TEXTS,             // the text zones
  CURSOR,            // the software cursor (start only)
};

class IMissionShell {
 public:
  virtual ~IMissionShell() = default;
  // One step of the loading bar; in a network game it also waits at the loading
  // barrier.
  virtual void Progress() = 0;
  virtual void Start(eShellStage stage) = 0;
  virtual void Close(eShellStage stage) = 0;
};

// A shell with no screen: no loading bar and no interface.
class cQuietMissionShell : public IMissionShell {
 public:
  void Progress() override {}
  void Start(eShellStage) override {}
  void Close(eShellStage) override {}
};

// How a start went. A saved game that cannot be read stops it: the file and the
// reason (the reader's words, and the cause in the menus' language) are kept, and whether
// the refusal came at the save's header, before anything of the level was set up.
struct S_WORLD_START {
  bool bRefused = false;
  bool bBeforeSetUp = false;
  // Started on a saved game: its first frame keeps the loaded step.
  bool bOnSave = false;
  std::string szPath;
  std::string szReason;
  std::string szCause;
};

// An ended game (network game over, resynchronisation, victory or defeat) or the
// interface's request opens the menu.
bool MenuRequested();

// What one 50 ms step takes besides the world. A network game's messages of the step
// come from the network module the world started, the player's orders from the
// interface's calls made since the last step.
struct S_STEP_INPUT {
  // The frame holds time for another step after this one.
  bool bMoreToCome = false;
  // False: only the clock's motion step moves on (and a network game takes its
  // messages); the world stands still.
  bool bSimulate = true;
};

// A mission's world. It holds one ordered list of modules, each with its start and
// its close: its start runs the starts in the list's order, its close runs the closes
// in the same list read backwards, so that the close order cannot drift from the start
// order. Each close takes down whatever of its module exists, so a start stopped by an
// error (or a refused saved game) closes cleanly. The modules keep the global names
// the code and the data's readers use (`monde`, `lpTheCamps`, `sol`, ...): each
// is set while its module stands. One world lives at a time; `lpMissionWorld` names it
// while it lives.
//
// The order, as the world starts it (its close runs it backwards):
//   the loading picture and bar; the unit lists; the world ids; the network manager;
//   the random table and the motion clock; the army managers; the thunder's receiver;
//   the players' numbers; the engine's objects; the world table; the level grid; the
//   world manager; the quadtree roots; the global record; the insect types; the
//   cameras; outside a network game the resource zones' list, their blinking, the
//   anthills and the work preferences; the AI's receiver; the camps; the river; the
//   terrain; the groups' paths; the armies; the interface's panels; the projectiles;
//   the in-game controller; the plants; the effects' rates and lists; the ground
//   selection; the weather; the seasons; the flying icons; the debugging marks; the
//   script; the group selection; the text zones; outside a network game the
//   resources, the zones' file and the helix; the crossings; the objectives; the zone
//   effects; the level's units; the cameras' aim; the software cursor; the anthill
//   camera; the saved game (or the anthills' first layout); the chat; the impacts.
class cMissionWorld : public INetworkStateWorld {
 public:
  // `shell` takes the program's turns in the start and the close; it outlives the
  // world.
  explicit cMissionWorld(IMissionShell& shell);
  // A world dropped while started is closed as not played; one never started closes
  // nothing.
  ~cMissionWorld();
  cMissionWorld(const cMissionWorld&) = delete;
  cMissionWorld& operator=(const cMissionWorld&) = delete;

  // Starts every module in its order, then lays out the level's camps, units and
  // anthills (or loads the saved game the menus chose) and points the cameras.
  S_WORLD_START Start();

  // One 50 ms step of game time: the clock's motion step moves on; a network game takes
  // that step's messages; then, when simulated, the world moves. False when the
  // stepping must stop after this step: a resynchronisation was requested, or a menu
  // asked for, in a network game.
  bool Step(const S_STEP_INPUT& input);

  // Adds `dt` ms of game time to the accumulator and runs every whole 50 ms step it
  // holds, less a wait for lagging players, which is not caught up afterwards.
  void RunSteps(int dt, bool simulate);

  // A CRC-32 of the game's step, the random sequences, every group and member of the
  // world (their groups counted into `groups` when given), the anthills' stocks and
  // places and the resource zones; PrintChecksum writes it to the log when
  // SARVEK_WORLD_CHECKSUM is 1.
  uint32_t Checksum(int32_t* groups = nullptr) const;
  void PrintChecksum() const;

  // A CRC-32 of the world's network state, less what the machines do not share (what
  // only drawing advances, the time this machine has run the game); false when the
  // state could not be written whole. TraceNetworkStateHash writes it to the log
  // ("Network state <step> : XXXXXXXX") when bTraceNetworkState is set.
  bool NetworkStateHash(uint32_t* crc) const;
  void TraceNetworkStateHash(int32_t step) const;

  // Closes every module, last in the order first, whatever of each exists; once only,
  // and not at all after a start refused at the save's header, which set nothing up.
  // `played`: the world was set up and played, so its checksum is told (when asked
  // for) and an abandoned campaign mission is kept as the last game.
  void Close(bool played);

  // What of the world's own its saved game holds.
  S_SAVED_PARTS SavedParts() const override;

  // Empties the world for a network state to be read back into it: what holds objects
  // goes first, then the world manager, the camps, the armies and the projectiles are
  // made anew in the order the start makes them.
  void RemakeForNetworkState() override;

  struct S_MODULE;

  // Each step traces the world's network state hash: set by whoever makes the world, from
  // the program's bNetworkStateHash.
  bool bTraceNetworkState = false;

  // The modules' objects the world owns, in the modules' order: each is made by its
  // module's start and dropped by its close, and the global of the same name points at
  // it while it stands, set and cleared by the world alone.
  std::unique_ptr<Niveau> lpCodageNiveau;
  std::unique_ptr<Monde> monde;
  std::unique_ptr<cGlobals> lpGlobals;
  std::unique_ptr<C_THE_INSECT_TYPES> lpInsecteTypes;
  std::unique_ptr<CameraSarvek> lpCameraSarvek;
  // Outside a network game only, the three next.
  std::unique_ptr<cZRList> lpZRList;
  std::unique_ptr<C_ZR_BLINKING_MODE> lpZRBlinkingMode;
  std::unique_ptr<C_AH_THE_ANTHILLS> lpTheAnthills;
  std::unique_ptr<C_THE_CAMPS> lpTheCamps;
  std::unique_ptr<Riviere> codage_riviere;
  std::unique_ptr<Terrain> sol;
  std::unique_ptr<DeplacementGroupe> lpDeplacementGroupe;
  std::unique_ptr<ArmeeManager> lpArmeeManager;
  std::unique_ptr<Projectile> lpProjectile;
  std::unique_ptr<PlanteMonde> lpPlanteMonde;
  std::unique_ptr<PlantTypes> lpPlantTypes;
  std::unique_ptr<cMeteo3D> lpMeteo3D;
  std::unique_ptr<cSeasons> lpSeasons;
  std::unique_ptr<cVodizoZcenarioList> lpVodizoZcenarioList;
  // Outside a network game only.
  std::unique_ptr<cAllResources> lpAllResources;
  std::array<std::unique_ptr<cHelix>, 5> lpHelix;
  // With a 3D engine only: its tunnels are models.
  std::unique_ptr<cCrossing> lpCrossing;
  std::unique_ptr<C_LIST_OF_OBJECTIVES> lpListOfObjectives;
  std::unique_ptr<C_The_ZoneEffets> The_Zone_Effets;
  // Made by the saved game's load or after the anthills' layout, where the player has
  // an anthill (never in a network game).
  std::unique_ptr<CameraSarvekliere> lpCameraSarvekliere;
  // The network library's chat, made through the network service.
  std::unique_ptr<IMissionChat> lpChat;

 private:
  IMissionShell& shell;
  // True from the start of the modules to the close: a world never started, or whose
  // start set nothing up, closes nothing.
  bool bOpen = false;
};

extern cMissionWorld* lpMissionWorld;

// What of its own the world that stands holds in a saved game; nothing without one.
S_SAVED_PARTS SavedPartsOfTheWorld();

// Milliseconds of game time not yet stepped; lives for the whole program.
extern uint32_t dwStepAccumulator;

// The world's frame-rate updates, around the interface's own. `dt` is the frame's game
// time. `pause`, when given, is called between the updates with a count, so that the
// program can take the input that came meanwhile; a frame gives it the same points
// whatever the program.
using WorldFramePause = void (*)(int times);

// What a frame's start hands on to its end: the world's calendar the frame read, and
// whether it started the winter.
struct S_WORLD_FRAME {
  cSeasons* lpSeasons = nullptr;
  bool bWinterStarted = false;
};

// Before the interface's update: the winter's start, the seasons, the resources, the
// blinking zones, the effect lists, the lights, the messages' age, the army managers
// and the civilized camps. `seasons` is the calendar of the world the frame plays (none
// when it holds none).
S_WORLD_FRAME StartMissionWorldFrame(cSeasons* seasons, int dt, WorldFramePause pause = nullptr);
// After the steps and the interface's pending actions: the impacts.
void UpdateMissionWorldImpacts(int dt);
// After the picture is shown: a winter started in this frame silences the ambient
// sounds from the second year on.
void EndMissionWorldFrame(const S_WORLD_FRAME& frame);

// Set for a network game whose machines trace, at each step, a CRC-32 of their network
// state ("Network state <step> : XXXXXXXX"); what only drawing advances is left out. A
// world made while it is set traces (bTraceNetworkState).
extern bool bNetworkStateHash;

// In a skirmish, the alliances chosen in its set-up: each checked computer slot i is
// allied both ways with the player's camp as camp i + 7; when any was, the unchecked
// computer slots are allied with each other.
void MakeSkirmishAlliances();

// The global game record, made at the mission start and deleted at its close: the
// world's own, or (for the lower folders' tests) one made without a world. A record
// that stands already is kept and its classes read again.
void InitPackGlobals(cMissionWorld& world);
void ClosePackGlobals(cMissionWorld& world);
void InitPackGlobals();
void ClosePackGlobals();

// A step of the start and close order that holds no state of its own.
void InitPackDebugLookAtList();
void ClosePackDebugLookAtList();
