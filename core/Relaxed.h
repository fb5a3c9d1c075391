#pragma once

#include <atomic>

// A value shared between the audio, host and user-interface threads without a lock: stored and
// read whole, with relaxed ordering. No reader needs two such values to change together.
template <typename T>
class Relaxed
{
public:
  Relaxed(T value = T{}) : mValue(value) {}

  Relaxed& operator=(T value)
  {
    mValue.store(value, std::memory_order_relaxed);
    return *this;
  }

  operator T() const { return mValue.load(std::memory_order_relaxed); }

private:
  std::atomic<T> mValue;
};
