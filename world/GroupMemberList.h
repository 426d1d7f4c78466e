// The members of a group: a slot list of member pointers in chunks of 32 slots,
// with a presence byte per slot. Chunks are added at the end and kept while the
// list lives, so a member's slot number stays valid until it leaves. The slots of
// every chunk a list can reach are held in the list itself: a group's leader and
// members are read from the group without following pointers through the heap,
// which every neighbour a group perceives would otherwise cost.
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/LinesAhead.h"

class ElementGroupe;
class ObjetMonde;

// The most members a group holds, whatever its class's own limit.
enum {
  MAX_GROUP_MEMBERS = 33,  // slots 0..32 of the member list
};

template <class T>
class GroupMemberListOf {
 public:
  enum { CHUNK_SLOTS = 32, MAX_SLOT = 32, NO_SLOT = -1 };

  explicit GroupMemberListOf(ObjetMonde* owner = nullptr) : lpOwner(owner) {}
  GroupMemberListOf(const GroupMemberListOf&) = delete;
  GroupMemberListOf& operator=(const GroupMemberListOf&) = delete;

  // Puts the member in the first free slot from the free-slot hint on and returns
  // that slot. The search stops at slot 32: a list of 33 members refuses another one
  // (NO_SLOT), and the caller keeps the member. With a given slot (a member that a
  // saved game put back) only the count goes up.
  int32_t Add(T* member, int32_t givenSlot = NO_SLOT) {
    if (givenSlot != NO_SLOT) {
      ++iNbMembers;
      return givenSlot;
    }
    int32_t slot = iFreeHint;
    while (slot <= MAX_SLOT && IsPresent(slot)) ++slot;
    if (slot > MAX_SLOT) return NO_SLOT;
    Reserve(slot);
    Values[static_cast<size_t>(slot)] = member;
    Presence[static_cast<size_t>(slot)] = 1;
    iFreeHint = slot;
    if (slot > iHighestSlot) iHighestSlot = slot;
    ++iNbMembers;
    FindLeader();
    return slot;
  }

  // Takes the member out; a member that is not in the list changes nothing.
  bool Remove(const T* member) {
    for (int32_t slot = 0; slot <= iHighestSlot; ++slot) {
      if (!IsPresent(slot) || Get(slot) != member) continue;
      Values[static_cast<size_t>(slot)] = nullptr;
      Presence[static_cast<size_t>(slot)] = 0;
      if (slot < iFreeHint) iFreeHint = slot;
      while (iHighestSlot >= 0 && !IsPresent(iHighestSlot)) --iHighestSlot;
      --iNbMembers;
      FindLeader();
      return true;
    }
    return false;
  }

  bool IsPresent(int32_t slot) const {
    // The second chunk's slots past the last one a member can take are never in use.
    if (slot < 0 || slot > MAX_SLOT || slot / CHUNK_SLOTS >= iNbChunks) return false;
    return Presence[static_cast<size_t>(slot)] != 0;
  }
  // The member in a slot, null for an absent one.
  T* Get(int32_t slot) const { return IsPresent(slot) ? Values[static_cast<size_t>(slot)] : nullptr; }

  // Iteration with the list's own cursor: First, then Next until false.
  bool First(T** member) {
    iCursor = -1;
    return Next(member);
  }
  bool Next(T** member) {
    for (int32_t slot = iCursor + 1; slot <= iHighestSlot; ++slot) {
      if (!IsPresent(slot)) continue;
      iCursor = slot;
      *member = Get(slot);
      return true;
    }
    iCursor = iHighestSlot + 1;
    return false;
  }
  int32_t GetCursor() const { return iCursor; }
  void SetCursor(int32_t cursor) { iCursor = cursor; }

  // The leader: the member in the first used slot, null for an empty group.
  T* Leader() const { return lpLeader; }

  // The slots in use, bit n for slot n: which slots a member left empty decides where
  // the next one goes and who leads, so a saved group keeps them.
  uint64_t SlotMask() const {
    uint64_t mask = 0;
    for (int32_t slot = 0; slot <= iHighestSlot; ++slot)
      if (IsPresent(slot)) mask |= uint64_t{1} << slot;
    return mask;
  }
  // Moves the members, in slot order, to the slots of the mask; false, with nothing
  // moved, for a mask of another count of slots or one past the last slot.
  bool Arrange(uint64_t mask) {
    if (std::popcount(mask) != iNbMembers || (mask >> (MAX_SLOT + 1)) != 0) return false;
    std::vector<T*> members;
    for (int32_t slot = 0; slot <= iHighestSlot; ++slot)
      if (IsPresent(slot)) {
        members.push_back(Get(slot));
        Values[static_cast<size_t>(slot)] = nullptr;
        Presence[static_cast<size_t>(slot)] = 0;
      }
    iHighestSlot = -1;
    size_t next = 0;
    for (int32_t slot = 0; slot <= MAX_SLOT; ++slot) {
      if (!((mask >> slot) & 1)) continue;
      Reserve(slot);
      Values[static_cast<size_t>(slot)] = members[next++];
      Presence[static_cast<size_t>(slot)] = 1;
      iHighestSlot = slot;
    }
    // Every slot below the hint is in use; the search from 0 finds the first free one.
    iFreeHint = 0;
    FindLeader();
    return true;
  }

  HOT_FIELDS_BEGIN
  // What a walk over the list reads: the counts, the marks and the first slots (a
  // band's members mostly take the first few).
  static constexpr auto WalkFields() {
    return HotFields<GroupMemberListOf>(
        2, HOT_FIELD(GroupMemberListOf, iNbMembers), HOT_FIELD(GroupMemberListOf, iNbChunks),
        HOT_FIELD(GroupMemberListOf, iHighestSlot), HOT_FIELD(GroupMemberListOf, Presence),
        HotField{offsetof(GroupMemberListOf, Values), sizeof(T*)});
  }
  // What a perception reads of a group it sees: the leader and the count.
  static constexpr auto LeaderFields() {
    return HotFields<GroupMemberListOf>(1, HOT_FIELD(GroupMemberListOf, lpLeader),
                                        HOT_FIELD(GroupMemberListOf, iNbMembers));
  }
  HOT_FIELDS_END

  int32_t GetCount() const { return iNbMembers; }
  int32_t GetHighestSlot() const { return iHighestSlot; }
  int32_t GetChunkCount() const { return iNbChunks; }
  ObjetMonde* GetOwner() const { return lpOwner; }

 private:
  static constexpr size_t NB_SLOTS = MAX_SLOT + 1;

  // Slots past the chunks in use are empty already: the chunk count only grows.
  // The member of the first used slot, kept at every change of the slots: a perception
  // reads it of every group it sees, beside the group's other fields.
  void FindLeader() {
    lpLeader = nullptr;
    for (int32_t slot = 0; slot <= iHighestSlot; ++slot)
      if (IsPresent(slot)) {
        lpLeader = Values[static_cast<size_t>(slot)];
        return;
      }
  }

  void Reserve(int32_t slot) {
    if (slot / CHUNK_SLOTS >= iNbChunks) iNbChunks = slot / CHUNK_SLOTS + 1;
  }

  ObjetMonde* lpOwner;
  T* lpLeader = nullptr;
  int32_t iNbMembers = 0;
  int32_t iNbChunks = 0;
  int32_t iFreeHint = 0;
  int32_t iHighestSlot = -1;
  int32_t iCursor = -1;
  // The counts and marks first: finding the leader reads them and the first slots.
  std::array<uint8_t, NB_SLOTS> Presence{};
  std::array<T*, NB_SLOTS> Values{};
};

using GroupMemberList = GroupMemberListOf<ElementGroupe>;
