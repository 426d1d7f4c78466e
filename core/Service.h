// Services that a lower library asks of a higher one.
//
// A library never calls up. When it needs something that only a higher layer knows
// (the engine wrapper asking for the insects' bodies, the clock asking whether a
// game is being loaded), it declares the service as an abstract class and a slot for
// it. The program installs every implementation in one place of its start-up
// (app/Services.cpp) and checks there that no slot was left empty; tools and tests
// install the ones they use. Asking an empty slot is a fault of the program: it
// throws std::logic_error naming the service instead of answering in its stead.
#pragma once
#include <stdexcept>

class cServiceSlotBase {
 public:
  explicit cServiceSlotBase(const char* name);
  cServiceSlotBase(const cServiceSlotBase&) = delete;
  cServiceSlotBase& operator=(const cServiceSlotBase&) = delete;

  const char* Name() const { return lpName; }
  bool IsInstalled() const { return lpInstalled != nullptr; }

  // Every slot of the program, in no particular order.
  static const cServiceSlotBase* First();
  const cServiceSlotBase* Next() const { return lpNext; }

 protected:
  [[noreturn]] void Missing() const;
  void* lpInstalled = nullptr;

 private:
  const char* lpName;
  const cServiceSlotBase* lpNext;
};

template <class Interface>
class cServiceSlot : public cServiceSlotBase {
 public:
  using cServiceSlotBase::cServiceSlotBase;

  void Install(Interface* service) { lpInstalled = service; }
  Interface* Installed() const { return static_cast<Interface*>(lpInstalled); }

  Interface& operator*() const {
    if (!lpInstalled) Missing();
    return *static_cast<Interface*>(lpInstalled);
  }
  Interface* operator->() const { return &**this; }
};

// Installs a service for the life of the object, then puts back what was there.
template <class Interface>
class cScopedService {
 public:
  cScopedService(cServiceSlot<Interface>& into, Interface* service) : slot(into), previous(into.Installed()) {
    slot.Install(service);
  }
  ~cScopedService() { slot.Install(previous); }
  cScopedService(const cScopedService&) = delete;
  cScopedService& operator=(const cScopedService&) = delete;

 private:
  cServiceSlot<Interface>& slot;
  Interface* previous;
};
