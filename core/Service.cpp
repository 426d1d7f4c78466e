#include "core/Service.h"

#include <string>

namespace {
// Constant-initialised, so every slot built by a static initialiser finds it ready.
const cServiceSlotBase* lpFirstSlot = nullptr;
}  // namespace

cServiceSlotBase::cServiceSlotBase(const char* name) : lpName(name), lpNext(lpFirstSlot) { lpFirstSlot = this; }

const cServiceSlotBase* cServiceSlotBase::First() { return lpFirstSlot; }

void cServiceSlotBase::Missing() const { throw std::logic_error(std::string("service not installed: ") + lpName); }
