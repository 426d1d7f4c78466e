/*
 * Keeps an anthill's laying list and mirrors it on the local player's units panel. A list index is
 * also a panel row, so requests are read from the panel by index while laid and living counts stay
 * in the entries. A laying step picks a type with GetTypeToLay, records the batch with
 * SelectLayPreference, then lets SyncWithInterface trim the count or open a new pass. Marks and
 * laid counts are sent to the panel only when the list's camp is the local player's.
 */
#include "anthill/PreferencesOfLaying.h"

#include <algorithm>

#include "anthill/Anthill.h"
#include "anthill/LayCycle.h"
#include "anthill/TheAnthills.h"
#include "insects/CombatServices.h"
#include "world/PlayerPanels.h"
#include "world/TheCamps.h"

int32_t C_AH_THE_PREFERENCES_OF_LAYING::GetTypeAt(int32_t index) const {
  if (index < 0 || index >= GetNbTypes()) return -1;
  return Types[static_cast<size_t>(index)].type;
}

int32_t C_AH_THE_PREFERENCES_OF_LAYING::GetIndexOfType(int32_t type) const {
  for (int32_t i = 0; i < GetNbTypes(); ++i)
    if (Types[static_cast<size_t>(i)].type == type) return i;
  return -1;
}

int32_t C_AH_THE_PREFERENCES_OF_LAYING::GetLaidCount(int32_t index) const {
  if (index < 0 || index >= GetNbTypes()) return 0;
  return Types[static_cast<size_t>(index)].iLaidCount;
}

// A type at position 3 with 12 insects alive gives (3 << 32) | 12. Both halves pass through
// unsigned types so that neither spreads sign bits into the other.
int64_t C_AH_THE_PREFERENCES_OF_LAYING::GetPopulation(int32_t type) const {
  int32_t i = GetIndexOfType(type);
  uint32_t count = 0;
  if (i < 0)
    i = GetNbTypes();
  else
    count = static_cast<uint32_t>(Types[static_cast<size_t>(i)].population);
  return static_cast<int64_t>((uint64_t{static_cast<uint32_t>(i)} << 32) | count);
}

void C_AH_THE_PREFERENCES_OF_LAYING::AddPopulation(int32_t type, int32_t n) {
  const int32_t i = GetIndexOfType(type);
  if (i < 0) return;
  // Counts kept within 0..INT32_MAX, as SubPopulation keeps them above 0.
  int32_t& population = Types[static_cast<size_t>(i)].population;
  // The sum is made in 64 bits, so it cannot overflow before the clamp: INT32_MAX plus 5 stays
  // INT32_MAX.
  population = static_cast<int32_t>(std::clamp<int64_t>(int64_t{population} + n, 0, INT32_MAX));
}

void C_AH_THE_PREFERENCES_OF_LAYING::SubPopulation(int32_t type, int32_t n) {
  const int32_t i = GetIndexOfType(type);
  if (i < 0) return;
  int32_t& population = Types[static_cast<size_t>(i)].population;
  // 5 alive less 7 gives 0.
  population = population > n ? population - n : 0;
}

void C_AH_THE_PREFERENCES_OF_LAYING::SetAskedCount(int32_t index, int32_t count) {
  if (index >= 0 && index < GetNbTypes()) Types[static_cast<size_t>(index)].iAskedCount = count;
}

int32_t C_AH_THE_PREFERENCES_OF_LAYING::MostAskedOfType(int32_t type) {
  const int32_t step = GroupSizeOfType(type);
  return step > 0 ? 10 * step : 0;
}

// Makes no check for duplicates; lookups by type find the first entry, so a second one of the same
// type would not be reached by them.
void C_AH_THE_PREFERENCES_OF_LAYING::AddLayPreference(int32_t type) {
  C_AH_PREFERENCE_OF_LAYING entry;
  entry.type = type;
  Types.push_back(entry);
}

void C_AH_THE_PREFERENCES_OF_LAYING::AddType(int32_t type) {
  if (GetIndexOfType(type) < 0) AddLayPreference(type);
}

// The position goes back to -1 with the entries, as it would otherwise index an empty list.
void C_AH_THE_PREFERENCES_OF_LAYING::Clear() {
  Types.clear();
  CurrentLayingPosition = -1;
}

int32_t (*lpGetCartridgeLayCount)(int32_t row) = GetCartridgeLayCount;

// A null reader counts as no request at all.
int32_t C_AH_THE_PREFERENCES_OF_LAYING::RequestAt(int32_t index) const {
  return lpGetCartridgeLayCount ? lpGetCartridgeLayCount(index) : 0;
}

// With requests 5, 0, 10 and laid counts 5, 0, 4, the first two entries are satisfied and the
// third's type is returned. -1 also comes back when every request has been met.
int32_t C_AH_THE_PREFERENCES_OF_LAYING::GetTypeToLay() const {
  bool anyRequest = false;
  for (int32_t i = 0; i < GetNbTypes() && !anyRequest; ++i) anyRequest = RequestAt(i) > 0;
  if (!anyRequest) return -1;
  for (int32_t i = 0; i < GetNbTypes(); ++i)
    if (Types[static_cast<size_t>(i)].iLaidCount < RequestAt(i)) return Types[static_cast<size_t>(i)].type;
  return -1;
}

int32_t C_AH_THE_PREFERENCES_OF_LAYING::SelectLayPreference(int32_t type, int32_t n) {
  const int32_t i = GetIndexOfType(type);
  if (i < 0) return -1;
  const bool local = iCamp == CampJoueur;
  // The old mark is taken off before the position changes, since the position is the only record
  // of which row carries it.
  if (local && CurrentLayingPosition != -1) SetCartridgeLayingMark(CurrentLayingPosition, false);
  CurrentLayingPosition = i;
  if (local) SetCartridgeLayingMark(i, true);
  Types[static_cast<size_t>(i)].iLaidCount += n;
  if (local) RefreshLayCounts();
  return i;
}

// With requests 10 and 5 and laid counts 12 and 5, a call for the first type brings 12 back to 10,
// finds both entries satisfied, and sets both counts to 0 for the next pass. With the second count
// at 3, the 10 stays and the pass goes on.
void C_AH_THE_PREFERENCES_OF_LAYING::SyncWithInterface(int32_t type) {
  const int32_t i = GetIndexOfType(type);
  if (i < 0) return;
  C_AH_PREFERENCE_OF_LAYING& entry = Types[static_cast<size_t>(i)];
  const int32_t request = RequestAt(i);
  // While this type is short of its request, there is nothing to trim and the pass cannot be over.
  if (entry.iLaidCount < request) return;
  bool changed = false;
  if (entry.iLaidCount > request) {
    entry.iLaidCount = request;
    changed = true;
  }
  bool passDone = true;
  for (int32_t k = 0; k < GetNbTypes() && passDone; ++k)
    passDone = Types[static_cast<size_t>(k)].iLaidCount >= RequestAt(k);
  if (passDone) {
    for (C_AH_PREFERENCE_OF_LAYING& e : Types) e.iLaidCount = 0;
    if (iCamp == CampJoueur && CurrentLayingPosition != -1) SetCartridgeLayingMark(CurrentLayingPosition, false);
    CurrentLayingPosition = -1;
    changed = true;
  }
  if (changed && iCamp == CampJoueur) RefreshLayCounts();
}

void C_AH_THE_PREFERENCES_OF_LAYING::MoveLayPreference(int32_t to, int32_t from) {
  const int32_t n = GetNbTypes();
  if (to < 0 || to >= n || from < 0 || from >= n || to == from) return;
  const C_AH_PREFERENCE_OF_LAYING moved = Types[static_cast<size_t>(from)];
  Types.erase(Types.begin() + from);
  // After the erase, inserting at the target index puts the entry at exactly that final position
  // in either direction.
  Types.insert(Types.begin() + to, moved);
  int32_t& current = CurrentLayingPosition;
  // The entries between the two positions shift by one. Moving entry 0 to 2 while the current one
  // is 1 makes it 0; moving entry 2 to 0 while it is 1 makes it 2.
  if (current == from)
    current = to;
  else if (from < to && current > from && current <= to)
    --current;
  else if (to < from && current >= to && current < from)
    ++current;
}

bool C_AH_THE_PREFERENCES_OF_LAYING::AddUnitsPanelTypes() {
  const int32_t rows = PlayerPanels->GetLayingRowCount();
  // A negative row count means no panel, whereas 0 rows succeeds and appends nothing.
  if (rows < 0) return false;
  for (int32_t row = 0; row < rows; ++row) AddLayPreference(PlayerPanels->GetLayingRowKind(row));
  return true;
}

namespace {

// Null before the anthills exist or when the player's camp has none; the refresh functions then do
// nothing.
const C_AH_THE_PREFERENCES_OF_LAYING* PlayerLaying() {
  const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
  return anthill ? anthill->CThePreferencesOfLaying : nullptr;
}

}  // namespace

int32_t GetCartridgeLayCount(int32_t row) { return PlayerPanels->GetLayingRowLayCount(row); }

void SetCartridgeLayingMark(int32_t row, bool shown) { PlayerPanels->SetLayingRowMark(row, shown); }

void RefreshLayCounts() {
  const C_AH_THE_PREFERENCES_OF_LAYING* laying = PlayerLaying();
  if (!laying) return;
  for (int32_t i = 0; i < laying->GetNbTypes(); ++i) PlayerPanels->SetLayingRowLaid(i, laying->GetLaidCount(i));
}

// A row whose caste the queen cannot lay for now shows the cross over its icon.
void SetCartridgeLayingAvailable(int32_t row, bool available) { PlayerPanels->SetLayingRowAvailable(row, available); }

void SetCartridgeUnitCount(int32_t n, int32_t row) { PlayerPanels->SetLayingRowUnits(row, n); }

void RefreshUnitCount(int32_t insectClass) {
  const C_AH_THE_PREFERENCES_OF_LAYING* laying = PlayerLaying();
  if (!laying) return;
  const int32_t row = laying->GetIndexOfType(insectClass);
  // An insect class outside the laying list has no row to update.
  if (row != -1)
    SetCartridgeUnitCount(C_AH_THE_PREFERENCES_OF_LAYING::CountOf(laying->GetPopulation(insectClass)), row);
}
