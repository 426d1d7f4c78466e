// The save/load object: the one path through which the game state is written and
// read. Every persistent class has one routine, Class::Class__SaveLoad (stream,
// object), that serves both directions: a null stream returns 0 at once; otherwise
// it passes each field, in a fixed order, to ChunkCall, ChunkData or Raw (or calls a
// sub-object's routine directly) and returns the sum of what they returned, which
// is the number of bytes written when saving and 0 when loading. Work that only one
// direction needs is guarded by IsLoading or IsSaving.
//
// A load either succeeds whole or leaves every field it reached as it was: the
// object remembers the bytes under each transfer (and under each direct assignment
// a routine announces with Remember) and puts them back when the stream fails.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Chronos.h"
#include "core/FilePacked.h"
#include "save/FileChunked.h"

class C_The_ZoneEffets;
class CameraSarvekliere;
class Riviere;
class cSeasons;
class cVodizoZcenarioList;

// The world's own objects a saved game holds, each none where the world has none: what
// the save and the load act on beside the modules that keep their global names.
struct S_SAVED_PARTS {
  cSeasons* lpSeasons = nullptr;
  cVodizoZcenarioList* lpVodizoZcenarioList = nullptr;
  C_The_ZoneEffets* The_Zone_Effets = nullptr;
  Riviere* codage_riviere = nullptr;
  // Where a loaded game's anthill camera is made: the world's holder, handed by the
  // world's load of its saved game; without one, the camera module's own.
  std::unique_ptr<CameraSarvekliere>* lpCameraSarvekliere = nullptr;
};

enum E_SAVELOAD_MODE {
  SAVELOAD_READ_FILE = 0,
  SAVELOAD_WRITE_FILE = 1,
  SAVELOAD_READ_MEMORY = 2,
  SAVELOAD_WRITE_MEMORY = 3,
  SAVELOAD_COUNT = 4,
  SAVELOAD_WRITE_NETWORK = 5,
  SAVELOAD_READ_NETWORK = 6,
  SAVELOAD_COUNT_NETWORK = 7,
  SAVELOAD_IDLE = 8
};

// What a save or a load came to. A refused save (a tutorial, a network game, a disk
// nearly full) is no failure: nothing was written and nothing needs reporting.
// A saved game's streams show no box of their own: the reader's or writer's words
// are the reason, kept for the trace, and the cause says the same to the player in
// the menus' language, so that the caller shows one box for one fault.
struct S_SAVELOAD_OUTCOME {
  enum { DONE = 0, REFUSED = 1, FAILED = 2 };
  int iResult = DONE;
  std::string szReason;
  std::string szCause;
  bool Done() const { return iResult == DONE; }
};

// The causes a load gives the player.
extern const char* const SAVE_DAMAGED;
extern const char* const SAVE_OF_ANOTHER_SET_UP;
extern const char* const SAVE_OF_A_LEVEL_NOT_HERE;
extern const char* const SAVE_NOT_OPENED;

// The one box of a save or load that did not happen: the file and the outcome's
// cause, in the menus' language ("GAME NOT SAVED: <path>" / "GAME NOT LOADED: <path>").
void ShowSaveLoadFault(const std::string& path, const S_SAVELOAD_OUTCOME& outcome, bool saving);

class C_SAVELOAD {
 public:
  enum { LOW_DISK_KB = 1024 };
  // The most bytes a saved game may hold, plain or unpacked: the largest world the
  // tables allow saves in a few tens of megabytes, so a larger file is damaged or
  // no save, and is refused before it is read.
  static constexpr uint64_t MAX_SAVE_BYTES = 256ull << 20;

  C_SAVELOAD() = default;
  ~C_SAVELOAD();
  C_SAVELOAD(const C_SAVELOAD&) = delete;
  C_SAVELOAD& operator=(const C_SAVELOAD&) = delete;

  // Modes 0, 2 and 6 read; 1, 3, 4, 5 and 7 write; 8 is idle.
  bool IsLoading() const {
    return iMode == SAVELOAD_READ_FILE || iMode == SAVELOAD_READ_MEMORY || iMode == SAVELOAD_READ_NETWORK;
  }
  bool IsSaving() const {
    return iMode == SAVELOAD_WRITE_FILE || iMode == SAVELOAD_WRITE_MEMORY || iMode == SAVELOAD_COUNT ||
           iMode == SAVELOAD_WRITE_NETWORK || iMode == SAVELOAD_COUNT_NETWORK;
  }
  int GetMode() const { return iMode; }

  // Sets the mode and opens the current stream: the file at path (modes 0 and 1), the
  // buffer (2, 3, 5, 6) or nothing (a count). A file that cannot be opened throws.
  C_FILE_CHUNKED* Open(int mode, const char* path, BYTE* buffer = nullptr, DWORD size = 0);

  // The three transfers, in the direction of the mode: a chunk whose body is the
  // routine run on the object; a chunk of `size` bytes at data; `size` bytes with no
  // header. Writing returns the bytes written (8 + body, 8 + size, size), reading 0.
  // Without a current stream they do nothing.
  int ChunkCall(int id, CHUNK_ROUTINE routine, void* object);
  int ChunkData(int id, void* data, int size);
  int Raw(void* data, int size);
  // Raw for a value that lives only while the routine runs (a count, a list number):
  // a failed load has nothing to put back there, so nothing is remembered.
  int Scratch(void* data, int size);
  // While loading, keeps the bytes at data so that a failed load restores them; for
  // fields a routine sets itself (a default before a read, a fix-up after one).
  void Remember(void* data, int size);
  // Fails the current stream with a reason (a value read that is out of its bounds),
  // and the cause the player is told (the save is damaged unless said otherwise).
  void Refuse(const std::string& reason, const char* cause = nullptr);

  // Saves the whole game of `world` at path. Refused in the two tutorials (outside a
  // skirmish), in a network session and below 1024 KB of free disk.
  S_SAVELOAD_OUTCOME Save(const S_SAVED_PARTS& world, const char* path);
  // Loads the whole game from a plain or packed save into `world`.
  S_SAVELOAD_OUTCOME Load(const S_SAVED_PARTS& world, const char* path);
  // The preview: the first six values of the game header. The mode stays a reading
  // one until the following Load, so that IsLoading answers true in between.
  S_SAVELOAD_OUTCOME LoadParts(const char* path);
  // Opens a save for reading: plain, from the file; packed, from the packed reader's
  // unpacked buffer (handed back through packed, to be deleted after the stream).
  C_FILE_CHUNKED* OpenForLoad(const char* path, C_FILE_PACKED** packed);
  // The seek of the current stream.
  int SeekChunk(int id);
  // Runs the game's chunk of `world` on the current stream, then closes it (a file
  // written lands); returns the chunk's bytes when writing.
  int SaveLoadCurrentFile(const S_SAVED_PARTS& world);
  // The same with the network state's chunk of `world`.
  int SaveLoadNetworkToFile(const S_SAVED_PARTS& world);
  // No current stream, idle.
  void Reset();
  // 1 when at least 1024 KB are free on the drive of the current folder, or when the
  // free space is unknown.
  int IsEnoughDiskSpace() const;
  // Called each frame while automatic saving is on; no game is saved automatically.
  void AutomaticSave(int elapsedMs);

  // The state of `world` a network game hands from host to guest, in a memory buffer:
  // its size with a margin for the signature and the end marker, the state written
  // into a buffer of that size (true only when all of it went there), and read back:
  // false, with every field as it was, when the buffer cannot be opened or its state
  // is broken.
  int SizeNetworkState(const S_SAVED_PARTS& world);
  bool SaveNetworkState(const S_SAVED_PARTS& world, BYTE* buffer, DWORD size);
  bool LoadNetworkState(const S_SAVED_PARTS& world, BYTE* buffer, DWORD size);

  int iMode = SAVELOAD_IDLE;
  // The automatic-save period in milliseconds: ZEDI.INI [SAVELOAD] AutomaticTime x 1000.
  int32_t iAutomaticSavePeriod = 60000;
  // Set while a saved game is being loaded at the start of a mission.
  uint8_t bLoadingSavedGame = 0;
  // Set while the network state is written for the per-step digest that the machines
  // of a game compare: what only drawing advances (a unit's pose as drawn is moved
  // only where that unit is on screen) and the time each machine has run the game go
  // as zeros there.
  uint8_t bDigest = 0;
  C_FILE_CHUNKED* lpCurrentFile = nullptr;
  // The world's own objects the game's chunk or the network state's saves or loads,
  // while its stream runs.
  const S_SAVED_PARTS* lpWorld = nullptr;

 private:
  // Ends a load: closes the stream and the packed reader; on a failure puts back
  // every remembered field and returns to idle.
  S_SAVELOAD_OUTCOME EndLoad(C_FILE_PACKED* packed, std::string exceptionText, bool keepMode);
  void CloseCurrent();
  int RunOnCurrentAndClose(int id, CHUNK_ROUTINE routine);

  // The player's cause of the current stream's refusal, when a routine gave one.
  const char* lpRefusalCause = nullptr;

  struct S_KEPT {
    void* lpData;
    std::vector<uint8_t> Bytes;
  };
  std::vector<S_KEPT> Kept;
};

extern C_SAVELOAD* lpSaveLoad;
// Automatic saving is on (the command-line switch "/-" turns it off): only then is
// its period read.
extern BYTE bAutomaticSave;

// Starts the object in mode 8 and, unless the command line turned automatic saving
// off, reads ZEDI.INI [SAVELOAD] AutomaticTime (seconds, default 60).
void InitPackSAVELOAD();
void ClosePackSAVELOAD();

// True while a saved game is being loaded.
bool IsLoadingSavedGame();

// The body of a saved game's chunk 0, with the world's own objects the stream names
// (without them, those parts are saved empty and loaded nowhere).
int C_SAVELOAD__SaveLoad_Game(C_FILE_CHUNKED* stream, void* object);

// Names the world a stream of the whole game or of the network state acts on, for the
// stream's length.
class cStreamWorld {
 public:
  cStreamWorld(C_SAVELOAD& saveLoad, const S_SAVED_PARTS& world) : s(saveLoad) { s.lpWorld = &world; }
  ~cStreamWorld() { s.lpWorld = nullptr; }
  cStreamWorld(const cStreamWorld&) = delete;
  cStreamWorld& operator=(const cStreamWorld&) = delete;

 private:
  C_SAVELOAD& s;
};

// ".\SAVEGAME\" + player + "\" + file, the player's name reduced to one safe path
// component; empty when there is no player name (then nothing is saved).
std::string PlayerSavePath(const char* file);

// Set when a save the program was to keep failed: the last game, or the save a run
// asked for at its end. The program then ends with status 1; the reason was shown.
extern bool bKeptSaveFailed;

// Saves the game of `world` as the player's "LastSave.SAV". Nothing without a player name; a
// save that fails shows a box naming the file and the reason.
S_SAVELOAD_OUTCOME SaveLastGame(const S_SAVED_PARTS& world);

// Removes the player's "LastSave.SAV". After a victory the last game is the next
// mission's start, written when that mission starts: a game kept from before the win
// must not be what "Continue" resumes should the program end first. A file that cannot
// be removed is traced.
void DropLastGame();

// A plain save of `world` as "SAVEGAME\QUICKSAVE.SAV"; nothing starts it.
S_SAVELOAD_OUTCOME QuickSave(const S_SAVED_PARTS& world);

// The clock's question: whether the save/load object is reading a state now.
class cSaveLoadState : public ISaveLoadState {
 public:
  bool IsLoading() const override;
};
