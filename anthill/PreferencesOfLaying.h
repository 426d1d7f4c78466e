// The laying programme of an anthill: the insect types in the order of the units
// panel, how many of each the queen laid in the current pass through the list, and
// how many of each are alive.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class C_FILE_CHUNKED;

// One entry of the list, saved as its five words.
struct C_AH_PREFERENCE_OF_LAYING {
  int32_t iFirstWord = 0;
  int32_t type = -1;
  int32_t iLaidCount = 0;   // laid in the current pass
  int32_t iAskedCount = 0;  // the player's request on the type's row, kept with the game
  int32_t population = 0;   // insects of the type alive
};

class C_AH_THE_PREFERENCES_OF_LAYING {
 public:
  // Number of entries.
  int32_t GetNbTypes() const { return static_cast<int32_t>(Types.size()); }
  // The insect type at that position, -1 outside the list.
  int32_t GetTypeAt(int32_t index) const;
  // Position of the type, -1 if none.
  int32_t GetIndexOfType(int32_t type) const;
  // The eggs the player asks for at a position (its row of the units panel).
  int32_t GetAskedCount(int32_t index) const { return RequestAt(index); }
  // Laid count of the current pass at a position, 0 outside the list.
  int32_t GetLaidCount(int32_t index) const;
  // Living count of the type in the low 32 bits, its position in the high 32 bits; a
  // type that is not laid gives the count 0 at the position past the last entry.
  int64_t GetPopulation(int32_t type) const;
  // The living count of a GetPopulation answer.
  static int32_t CountOf(int64_t population) { return static_cast<int32_t>(population & 0xFFFFFFFF); }
  void AddPopulation(int32_t type, int32_t n);
  // Subtracts n, not below 0.
  void SubPopulation(int32_t type, int32_t n);
  // The request the player set on a position's row of the units panel, kept in its
  // entry so that a saved game gives it back to the row (nothing outside the list).
  void SetAskedCount(int32_t index, int32_t count);
  // The most a row of the type can ask: ten laying steps (its group's size).
  static int32_t MostAskedOfType(int32_t type);
  // Appends an entry for the type.
  void AddLayPreference(int32_t type);
  // Appends an entry unless the type is listed already.
  void AddType(int32_t type);
  void Clear();
  // Appends one entry per item row of the local units panel, in the panel's order;
  // false, and nothing appended, without a units panel.
  bool AddUnitsPanelTypes();

  // The type the queen lays next: the first entry, in list order, whose laid count
  // is below its cartridge's request; -1 when no cartridge requests anything.
  int32_t GetTypeToLay() const;
  // n more of the type laid: its entry becomes the current one. Its position, -1
  // for a type that is not listed.
  int32_t SelectLayPreference(int32_t type, int32_t n);
  // After a batch of the type: a count past its request is brought back to it, and
  // when every entry has reached its request a new pass begins.
  void SyncWithInterface(int32_t type);
  // The entry at `from` moves to `to`; the current position follows its entry.
  void MoveLayPreference(int32_t to, int32_t from);

  // Saved games: each entry whose type is not -1 as its five words, then the current
  // position. There is no count: loading reads into the entries the anthill's set-up
  // made, and an entry whose saved type is not the one made refuses the load.
  static int C_AH_THE_PREFERENCES_OF_LAYING__SaveLoad(C_FILE_CHUNKED* stream, C_AH_THE_PREFERENCES_OF_LAYING* list);

  int32_t iCamp = -1;
  int32_t CurrentLayingPosition = -1;
  std::vector<C_AH_PREFERENCE_OF_LAYING> Types;

 private:
  int32_t RequestAt(int32_t index) const;
};

// The local player's units panel against the laying list: position i of the list is
// the panel's item row i (the row after the upper arrow ranks first). Without a units
// panel nothing is requested and nothing shown.
// The count the row of a laying position requests (its value C).
int32_t GetCartridgeLayCount(int32_t row);
// Where the laying list reads the requests: GetCartridgeLayCount unless replaced.
extern int32_t (*lpGetCartridgeLayCount)(int32_t row);
// The laying mark of a position's row shown or hidden.
void SetCartridgeLayingMark(int32_t row, bool shown);
// Every row of the list takes its position's laid count of the current pass.
void RefreshLayCounts();
// The row of a position marked as one the queen can lay now, or not.
void SetCartridgeLayingAvailable(int32_t row, bool available);
// The row of a position shows n living insects of its caste.
void SetCartridgeUnitCount(int32_t n, int32_t row);
