#pragma once

#include <atomic>
#include <cstddef>

// Counts calls of the global allocation functions (every form, aligned and nothrow included) made
// on the thread that created a CountAllocations scope, while that scope lives. Link
// AllocationCounter.cpp into a test program to replace the allocation functions.
class CountAllocations
{
public:
  CountAllocations();
  ~CountAllocations();

  CountAllocations(const CountAllocations&) = delete;
  CountAllocations& operator=(const CountAllocations&) = delete;

  size_t Count() const;
};
