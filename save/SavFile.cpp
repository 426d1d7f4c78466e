#include "save/SavFile.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "core/Erreur.h"
#include "core/Fichier.h"
#include "core/Globals.h"
#include "platform/ByteStream.h"
#include "save/SaveLoad.h"
#include "world/Niveaux.h"

namespace {

void TraceSavFailure(const char* operation, const char* path, const std::string& why) {
  WriteLog((std::string(operation) + " : " + why + " : " + (path ? path : "") + "\n").c_str());
}

// The file's bytes, or false when it cannot be opened or read whole.
bool ReadWholeSav(const char* path, std::vector<uint8_t>& bytes, std::string& why) {
  try {
    Fichier file(path ? path : "", FILE_FLAG_SEQUENTIAL_SCAN, true);
    if (!file.bOpen) {
      why = "fichier introuvable";
      return false;
    }
    const DWORD size = file.GetSize();
    // Anything this layout holds fits in far less; a larger file is no such save.
    if (size > (16u << 20)) {
      why = "fichier trop gros";
      return false;
    }
    bytes.resize(size);
    if (size) file.Lecture(bytes.data(), size);
    return true;
  } catch (const char* text) {
    why = text ? text : "lecture impossible";
  } catch (const std::exception& e) {
    why = e.what();
  }
  return false;
}

S_SAV_HEADER ParseSavHeader(ByteReader& in) {
  S_SAV_HEADER h;
  h.dwMagic = in.U32();
  h.iVersion = in.I32();
  h.iReserved = in.I32();
  h.iParts = in.I32();
  h.iMission = in.I32();
  h.iReserved2 = in.I32();
  return h;
}

}  // namespace

void C_SAV_WRITER::Write(const char* path) {
  S_SAV_HEADER header;
  header.iMission = iCurrentMission;
  ByteWriter out;
  out.U32(header.dwMagic);
  out.I32(header.iVersion);
  out.I32(header.iReserved);
  out.I32(header.iParts);
  out.I32(header.iMission);
  out.I32(header.iReserved2);
  out.FixedString(szMissionName, SAV_LEVEL_NAME_SIZE);
  out.Zeros(SAV_DIRECTORY_SIZE);
  FichierEcriture file(path ? path : "");
  file.Ecriture(out.Data().data(), static_cast<DWORD>(out.Tell()));
  // The directory is written again in its place once the parts are known; no part is
  // ever written, so it stays empty.
  const std::vector<uint8_t> directory(SAV_DIRECTORY_SIZE, 0);
  file.SetPosition(SAV_DIRECTORY_AT, 0);
  file.Ecriture(directory.data(), SAV_DIRECTORY_SIZE);
  file.Close();
}

namespace {
// Marks the global record while the header is read, whichever way the reader leaves.
class ReadingSavHeader {
 public:
  ReadingSavHeader() {
    if (lpGlobals) lpGlobals->bReadingSavHeader = 1;
  }
  ~ReadingSavHeader() {
    if (lpGlobals) lpGlobals->bReadingSavHeader = 0;
  }
  ReadingSavHeader(const ReadingSavHeader&) = delete;
  ReadingSavHeader& operator=(const ReadingSavHeader&) = delete;
};
}  // namespace

int ReadSavHeader(const char* path) {
  const ReadingSavHeader reading;
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadWholeSav(path, bytes, why)) {
    TraceSavFailure("ReadSavHeader", path, why);
    return 0;
  }
  if (bytes.size() < SAV_DIRECTORY_AT) {
    TraceSavFailure("ReadSavHeader", path, "fichier trop court");
    return 0;
  }
  ByteReader in(bytes.data(), bytes.size(), "SAV");
  const S_SAV_HEADER header = ParseSavHeader(in);
  if (header.dwMagic != S_SAV_HEADER::MAGIC) {
    TraceSavFailure("ReadSavHeader", path, "fichier non SAV_");
    return 0;
  }
  // The number indexes the level list: one outside it is refused, not kept.
  const int levels = lpNiveaux ? lpNiveaux->nb : cNiveaux::MAX_LEVELS;
  if (header.iMission < 0 || header.iMission >= levels) {
    TraceSavFailure("ReadSavHeader", path, "numero de mission hors de la liste");
    return 0;
  }
  const std::string name = in.FixedString(SAV_LEVEL_NAME_SIZE);
  std::snprintf(szMissionName, sizeof szMissionName, "%s", name.c_str());
  iCurrentMission = header.iMission;
  return 1;
}

int QuickSaveTest() {
  static const char* const kPath = ".\\SAVEGAME\\QuickSave.OUT";
  ClosePackSAVELOAD();
  ClosePackNiveaux();
  InitPackNiveaux();
  InitPackSAVELOAD();
  if (!ReadSavHeader(kPath)) return 0;
  C_SAV_READER reader;
  return reader.ReadSavFile(kPath) ? 1 : 0;
}

bool C_SAV_READER::ReadSavFile(const char* path) {
  std::string why;
  Contents.clear();
  if (!ReadWholeSav(path, Contents, why)) {
    TraceSavFailure("ReadSavFile", path, why);
    return false;
  }
  if (Contents.size() < S_SAV_HEADER::SIZE) {
    TraceSavFailure("ReadSavFile", path, "fichier trop court");
    return false;
  }
  ByteReader in(Contents.data(), Contents.size(), "SAV");
  if (ParseSavHeader(in).dwMagic != S_SAV_HEADER::MAGIC) return true;
  // A file of this layout cut before its directory ends gives what it holds.
  if (in.Remaining() < SAV_LEVEL_NAME_SIZE) return true;
  std::snprintf(szLevelName, sizeof szLevelName, "%s", in.FixedString(SAV_LEVEL_NAME_SIZE).c_str());
  for (S_SAV_DIRECTORY_ENTRY& entry : Directory) {
    if (in.Remaining() < 8) break;
    entry.iOffset = in.I32();
    entry.iSize = in.I32();
  }
  return true;
}
