/*
 * Keeps the plants of a level as compact records and turns them into 3D objects cell by cell. The
 * placement comes from the level's p.set or, if that is absent or unfit, from a seeded generator
 * whose result is saved there. Generation collects spots per cell in Placed, then packs them into
 * Plants, a flat array where CellTable gives a cell its run. Showing a cell makes one object per
 * record and links it into its type's list; hiding undoes both. SetGrid must come before
 * placement, which needs its side and blocked rectangles.
 */
#include "surface/PlanteMonde.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <numbers>

#include "core/Erreur.h"
#include "core/File.h"
#include "core/IniFile.h"
#include "core/RegistryValues.h"
#include "platform/ByteStream.h"
#include "platform/SafeFile.h"
#include "platform/win/Path.h"
#include "render/FichierTerrain.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"

// Both globals only name objects that the holders given to InitPackPlante own; ClosePackPlante
// clears them without freeing.
PlanteMonde* lpPlanteMonde = nullptr;
PlantTypes* lpPlantTypes = nullptr;

namespace {

// Marks a cell without plants. Other entries hold the first index in the low 24 bits and the count
// in the top 8; Generate keeps the total under 2^24, so a run of 255 cannot start at 0xffffff and
// look like this mark.
constexpr uint32_t kNoPlant = 0xffffffffu;
// Size of one plant in p.set; it must match the four bytes SaveBytes writes and LoadBytes reads
// for a record.
constexpr int kRecordBytes = 4;

// Kinds no plant stands on besides water: spots, rocks, paths and the like.
bool IsPlantlessKind(int kind) {
  return (kind >= 122 && kind <= 129) || (kind >= 134 && kind <= 173) || (kind >= 180 && kind <= 194) ||
         (kind >= 202 && kind <= 207);
}

// The environment letter of a section name made of A, B or C and digits only, and its
// number; -1 for any other name.
int SectionEnvironment(const char* name, int32_t* number) {
  // "B12" gives 1 and number 12, while a lone "B" or "B1x" gives -1 and leaves the number
  // untouched.
  if (name[0] < 'A' || name[0] > 'C' || name[1] == 0) return -1;
  long value = 0;
  for (const char* p = name + 1; *p; ++p) {
    if (*p < '0' || *p > '9') return -1;
    // Digits past this bound are checked but no longer added, so the value stops at 9999999 at
    // most and cannot overflow.
    if (value < 1000000) value = value * 10 + (*p - '0');
  }
  *number = static_cast<int32_t>(value);
  return name[0] - 'A';
}

// The INI reader's name of a file in the level folder.
std::string LevelIniName(const char* folder, const char* file) {
  // Outside a skirmish the extra dot turns ".\NIVEAUX\TEST\" into "..\NIVEAUX\TEST\", since the
  // INI reader starts from its own folder.
  return std::string(bSkirmish ? "" : ".") + folder + file;
}

}  // namespace

// ---------------------------------------------------------------------------------
// Sway flags

void PlantTypes::LoadIniFeatures(const char* iniName, int32_t count) {
  // A type sways unless its key in [VENT] reads 0, and a negative count gives an empty table.
  Sway.assign(static_cast<size_t>(count > 0 ? count : 0), 1);
  std::unique_ptr<cIniFile> ini(new (std::nothrow) cIniFile(iniName, nullptr, 256));
  if (!ini) throw ThrowText("PlantTypes::LoadIniFeatures allocation failed");
  for (int32_t i = 0; i < count; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "P%i", static_cast<int>(i));
    Sway[static_cast<size_t>(i)] = static_cast<BYTE>(ini->GetInt("VENT", key, 1));
  }
}

// ---------------------------------------------------------------------------------
// Creation and the weights

PlanteMonde::PlanteMonde(const char* packPath) {
  if (packPath) lpFichierPlante = std::make_unique<FichierPlante>(packPath);
  // Without a pack there are no types. LoadMaxPlants may later lower this count.
  iNbTypes = lpFichierPlante ? static_cast<int32_t>(lpFichierPlante->iNbEntries) : 0;
}

// Frees the links and objects still shown. The Plante entries in the terrain blocks' lists point
// at these links, so ClosePackPlante hides them before the owner destroys this object.
PlanteMonde::~PlanteMonde() {
  for (MaillonObjet3D*& head : TypeLists) {
    while (head) {
      MaillonObjet3D* next = head->next;
      head->ReleaseObjet();
      delete head;
      head = next;
    }
  }
}

void PlanteMonde::SetGrid(const Niveau* grid, FichierTerrain* pack) {
  lpGrid = grid;
  // A grid whose cell count does not match its side gets side 0, so the bounds tests below refuse
  // each of its cells instead of reading past the vector.
  iSide = grid && grid->Cells.size() == static_cast<size_t>(grid->iSize) * static_cast<size_t>(grid->iSize)
              ? grid->iSize
              : 0;
  // One list for each value a kind byte can take; starting afresh keeps rectangles of an earlier
  // pack out.
  KindRects.assign(256, {});
  if (!pack) return;
  for (uint32_t kind = 0; kind < 256; ++kind) {
    BYTE* item = nullptr;
    for (bool more = pack->GetFirstPlacement(kind, &item); more; more = pack->GetNextPlacement(&item)) {
      // A placement item is five 32-bit fields at offsets 0 to 16: two corners in 256ths of a
      // cell, then the flag that TestPlant checks.
      PlacementRect r;
      r.x0 = static_cast<int32_t>(ByteReader::Load32(item));
      r.y0 = static_cast<int32_t>(ByteReader::Load32(item + 4));
      r.x1 = static_cast<int32_t>(ByteReader::Load32(item + 8));
      r.y1 = static_cast<int32_t>(ByteReader::Load32(item + 12));
      r.flag = static_cast<int32_t>(ByteReader::Load32(item + 16));
      KindRects[kind].push_back(r);
    }
  }
}

void PlanteMonde::LoadMaxPlants(const char* iniName) {
  std::unique_ptr<cIniFile> ini(new (std::nothrow) cIniFile(iniName, nullptr, 256));
  if (!ini) throw ThrowText("PlanteMonde::LoadMaxPlants allocation failed");
  const int32_t packCount = lpFichierPlante ? static_cast<int32_t>(lpFichierPlante->iNbEntries) : iNbTypes;
  const int32_t max = ini->GetInt("GLOBAL", "MAX_PLANTES", -1);
  // A missing, negative or too large limit means the whole pack: with 40 entries, 50 gives 40, 10
  // gives 10 and 0 gives none.
  iNbTypes = max < 0 || max > packCount ? packCount : max;
}

void PlanteMonde::GetEnvironmentDistribution(const char* iniName) {
  std::unique_ptr<cIniFile> ini(new (std::nothrow) cIniFile(iniName, nullptr, 256));
  if (!ini) throw ThrowText("PlanteMonde::GetEnvironmentDistribution allocation failed");
  // The tables are sized by iNbTypes, so LoadMaxPlants has to run first; types without a section
  // keep weight 0.
  for (std::vector<int32_t>& w : Weights) w.assign(static_cast<size_t>(iNbTypes), 0);
  std::vector<char> list(65536);
  const int sections = ini->ListSections(list.data(), static_cast<int>(list.size()));
  char name[256];
  int position = 0;
  for (int s = 0; s < sections && list[static_cast<size_t>(position)]; ++s) {
    position = ini->GetListItem(list.data(), name, position);
    int32_t number = 0;
    const int env = SectionEnvironment(name, &number);
    // Section "A7" sets the weight of type 7 in environment A. Names of another form and types
    // beyond the limit are passed over; "A07" means type 7 too, and the later section wins.
    if (env < 0 || number >= iNbTypes) continue;
    const int32_t weight = ini->GetInt(name, "REPARTITION", 0);
    Weights[static_cast<size_t>(env)][static_cast<size_t>(number)] = weight > 0 ? weight : 0;
  }
}

// ---------------------------------------------------------------------------------
// The plant test

bool PlanteMonde::TestPlant(int32_t column, int32_t row, int32_t subX, int32_t subY) const {
  // Refuses a point for the terrain first, then for nearness to plants already kept. Without a
  // grid nothing can be planted.
  if (!lpGrid) return false;
  const NiveauCell* cell = lpGrid->GetCell(column, row);
  if (!cell || IsWaterKind(cell->kind)) return false;
  if (cell->kind < KindRects.size()) {
    for (const PlacementRect& item : KindRects[cell->kind]) {
      int32_t x0 = item.x0, y0 = item.y0, x1 = item.x1, y1 = item.y1;
      // The rectangle turns with its block inside the 256 x 256 square. (0,0)-(64,128) becomes
      // (0,192)-(128,256) for one quarter turn and (192,128)-(256,256) for two. The ends are
      // swapped along with the subtraction so that x0 <= x1 still holds.
      switch (cell->orientation) {
        case 1: x0 = item.y0, y0 = 256 - item.x1, x1 = item.y1, y1 = 256 - item.x0; break;
        case 2: x0 = 256 - item.x1, y0 = 256 - item.y1, x1 = 256 - item.x0, y1 = 256 - item.y0; break;
        case 3: x0 = 256 - item.y1, y0 = item.x0, x1 = 256 - item.y0, y1 = item.x1; break;
        default: break;
      }
      // Rectangles with flag 0 forbid plants, their edges included; other flags do not block.
      if (item.flag == 0 && x0 <= subX && subX <= x1 && y0 <= subY && subY <= y1) return false;
    }
  }
  // Placed is filled during Generate alone, so at other times the distance test is skipped.
  if (!Placed.empty()) {
    const float x = WorldX(column, subX), y = WorldX(row, subY);
    // Looking one cell around is enough as long as MIN_DISTANCE does not exceed the 100-unit cell
    // side; a larger distance would need a wider search.
    for (int32_t r = row - 1; r <= row + 1; ++r)
      for (int32_t c = column - 1; c <= column + 1; ++c) {
        if (c < 0 || r < 0 || c >= iSide || r >= iSide) continue;
        for (const Spot& p : Placed[static_cast<size_t>(r) * static_cast<size_t>(iSide) + static_cast<size_t>(c)]) {
          const float dx = WorldX(p.column, p.subX) - x, dy = WorldX(p.row, p.subY) - y;
          if (dx * dx + dy * dy < MIN_DISTANCE * MIN_DISTANCE) return false;
        }
      }
  }
  return !IsPlantlessKind(cell->kind);
}

// ---------------------------------------------------------------------------------
// Generation

int32_t PlanteMonde::Draw(int32_t n) { return n == 0 ? 0 : Random.Next() % n; }

// Moves a world point to the centre of its 4-unit square and splits it into cell and 256ths. The
// spot is written even when the result is false.
bool PlanteMonde::Snap(float x, float y, Spot* spot) const {
  const float end = static_cast<float>(iSide * 100 - 50);
  auto snap = [end](float v) {
    // 9 becomes 10. On a one-cell grid, whose end is 50, 49 would become 50 and is stepped back to
    // 46.
    float s = 4.0f * std::floor(v / 4.0f) + 2.0f;
    if (s >= end) s -= 4.0f;
    return s;
  };
  x = snap(x), y = snap(y);
  // World coordinates start at -50, hence the added 50: x = 46 gives column 0 and, from 96 x 2.56
  // = 245.76, sub-position 245.
  spot->column = static_cast<int32_t>((x + 50.0f) * 0.01f);
  spot->row = static_cast<int32_t>((y + 50.0f) * 0.01f);
  spot->subX = static_cast<int32_t>(std::fmod(x + 50.0f, 100.0f) * 2.56f);
  spot->subY = static_cast<int32_t>(std::fmod(y + 50.0f, 100.0f) * 2.56f);
  // The lower bound is strict: -49 snaps to -50 and is refused. With side 0 no point passes.
  return x > -50.0f && x < end && y > -50.0f && y < end && spot->column >= 0 && spot->row >= 0 &&
         spot->column < iSide && spot->row < iSide && spot->subX >= 0 && spot->subY >= 0 && spot->subX < 256 &&
         spot->subY < 256;
}

bool PlanteMonde::TryRandomSpot(Spot* spot) {
  // The order and number of draws decide the later plants too: one draw more or less here changes
  // the rest of a generated placement.
  const int32_t column = Draw(iSide), row = Draw(iSide);
  const int32_t subX = Draw(256), subY = Draw(256);
  // The test takes the cell of the snapped point, since snapping can push a point near an edge
  // into the neighbour.
  return Snap(WorldX(column, subX), WorldX(row, subY), spot) &&
         TestPlant(spot->column, spot->row, spot->subX, spot->subY);
}

bool PlanteMonde::TryNearSpot(const Spot& previous, Spot* spot) {
  // Draw(20) yields 0 to 19, so d runs from 20 to 39, and the angle falls on a whole degree.
  const float d = static_cast<float>(20 + Draw(20));
  const float a = static_cast<float>(Draw(360)) * std::numbers::pi_v<float> / 180.0f;
  const float x = WorldX(previous.column, previous.subX) + d * std::cos(a) - 50.0f;
  const float y = WorldX(previous.row, previous.subY) + d * std::sin(a) - 50.0f;
  return Snap(x, y, spot) && TestPlant(spot->column, spot->row, spot->subX, spot->subY);
}

// Last resort on crowded or mostly unplantable maps: sweeps the grid column by column with
// MAX_TRIES draws per cell and takes the first fit.
PlanteMonde::Spot PlanteMonde::ExhaustiveSearch() {
  Spot spot{};
  for (int32_t column = 0; column < iSide; ++column)
    for (int32_t row = 0; row < iSide; ++row)
      for (int i = 0; i < MAX_TRIES; ++i) {
        const int32_t subX = Draw(256), subY = Draw(256);
        if (Snap(WorldX(column, subX), WorldX(row, subY), &spot) &&
            TestPlant(spot.column, spot.row, spot.subX, spot.subY))
          return spot;
      }
  // If no cell offers a place, the first corner is returned untested. Callers thus get a spot in
  // any case, and Generate's counting loops end.
  return Spot{0, 0, 0, 0};
}

PlanteMonde::Spot PlanteMonde::RandomSpot() {
  Spot spot{};
  for (int i = 0; i < MAX_TRIES; ++i)
    if (TryRandomSpot(&spot)) return spot;
  return ExhaustiveSearch();
}

// After MAX_TRIES failures near the previous plant the group continues from a spot anywhere on the
// map.
PlanteMonde::Spot PlanteMonde::NearSpot(const Spot& previous) {
  Spot spot{};
  for (int i = 0; i < MAX_TRIES; ++i)
    if (TryNearSpot(previous, &spot)) return spot;
  return RandomSpot();
}

// Must follow each accepted spot at once: TestPlant measures distances to the spots stored here.
void PlanteMonde::Keep(const Spot& spot) {
  Placed[static_cast<size_t>(spot.row) * static_cast<size_t>(iSide) + static_cast<size_t>(spot.column)].push_back(spot);
}

void PlanteMonde::Generate(float density, int32_t clusteredPercent) {
  // The fixed seed makes the same grid, pack and INI values give the same placement again.
  Random.Seed(RANDOM_SEED);
  const size_t cells = static_cast<size_t>(iSide) * static_cast<size_t>(iSide);
  Placed.assign(cells, {});
  CellTable.assign(cells, kNoPlant);
  Plants.clear();
  // A count the records' 24-bit indexes cannot hold, or a density that is no number,
  // places no plant rather than an unbounded number.
  const double wished = static_cast<double>(cells) * static_cast<double>(density);
  const int64_t total = wished >= 1.0 && wished < double(1 << 24) ? static_cast<int64_t>(wished) : 0;
  const int64_t percent = clusteredPercent < 0 ? 0 : clusteredPercent > 100 ? 100 : clusteredPercent;
  // On a 100 x 100 grid with density 0.5 and 30 percent, total is 5000, of which 1500 are
  // clustered and 3500 single.
  const int64_t clustered = percent * total / 100;
  const int64_t single = total - clustered;

  int64_t placed = 0;
  while (placed < clustered) {
    Spot previous = RandomSpot();
    Keep(previous);
    ++placed;
    // A group adds fewer followers than a tenth of the clustered plants: with 1500 the range is
    // 150, so 0 to 149. Under 10 clustered plants the range is 0 and each stands alone.
    const int32_t range = static_cast<int32_t>(clustered * 10 / 100);
    int64_t group = Draw(range);
    if (group > clustered - placed) group = clustered - placed;
    for (int64_t i = 0; i < group; ++i) {
      // Each follower starts from the one before it, so a group trails away from its first plant
      // instead of ringing it.
      previous = NearSpot(previous);
      Keep(previous);
      ++placed;
    }
  }
  for (int64_t i = 0; i < single; ++i) Keep(RandomSpot());
  // Pack reads Placed, so the clearing comes after it.
  Pack();
  Placed.clear();
}

// Walks the cells in index order and appends their plants, so the runs follow one another without
// gaps, which LoadBytes requires.
void PlanteMonde::Pack() {
  const size_t cells = static_cast<size_t>(iSide) * static_cast<size_t>(iSide);
  for (size_t c = 0; c < cells; ++c) {
    const std::vector<Spot>& spots = Placed[c];
    if (spots.empty()) continue;
    // A cell keeps at most 255 plants: its count is one byte.
    const size_t count = std::min<size_t>(spots.size(), 255);
    // A run of 3 plants from index 1000 is stored as 0x030003E8.
    CellTable[c] = static_cast<uint32_t>(Plants.size()) | static_cast<uint32_t>(count) << 24;
    const NiveauCell& cell = lpGrid->Cells[c];
    // Cell classes 0, 1 and 2 use the weights of the A, B and C sections.
    const std::vector<int32_t>& weights = Weights[static_cast<size_t>(GetCellClass(cell))];
    // A negative weight counts as none.
    int64_t sum = 0;
    for (int32_t w : weights) sum += std::max(w, 0);
    for (size_t i = 0; i < count; ++i) {
      PlantRecord record;
      record.subX = static_cast<uint8_t>(spots[i].subX);
      record.subY = static_cast<uint8_t>(spots[i].subY);
      const double r = Random.Next();
      record.rotation = static_cast<int8_t>(static_cast<int>(r * 2.0 * std::numbers::pi / 32767.0 - std::numbers::pi));
      // Weighted choice: with weights 3, 0, 5 the draw is 0 to 7; 0 to 2 pick type 0, 3 to 7 pick
      // type 2, and a zero weight is not picked. If the sum is 0, the loop sets no type.
      const int32_t drawn = Draw(static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX)));
      int64_t running = 0;
      for (size_t n = 0; n < weights.size(); ++n) {
        running += std::max(weights[n], 0);
        if (running > drawn) {
          record.type = static_cast<uint8_t>(n);
          break;
        }
      }
      Plants.push_back(record);
    }
  }
}

// ---------------------------------------------------------------------------------
// "p.set"

std::vector<uint8_t> PlanteMonde::SaveBytes() const {
  // The file is the cell table, the plant count, then the records. It stores no grid side, so
  // LoadBytes judges the fit by size.
  ByteWriter out;
  for (uint32_t entry : CellTable) out.U32(entry);
  out.U32(static_cast<uint32_t>(Plants.size()));
  for (const PlantRecord& p : Plants) {
    out.U8(p.subX);
    out.U8(p.subY);
    out.U8(static_cast<uint8_t>(p.rotation));
    out.U8(p.type);
  }
  return out.Take();
}

bool PlanteMonde::LoadBytes(std::span<const uint8_t> bytes, int32_t n) {
  if (n <= 0) return false;
  const uint64_t cells = static_cast<uint64_t>(n) * static_cast<uint64_t>(n);
  // Checked before anything is allocated or read: the table and the count must be there.
  if (bytes.size() < cells * 4 + 4) return false;
  ByteReader in(bytes, "p.set");
  std::vector<uint32_t> table(cells);
  for (uint32_t& entry : table) entry = in.U32();
  const uint32_t count = in.U32();
  // The size must match exactly: a 2 x 2 grid with 5 plants takes 16 + 4 + 20 = 40 bytes.
  if (bytes.size() - (cells * 4 + 4) != static_cast<uint64_t>(count) * kRecordBytes) return false;
  // Every plant belongs to exactly one cell: the cells' runs must tile the array.
  std::vector<uint8_t> owned(count, 0);
  for (uint32_t entry : table) {
    if (entry == kNoPlant) continue;
    const uint32_t first = entry & 0xffffffu, number = entry >> 24;
    // An empty cell must carry the no-plant mark, so a run of length 0 is refused, as is one that
    // passes the end.
    if (number == 0 || static_cast<uint64_t>(first) + number > count) return false;
    for (uint32_t i = first; i < first + number; ++i)
      if (owned[i]++) return false;
  }
  for (uint8_t o : owned)
    if (!o) return false;
  std::vector<PlantRecord> plants(count);
  for (PlantRecord& p : plants) {
    p.subX = in.U8();
    p.subY = in.U8();
    p.rotation = static_cast<int8_t>(in.U8());
    p.type = in.U8();
  }
  // The members change only after every check, so a refused file leaves the earlier placement as
  // it was.
  CellTable = std::move(table);
  Plants = std::move(plants);
  return true;
}

void PlanteMonde::PlacePlants() {
  char folder[128];
  GetCurrentLevelFolder(folder, sizeof folder);
  const std::string path = std::string(folder) + "p.set";
  BYTE* data = nullptr;
  DWORD size = 0;
  if (ReadWholeFile(path.c_str(), &data, &size)) {
    std::unique_ptr<BYTE[]> owned(data);
    // A fitting p.set wins: edits to PLANTS.INI limits and weights or to the grid's density have
    // no effect while it exists, and iNbTypes is not limited here.
    if (LoadBytes({data, size}, iSide)) return;
    WriteLog(("PlanteMonde::PlacePlants : " + path + " does not match the level's grid: the plants are placed anew\n")
                 .c_str());
  }
  const std::string ini = LevelIniName(folder, "PLANTS.INI");
  LoadMaxPlants(ini.c_str());
  GetEnvironmentDistribution(ini.c_str());
  Generate(lpGrid ? lpGrid->fPlantDensity : 0.0f, lpGrid ? lpGrid->iClusteredPlants : 0);

  // Written whole beside the file, then put in its place: a failed write never leaves
  // half a placement behind.
  const std::vector<uint8_t> bytes = SaveBytes();
  std::string error;
  // A failed write is just logged; the plants in memory are used all the same.
  if (!WriteFileSafely(path, bytes.data(), bytes.size(), &error))
    WriteLog(("PlanteMonde::PlacePlants : " + error + "\n").c_str());
}

// ---------------------------------------------------------------------------------
// Showing and hiding

void PlanteMonde::ShowCellPlants(int32_t column, int32_t row, ListSarvek<Plante*>& list) {
  if (column < 0 || row < 0 || column >= iSide || row >= iSide || CellTable.empty()) return;
  const uint32_t entry = CellTable[static_cast<size_t>(row) * static_cast<size_t>(iSide) + static_cast<size_t>(column)];
  if (entry == kNoPlant) return;
  float scale = 2.0f;
  if (ReadRegistryDebugValue("Scale_Plantes") == 2) {
    uint32_t value = 0;
    std::memcpy(&value, szRegistryBuffer, 4);
    // The debug value is in hundredths: 150 gives a scale of 1.5, against 2 by default.
    scale = static_cast<float>(value) / 100.0f;
  }
  const uint32_t first = entry & 0xffffffu, count = entry >> 24;
  for (uint32_t i = first; i < first + count && i < Plants.size(); ++i) {
    const PlantRecord& record = Plants[i];
    // The list grows before the reference below is bound, because a resize may move its elements.
    if (record.type >= TypeLists.size()) TypeLists.resize(record.type + 1u, nullptr);
    MaillonObjet3D*& head = TypeLists[record.type];
    ObjetSarvek3DPlante* object = nullptr;
    if (head && head->lpObjet) {
      // While a plant of this type is shown, the next is copied from it; the pack is read just for
      // the first.
      object = new ObjetSarvek3DPlante(*static_cast<ObjetSarvek3DPlante*>(head->lpObjet));
    } else {
      if (record.type < BrokenTypes.size() && BrokenTypes[record.type]) continue;
      try {
        object = lpFichierPlante ? lpFichierPlante->CreatePlante(record.type) : nullptr;
      } catch (const char* text) {
        // A damaged model of the pack: that plant type stays unseen, and is reported once.
        if (record.type >= BrokenTypes.size()) BrokenTypes.resize(record.type + 1u, 0);
        BrokenTypes[record.type] = 1;
        WriteLog((std::string(text) + " : .\\DTA\\PLANTS.DTA, plant " + std::to_string(record.type) + "\n").c_str());
        continue;
      }
      if (!object) continue;
      object->CopyRestVertices();
    }
    object->SetScale(scale);
    object->SetRotationZ(static_cast<float>(static_cast<uint8_t>(record.rotation)));
    MaillonObjet3D* link = new MaillonObjet3D;
    link->lpObjet = object;
    link->next = head;
    if (head) head->prev = link;
    head = link;
    const float x = WorldX(column, record.subX), y = WorldX(row, record.subY);
    object->SetPosition(x, y, sol ? sol->GetHauteurVisible(x, y) : 0.0f);
    // Keeps the link beside the record so that HideCellPlants can unchain the object without
    // searching the type's list.
    Plante* plant = new Plante;
    plant->Record = record;
    plant->lpMaillon = link;
    list.Add(plant);
    ++iNbShownPlants;
  }
}

void PlanteMonde::HideCellPlants(ListSarvek<Plante*>& list) {
  Plante* plant = nullptr;
  for (bool more = list.GetFirst(plant); more; more = list.GetNext(plant)) {
    // The entry leaves the block's list before its plant is deleted, so the list does not keep a
    // dangling pointer.
    list.RemoveCurrent();
    MaillonObjet3D* link = plant->lpMaillon;
    if (link) {
      MaillonObjet3D*& head = TypeLists[plant->Record.type];
      // A link without a predecessor is the head. When the last one goes, the head becomes null
      // and the next plant of that type is read from the pack again.
      if (link->prev)
        link->prev->next = link->next;
      else
        head = link->next;
      if (link->next) link->next->prev = link->prev;
      link->ReleaseObjet();
      delete link;
    }
    delete plant;
    --iNbShownPlants;
  }
}

bool PlanteMonde::GetFirstPlantOfCell(int32_t column, int32_t row, V3E_VECTOR* point) {
  // Reset before the checks, so after a refused cell GetNextPlantOfCell returns false rather than
  // continuing an earlier walk. The walk state lives in the object: one walk at a time.
  iWalkCount = 0;
  if (column < 0 || row < 0 || column >= iSide || row >= iSide || CellTable.empty()) return false;
  const uint32_t entry = CellTable[static_cast<size_t>(row) * static_cast<size_t>(iSide) + static_cast<size_t>(column)];
  if (entry == kNoPlant) return false;
  iWalkIndex = static_cast<int32_t>(entry & 0xffffffu);
  iWalkCount = static_cast<int32_t>(entry >> 24);
  iWalkColumn = column;
  iWalkRow = row;
  return GetNextPlantOfCell(point);
}

bool PlanteMonde::GetNextPlantOfCell(V3E_VECTOR* point) {
  if (iWalkCount <= 0 || iWalkIndex < 0 || static_cast<size_t>(iWalkIndex) >= Plants.size()) return false;
  const PlantRecord& p = Plants[static_cast<size_t>(iWalkIndex)];
  point->x = WorldX(iWalkColumn, p.subX);
  point->y = WorldX(iWalkRow, p.subY);
  // The height is a constant, not the terrain height that ShowCellPlants uses. On false the point
  // is left untouched.
  point->z = PLANT_Z;
  ++iWalkIndex;
  --iWalkCount;
  return true;
}

// ---------------------------------------------------------------------------------
// The module

void InitPackPlante(std::unique_ptr<PlanteMonde>& plants, std::unique_ptr<PlantTypes>& types) {
  const char* const path = ".\\DTA\\PLANTS.DTA";
  std::unique_ptr<PlanteMonde> made;
  try {
    made = std::make_unique<PlanteMonde>(path);
  } catch (const char* text) {
    // A file too short for the pack's header fails in the file layer, which does not
    // know which file it read.
    LogException((std::string(text) + " : " + path).c_str());
    throw;
  }
  {
    cIniFile preferences("MenuPreferences.ini", nullptr, 64);
    made->bDeactivatePlants = preferences.GetInt("Parameters", "DEACTIVATEPLANTS", 0) != 0;
  }
  // The level grid must already be loaded, and PlacePlants needs the side and rectangles set here.
  made->SetGrid(lpCodageNiveau, sol ? sol->lpFichierTerrain : nullptr);
  made->PlacePlants();
  // Handed over only once placement has succeeded; an exception before this leaves the holder and
  // the global as they were.
  plants = std::move(made);
  lpPlanteMonde = plants.get();
  char folder[128];
  GetCurrentLevelFolder(folder, sizeof folder);
  types = std::make_unique<PlantTypes>();
  lpPlantTypes = types.get();
  // Comes after placement because PlacePlants can lower iNbTypes, the number of sway keys to read.
  lpPlantTypes->LoadIniFeatures(LevelIniName(folder, "PLANTS.INI").c_str(), lpPlanteMonde->iNbTypes);
  if (sol) sol->BuildPlantMask();
}

void ClosePackPlante() {
  // Needs the plant world alive, so the holders must be emptied after this call, not before.
  if (sol) {
    sol->FreePlantMask();
    // The blocks still loaded give their plants back before the plants go.
    TerrainSlot* slot = nullptr;
    if (lpPlanteMonde)
      for (bool more = sol->GetFirstLoadedBlock(&slot); more; more = sol->GetNextLoadedBlock(&slot))
        lpPlanteMonde->HideCellPlants(slot->Plants);
  }
  lpPlantTypes = nullptr;
  lpPlanteMonde = nullptr;
}

void UpdatePlantes(int32_t ms) {
  if (!sol || !lpPlanteMonde || !lpPlanteMonde->bPlantsOn || !lpPlantTypes) return;
  // The sway only bends the picture: in a scene nobody draws the plants stay at rest.
  if (!lpS3DEngine || !V3e_Scene_Is_Drawn(lpS3DEngine->lpScene)) return;
  TerrainSlot* slot = nullptr;
  for (bool more = sol->GetFirstLoadedBlock(&slot); more; more = sol->GetNextLoadedBlock(&slot)) {
    Plante* plant = nullptr;
    for (bool p = slot->Plants.GetFirst(plant); p; p = slot->Plants.GetNext(plant)) {
      if (!lpPlantTypes->Sways(plant->Record.type) || !plant->lpMaillon) continue;
      // The cast holds because ShowCellPlants puts nothing but ObjetSarvek3DPlante objects into
      // these links.
      static_cast<ObjetSarvek3DPlante*>(plant->lpMaillon->lpObjet)->Sway(ms);
    }
  }
}
