/*
 * Stores receivers, files them under the events they subscribe to and calls them when an event is
 * sent. The high 16 bits of an identifier pick a category and the low 16 bits an event, which
 * together lead to one subscriber list. The lists hold bare pointers to records that Receivers
 * owns, so a removal clears a record from its lists before giving it up. Sends may nest, and
 * SendDepth tells a removal whether it must park the record in RemovedDuringSend.
 */
#include "core/Sender.h"

#include <algorithm>

#include "core/Erreur.h"

Sender* lpSender = nullptr;

// Each count is the number of lists made for its category, index 0 included: 11 allows indices 0
// to 10.
const int32_t Sender::EventCounts[Sender::NB_CATEGORIES] = {11, 2, 1, 2, 43, 4};

Sender::Sender() {
  Categories.reserve(NB_CATEGORIES);
  for (int32_t category = 0; category < NB_CATEGORIES; ++category) AddCategory(category, EventCounts[category]);
}

Sender::~Sender() = default;

void Sender::AddCategory(int32_t category, int32_t count) {
  // Categories are added in order, so each lands in the slot of its own number.
  if (category != static_cast<int32_t>(Categories.size())) return;
  Categories.emplace_back(static_cast<size_t>(count));
}

// Compares addresses without reading through the argument, so a pointer the bus does not hold just
// yields null.
Sender::StoredReceiver* Sender::Find(S_RECEIVER* receiver) {
  if (!receiver) return nullptr;
  for (const auto& entry : Receivers)
    if (&entry->Record == receiver) return entry.get();
  return nullptr;
}

std::vector<S_RECEIVER*>* Sender::SubscriberList(int32_t category, int32_t index) {
  if (category < 0 || category >= static_cast<int32_t>(Categories.size())) return nullptr;
  auto& events = Categories[static_cast<size_t>(category)];
  if (index < 0 || index >= static_cast<int32_t>(events.size())) return nullptr;
  return &events[static_cast<size_t>(index)];
}

S_RECEIVER* Sender::AddReceiver(S_RECEIVER receiver) {
  auto entry = std::make_unique<StoredReceiver>();
  entry->Record = receiver;
  // Each entry has its own heap block, so this address stays the same while other receivers come
  // and go.
  entry->Record.Handle = &entry->Record;
  entry->Record.SubscribedIds = nullptr;
  Current = &entry->Record;
  Receivers.push_front(std::move(entry));
  return Current;
}

void Sender::Subscribe(S_RECEIVER* receiver, int32_t id) {
  StoredReceiver* entry = Find(receiver);
  if (!entry) return;
  int32_t category = id >> 16;
  int32_t index = id & 0xFFFF;
  if (!SubscriberList(category, index)) return;
  S_RECEIVER* record = &entry->Record;
  if (!record->SubscribedIds) {
    entry->Ids = std::make_unique<std::vector<int32_t>>();
    record->SubscribedIds = entry->Ids.get();
  }
  // Repeated identifiers are kept: subscribing twice means two list entries and two calls per
  // event, and two removals later.
  record->SubscribedIds->insert(record->SubscribedIds->begin(), id);
  if (index != 0) {
    auto* list = SubscriberList(category, index);
    list->insert(list->begin(), record);
  } else {
    // Identifier 65536 (category 1, index 0) joins both lists of category 1, the one of index 0
    // included.
    for (auto& list : Categories[static_cast<size_t>(category)]) list.insert(list.begin(), record);
  }
}

void Sender::SubscribeCurrent(int32_t id) { Subscribe(Current, id); }

void Sender::Send(S_EVENEMENTSENT* event) {
  if (!event) return;
  std::vector<S_RECEIVER*>* list = SubscriberList(event->Id >> 16, event->Id & 0xFFFF);
  if (!list || list->empty()) return;
  // The callbacks may change the list, so the send walks its own copy and skips
  // the receivers removed meanwhile (their records live on until the last send
  // ends).
  const std::vector<S_RECEIVER*> subscribers = *list;
  // Counts this send for as long as it runs, however it ends; the last one to end
  // frees the receivers removed meanwhile.
  struct Depth {
    Sender* bus;
    explicit Depth(Sender* b) : bus(b) { ++bus->SendDepth; }
    ~Depth() {
      if (--bus->SendDepth == 0) bus->RemovedDuringSend.clear();
    }
  } depth(this);
  for (S_RECEIVER* receiver : subscribers) {
    if (RemovedMeanwhile(receiver)) continue;
    if (receiver->Callback) receiver->Callback(event, receiver);
  }
}

// Parked records still occupy their addresses, so a receiver registered during the send cannot be
// mistaken for a removed one.
bool Sender::RemovedMeanwhile(const S_RECEIVER* receiver) const {
  for (const auto& entry : RemovedDuringSend)
    if (&entry->Record == receiver) return true;
  return false;
}

void Sender::Unsubscribe(S_RECEIVER* receiver, int32_t id) {
  int32_t category = id >> 16;
  int32_t index = id & 0xFFFF;
  // Erases one entry per call, matching one subscription; a receiver that joined through both the
  // category and the event needs both identifiers undone.
  auto removeOne = [receiver](std::vector<S_RECEIVER*>& list) {
    auto it = std::find(list.begin(), list.end(), receiver);
    if (it != list.end()) list.erase(it);
  };
  if (index != 0) {
    if (auto* list = SubscriberList(category, index)) removeOne(*list);
  } else if (SubscriberList(category, 0)) {
    for (auto& list : Categories[static_cast<size_t>(category)]) removeOne(list);
  }
}

void Sender::RemoveReceiver(S_RECEIVER* receiver) {
  StoredReceiver* entry = Find(receiver);
  if (!entry) return;
  S_RECEIVER* record = &entry->Record;
  if (record->SubscribedIds) {
    for (int32_t id : *record->SubscribedIds) Unsubscribe(record, id);
    record->SubscribedIds = nullptr;
    entry->Ids.reset();
  }
  if (Current == record) Current = nullptr;
  auto it = std::find_if(Receivers.begin(), Receivers.end(), [entry](const auto& e) { return e.get() == entry; });
  // Ownership moves out before the node is erased. With no send running, the record is freed on
  // return and the caller's handle is dead.
  std::unique_ptr<StoredReceiver> owned = std::move(*it);
  Receivers.erase(it);
  // A send under way may still meet the record: it lives until the last send ends.
  if (SendDepth > 0) RemovedDuringSend.push_back(std::move(owned));
}

void InitSender() {
  delete lpSender;
  lpSender = new Sender;
  WriteLog("Init Sender : OK\n");
}

void CloseSender() {
  delete lpSender;
  // From here on SendCampEvent finds no bus and does nothing.
  lpSender = nullptr;
  WriteLog("CloseSender : OK\n");
}
