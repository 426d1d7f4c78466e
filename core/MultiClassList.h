// A fixed table of objects of several kinds, addressed by slot, in which every used
// slot records the kind of its object. Two chains run through the slots, both in
// increasing slot order: all used slots, and the used slots of each kind.
//
// The classes of the kinds belong to the subsystems that keep such tables; each of
// them installs, for its kinds, how an object of the kind is made and deleted
// (C_MULTICLASSLIST::SetKind). A kind with nothing installed cannot be created.
// The object a kind's maker returns is a pointer to the kind's own class (for
// the places, whose classes form one chain of single bases, the same address
// serves every class of the chain).
#pragma once
#include <cstdint>

class C_AH_ROOM_OF_EGGS;
class C_AH_ROOM_OF_QUEEN;
class C_AH_ROOM_OF_HATCHING;
class C_AH_ROOM_OF_STOCK;
class C_AH_ROOM_OF_MYCELIUM;
class C_AH_ROOM_OF_BEETLES;
class C_AH_ROOM_OF_GREENFLIES;
class C_AH_ROOM_OF_GNATS;
class C_AH_ROOM_OF_GOURDS;
class C_AH_ROOM_OF_GUARD;
class C_AH_ROOM;
class C_AH_CORRIDOR;
class C_AH_ANTHILL;
class C_AH_PLACE;
class C_CAMP_CIVILIZED;
class C_CAMP_UNCIVILIZED;
class C_AH_ROOM_FEATURES;

// The kinds, and the class made for each.
enum {
  MULTICLASS_ROOM_OF_EGGS = 0,
  MULTICLASS_ROOM_OF_QUEEN = 1,
  MULTICLASS_ROOM_OF_HATCHING = 2,
  MULTICLASS_ROOM_OF_STOCK = 3,
  MULTICLASS_ROOM_OF_MYCELIUM = 4,
  MULTICLASS_ROOM_OF_BEETLES = 5,
  MULTICLASS_ROOM_OF_GREENFLIES = 6,
  MULTICLASS_ROOM_OF_GNATS = 7,
  MULTICLASS_ROOM_OF_GOURDS = 8,
  MULTICLASS_ROOM_OF_GUARD = 9,
  MULTICLASS_ROOM = 10,
  MULTICLASS_CORRIDOR = 11,
  MULTICLASS_ANTHILL = 12,
  MULTICLASS_PLACE = 13,
  MULTICLASS_ROOM_FEATURES = 16,
};

// Kinds 0 to 16.
#define MULTICLASS_NB_KINDS 17

// The request of SetReverseOrder: when bit 0 of the flags is set, the value becomes
// the list's reverse-order flag.
struct S_MULTICLASS_REVERSE_ORDER {
  enum { SET = 1 };
  uint32_t dwFlags;
  int32_t iValue;
};

typedef void* (*MULTICLASS_CREATE)();
typedef void (*MULTICLASS_DELETE)(void* object);

// The slot most recently created in any table.
extern int32_t iLastCreatedSlotMultiClass;

class C_MULTICLASSLIST {
 public:
  struct Lien {
    int32_t iNextOfKind;
    int32_t iPrevOfKind;
    int32_t iNextUsed;
    int32_t iPrevUsed;
    int32_t Type;    // -1 when free
    void* lpObject;  // null when free
  };

  static void SetKind(int32_t kind, MULTICLASS_CREATE create, MULTICLASS_DELETE destroy);
  // Whether a maker is installed for the kind.
  static bool IsKindInstalled(int32_t kind);

  C_MULTICLASSLIST() = default;
  virtual ~C_MULTICLASSLIST() { DeleteAll(); }
  C_MULTICLASSLIST(const C_MULTICLASSLIST&) = delete;
  C_MULTICLASSLIST& operator=(const C_MULTICLASSLIST&) = delete;

  // Allocates the slots, all free.
  void Init(int32_t capacity);
  // A new object of the kind in the slot: the slot, or -1 when the slot is used or
  // outside the table, the kind is not 0 to 16 or cannot be made.
  int32_t CreateObject(int32_t slot, int32_t kind);
  // Deletes the object of a used slot; returns the new count.
  int32_t Delete(int32_t slot);
  // Deletes every object and empties the table: every slot free, every link and
  // kind -1, no head of any kind. Returns 1.
  int32_t Clear();
  // Deletes every object and frees the slots.
  void DeleteAll();
  // A list with the reverse order set is saved from its last used slot to its first,
  // so that a load creates its objects again from the highest slot down.
  void SetReverseOrder(const S_MULTICLASS_REVERSE_ORDER& request) {
    if (request.dwFlags & S_MULTICLASS_REVERSE_ORDER::SET) bReverseOrder = request.iValue;
  }

  void* GetObject(int32_t slot) const;
  // The object as its kind's class, null for a free slot or one outside the table.
  C_AH_ROOM_OF_EGGS* GetObjectAsRoomOfEggs(int32_t slot) const {
    return static_cast<C_AH_ROOM_OF_EGGS*>(GetObject(slot));
  }
  C_AH_ROOM_OF_QUEEN* GetObjectAsRoomOfQueen(int32_t slot) const {
    return static_cast<C_AH_ROOM_OF_QUEEN*>(GetObject(slot));
  }
  C_AH_ROOM_OF_HATCHING* GetObjectAsRoomOfHatching(int32_t slot) const {
    return static_cast<C_AH_ROOM_OF_HATCHING*>(GetObject(slot));
  }
  C_AH_ROOM_OF_STOCK* GetObjectAsRoomOfStock(int32_t slot) const {
    return static_cast<C_AH_ROOM_OF_STOCK*>(GetObject(slot));
  }
  C_AH_ROOM_OF_MYCELIUM* GetObjectAsRoomOfMycelium(int32_t slot) const {
    return static_cast<C_AH_ROOM_OF_MYCELIUM*>(GetObject(slot));
  }
  C_AH_ROOM_OF_BEETLES* GetObjectAsRoomOfBeetles(int32_t slot) const {
    return static_cast<C_AH_ROOM_OF_BEETLES*>(GetObject(slot));
  }
  C_AH_ROOM_OF_GREENFLIES* GetObjectAsRoomOfGreenflies(int32_t slot) const {
    return static_cast<C_AH_ROOM_OF_GREENFLIES*>(GetObject(slot));
  }
  C_AH_ROOM_OF_GNATS* GetObjectAsRoomOfGnats(int32_t slot) const {
    return static_cast<C_AH_ROOM_OF_GNATS*>(GetObject(slot));
  }
  C_AH_ROOM_OF_GOURDS* GetObjectAsRoomOfGourds(int32_t slot) const {
    return static_cast<C_AH_ROOM_OF_GOURDS*>(GetObject(slot));
  }
  C_AH_ROOM_OF_GUARD* GetObjectAsRoomOfGuard(int32_t slot) const {
    return static_cast<C_AH_ROOM_OF_GUARD*>(GetObject(slot));
  }
  C_AH_ROOM* GetObjectAsRoom(int32_t slot) const { return static_cast<C_AH_ROOM*>(GetObject(slot)); }
  C_AH_CORRIDOR* GetObjectAsCorridor(int32_t slot) const { return static_cast<C_AH_CORRIDOR*>(GetObject(slot)); }
  C_AH_ANTHILL* GetObjectAsAnthill(int32_t slot) const { return static_cast<C_AH_ANTHILL*>(GetObject(slot)); }
  C_AH_PLACE* GetObjectAsPlace(int32_t slot) const { return static_cast<C_AH_PLACE*>(GetObject(slot)); }
  C_CAMP_CIVILIZED* GetObjectAsCampCivilized(int32_t slot) const {
    return static_cast<C_CAMP_CIVILIZED*>(GetObject(slot));
  }
  C_CAMP_UNCIVILIZED* GetObjectAsCampUncivilized(int32_t slot) const {
    return static_cast<C_CAMP_UNCIVILIZED*>(GetObject(slot));
  }
  C_AH_ROOM_FEATURES* GetObjectAsRoomFeatures(int32_t slot) const {
    return static_cast<C_AH_ROOM_FEATURES*>(GetObject(slot));
  }
  int32_t GetType(int32_t slot) const;
  int32_t GetFirstSlot() const;
  int32_t GetLastSlot() const;
  int32_t GetNextSlot(int32_t slot) const;
  int32_t GetPrevSlot(int32_t slot) const;
  int32_t GetNextOfKind(int32_t slot) const;
  int32_t GetPrevOfKind(int32_t slot) const;
  int32_t FindKind(int32_t kind) const;
  // The next slot of the same kind or, past the last, the lowest one of the kind.
  int32_t GetNextOfKindCyclic(int32_t slot) const;

  int32_t HeadOfKind[18] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int32_t m_iNbSlotInserted = 0;
  int32_t iCapacity = 0;
  Lien* m_lplien = nullptr;
  int32_t bReverseOrder = 0;

 private:
  bool IsUsed(int32_t slot) const;
  void DeleteObjectOf(Lien& lien);
};
