// Fixed-capacity slot tables.
//
// A T_SLOTLIST hands out slot indices from a free chain and keeps the used slots in
// a doubly linked list, newest first. Indices are stable for the life of a slot, so
// owners keep them (and save games store them) instead of pointers. C_SLOTLIST puts
// an owned element in each slot; C_FIFO queues slots of a C_SLOTLIST.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Memoire.h"
#include "platform/ByteStream.h"

struct T_SLOTLIST {
  int32_t ListMaxSize;       // capacity
  int32_t NbInsertedSlots;   // slots in use
  int32_t SlotSize;          // bytes per slot
  int32_t FirstSlot;         // head of the used list, -1 when empty
  int32_t FirstHole;         // head of the free chain, -1 when full
  int32_t OffsetListFields;  // where the links {next, prev} sit inside a slot
  int32_t iLastSlot;         // tail of the used list, -1 when empty
  unsigned char* slots;      // ListMaxSize * SlotSize bytes
};

// A new table with every slot free (free chain 0, 1, ... capacity - 1). A negative
// link offset takes the table from the global heap, the offset being the argument
// without its sign bit. The slot size must leave room for the two links.
T_SLOTLIST* SlotList_init(int32_t slotSize, int32_t capacity, int32_t linkOffset);
// The first free slot, now at the front of the used list; -1 when the table is full.
int32_t SlotList_alloc(T_SLOTLIST* list);
// Frees a used slot (it becomes the next one handed out). An index outside the table
// changes nothing and returns the capacity; a slot that is not in use is left alone.
// Returns the number of slots in use.
int32_t SlotList_release(T_SLOTLIST* list, int32_t index);
// Frees every slot; the formerly used ones are handed out again oldest first.
int32_t SlotList_clear(T_SLOTLIST* list);
void SlotList_destroy(T_SLOTLIST* list);

// The table as save games hold it, field by field: its seven header fields, then
// each slot. A slot goes as its bytes lie, except the pointer word at `pointerAt`
// (a byte offset in the slot, -1 for none): pointers mean nothing in a file, so it
// takes 4 zero bytes there, as on the machines the files were made for, and comes
// back null. SlotList_Write gives the slot size the file records.
int32_t SlotList_FileSlotSize(const T_SLOTLIST* list, int32_t pointerAt);
void SlotList_Write(ByteWriter& out, const T_SLOTLIST* list, int32_t pointerAt = -1);
// Restores a table written so into one the owner made with the same capacity and
// layout. Everything is checked before the table changes: a capacity, slot size or
// link offset other than the table's, a count or link outside it, or chains that do
// not walk every slot exactly once throw ByteStreamError and leave the table as it was.
void SlotList_Read(ByteReader& in, T_SLOTLIST* list, int32_t pointerAt = -1);

// The state of a table's two chains, short: the used slots in walk order (newest
// first), and the free chain up to where it runs on to the last slot in ascending
// order (the slots never used since the table was made or cleared). Together with the
// capacity they say which slot every later allocation hands out.
void SlotList_GetChains(const T_SLOTLIST* list, std::vector<int32_t>* used, std::vector<int32_t>* freeFirst);
// Links the table as such a description says: the used slots in that walk order, the
// free chain beginning with `freeFirst` and going on with every other slot, ascending.
// Slot contents other than the links are left alone. False, and the table unchanged,
// when a slot is outside the table or named twice.
bool SlotList_SetChains(T_SLOTLIST* list, const std::vector<int32_t>& used, const std::vector<int32_t>& freeFirst);

// The links of slot `index`.
int32_t SlotList_next(const T_SLOTLIST* list, int32_t index);
int32_t SlotList_prev(const T_SLOTLIST* list, int32_t index);
// True when `index` names a slot of the table that is in use.
bool SlotList_isUsed(const T_SLOTLIST* list, int32_t index);

// A slot table whose slots own one element each: {next, prev, element}. Only the
// links of a slot are ever restored from a file; the element word stays null until
// CreateElementAt puts a new element there.
template <class T>
class C_SLOTLIST {
 public:
  struct C_SLOT {
    int32_t next;
    int32_t prev;
    T* element;
  };

  // Groups make two each, by the thousand, as they make their tables: from the pooled
  // storage, so that creating and deleting groups neither searches nor merges freed
  // heap blocks.
  static void* operator new(size_t size) { return AllocPooledBlock(size); }
  static void operator delete(void* block, size_t size) { FreePooledBlock(block, size); }

  explicit C_SLOTLIST(int32_t capacity)
      : m_lpslotlist(SlotList_init(static_cast<int32_t>(sizeof(C_SLOT)), capacity, 0)),
        lpSlots(m_lpslotlist->slots),
        iCapacity(m_lpslotlist->ListMaxSize) {}
  virtual ~C_SLOTLIST() { DeleteAllAndRelease(); }
  C_SLOTLIST(const C_SLOTLIST&) = delete;
  C_SLOTLIST& operator=(const C_SLOTLIST&) = delete;

  // A new default element in a free slot; the caller fills it. -1 when full.
  int32_t InsertElement() {
    int32_t slot = SlotList_alloc(m_lpslotlist);
    if (slot == -1) return -1;
    ++iNb_Slot_Inserted;
    SetPointer(slot, new T());
    return slot;
  }

  // Destroys the element of a slot and frees the slot; nothing for an empty list or
  // a slot without an element.
  void DeleteElement(int32_t slot) {
    if (iNb_Slot_Inserted <= 0) return;
    T* element = C_SLOTLIST_GetPointeurOnSlot(slot);
    if (!element) return;
    --iNb_Slot_Inserted;
    delete element;
    SetPointer(slot, nullptr);
    SlotList_release(m_lpslotlist, slot);
  }

  // Puts a new element into a slot that the table already marks as used (the table
  // having been restored beforehand). -1 stays -1, as does an index outside the
  // table; a slot that holds an element keeps it.
  int32_t CreateElementAt(int32_t slot) {
    if (slot < 0 || slot >= iCapacity) return -1;
    if (C_SLOTLIST_GetPointeurOnSlot(slot)) return slot;
    ++iNb_Slot_Inserted;
    SetPointer(slot, new T());
    return slot;
  }

  // The element of a slot; null for a free slot or an index outside the table.
  T* C_SLOTLIST_GetPointeurOnSlot(int32_t slot) const {
    if (!m_lpslotlist || slot < 0 || slot >= iCapacity) return nullptr;
    C_SLOT s;
    std::memcpy(&s, lpSlots + static_cast<size_t>(slot) * sizeof(C_SLOT), sizeof(C_SLOT));
    return s.element;
  }

  // Walk of the used slots, newest first: GetFirstSlot, then GetNextSlot until -1.
  // Reading the next slot before deleting the current element makes deletion during
  // the walk safe.
  int32_t GetFirstSlot() const { return m_lpslotlist ? m_lpslotlist->FirstSlot : -1; }
  int32_t GetNextSlot(int32_t slot) const { return m_lpslotlist ? SlotList_next(m_lpslotlist, slot) : -1; }

  // Links the table as SlotList_SetChains does and gives each used slot a new default
  // element, the old elements destroyed. False, and the list unchanged, when the
  // description is refused.
  bool SetChains(const std::vector<int32_t>& used, const std::vector<int32_t>& freeFirst) {
    if (!m_lpslotlist) return false;
    std::vector<int32_t> oldSlots;
    for (int32_t slot = GetFirstSlot(); slot != -1; slot = GetNextSlot(slot)) oldSlots.push_back(slot);
    if (!SlotList_SetChains(m_lpslotlist, used, freeFirst)) return false;
    for (int32_t slot : oldSlots) {
      delete C_SLOTLIST_GetPointeurOnSlot(slot);
      SetPointer(slot, nullptr);
    }
    iNb_Slot_Inserted = 0;
    for (int32_t slot : used) CreateElementAt(slot);
    return true;
  }

  // The list's part of a save: its id, its count and its table, whose element words
  // go as zeros. The owner then writes each used slot's index and element.
  void SaveSlots(ByteWriter& out) const {
    out.I32(iUniqueListId);
    out.I32(iNb_Slot_Inserted);
    SlotList_Write(out, m_lpslotlist, static_cast<int32_t>(offsetof(C_SLOT, element)));
  }

  // Reads that part back into this list, whose elements are destroyed first. Returns
  // the count of elements that follow: the owner puts each one back with
  // CreateElementAt. A broken table throws ByteStreamError, leaving the list empty.
  int32_t LoadSlots(ByteReader& in) {
    for (int32_t slot = GetFirstSlot(); slot != -1;) {
      int32_t next = GetNextSlot(slot);
      delete C_SLOTLIST_GetPointeurOnSlot(slot);
      SetPointer(slot, nullptr);
      slot = next;
    }
    SlotList_clear(m_lpslotlist);
    iNb_Slot_Inserted = 0;
    iUniqueListId = in.I32();
    const int32_t count = in.I32();
    SlotList_Read(in, m_lpslotlist, static_cast<int32_t>(offsetof(C_SLOT, element)));
    if (count < 0 || count > m_lpslotlist->NbInsertedSlots) {
      SlotList_clear(m_lpslotlist);
      throw ByteStreamError("slot list: " + std::to_string(count) + " elements in " +
                            std::to_string(m_lpslotlist->NbInsertedSlots) + " used slots");
    }
    return count;
  }

  // Destroys every element, then the table itself.
  void DeleteAllAndRelease() {
    if (!m_lpslotlist) return;
    for (int32_t slot = m_lpslotlist->FirstSlot; slot != -1;) {
      int32_t next = SlotList_next(m_lpslotlist, slot);
      delete C_SLOTLIST_GetPointeurOnSlot(slot);
      SetPointer(slot, nullptr);
      slot = next;
    }
    iNb_Slot_Inserted = 0;
    SlotList_destroy(m_lpslotlist);
    m_lpslotlist = nullptr;
    lpSlots = nullptr;
  }

  T_SLOTLIST* m_lpslotlist;
  unsigned char* lpSlots;
  int32_t iCapacity;
  int32_t iUnused = 0;
  int32_t iUniqueListId = -1;
  int32_t iNb_Slot_Inserted = 0;

 private:
  void SetPointer(int32_t slot, T* element) {
    std::memcpy(lpSlots + static_cast<size_t>(slot) * sizeof(C_SLOT) + offsetof(C_SLOT, element), &element,
                sizeof(element));
  }
};

// A queue of slots of a C_SLOTLIST: the chain of links gives the order, oldest first.
template <class T>
class C_FIFO : public C_SLOTLIST<T> {
 public:
  struct Maillon {
    Maillon* next;
    int32_t i_Indice;
  };

  explicit C_FIFO(int32_t capacity) : C_SLOTLIST<T>(capacity) {}
  ~C_FIFO() override {
    while (lpFirst) {
      Maillon* next = lpFirst->next;
      delete lpFirst;
      lpFirst = next;
    }
  }

  // A new element at the back of the queue, for the caller to fill; -1 (and nothing
  // queued) when the slot list is full.
  int32_t Push() {
    int32_t slot = this->InsertElement();
    if (slot == -1) return -1;
    Maillon* link = new Maillon{nullptr, slot};
    if (!lpFirst) {
      lpFirst = link;
    } else {
      Maillon* last = lpFirst;
      while (last->next) last = last->next;
      last->next = link;
    }
    return slot;
  }

  // The slot at the front of the queue, -1 when empty; Front is its element.
  int32_t FrontSlot() const { return lpFirst ? lpFirst->i_Indice : -1; }
  T* Front() const { return lpFirst ? this->C_SLOTLIST_GetPointeurOnSlot(lpFirst->i_Indice) : nullptr; }

  // Takes the front entry off the queue and deletes its element.
  void Pop() {
    if (!lpFirst) return;
    Maillon* link = lpFirst;
    lpFirst = link->next;
    this->DeleteElement(link->i_Indice);
    delete link;
  }

  bool IsEmpty() const { return lpFirst == nullptr; }

  Maillon* lpFirst = nullptr;
};
