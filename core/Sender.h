// The event bus: a synchronous publish-and-subscribe bus through which a
// subsystem tells others that something happened without knowing who listens.
// Sending calls every subscribed receiver at once, before Sender::Send returns.
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

// An event identifier is category * 65536 + index; index 0 stands for the whole
// category when subscribing.
constexpr int32_t SENDER_EVENT_ID(int32_t category, int32_t index) { return category * 65536 + index; }

// The record sent: its identifier followed by the parameters its sender defines
// (a camp, an object id...). A sender whose event carries more may derive its own
// record from this one; its receivers know the event and read it back.
struct S_EVENEMENTSENT {
  int32_t Id;
  int32_t a;
  int32_t b;
};

struct S_RECEIVER;
typedef void (*SENDER_CALLBACK)(S_EVENEMENTSENT* event, S_RECEIVER* receiver);

// A receiver. The bus keeps its own copy; the copy's Handle is the copy itself
// and is what the owner keeps to subscribe and to remove it later.
struct S_RECEIVER {
  SENDER_CALLBACK Callback;
  void* Owner;                          // the registering object, for the callback's use
  S_RECEIVER* Handle;                   // set by the bus
  std::vector<int32_t>* SubscribedIds;  // created at the first subscription
};

class Sender {
 public:
  Sender();
  virtual ~Sender();
  Sender(const Sender&) = delete;
  Sender& operator=(const Sender&) = delete;

  // Stores a copy of the receiver, makes it the current receiver and returns it.
  S_RECEIVER* AddReceiver(S_RECEIVER receiver);
  // Subscribes a stored receiver to one event, or to every event of a category
  // when the index is 0. An identifier outside the categories is ignored.
  void Subscribe(S_RECEIVER* receiver, int32_t id);
  void SubscribeCurrent(int32_t id);
  // Calls the receivers of the event, latest subscription first. A receiver may
  // remove itself or others, register new ones or send another event from its
  // callback: a removed receiver is not called any more, one registered during
  // the send waits for the next send.
  void Send(S_EVENEMENTSENT* event);
  // Takes the receiver out of every list it joined and frees it. A record the bus
  // does not hold is ignored.
  void RemoveReceiver(S_RECEIVER* receiver);

  static constexpr int32_t NB_CATEGORIES = 6;
  // Number of events of each category.
  static const int32_t EventCounts[NB_CATEGORIES];

 private:
  // The stored copy with the bus's own bookkeeping.
  struct StoredReceiver {
    S_RECEIVER Record;
    // Owns what Record.SubscribedIds points to.
    std::unique_ptr<std::vector<int32_t>> Ids;
  };
  // The live entry holding that record, or null.
  StoredReceiver* Find(S_RECEIVER* receiver);
  // Whether the record was removed by a send still under way.
  bool RemovedMeanwhile(const S_RECEIVER* receiver) const;

  std::vector<S_RECEIVER*>* SubscriberList(int32_t category, int32_t index);
  void AddCategory(int32_t category, int32_t count);
  void Unsubscribe(S_RECEIVER* receiver, int32_t id);

  // The stored receivers, latest first.
  std::list<std::unique_ptr<StoredReceiver>> Receivers;
  // Per category, per event, its subscribers latest first.
  std::vector<std::vector<std::vector<S_RECEIVER*>>> Categories;
  S_RECEIVER* Current = nullptr;
  // Sends under way; receivers removed meanwhile are freed when the last one ends,
  // so that no send in progress meets a freed record.
  int SendDepth = 0;
  std::vector<std::unique_ptr<StoredReceiver>> RemovedDuringSend;
};

// The program's bus, from InitSender to CloseSender.
extern Sender* lpSender;

// Sends an event about a camp (nothing before the bus exists).
inline void SendCampEvent(int32_t id, int32_t camp) {
  if (!lpSender) return;
  S_EVENEMENTSENT event = {id, camp, 0};
  lpSender->Send(&event);
}

void InitSender();
void CloseSender();
