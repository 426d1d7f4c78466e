// The save routines of the shared containers, each alone in memory: what they write,
// what a load rebuilds, and forged tables, counts, slots and links refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/MultiClassList.h"
#include "core/SlotList.h"
#include "core/StatCollection.h"
#include "save/ContainerSave.h"
#include "tests/save/MemorySave.h"
#include "world/ObjetMonde.h"

namespace {

using namespace memory_save;
using ContainerSave = Fixture;

// Saved and loading lists are built with this same capacity, because the capacity is part of the
// stream and a list of another size refuses it.
constexpr int32_t kCapacity = 12;
// In a file a slot of a list is 12 bytes: its two links and a 4-byte pointer word.
constexpr int32_t kFileSlot = 12;
// Offsets in a list's bytes: id, count, the seven header fields, the slots, then the
// element pass.
constexpr size_t kTable = 8;
constexpr size_t kSlots = kTable + 28;
// This is 36 + 12 x 12 = 180, a fixed offset because the slot table is written whole, free slots
// included. Only the element pass after it grows with the number of used slots.
constexpr size_t kElements = kSlots + size_t(kCapacity) * kFileSlot;

using IntList = C_SLOTLIST<int32_t>;

// Gives the typed routine the plain signature a chunk descriptor takes. The same function serves
// saving and loading; the stream decides the direction.
int SaveLoadIntList(C_FILE_CHUNKED* stream, void* list) {
  return C_SLOTLIST__SaveLoad(stream, static_cast<IntList*>(list));
}

// The used slots in chain order and their elements.
std::vector<std::pair<int32_t, int32_t>> Contents(const IntList& list) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (int32_t slot = list.GetFirstSlot(); slot != -1; slot = list.GetNextSlot(slot)) {
    // A used slot without an element gives -999 instead of a null dereference, so a damaged list
    // shows up as a failed comparison.
    const int32_t* element = list.C_SLOTLIST_GetPointeurOnSlot(slot);
    out.emplace_back(slot, element ? *element : -999);
  }
  return out;
}

// A list whose used chain is `chain` (newest first), each element 10 x its slot.
void Fill(IntList& list, const std::vector<int32_t>& chain) {
  // Every slot taken, then freed so that the free chain hands out the wanted slots
  // last-of-chain first.
  while (list.InsertElement() != -1) {
  }
  // For {5, 2, 9} the slots 0, 1, 3, 4, 6, 7, 8, 10, 11 are freed first, then 5, 2, 9. The slot
  // freed last is handed out first, so the inserts take 9, 2, 5, and the newest-first chain reads
  // 5, 2, 9.
  std::vector<int32_t> release;
  for (int32_t slot = 0; slot < kCapacity; ++slot)
    if (std::find(chain.begin(), chain.end(), slot) == chain.end()) release.push_back(slot);
  for (int32_t slot : chain) release.push_back(slot);
  for (int32_t slot : release) list.DeleteElement(slot);
  for (size_t i = 0; i < chain.size(); ++i) *list.C_SLOTLIST_GetPointeurOnSlot(list.InsertElement()) = 0;
  // The values are set in a second walk because InsertElement chooses the slot, and each element
  // has to match the slot it landed in.
  for (int32_t slot = list.GetFirstSlot(); slot != -1; slot = list.GetNextSlot(slot))
    *list.C_SLOTLIST_GetPointeurOnSlot(slot) = slot * 10;
  list.iUniqueListId = 77;
}

TEST_F(ContainerSave, SlotListsComeBackWithTheSameSlotsChainsAndElements) {
  // The three chains cover an empty list, a scattered one whose order is not that of its slots,
  // and a full one with no free chain left.
  const std::vector<std::vector<int32_t>> chains = {{}, {5, 2, 9}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}};
  for (const std::vector<int32_t>& chain : chains) {
    IntList saved(kCapacity);
    Fill(saved, chain);
    ASSERT_EQ(Contents(saved).size(), chain.size());
    const std::vector<BYTE> stream = Save(SaveLoadIntList, &saved);
    const std::vector<BYTE> body = Body(stream);
    // The element pass holds 8 bytes for each used slot, its index and its value, so {5, 2, 9}
    // gives 180 + 24 = 204 bytes.
    ASSERT_EQ(body.size(), kElements + 8 * chain.size()) << chain.size();
    EXPECT_EQ(Get32(stream, kTable + 8), kFileSlot);
    // The element pass follows the chain.
    for (size_t i = 0; i < chain.size(); ++i) {
      EXPECT_EQ(Get32(stream, kElements + 8 * i), chain[i]);
      EXPECT_EQ(Get32(stream, kElements + 8 * i + 4), chain[i] * 10);
    }
    IntList loaded(kCapacity);
    // The target already has used slots, so the load has to replace its table and chains and
    // cannot merely add to them.
    Fill(loaded, {0, 1});
    ASSERT_TRUE(Load(stream, SaveLoadIntList, &loaded)) << chain.size();
    EXPECT_EQ(Contents(loaded), Contents(saved)) << chain.size();
    EXPECT_EQ(loaded.iUniqueListId, 77);
    EXPECT_EQ(loaded.iNb_Slot_Inserted, static_cast<int32_t>(chain.size()));
    // Saving the loaded list must give identical bytes, so nothing in the stream may depend on
    // where a list keeps its elements in memory.
    EXPECT_EQ(Save(SaveLoadIntList, &loaded), stream) << chain.size();
    // The free chain came back too: the next slots handed out are the saved list's.
    EXPECT_EQ(loaded.InsertElement(), saved.InsertElement());
  }
}

TEST_F(ContainerSave, ForgedListsAreRefusedAndLeaveTheListEmptyAndUsable) {
  IntList saved(kCapacity);
  Fill(saved, {5, 2, 9});
  const std::vector<BYTE> good = Save(SaveLoadIntList, &saved);
  // The good list writes the element records (5, 50), (2, 20), (9, 90), 8 bytes apart from
  // kElements, so +8 and +16 are the slots of the second and third. The first word of a table slot
  // is its link along the chain: writing 5 into slot 2 makes 5, 2, 5 and so on without end.
  struct Case {
    const char* name;
    size_t offset;
    int32_t value;
  } cases[] = {
      {"more elements than used slots", 4, 4},
      {"fewer elements than used slots", 4, 2},
      {"another capacity", kTable, kCapacity + 1},
      {"another slot size", kTable + 8, 16},
      {"a used count the chain does not have", kTable + 4, 4},
      {"a head outside the table", kTable + 12, kCapacity},
      {"a chain through a free slot", kSlots + 5 * kFileSlot, 0},
      {"a chain that loops", kSlots + 2 * kFileSlot, 5},
      {"an element in a free slot", kElements, 0},
      {"an element in a slot already filled", kElements + 8, 5},
      {"an element at slot -1", kElements + 16, -1},
      {"an element outside the table", kElements + 16, 40},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> stream = good;
    Put32(stream, c.offset, c.value);
    IntList loaded(kCapacity);
    // Slot 3 is in use beforehand, so the checks below also show that a refused load drops the
    // former contents and does not keep half of either list. InsertElement must still find a free
    // slot afterwards.
    Fill(loaded, {3});
    EXPECT_FALSE(Load(stream, SaveLoadIntList, &loaded)) << c.name;
    EXPECT_EQ(loaded.iNb_Slot_Inserted, 0) << c.name;
    EXPECT_TRUE(Contents(loaded).empty()) << c.name;
    EXPECT_NE(loaded.InsertElement(), -1) << c.name;
  }
  // Cut anywhere before the end marker, the list's chunk is short.
  for (size_t length = 0; length < good.size() - 4; ++length) {
    IntList loaded(kCapacity);
    EXPECT_FALSE(Load(std::vector<BYTE>(good.begin(), good.begin() + length), SaveLoadIntList, &loaded)) << length;
    EXPECT_TRUE(Contents(loaded).empty()) << length;
  }
}

// Two kinds of world object, so that a list of one kind can be shown an object of
// the other.
struct TestGroupA : ObjetMonde {
  explicit TestGroupA(int32_t id) : ObjetMonde(Record(id)) {}
  void UpdatePosition() override {}
  // There is a single static record, overwritten by each call, so the returned pointer describes
  // the requested id only until the next call. Both test kinds pass it straight to the base
  // constructor.
  static const S_GROUP_CREATION* Record(int32_t id) {
    static S_GROUP_CREATION record;
    record.id = id;
    return &record;
  }
};
// Shares only the base class with TestGroupA. An object of this kind is therefore a valid world
// object but not a valid TestGroupA, which is what the kind check has to tell apart.
struct TestGroupB : ObjetMonde {
  explicit TestGroupB(int32_t id) : ObjetMonde(TestGroupA::Record(id)) {}
  void UpdatePosition() override {}
};

using GroupList = C_SLOTLIST<TestGroupA*>;
// Saves a group's id where the plain list routine saves a value, since a pointer means nothing in
// a later run. Loading turns the id back into a pointer to a group that already exists.
int SaveLoadGroups(C_FILE_CHUNKED* stream, void* list) {
  return C_SLOTLIST__SaveLoadGroupsPointers(stream, static_cast<GroupList*>(list));
}

TEST_F(ContainerSave, GroupListsPointAtTheGroupsOfTheSavedIdsOfTheirKindOnly) {
  // The object tables are set up before the first group is made, because the loads below look
  // groups up by id and nothing but their construction has announced them.
  InitPackObjetMonde();
  Objet_Monde__InitPack();
  auto* a = new TestGroupA(10);
  auto* b = new TestGroupA(11);
  auto* other = new TestGroupB(12);
  GroupList saved(kCapacity);
  // The same group goes in twice, so the list must treat its entries as independent and may not
  // assume that its pointers are distinct.
  for (TestGroupA* group : {a, b, a}) *saved.C_SLOTLIST_GetPointeurOnSlot(saved.InsertElement()) = group;
  const std::vector<BYTE> good = Save(SaveLoadGroups, &saved);
  // Chain order, newest first: a (slot 2), b (slot 1), a (slot 0).
  ASSERT_EQ(Get32(good, kElements + 4), 10);
  ASSERT_EQ(Get32(good, kElements + 12), 11);
  struct Case {
    const char* name;
    int32_t id;
    TestGroupA* expected;
  } cases[] = {
      {"the same group", 11, b},       {"another group of the kind", 10, a}, {"a group of another kind", 12, nullptr},
      {"an empty entry", 13, nullptr}, {"past the table", 8193, nullptr},    {"a negative index", -4, nullptr},
  };
  // The id at kElements + 12 belongs to slot 1, the second record. An id that leads to no
  // TestGroupA does not fail the load: the slot stays in use with a null pointer, the count stays
  // 3 and its neighbour in slot 2 keeps its group. Code walking such a list must expect null.
  for (const Case& c : cases) {
    std::vector<BYTE> stream = good;
    Put32(stream, kElements + 12, c.id);
    GroupList loaded(kCapacity);
    ASSERT_TRUE(Load(stream, SaveLoadGroups, &loaded)) << c.name;
    EXPECT_EQ(*loaded.C_SLOTLIST_GetPointeurOnSlot(1), c.expected) << c.name;
    EXPECT_EQ(*loaded.C_SLOTLIST_GetPointeurOnSlot(2), a) << c.name;
    EXPECT_EQ(loaded.iNb_Slot_Inserted, 3) << c.name;
  }
  GroupList loaded(kCapacity);
  ASSERT_TRUE(Load(good, SaveLoadGroups, &loaded));
  EXPECT_EQ(Save(SaveLoadGroups, &loaded), good);
  // The groups are deleted only after the last load and save, since the lists hold plain pointers
  // to them.
  delete a;
  delete b;
  delete other;
}

using IntFifo = C_FIFO<int32_t>;
int SaveLoadFifo(C_FILE_CHUNKED* stream, void* fifo) { return C_FIFO__SaveLoad(stream, static_cast<IntFifo*>(fifo)); }

// Empties the queue as it reads it, so anything else to be checked about the same queue, such as
// saving it again, has to come first.
std::vector<int32_t> Queue(IntFifo& fifo) {
  std::vector<int32_t> out;
  while (!fifo.IsEmpty()) {
    out.push_back(*fifo.Front());
    fifo.Pop();
  }
  return out;
}

TEST_F(ContainerSave, FifosKeepTheirOrderAndRefuseLinksToFreeOrRepeatedSlots) {
  IntFifo saved(kCapacity);
  for (int32_t value : {30, 10, 20}) *saved.C_SLOTLIST_GetPointeurOnSlot(saved.Push()) = value;
  // A queue whose front went: its slot is handed out again at the back.
  saved.Pop();
  *saved.C_SLOTLIST_GetPointeurOnSlot(saved.Push()) = 40;
  const std::vector<BYTE> good = Save(SaveLoadFifo, &saved);
  // The queue's links follow the three 8-byte element records: a count, then the slots from front
  // to back. The order needs its own record because the slot chain runs newest first and slots are
  // reused.
  const size_t links = kElements + 8 * 3;
  ASSERT_EQ(Get32(good, links), 3);
  EXPECT_EQ(Get32(good, links + 4), saved.lpFirst->i_Indice);
  {
    IntFifo loaded(kCapacity);
    *loaded.C_SLOTLIST_GetPointeurOnSlot(loaded.Push()) = 99;
    // The 99 pushed beforehand must be gone after the load. The queue then reads 10, 20, 40, since
    // 30 was popped before 40 was pushed.
    ASSERT_TRUE(Load(good, SaveLoadFifo, &loaded));
    EXPECT_EQ(Save(SaveLoadFifo, &loaded), good);
    EXPECT_EQ(Queue(loaded), (std::vector<int32_t>{10, 20, 40}));
  }
  // The slot at the front is taken from the stream so that writing it over the second link makes a
  // true repeat, whichever slot the queue happened to use.
  const int32_t front = Get32(good, links + 4);
  struct Case {
    const char* name;
    size_t offset;
    int32_t value;
  } cases[] = {
      {"more links than elements", links, 4},    {"a negative length", links, -1},
      {"a link to a free slot", links + 8, 7},   {"a link outside the table", links + 8, 4000},
      {"a slot linked twice", links + 8, front},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> stream = good;
    Put32(stream, c.offset, c.value);
    IntFifo loaded(kCapacity);
    EXPECT_FALSE(Load(stream, SaveLoadFifo, &loaded)) << c.name;
    // Both views must be empty after a refusal: the queue of links and the slot list beneath it.
    // Otherwise slots could stay in use with no link leading to them.
    EXPECT_TRUE(loaded.IsEmpty()) << c.name;
    EXPECT_EQ(loaded.iNb_Slot_Inserted, 0) << c.name;
  }
}

// The most elements a load accepts. It is the caller's limit and is passed in by both wrappers, so
// a count taken from a file cannot decide how large the vector grows.
constexpr int32_t kMostValues = 6;
int SaveLoadInts(C_FILE_CHUNKED* stream, void* v) {
  return CT_SAVELOAD__STL_VECTOR__SaveLoad(stream, static_cast<std::vector<int32_t>*>(v), kMostValues);
}
int SaveLoadPairs(C_FILE_CHUNKED* stream, void* v) {
  return CT_SAVELOAD__STL_VECTOR__SaveLoad(stream, static_cast<std::vector<std::pair<int32_t, int32_t>>*>(v),
                                           kMostValues);
}

TEST_F(ContainerSave, ArraysComeBackWholeAndACountBeyondTheirMostChangesNothing) {
  std::vector<int32_t> ints = {4, -2, 9};
  const std::vector<BYTE> good = Save(SaveLoadInts, &ints);
  EXPECT_EQ(Body(good).size(), 4u + 3 * 4);
  // Longer than the saved array, so the load has to shorten the vector from 5 elements to 3 as
  // well as overwrite values.
  std::vector<int32_t> loaded = {1, 2, 3, 4, 5};
  ASSERT_TRUE(Load(good, SaveLoadInts, &loaded));
  EXPECT_EQ(loaded, ints);

  std::vector<std::pair<int32_t, int32_t>> pairs = {{1, 100}, {2, 200}};
  const std::vector<BYTE> pairStream = Save(SaveLoadPairs, &pairs);
  EXPECT_EQ(Body(pairStream).size(), 4u + 2 * 8);
  std::vector<std::pair<int32_t, int32_t>> loadedPairs;
  ASSERT_TRUE(Load(pairStream, SaveLoadPairs, &loadedPairs));
  EXPECT_EQ(loadedPairs, pairs);

  std::vector<int32_t> empty;
  ASSERT_TRUE(Load(Save(SaveLoadInts, &empty), SaveLoadInts, &loaded));
  EXPECT_TRUE(loaded.empty());

  // The counts are one above the limit, a negative one and the largest int32, whose size in bytes
  // would no longer fit in 32 bits. The count has to be checked before the vector is touched,
  // because here a refused load keeps the old values, unlike the slot lists, which are emptied.
  for (int32_t count : {kMostValues + 1, -1, 0x7FFFFFFF}) {
    std::vector<BYTE> stream = good;
    Put32(stream, 0, count);
    std::vector<int32_t> kept = {8, 8};
    EXPECT_FALSE(Load(stream, SaveLoadInts, &kept)) << count;
    EXPECT_EQ(kept, (std::vector<int32_t>{8, 8})) << count;
  }
}

using Stats = cStatCollection<int32_t>;
int SaveLoadStats(C_FILE_CHUNKED* stream, void* c) { return cStatCollection__SaveLoad(stream, static_cast<Stats*>(c)); }

TEST_F(ContainerSave, StatisticsComeBackWithinTheReadersCapacityOnly) {
  Stats saved(5);
  for (int32_t v : {3, 6, 9}) saved.AddValue(v);
  const std::vector<BYTE> good = Save(SaveLoadStats, &saved);
  // A fixed part of 16 bytes comes before the values, with the count at offset 8 and the last
  // position at 12, the two fields forged below. Three values make 28 bytes in all.
  EXPECT_EQ(Body(good).size(), 16u + 3 * 4);
  Stats loaded(5);
  loaded.AddValue(100);
  ASSERT_TRUE(Load(good, SaveLoadStats, &loaded));
  EXPECT_EQ(loaded.iCurrentNbElements, 3);
  EXPECT_EQ(loaded.GetMean(), 6);
  EXPECT_EQ(Save(SaveLoadStats, &loaded), good);
  // Adding the same value to both shows that the position for the next value came back too, not
  // just the sum or the count.
  loaded.AddValue(12);
  saved.AddValue(12);
  EXPECT_EQ(loaded.GetMean(), saved.GetMean());

  // The reader holds 5 values, so positions run from 0 to 4 and 5 is the first one outside.
  // Position -1 contradicts a count of 3, since a collection with values must have a last one.
  struct Case {
    const char* name;
    size_t offset;
    int32_t value;
  } cases[] = {
      {"more values than the reader holds", 8, 6},
      {"a negative count", 8, -1},
      {"a position past the reader's values", 12, 5},
      {"values and no last position", 12, -1},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> stream = good;
    Put32(stream, c.offset, c.value);
    Stats kept(5);
    // The value 7 has to survive the refusal, so the header must be judged before anything in the
    // collection is replaced.
    kept.AddValue(7);
    EXPECT_FALSE(Load(stream, SaveLoadStats, &kept)) << c.name;
    EXPECT_EQ(kept.iCurrentNbElements, 1) << c.name;
    EXPECT_EQ(kept.GetMean(), 7) << c.name;
  }
  // A smaller reader cannot hold three values.
  Stats small(2);
  EXPECT_FALSE(Load(good, SaveLoadStats, &small));
  EXPECT_EQ(small.iCurrentNbElements, 0);
}

// Objects of two Types that note the order of their creation and move one value.
struct Thing {
  int32_t value = 0;
  int32_t made = 0;
};
// Counts the objects made by MakeThing across all lists, so it has to be reset before a load whose
// creation order is to be checked.
int32_t nbMade = 0;
void* MakeThing() {
  auto* thing = new Thing;
  thing->made = ++nbMade;
  return thing;
}
void DeleteThing(void* thing) { delete static_cast<Thing*>(thing); }
// The value goes through the shared lpSaveLoad, and the stream argument is only tested for null.
// One call covers both directions, so the 4 bytes have the same layout when saved and when loaded.
int SaveLoadThing(C_FILE_CHUNKED* stream, void* thing) {
  if (!stream) return 0;
  return lpSaveLoad->Scratch(&static_cast<Thing*>(thing)->value, 4);
}
// The mask has one bit for each Type this list may hold. A Type outside it is refused on loading
// even if its number is in range.
int SaveLoadMultiClass(C_FILE_CHUNKED* stream, void* list) {
  return C_MULTICLASSLIST__SaveLoad(stream, static_cast<C_MULTICLASSLIST*>(list),
                                    1u << MULTICLASS_ROOM_OF_EGGS | 1u << MULTICLASS_PLACE);
}

class MultiClassSave : public ContainerSave {
 protected:
  // The makers and save routines are registered per Type, not per list, so this must happen before
  // CreateObject and holds for the lists the tests build as well. Slots 3, 7 and 9 get the values
  // 300, 700 and 900, which tie each value to its slot.
  void SetUp() override {
    ContainerSave::SetUp();
    for (int32_t kind : {int32_t(MULTICLASS_ROOM_OF_EGGS), int32_t(MULTICLASS_PLACE)}) {
      C_MULTICLASSLIST::SetKind(kind, MakeThing, DeleteThing);
      C_MULTICLASSLIST_SetKindSaveLoad(kind, SaveLoadThing);
    }
    saved.Init(kCapacity);
    for (auto [slot, kind] : {std::pair{3, int32_t(MULTICLASS_PLACE)}, std::pair{7, int32_t(MULTICLASS_ROOM_OF_EGGS)},
                              std::pair{9, int32_t(MULTICLASS_PLACE)}}) {
      saved.CreateObject(slot, kind);
      static_cast<Thing*>(saved.GetObject(slot))->value = slot * 100;
    }
  }
  // The objects go first, while DeleteThing is still registered for their Types. The registrations
  // are then removed because they are shared and would otherwise reach into later tests.
  void TearDown() override {
    saved.DeleteAll();
    for (int32_t kind : {int32_t(MULTICLASS_ROOM_OF_EGGS), int32_t(MULTICLASS_PLACE)}) {
      C_MULTICLASSLIST::SetKind(kind, nullptr, nullptr);
      C_MULTICLASSLIST_SetKindSaveLoad(kind, nullptr);
    }
    ContainerSave::TearDown();
  }
  C_MULTICLASSLIST saved;
};

TEST_F(MultiClassSave, SlotsGoInWalkOrderOrReversedAndComeBackInThatOrder) {
  // After the count each object takes 12 bytes: slot, Type and the value written by SaveLoadThing.
  // In reverse order slot 9 is therefore at offset 4, slot 7 at 16 and slot 3 at 28.
  for (int32_t reverse : {0, 1}) {
    saved.SetReverseOrder({S_MULTICLASS_REVERSE_ORDER::SET, reverse});
    const std::vector<BYTE> stream = Save(SaveLoadMultiClass, &saved);
    const std::vector<int32_t> order = reverse ? std::vector<int32_t>{9, 7, 3} : std::vector<int32_t>{3, 7, 9};
    ASSERT_EQ(Get32(stream, 0), 3);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(Get32(stream, 4 + 12 * i), order[i]) << reverse;
      EXPECT_EQ(Get32(stream, 4 + 12 * i + 4), saved.GetType(order[i])) << reverse;
      EXPECT_EQ(Get32(stream, 4 + 12 * i + 8), order[i] * 100) << reverse;
    }
    C_MULTICLASSLIST loaded;
    loaded.Init(kCapacity);
    // The setup has already made three objects, so the count restarts here and `made` gives an
    // object's place in this load alone.
    nbMade = 0;
    ASSERT_TRUE(Load(stream, SaveLoadMultiClass, &loaded)) << reverse;
    for (size_t i = 0; i < 3; ++i) {
      const auto* thing = static_cast<const Thing*>(loaded.GetObject(order[i]));
      ASSERT_NE(thing, nullptr);
      EXPECT_EQ(thing->made, static_cast<int32_t>(i) + 1) << reverse;
      EXPECT_EQ(thing->value, order[i] * 100);
      EXPECT_EQ(loaded.GetType(order[i]), saved.GetType(order[i]));
    }
    // Saving walks the list in its own order, so the loaded list needs the same setting before its
    // bytes can match the stream.
    loaded.SetReverseOrder({S_MULTICLASS_REVERSE_ORDER::SET, reverse});
    EXPECT_EQ(Save(SaveLoadMultiClass, &loaded), stream);
  }
  // A request without its flag changes nothing.
  saved.SetReverseOrder({0, 0});
  // The loop's last pass left the order reversed, so a 1 here proves that the request's 0 was
  // ignored for want of the SET flag.
  EXPECT_EQ(saved.bReverseOrder, 1);
}

TEST_F(MultiClassSave, ForgedSlotsCountsAndTypesAreRefused) {
  const std::vector<BYTE> good = Save(SaveLoadMultiClass, &saved);
  // Offsets 16 and 20 are the second object's slot and Type, and 28 is the third object's slot.
  // Writing 5 there gives 3, 7, 5, which neither rises nor falls throughout and so matches neither
  // walk order.
  struct Case {
    const char* name;
    size_t offset;
    int32_t value;
  } cases[] = {
      {"more objects than slots", 0, kCapacity + 1},
      {"a negative count", 0, -1},
      {"a slot outside the table", 16, kCapacity},
      {"a negative slot", 16, -1},
      {"a slot twice", 16, 3},
      {"slots out of walk order", 28, 5},
      {"a Type past 16", 20, 17},
      {"a negative Type", 20, -1},
      {"a Type the list does not hold", 20, MULTICLASS_ROOM},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> stream = good;
    Put32(stream, c.offset, c.value);
    C_MULTICLASSLIST loaded;
    loaded.Init(kCapacity);
    EXPECT_FALSE(Load(stream, SaveLoadMultiClass, &loaded)) << c.name;
  }
  // A Type the list holds but nothing can make.
  {
    std::vector<BYTE> stream = good;
    Put32(stream, 20, MULTICLASS_PLACE);
    // The Type is still in the list's mask but has no maker any more, so passing the mask check is
    // not enough to load an object.
    C_MULTICLASSLIST::SetKind(MULTICLASS_PLACE, nullptr, nullptr);
    C_MULTICLASSLIST loaded;
    loaded.Init(kCapacity);
    EXPECT_FALSE(Load(stream, SaveLoadMultiClass, &loaded));
    // The maker and deleter are put back because the next check creates an object of this Type,
    // and TearDown must still delete those in slots 3 and 9 of `saved`.
    C_MULTICLASSLIST::SetKind(MULTICLASS_PLACE, MakeThing, DeleteThing);
  }
  // A slot that holds an object of another Type.
  C_MULTICLASSLIST occupied;
  occupied.Init(kCapacity);
  // The stream has a MULTICLASS_ROOM_OF_EGGS object for slot 7, while this list already holds a
  // MULTICLASS_PLACE there. Loading one Type's data into an object of another must be refused.
  occupied.CreateObject(7, MULTICLASS_PLACE);
  EXPECT_FALSE(Load(good, SaveLoadMultiClass, &occupied));
}

}  // namespace
