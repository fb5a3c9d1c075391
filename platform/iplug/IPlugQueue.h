#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace iplug
{

// A bounded ring that never blocks and never allocates after construction: a value that finds it
// full is refused. Each slot carries a sequence number (the bounded queue of D. Vyukov), so several
// host threads may push at once while the user-interface thread pops.
template <typename T>
class IPlugQueue
{
public:
  // capacity is rounded up to a power of two.
  explicit IPlugQueue(size_t capacity)
  {
    size_t size = 2;
    while (size < capacity)
      size *= 2;
    mMask = size - 1;
    mSlots = std::make_unique<Slot[]>(size);
    for (size_t i = 0; i < size; ++i)
      mSlots[i].mSequence.store(i, std::memory_order_relaxed);
  }

  IPlugQueue(const IPlugQueue&) = delete;
  IPlugQueue& operator=(const IPlugQueue&) = delete;

  // Returns false, dropping the value, when the ring is full.
  bool Push(const T& value)
  {
    size_t pos = mWrite.load(std::memory_order_relaxed);
    for (;;)
    {
      Slot& slot = mSlots[pos & mMask];
      const size_t sequence = slot.mSequence.load(std::memory_order_acquire);
      const auto diff = static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(pos);
      if (diff == 0)
      {
        if (mWrite.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed))
        {
          slot.mValue = value;
          slot.mSequence.store(pos + 1, std::memory_order_release);
          return true;
        }
      }
      else if (diff < 0)
        return false;
      else
        pos = mWrite.load(std::memory_order_relaxed);
    }
  }

  // Returns false when the ring is empty.
  bool Pop(T& value)
  {
    size_t pos = mRead.load(std::memory_order_relaxed);
    for (;;)
    {
      Slot& slot = mSlots[pos & mMask];
      const size_t sequence = slot.mSequence.load(std::memory_order_acquire);
      const auto diff = static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(pos + 1);
      if (diff == 0)
      {
        if (mRead.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed))
        {
          value = slot.mValue;
          slot.mSequence.store(pos + mMask + 1, std::memory_order_release);
          return true;
        }
      }
      else if (diff < 0)
        return false;
      else
        pos = mRead.load(std::memory_order_relaxed);
    }
  }

private:
  struct Slot
  {
    std::atomic<size_t> mSequence{0};
    T mValue{};
  };

  std::unique_ptr<Slot[]> mSlots;
  size_t mMask = 0;
  std::atomic<size_t> mWrite{0};
  std::atomic<size_t> mRead{0};
};

} // namespace iplug
