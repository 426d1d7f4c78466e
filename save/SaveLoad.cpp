/*
 * Runs the saving and loading of games over one current chunked file, which the save/load object
 * owns and closes before opening another. Save writes the game as a chunk of id 0 and commits the
 * file only when nothing failed; Load reads the same chunk back, from the file itself or from
 * memory when the file is packed. The same chunk calls serve both directions, the mode set by Open
 * deciding which. While loading, the bytes about to be overwritten are kept, and EndLoad puts them
 * back if the load failed. Failures, thrown or marked on the file, end up in an outcome holding a
 * reason for the trace and a cause for the player.
 */
#include "save/SaveLoad.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "core/Erreur.h"
#include "core/Fichier.h"
#include "core/GameSettings.h"
#include "core/IniFile.h"
#include "net/Reseau.h"
#include "platform/win/Afx.h"
#include "platform/win/File.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Path.h"
#include "platform/win/Window.h"
#include "save/SaveLoadGame.h"
#include "world/Niveaux.h"

// Null until InitPackSAVELOAD and again after ClosePackSAVELOAD, so the free functions below test
// it before use.
C_SAVELOAD* lpSaveLoad = nullptr;

// Cleared by the command-line switch that turns automatic saving off.
BYTE bAutomaticSave = 1;

// Set by SaveLastGame when a headless run fails to write its save; nothing here clears it, so one
// failure marks the whole run.
bool bKeptSaveFailed = false;

namespace {
const char* const kCannotOpen = "Probleme a l'ouverture du fichier!\n";
const char* const kCannotWrite = "Probleme a l'ecriture du fichier!\n";

// Only a file that could not be created at all was not opened; any later failure
// (a write, the flush, taking the old file's place) is one of writing.
const char* FailureKind(const char* thrown) {
  // Only the prefix is compared, as the thrown text goes on after it with details of the file.
  const size_t n = std::strlen(FichierEcriture::OPEN_FAILED);
  return thrown && std::strncmp(thrown, FichierEcriture::OPEN_FAILED, n) == 0 ? kCannotOpen : kCannotWrite;
}

// A player's folder may be missing (removed since, or never made for a name given
// outside the menus): the folders on the way to a save are made as it is written.
void MakeFoldersOf(const std::string& path) {
  // For ".\SAVEGAME\P1\LastSave.SAV" this makes ".", ".\SAVEGAME" and ".\SAVEGAME\P1"; the last
  // part, the file, is left out. A leading separator gives no folder to make. Results are ignored
  // because a folder that already exists also makes the call fail; a folder really missing shows
  // when the file is created.
  for (size_t at = path.find_first_of("\\/"); at != std::string::npos; at = path.find_first_of("\\/", at + 1))
    if (at > 0) CreateDirectory(path.substr(0, at).c_str(), nullptr);
}

// The fallback comes first even when the thrown text is null or empty, so the result is not empty:
// EndLoad takes an empty text to mean that nothing was thrown.
std::string ExceptionText(const char* thrown, const char* fallback) {
  return std::string(fallback) + (thrown && *thrown ? std::string("(") + thrown + ")\n" : "");
}

// What the player is told of a save that failed on the disk: the file writer's step
// and the system's reason, after the writer's name for the file.
std::string WriteCause(const char* thrown) {
  // A text such as "a.sav not written : disk full" gives "disk full", which ShowSaveLoadFault sets
  // into its sentence. Without the marker, the cause is chosen by the kind of failure.
  const char* const marker = " not written : ";
  const char* step = thrown ? std::strstr(thrown, marker) : nullptr;
  if (step) return step + std::strlen(marker);
  // This compares pointers, not texts: it holds because FailureKind returns the constant itself.
  return FailureKind(thrown) == kCannotOpen ? "the file cannot be created there" : "the file cannot be written";
}
}  // namespace

// These causes end the sentence "cannot be loaded: ... .", so they start in lower case and carry
// no full stop.
const char* const SAVE_DAMAGED = "it is damaged";
const char* const SAVE_OF_ANOTHER_SET_UP = "it was made for another level or set-up";
const char* const SAVE_OF_A_LEVEL_NOT_HERE = "it was made for a level that is not here";
const char* const SAVE_NOT_OPENED = "it is missing or cannot be read";

// An outcome without a cause still gives a whole sentence, from a default chosen by direction. The
// box takes the main window as its owner when there is one.
void ShowSaveLoadFault(const std::string& path, const S_SAVELOAD_OUTCOME& outcome, bool saving) {
  const std::string cause =
      outcome.szCause.empty() ? (saving ? "it cannot be written" : SAVE_DAMAGED) : outcome.szCause;
  const std::string caption = (saving ? "GAME NOT SAVED: " : "GAME NOT LOADED: ") + path;
  const std::string text = saving ? "The game cannot be saved in \"" + path + "\": " + cause + "."
                                  : "The saved game \"" + path + "\" cannot be loaded: " + cause + ".";
  CWnd* main = AfxGetMainWnd();
  MessageBox(main ? main->m_hWnd : nullptr, text.c_str(), caption.c_str(), MB_OK);
}

C_SAVELOAD::~C_SAVELOAD() { CloseCurrent(); }

void C_SAVELOAD::CloseCurrent() {
  delete lpCurrentFile;
  lpCurrentFile = nullptr;
}

// The mode is set before IsLoading() is asked, since the file's direction is derived from it. The
// returned file stays owned by this object: callers must not delete it, and the next Open or
// CloseCurrent ends it.
C_FILE_CHUNKED* C_SAVELOAD::Open(int mode, const char* path, BYTE* buffer, DWORD size) {
  CloseCurrent();
  iMode = mode;
  // A cause left by an earlier refusal must not be reported for this file.
  lpRefusalCause = nullptr;
  S_FILE_OPEN d;
  d.iMode = IsLoading() ? 0 : 1;
  if (mode == SAVELOAD_READ_FILE || mode == SAVELOAD_WRITE_FILE) {
    d.dwFlags = S_FILE_OPEN::NAMED_FILE | S_FILE_OPEN::BOXES_TO_TRACE |
                (mode == SAVELOAD_WRITE_FILE ? S_FILE_OPEN::REPLACE_WHOLE : 0);
    std::snprintf(d.szName, sizeof d.szName, "%s", path ? path : "");
  } else if (mode == SAVELOAD_READ_MEMORY || mode == SAVELOAD_WRITE_MEMORY || mode == SAVELOAD_WRITE_NETWORK ||
             mode == SAVELOAD_READ_NETWORK) {
    d.dwFlags = S_FILE_OPEN::MEMORY_BUFFER;
    d.lpBuffer = buffer;
    d.dwBufferSize = size;
    // A buffer that came from a file keeps the file's name, and is a saved game.
    if (path) {
      std::snprintf(d.szName, sizeof d.szName, "%s", path);
      d.dwFlags |= S_FILE_OPEN::BOXES_TO_TRACE;
    }
  }
  lpCurrentFile = new C_FILE_CHUNKED(d);
  return lpCurrentFile;
}

// The result is what was written; a load gives 0 even when it succeeds, so failure has to be asked
// of the file, not read from this value.
int C_SAVELOAD::ChunkCall(int id, CHUNK_ROUTINE routine, void* object) {
  if (!lpCurrentFile) return 0;
  S_CHUNK_DESCRIPTOR d;
  d.dwFlags = S_CHUNK_DESCRIPTOR::ROUTINE | S_CHUNK_DESCRIPTOR::CHECK_ID | (object ? S_CHUNK_DESCRIPTOR::USER : 0);
  d.dwId = static_cast<uint32_t>(id);
  d.lpRoutine = routine;
  d.lpUser = object;
  if (IsLoading()) {
    lpCurrentFile->ReadChunk(d);
    return 0;
  }
  return lpCurrentFile->WriteChunk(d);
}

// Since a load keeps the address as well as the old bytes, the data must stay at that address
// until EndLoad. A local variable or a block that may be freed before then belongs in Scratch.
int C_SAVELOAD::ChunkData(int id, void* data, int size) {
  if (!lpCurrentFile || size < 0) return 0;
  S_CHUNK_DESCRIPTOR d;
  d.dwFlags = S_CHUNK_DESCRIPTOR::DATA | S_CHUNK_DESCRIPTOR::CHECK_ID;
  d.dwId = static_cast<uint32_t>(id);
  d.dwSize = static_cast<uint32_t>(size);
  d.lpData = data;
  if (IsLoading()) {
    Remember(data, size);
    lpCurrentFile->ReadChunk(d);
    return 0;
  }
  return lpCurrentFile->WriteChunk(d);
}

int C_SAVELOAD::Raw(void* data, int size) {
  if (!lpCurrentFile || size < 0) return 0;
  if (IsLoading()) {
    Remember(data, size);
    lpCurrentFile->ReadBytes(data, static_cast<uint32_t>(size));
    return 0;
  }
  return lpCurrentFile->WriteBytes(data, static_cast<uint32_t>(size)) ? size : 0;
}

// Works as Raw does but keeps no copy, so a failed load leaves these bytes as read.
int C_SAVELOAD::Scratch(void* data, int size) {
  if (!lpCurrentFile || size < 0) return 0;
  if (IsLoading()) {
    lpCurrentFile->ReadBytes(data, static_cast<uint32_t>(size));
    return 0;
  }
  return lpCurrentFile->WriteBytes(data, static_cast<uint32_t>(size)) ? size : 0;
}

// Copies the present value, so it must run before the value is changed. The same address may be
// kept several times: EndLoad restores from the newest to the oldest, which leaves the oldest
// value in place.
void C_SAVELOAD::Remember(void* data, int size) {
  if (!IsLoading() || !data || size <= 0) return;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  Kept.push_back(S_KEPT{data, std::vector<uint8_t>(bytes, bytes + size)});
}

// The first failure wins: once the file has failed, later refusals change neither its reason nor
// the cause shown to the player.
void C_SAVELOAD::Refuse(const std::string& reason, const char* cause) {
  if (!lpCurrentFile || lpCurrentFile->Failed()) return;
  lpRefusalCause = cause;
  lpCurrentFile->Fail(reason);
}

// When the system cannot tell the free space, the save goes ahead and any shortage appears as a
// write failure.
int C_SAVELOAD::IsEnoughDiskSpace() const {
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
  if (!GetDiskFreeSpace(".\\", &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters)) return 1;
  // The cast comes first so that the whole product is computed in 64 bits. With 8 sectors of 512
  // bytes and 1000 free clusters: 8 x 512 x 1000 / 1024 = 4000 KB.
  const unsigned long long kb =
      static_cast<unsigned long long>(sectorsPerCluster) * bytesPerSector * freeClusters / 1024;
  return kb >= LOW_DISK_KB ? 1 : 0;
}

S_SAVELOAD_OUTCOME C_SAVELOAD::Save(const S_SAVED_PARTS& world, const char* path) {
  S_SAVELOAD_OUTCOME outcome;
  // The mission number alone does not decide: in a skirmish it may equal a tutorial's number
  // without the game being a tutorial.
  const bool tutorial = lpNiveaux && !bSkirmish &&
                        (iCurrentMission == lpNiveaux->tutorialOutdoor || iCurrentMission == lpNiveaux->tutorialIndoor);
  const bool network = lpReseau && lpReseau->bNetworkSession;
  // A refusal touches no file and differs from FAILED: SaveLastGame logs and shows only failures.
  if (tutorial || network || !IsEnoughDiskSpace()) {
    outcome.iResult = S_SAVELOAD_OUTCOME::REFUSED;
    outcome.szReason = tutorial ? "tutorial" : network ? "network game" : "disk nearly full";
    outcome.szCause = tutorial  ? "a tutorial is not saved"
                      : network ? "a network game is not saved"
                                : "the disk is nearly full";
    return outcome;
  }
  // The game is written beside the save and takes its place only when whole, so a
  // save that fails leaves the previous one as it was and nothing beside it.
  const std::string target = path ? path : "";
  // A name that just fills the buffer is refused too, as the ending zero needs a place. Without
  // this test, Open would cut the name and the save would go to another path.
  if (target.size() >= sizeof(S_FILE_OPEN::szName)) {
    outcome.iResult = S_SAVELOAD_OUTCOME::FAILED;
    outcome.szReason = std::string(kCannotOpen) + "(" + target + " : name too long)\n";
    outcome.szCause = "its name is too long";
    return outcome;
  }
  // Declared outside the try so that it lasts through the writing and the handling of a failure.
  const cStreamWorld named(*this, world);
  try {
    MakeFoldersOf(target);
    Open(SAVELOAD_WRITE_FILE, target.c_str());
    ChunkCall(0, C_SAVELOAD__SaveLoad_Game, this);
    // Failed() is asked after the close, so a fault that arises while closing also keeps the file
    // from taking the old save's place.
    lpCurrentFile->Close();
    if (lpCurrentFile->Failed()) {
      outcome.iResult = S_SAVELOAD_OUTCOME::FAILED;
      outcome.szReason = lpCurrentFile->Reason();
      outcome.szCause = "the game's data could not be written whole";
    } else {
      lpCurrentFile->Commit();
    }
  } catch (const char* text) {
    outcome.iResult = S_SAVELOAD_OUTCOME::FAILED;
    outcome.szReason = ExceptionText(text, FailureKind(text));
    outcome.szCause = WriteCause(text);
  } catch (const std::exception& e) {
    outcome.iResult = S_SAVELOAD_OUTCOME::FAILED;
    outcome.szReason = ExceptionText(e.what(), kCannotWrite);
    outcome.szCause = WriteCause(e.what());
  }
  // A file not committed is dropped here with what was written of it.
  CloseCurrent();
  iMode = SAVELOAD_IDLE;
  return outcome;
}

// The packed reader is handed out through the parameter as soon as it exists, so that EndLoad can
// delete it even when a later step here throws. A null result means the stream could not be
// unpacked.
C_FILE_CHUNKED* C_SAVELOAD::OpenForLoad(const char* path, C_FILE_PACKED** packed) {
  S_FILE_OPEN d;
  d.dwFlags = S_FILE_OPEN::NAMED_FILE | S_FILE_OPEN::BOXES_TO_TRACE;
  d.iMode = 0;
  std::snprintf(d.szName, sizeof d.szName, "%s", path ? path : "");
  *packed = new C_FILE_PACKED(d);
  // The size is asked before a byte is read into memory, whole (past 4 GB too).
  DWORD high = 0;
  const DWORD low = (*packed)->lpReader ? GetFileSize((*packed)->lpReader->hFile, &high) : 0;
  // The two halves make one 64-bit size: high 1 and low 0 give 4294967296, where the low half
  // alone would pass for an empty file.
  const uint64_t fileSize = uint64_t{high} << 32 | low;
  // For a packed file the larger of the stored and the unpacked size must fit the limit, so a
  // small file that announces a huge content is stopped before it is unpacked.
  const uint64_t size = (*packed)->IsPacked() ? std::max<uint64_t>(fileSize, (*packed)->dwUncompressedSize) : fileSize;
  if (size > MAX_SAVE_BYTES)
    throw NamedText(("Probleme: partie sauvee trop grosse (" + std::to_string(size) + " octets, au plus " +
                     std::to_string(MAX_SAVE_BYTES) + ")")
                        .c_str(),
                    d.szName);
  if (!(*packed)->IsPacked()) return Open(SAVELOAD_READ_FILE, path);
  S_FILE_IO contents{};
  // The packed reader refuses, with its own box, a stream that does not inflate to
  // the size its header gives or a size out of proportion to the stream.
  if (!(*packed)->Unpack(contents)) {
    // Leaves no current file, which EndLoad recognizes as an unreadable packed file.
    CloseCurrent();
    iMode = SAVELOAD_READ_MEMORY;
    return nullptr;
  }
  return Open(SAVELOAD_READ_MEMORY, path, static_cast<BYTE*>(contents.lpBuffer), contents.dwSize);
}

// The order of the tests matters: a throw may have left no current file, or one not marked as
// failed, so the thrown text is looked at first. The outcome takes its texts before the file that
// holds them is closed.
S_SAVELOAD_OUTCOME C_SAVELOAD::EndLoad(C_FILE_PACKED* packed, std::string exceptionText, bool keepMode) {
  S_SAVELOAD_OUTCOME outcome;
  if (!exceptionText.empty()) {
    outcome.iResult = S_SAVELOAD_OUTCOME::FAILED;
    outcome.szReason = exceptionText;
    // Only a file that could not be opened was not read; any later throw (a read, a
    // size out of bounds) is the file's fault.
    outcome.szCause =
        exceptionText.find("Fichier::Fichier : OUVERTURE") != std::string::npos ? SAVE_NOT_OPENED : SAVE_DAMAGED;
  } else if (!lpCurrentFile) {
    outcome.iResult = S_SAVELOAD_OUTCOME::FAILED;
    outcome.szReason = "Probleme fichier compresse illisible!\n";
    outcome.szCause = SAVE_DAMAGED;
  } else if (lpCurrentFile->Failed()) {
    outcome.iResult = S_SAVELOAD_OUTCOME::FAILED;
    outcome.szReason = lpCurrentFile->Reason();
    outcome.szCause = lpRefusalCause ? lpRefusalCause : SAVE_DAMAGED;
  }
  // The chunked file goes before the packed reader, as it may be reading the memory that reader
  // unpacked.
  CloseCurrent();
  delete packed;
  if (!outcome.Done()) {
    // Newest first: if a flag of 1 was kept, set to 0 and kept again, this writes 0 and then 1,
    // the value before the load.
    for (auto k = Kept.rbegin(); k != Kept.rend(); ++k) std::memcpy(k->lpData, k->Bytes.data(), k->Bytes.size());
    keepMode = false;
  }
  Kept.clear();
  // Only a load that succeeded can keep its mode; LoadParts asks for that, and the mode then lasts
  // until Reset or another operation changes it.
  if (!keepMode) iMode = SAVELOAD_IDLE;
  return outcome;
}

// Only bytes passed to Remember come back after a failure; other changes made by the chunk
// routines are not undone here.
S_SAVELOAD_OUTCOME C_SAVELOAD::Load(const S_SAVED_PARTS& world, const char* path) {
  C_FILE_PACKED* packed = nullptr;
  std::string thrown;
  Kept.clear();
  const cStreamWorld named(*this, world);
  try {
    if (OpenForLoad(path, &packed)) {
      ChunkCall(0, C_SAVELOAD__SaveLoad_Game, this);
      lpCurrentFile->ReadEndMarker();
    }
  } catch (const char* text) {
    thrown = ExceptionText(text, kCannotOpen);
  } catch (const std::exception& e) {
    thrown = ExceptionText(e.what(), kCannotOpen);
  }
  return EndLoad(packed, thrown, false);
}

// Reads only the header values at the front of the game chunk, without a world. They go straight
// into the globals, which a failure restores through EndLoad.
S_SAVELOAD_OUTCOME C_SAVELOAD::LoadParts(const char* path) {
  C_FILE_PACKED* packed = nullptr;
  std::string thrown;
  Kept.clear();
  try {
    if (OpenForLoad(path, &packed)) {
      // The steps go inward: find the game chunk, enter it by reading its header, then find the
      // mission name inside it.
      if (!SeekChunk(0) || !lpCurrentFile->ReadChunkHeader() || !SeekChunk(CHUNK__MISSION_NAME))
        Refuse("Probleme: la partie sauvee n'a pas d'en-tete!\n");
      ChunkData(CHUNK__MISSION_NAME, szMissionName, sizeof szMissionName);
      // The true old value must be kept before the 0 is written: ChunkData keeps a copy too, but
      // by then it sees only the 0. Save105 below follows the same order.
      Remember(&bSkirmish, 1);
      bSkirmish = 0;
      ChunkData(CHUNK__B_SKIRMISH, &bSkirmish, 1);
      ChunkData(CHUNK__SKIRMISH_AI_NUMBER, &iNbElementInArray, 4);
      ChunkData(CHUNK__SKIRMISH_AIS, iNombreIA, sizeof iNombreIA);
      ChunkData(CHUNK__DIFFICULTY, &Difficulty, 4);
      Remember(&Save105, 1);
      Save105 = 0;
      ChunkData(CHUNK__SAVE105, &Save105, 1);
      CheckSavedHeader(*this, true);
    }
  } catch (const char* text) {
    thrown = ExceptionText(text, kCannotOpen);
  } catch (const std::exception& e) {
    thrown = ExceptionText(e.what(), kCannotOpen);
  }
  return EndLoad(packed, thrown, true);
}

// The descriptor carries no buffer or size: the call only moves the position in the file, and 0
// also stands for having no file open.
int C_SAVELOAD::SeekChunk(int id) {
  if (!lpCurrentFile) return 0;
  S_CHUNK_DESCRIPTOR d;
  d.dwFlags = S_CHUNK_DESCRIPTOR::DATA;
  d.dwId = static_cast<uint32_t>(id);
  return lpCurrentFile->SeekChunk(d);
}

// Expects a file already opened through Open and closes it at the end, whichever way the mode
// runs.
int C_SAVELOAD::SaveLoadCurrentFile(const S_SAVED_PARTS& world) {
  const cStreamWorld named(*this, world);
  return RunOnCurrentAndClose(0, C_SAVELOAD__SaveLoad_Game);
}

int C_SAVELOAD::RunOnCurrentAndClose(int id, CHUNK_ROUTINE routine) {
  if (!lpCurrentFile) return 0;
  const int bytes = ChunkCall(id, routine, this);
  lpCurrentFile->Close();
  // A named file is written beside its place and takes it only here: closing alone
  // would drop what was written.
  if (lpCurrentFile->IsWriting() && !lpCurrentFile->Failed()) lpCurrentFile->Commit();
  CloseCurrent();
  return bytes;
}

void C_SAVELOAD::Reset() {
  CloseCurrent();
  iMode = SAVELOAD_IDLE;
}

void C_SAVELOAD::AutomaticSave(int) {}

// Calling it again while the object exists does nothing; new settings are read only after
// ClosePackSAVELOAD.
void InitPackSAVELOAD() {
  if (lpSaveLoad) return;
  lpSaveLoad = new C_SAVELOAD;
  if (bAutomaticSave) {
    cIniFile zedi("ZEDI.INI", nullptr, 1024);
    // The setting is multiplied by 1000: the default of 60 is held as 60000.
    lpSaveLoad->iAutomaticSavePeriod = zedi.GetInt("SAVELOAD", "AutomaticTime", 60) * 1000;
  }
}

void ClosePackSAVELOAD() {
  delete lpSaveLoad;
  lpSaveLoad = nullptr;
}

bool IsLoadingSavedGame() { return lpSaveLoad && lpSaveLoad->bLoadingSavedGame; }

bool cSaveLoadState::IsLoading() const { return lpSaveLoad && lpSaveLoad->IsLoading(); }

// An empty result means no player is named, and callers must test for it. The name passes through
// SafePathComponent because it becomes a folder name.
std::string PlayerSavePath(const char* file) {
  if (!szPlayerName[0]) return std::string();
  return std::string(".\\SAVEGAME\\") + SafePathComponent(szPlayerName) + "\\" + file;
}

S_SAVELOAD_OUTCOME SaveLastGame(const S_SAVED_PARTS& world) {
  S_SAVELOAD_OUTCOME outcome;
  const std::string path = PlayerSavePath("LastSave.SAV");
  if (path.empty() || !lpSaveLoad) {
    outcome.iResult = S_SAVELOAD_OUTCOME::REFUSED;
    outcome.szReason = "no player";
    return outcome;
  }
  outcome = lpSaveLoad->Save(world, path.c_str());
  // With a window the box below tells the player; a headless run, which no one watches,
  // ends with a failing status instead.
  if (outcome.iResult == S_SAVELOAD_OUTCOME::FAILED && IsHeadlessRun()) bKeptSaveFailed = true;
  if (outcome.iResult == S_SAVELOAD_OUTCOME::FAILED) {
    // The line break is added only when the reason lacks one, since some reasons already end with
    // it.
    WriteLog(("SaveLastGame : " + path + " : " + outcome.szReason +
              (outcome.szReason.empty() || outcome.szReason.back() != '\n' ? "\n" : ""))
                 .c_str());
    ShowSaveLoadFault(path, outcome, true);
  }
  return outcome;
}

void DropLastGame() {
  const std::string path = PlayerSavePath("LastSave.SAV");
  // A file that is already absent counts as dropped; any other failure is only logged.
  if (path.empty() || DeleteFile(path.c_str()) || errno == ENOENT) return;
  WriteLog(("DropLastGame : " + path + " : " + std::strerror(errno) + "\n").c_str());
}

// Uses one path whoever the player is, and shows no box: the caller must look at the outcome.
S_SAVELOAD_OUTCOME QuickSave(const S_SAVED_PARTS& world) {
  S_SAVELOAD_OUTCOME outcome;
  if (!lpSaveLoad) {
    outcome.iResult = S_SAVELOAD_OUTCOME::REFUSED;
    return outcome;
  }
  return lpSaveLoad->Save(world, "SAVEGAME\\QUICKSAVE.SAV");
}
