/*
 * Keeps a table of objects made and destroyed through functions installed per kind. Creation makes
 * the object first, then searches outward from its slot for neighbours and splices it into the
 * used chain and the chain of its kind; deletion unlinks the slot before destroying the object.
 * Kinds must be installed and the table initialised before anything can be created. A non-null
 * object pointer is what marks a slot as used.
 */
#include "core/MultiClassList.h"

int32_t iLastCreatedSlotMultiClass = -1;

namespace {
struct KindFunctions {
  MULTICLASS_CREATE create;
  MULTICLASS_DELETE destroy;
};
KindFunctions Kinds[MULTICLASS_NB_KINDS] = {};

bool ValidKind(int32_t kind) { return kind >= 0 && kind < MULTICLASS_NB_KINDS; }
}  // namespace

// The functions are shared by every list. The destroy function is looked up at deletion, so
// objects already made are deleted by whichever one is installed then.
void C_MULTICLASSLIST::SetKind(int32_t kind, MULTICLASS_CREATE create, MULTICLASS_DELETE destroy) {
  if (!ValidKind(kind)) return;
  Kinds[kind] = {create, destroy};
}

bool C_MULTICLASSLIST::IsKindInstalled(int32_t kind) { return ValidKind(kind) && Kinds[kind].create; }

void C_MULTICLASSLIST::Init(int32_t capacity) {
  DeleteAll();
  if (capacity < 0) capacity = 0;
  iCapacity = capacity;
  m_lplien = new Lien[capacity > 0 ? capacity : 1];
  for (int32_t i = 0; i < capacity; ++i) m_lplien[i] = {-1, -1, -1, -1, -1, nullptr};
  for (int32_t& head : HeadOfKind) head = -1;
  m_iNbSlotInserted = 0;
}

bool C_MULTICLASSLIST::IsUsed(int32_t slot) const {
  return slot >= 0 && slot < iCapacity && m_lplien && m_lplien[slot].lpObject != nullptr;
}

void C_MULTICLASSLIST::DeleteObjectOf(Lien& lien) {
  if (!lien.lpObject) return;
  if (ValidKind(lien.Type) && Kinds[lien.Type].destroy) Kinds[lien.Type].destroy(lien.lpObject);
  lien.lpObject = nullptr;
}

int32_t C_MULTICLASSLIST::CreateObject(int32_t slot, int32_t kind) {
  if (!m_lplien || slot < 0 || slot >= iCapacity || IsUsed(slot) || !ValidKind(kind)) return -1;
  // Both are required: DeleteObjectOf only drops the pointer when a kind has no destroy function,
  // which would leak the object.
  if (!Kinds[kind].create || !Kinds[kind].destroy) return -1;
  // Called before the slot is touched, so a null result leaves the table unchanged.
  void* object = Kinds[kind].create();
  if (!object) return -1;
  Lien& lien = m_lplien[slot];
  lien.lpObject = object;
  lien.Type = kind;

  // The used chain: the nearest used slots on either side.
  int32_t prev = -1, next = -1;
  // With slots 2 and 7 holding kind 3 and slot 5 holding kind 10, creating kind 3 in slot 4 finds
  // used neighbours 2 and 5, and kind neighbours 2 and 7.
  for (int32_t i = slot - 1; i >= 0; --i)
    if (IsUsed(i)) {
      prev = i;
      break;
    }
  for (int32_t i = slot + 1; i < iCapacity; ++i)
    if (IsUsed(i)) {
      next = i;
      break;
    }
  lien.iPrevUsed = prev;
  lien.iNextUsed = next;
  if (prev != -1) m_lplien[prev].iNextUsed = slot;
  if (next != -1) m_lplien[next].iPrevUsed = slot;

  // The chain of the kind: the nearest used slots of the same kind.
  int32_t prevKind = -1, nextKind = -1;
  // A head of -1 means no object of the kind was created since Init or Clear, so both scans can be
  // skipped.
  if (HeadOfKind[kind] != -1) {
    for (int32_t i = slot - 1; i >= 0; --i)
      if (IsUsed(i) && m_lplien[i].Type == kind) {
        prevKind = i;
        break;
      }
    for (int32_t i = slot + 1; i < iCapacity; ++i)
      if (IsUsed(i) && m_lplien[i].Type == kind) {
        nextKind = i;
        break;
      }
  }
  lien.iPrevOfKind = prevKind;
  lien.iNextOfKind = nextKind;
  if (prevKind != -1) m_lplien[prevKind].iNextOfKind = slot;
  if (nextKind != -1) m_lplien[nextKind].iPrevOfKind = slot;
  // The head is the slot created last for the kind, not necessarily the lowest; FindKind searches
  // for that one.
  HeadOfKind[kind] = slot;

  ++m_iNbSlotInserted;
  iLastCreatedSlotMultiClass = slot;
  return slot;
}

int32_t C_MULTICLASSLIST::Delete(int32_t slot) {
  if (!IsUsed(slot)) return m_iNbSlotInserted;
  Lien& lien = m_lplien[slot];
  if (lien.iPrevUsed != -1) m_lplien[lien.iPrevUsed].iNextUsed = lien.iNextUsed;
  if (lien.iNextUsed != -1) m_lplien[lien.iNextUsed].iPrevUsed = lien.iPrevUsed;
  if (lien.iPrevOfKind != -1) m_lplien[lien.iPrevOfKind].iNextOfKind = lien.iNextOfKind;
  if (lien.iNextOfKind != -1) m_lplien[lien.iNextOfKind].iPrevOfKind = lien.iPrevOfKind;
  lien.iPrevUsed = lien.iNextUsed = lien.iPrevOfKind = lien.iNextOfKind = -1;
  // Type must still be set here, since it selects the destroy function.
  DeleteObjectOf(lien);
  lien.Type = -1;
  return --m_iNbSlotInserted;
}

int32_t C_MULTICLASSLIST::Clear() {
  // Links and kinds left behind would make the next creation join chains of
  // slots that no longer hold anything.
  for (int32_t i = 0; i < iCapacity; ++i) {
    DeleteObjectOf(m_lplien[i]);
    m_lplien[i] = {-1, -1, -1, -1, -1, nullptr};
  }
  for (int32_t& head : HeadOfKind) head = -1;
  m_iNbSlotInserted = 0;
  return 1;
}

void C_MULTICLASSLIST::DeleteAll() {
  if (!m_lplien) return;
  for (int32_t i = 0; i < iCapacity; ++i) DeleteObjectOf(m_lplien[i]);
  delete[] m_lplien;
  m_lplien = nullptr;
  iCapacity = 0;
  m_iNbSlotInserted = 0;
}

void* C_MULTICLASSLIST::GetObject(int32_t slot) const { return IsUsed(slot) ? m_lplien[slot].lpObject : nullptr; }

int32_t C_MULTICLASSLIST::GetType(int32_t slot) const { return IsUsed(slot) ? m_lplien[slot].Type : -1; }

int32_t C_MULTICLASSLIST::GetFirstSlot() const {
  for (int32_t i = 0; i < iCapacity; ++i)
    if (IsUsed(i)) return i;
  return -1;
}

int32_t C_MULTICLASSLIST::GetLastSlot() const {
  for (int32_t i = iCapacity - 1; i >= 0; --i)
    if (IsUsed(i)) return i;
  return -1;
}

// A free slot answers -1, so a walk that deletes as it goes must read the next slot before calling
// Delete.
int32_t C_MULTICLASSLIST::GetNextSlot(int32_t slot) const { return IsUsed(slot) ? m_lplien[slot].iNextUsed : -1; }
int32_t C_MULTICLASSLIST::GetPrevSlot(int32_t slot) const { return IsUsed(slot) ? m_lplien[slot].iPrevUsed : -1; }
int32_t C_MULTICLASSLIST::GetNextOfKind(int32_t slot) const { return IsUsed(slot) ? m_lplien[slot].iNextOfKind : -1; }
int32_t C_MULTICLASSLIST::GetPrevOfKind(int32_t slot) const { return IsUsed(slot) ? m_lplien[slot].iPrevOfKind : -1; }

int32_t C_MULTICLASSLIST::FindKind(int32_t kind) const {
  for (int32_t i = 0; i < iCapacity; ++i)
    if (IsUsed(i) && m_lplien[i].Type == kind) return i;
  return -1;
}

// With a kind in slots 2 and 7, 2 leads to 7 and 7 back to 2. A slot alone of its kind returns
// itself, so a loop must stop on its starting slot, not on -1.
int32_t C_MULTICLASSLIST::GetNextOfKindCyclic(int32_t slot) const {
  if (!IsUsed(slot)) return -1;
  int32_t next = m_lplien[slot].iNextOfKind;
  return next != -1 ? next : FindKind(m_lplien[slot].Type);
}
