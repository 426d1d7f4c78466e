// The last `capacity` values of a measure and their mean.
#pragma once
#include <cstdint>

template <class T>
class cStatCollection {
 public:
  // A capacity below 1 (a bad tuning value) gives a collection that keeps nothing.
  explicit cStatCollection(int32_t capacity)
      : iCapacity(capacity > 0 ? capacity : 0), TabValues(new T[iCapacity > 0 ? iCapacity : 1]()) {}
  virtual ~cStatCollection() { delete[] TabValues; }
  cStatCollection(const cStatCollection&) = delete;
  cStatCollection& operator=(const cStatCollection&) = delete;

  void AddValue(T v) {
    if (iCapacity <= 0) return;
    if (iCurrentNbElements < iCapacity) ++iCurrentNbElements;
    ++iPosition;
    if (iPosition >= iCapacity) iPosition = 0;
    TabValues[iPosition] = v;
  }

  // The mean of the values held, truncated; 0 when empty.
  T GetMean() const {
    if (iCurrentNbElements <= 0) return 0;
    long double sum = 0;
    for (int32_t i = 0; i < iCurrentNbElements; ++i) sum += TabValues[i];
    return static_cast<T>(sum / iCurrentNbElements);
  }

  int32_t iUnused = 0;
  int32_t iCapacity;
  int32_t iCurrentNbElements = 0;
  int32_t iPosition = -1;  // the most recent value, -1 when none
  T* TabValues;
};
