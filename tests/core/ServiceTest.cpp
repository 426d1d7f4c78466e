// Services that lower libraries ask of higher ones: an empty slot is a fault that
// names the service, never a neutral answer.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/Service.h"

namespace {

class IAnswer {
 public:
  virtual ~IAnswer() = default;
  virtual int Value() = 0;
};

struct Answer : IAnswer {
  explicit Answer(int value) : v(value) {}
  int Value() override { return v; }
  int v;
};

// The text given here is what the exception of an empty slot must contain.
cServiceSlot<IAnswer> AnswerSlot("test answer");

TEST(Service, AnEmptySlotThrowsNamingTheService) {
  ASSERT_FALSE(AnswerSlot.IsInstalled());
  try {
    AnswerSlot->Value();
    // Reached only if the access returned. An exception of another type is not caught below and
    // fails the test too.
    FAIL() << "an empty slot answered";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("test answer"), std::string::npos) << e.what();
  }
}

TEST(Service, AScopedInstallPutsBackWhatWasThere) {
  Answer outer(1), inner(2);
  {
    cScopedService<IAnswer> first(AnswerSlot, &outer);
    EXPECT_EQ(AnswerSlot->Value(), 1);
    {
      // Scopes end in reverse order, so second puts outer back before first empties the slot.
      cScopedService<IAnswer> second(AnswerSlot, &inner);
      EXPECT_EQ(AnswerSlot->Value(), 2);
    }
    EXPECT_EQ(AnswerSlot->Value(), 1);
  }
  EXPECT_FALSE(AnswerSlot.IsInstalled());
}

TEST(Service, EverySlotIsListedOnce) {
  int seen = 0;
  // The list may hold other slots as well; comparing addresses adds 1 only for this one, so a slot
  // linked twice would give 2.
  for (const cServiceSlotBase* slot = cServiceSlotBase::First(); slot; slot = slot->Next()) seen += slot == &AnswerSlot;
  EXPECT_EQ(seen, 1);
}

}  // namespace
