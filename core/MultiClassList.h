// A fixed table of objects of several kinds, addressed by slot, in which every used
// slot records the kind of its object. Two chains run through the slots, both in
// increasing slot order: all used slots, and the used slots of each kind.
//
// The classes of the kinds belong to the subsystems that keep such tables; each of
// them installs, for its kinds, how an object of the kind is made and deleted
// (C_MULTICLASSLIST::SetKind). A kind with nothing installed cannot be created.
#pragma once
#include <cstdint>

// Kinds 0 to 16.
#define MULTICLASS_NB_KINDS 17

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
    int32_t Type;   // -1 when free
    void* lpObject; // null when free
  };

  static void SetKind(int32_t kind, MULTICLASS_CREATE create, MULTICLASS_DELETE destroy);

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
  // Deletes every object and empties the table, leaving the kinds and links of the
  // slots as they were. Returns 1.
  int32_t Clear();
  // Deletes every object and frees the slots.
  void DeleteAll();

  void* GetObject(int32_t slot) const;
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

 private:
  bool IsUsed(int32_t slot) const;
  void DeleteObjectOf(Lien& lien);
};
