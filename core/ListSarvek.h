// Doubly linked list, newest element first.
//
// Walk with GetFirst / GetNext; the cursor already points past the element just
// returned, so RemoveCurrent during a walk is safe and the walk goes on with the
// next element.
#pragma once
#include <cstdint>

#include "core/Memoire.h"

template <class T>
class ListSarvek {
 public:
  struct Node {
    // Nodes come from the pooled storage: the quadtrees add and drop one for each
    // thing they file or unfile, by the thousand on a large map.
    static void* operator new(size_t size) { return AllocPooledBlock(size); }
    static void operator delete(void* block, size_t size) { FreePooledBlock(block, size); }

    T value;
    Node* next;  // toward the tail
    Node* prev;  // toward the head
  };

  ListSarvek() = default;
  virtual ~ListSarvek() {
    while (lpHead) {
      Node* next = lpHead->next;
      delete lpHead;
      lpHead = next;
    }
  }
  ListSarvek(const ListSarvek&) = delete;
  ListSarvek& operator=(const ListSarvek&) = delete;

  // A new node at the head, for the caller to store the value into.
  Node* AddHead() {
    Node* node = new Node{T(), lpHead, nullptr};
    if (lpHead)
      lpHead->prev = node;
    else
      lpTail = node;
    lpHead = node;
    ++iCount;
    return node;
  }
  Node* Add(const T& value) {
    Node* node = AddHead();
    node->value = value;
    return node;
  }

  bool GetFirst(T& value) {
    if (!lpHead) {
      lpCursor = nullptr;
      return false;
    }
    value = lpHead->value;
    lpCurrent = lpHead;
    lpCursor = lpHead->next;
    return true;
  }

  bool GetNext(T& value) {
    if (!lpCursor) return false;
    value = lpCursor->value;
    lpCurrent = lpCursor;
    lpCursor = lpCursor->next;
    return true;
  }

  // Removes the element most recently returned by GetFirst / GetNext.
  bool RemoveCurrent() {
    if (!lpCurrent) return false;
    Unlink(lpCurrent);
    lpCurrent = nullptr;
    if (iCount == 0) lpCursor = nullptr;
    return true;
  }

  // Removes the first element equal to `value`; ends any walk in progress.
  bool Remove(const T& value) {
    for (lpCursor = lpHead; lpCursor; lpCursor = lpCursor->next) {
      if (!(lpCursor->value == value)) continue;
      if (lpCurrent == lpCursor) lpCurrent = nullptr;
      Unlink(lpCursor);
      lpCursor = nullptr;
      return true;
    }
    return false;
  }

  int32_t GetCount() const { return iCount; }

  Node* lpHead = nullptr;
  Node* lpCursor = nullptr;   // the node the next GetNext returns
  Node* lpCurrent = nullptr;  // the node most recently returned
  Node* lpTail = nullptr;
  int32_t iUnused = 0;
  int32_t iCount = 0;

 private:
  void Unlink(Node* node) {
    if (node->prev)
      node->prev->next = node->next;
    else
      lpHead = node->next;
    if (node->next)
      node->next->prev = node->prev;
    else
      lpTail = node->prev;
    delete node;
    --iCount;
  }
};
