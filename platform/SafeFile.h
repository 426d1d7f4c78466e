// Writing a player's or the game's file so that a failure never costs the file it
// replaces.
//
// The bytes go to a temporary file in the same folder, "<name>.<process id>.<six
// letters or digits>.tmp", made anew for each write: it is created only where no file
// or link stands, so that it never reuses a file nor follows a link planted in its
// place. Every write is checked, the data is flushed to the disk and the close
// checked, and only then is the temporary file renamed over the old one. Any failure
// on the way removes the temporary file and leaves the old file exactly as it was;
// the error names the file and the step that failed.
//
// A program ended on the way (killed, or the machine stopped) leaves its temporary
// file behind: the next write in that folder removes the temporaries of processes
// that no longer run, and the "<name>.tmp" that earlier versions wrote for the file
// it writes.
//
// Names are those the game writes (".\SAVEGAME\Bob\cmp.ftc") or host paths; both go
// through ResolvePath. A name that is a symbolic link replaces the file it points to.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class cSafeFile {
 public:
  // Creates the temporary file; IsOpen tells whether that worked (Error says why not).
  explicit cSafeFile(const std::string& name);
  // Without Commit the temporary file is removed and the old file stays.
  ~cSafeFile();
  cSafeFile(const cSafeFile&) = delete;
  cSafeFile& operator=(const cSafeFile&) = delete;

  bool IsOpen() const { return iDescriptor >= 0; }
  // Writes all the bytes at the position; false (and the file failed) otherwise.
  bool Write(const void* data, size_t size);
  // origin 0 from the start, 1 from the position, 2 from the end; the new position,
  // or -1 (the file failed) when it would fall before the start.
  int64_t Seek(int64_t offset, int origin);
  // Flushes, closes and renames the temporary file over the old one. False, with the
  // temporary file removed, when any step (or an earlier write) failed.
  bool Commit();
  // Removes the temporary file; the old file stays.
  void Abandon();

  bool Failed() const { return !szError.empty(); }
  // "<name> not written : <step> (<system's reason>)", empty while nothing failed.
  const std::string& Error() const { return szError; }
  const std::string& Name() const { return szName; }

 private:
  void Fail(const char* step, int error);

  std::string szName;
  std::string szTarget;     // the host path the file takes at the end
  std::string szTemporary;  // beside it
  int iDescriptor = -1;
  bool bCommitted = false;
  std::string szError;
};

// The six letters or digits of each new temporary name; tests put names of their own.
extern std::string (*SafeFileTemporaryLetters)();

// Past the process's file-size limit a write would end the program by a signal, in
// the middle of a save and with its temporary file left beside the old one; with the
// signal ignored the write fails (EFBIG) and is reported as any other. The program
// calls it once at start.
void IgnoreFileSizeSignal();

// The whole contents at once. False with *error set ("<name> not written : ...") when
// the file could not be put in place; the old file is then as it was.
bool WriteFileSafely(const std::string& name, const void* data, size_t size, std::string* error = nullptr);
