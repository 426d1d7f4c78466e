// A small world with the interface pieces the selection meets: the root with its icon
// zone, the selection, the army manager and an event bus that counts the selection's
// announcements.
#pragma once
#include <gtest/gtest.h>

#include "core/Chronos.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "tests/ui/TestInterface.h"
#include "tests/world/WorldFixture.h"
#include "ui/GroundSelect.h"
#include "ui/IconeVolante.h"
#include "world/ArmeeManager.h"
#include "world/TheCamps.h"

class SelectionFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    lpSender = &sender;
    S_RECEIVER receiver{CountEvent, this, nullptr, nullptr};
    S_RECEIVER* handle = sender.AddReceiver(receiver);
    sender.Subscribe(handle, SENDER_EVENT_ID(0, 1));
    sender.Subscribe(handle, SENDER_EVENT_ID(0, 2));
    lpArmeeManager = &armies;
    CampJoueur = 1;
    CreateRandomTable(true);
  }
  void TearDown() override {
    ClosePackGroundSelection();
    FreeRandomTable();
    lpArmeeManager = nullptr;
    lpSender = nullptr;
    CampJoueur = 0;
    WorldFixture::TearDown();
  }
  static void SetGameTime(int32_t ms) {
    Time.dwBegin = 1000;
    Time.dwCurrent = 1000 + static_cast<DWORD>(ms);
  }
  static void CountEvent(S_EVENEMENTSENT* event, S_RECEIVER* receiver) {
    auto* self = static_cast<SelectionFixture*>(receiver->Owner);
    (event->Id == SENDER_EVENT_ID(0, 1) ? self->iSelectionEvents : self->iMergeEvents)++;
  }
  // A group of a camp with its flying icon and kind bits.
  TestGroup* Group(int camp, std::initializer_list<int> kinds = {KIND_FIGHTERS}) {
    TestGroup* group = NewGroup(-1, camp);
    for (int kind : kinds) group->SetKindFlag(kind);
    group->CreateIcon(0);
    return group;
  }
  ArmeeDravonel* Army(int camp, std::initializer_list<TestGroup*> members) {
    ArmeeDravonel* army = NewArmy();
    army->Camp = camp;
    army->CreateIcon(0);
    for (TestGroup* g : members) army->AddGroup(g);
    return army;
  }

  TestInterface ui;
  Sender sender;
  ArmeeManager armies;
  int iSelectionEvents = 0;
  int iMergeEvents = 0;
};
