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

// Makes allocations fail on the thread that created the scope, while it lives: the first
// allowFirst allocations succeed, every later one throws std::bad_alloc (the nothrow forms return
// null). For testing what an exhausted allocation leaves behind.
class FailAllocations
{
public:
  explicit FailAllocations(size_t allowFirst = 0);
  ~FailAllocations();

  FailAllocations(const FailAllocations&) = delete;
  FailAllocations& operator=(const FailAllocations&) = delete;

  // Allocations refused so far in this scope.
  size_t Failed() const;
};

// Makes the n-th allocation (counting from 1) on the thread that created the scope fail, while it
// lives: it throws std::bad_alloc (the nothrow forms return null); every other one succeeds. A sweep
// over n = 1, 2, ... until Failed() stays false reaches every allocation of an operation once.
class FailNthAllocation
{
public:
  explicit FailNthAllocation(size_t n);
  ~FailNthAllocation();

  FailNthAllocation(const FailNthAllocation&) = delete;
  FailNthAllocation& operator=(const FailNthAllocation&) = delete;

  // Whether the n-th allocation was reached, and so refused.
  bool Failed() const;
};

// Hands p to a place no optimiser can see through, so that a test's deliberate allocation is really
// made: a compiler may remove a new/delete pair whose pointer is never used.
void Escape(const void* p);
