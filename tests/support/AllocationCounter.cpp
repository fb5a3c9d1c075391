/*
 * Replaces every global operator new and delete, so tests can count heap allocations on the
 * current thread and make them fail on demand. CountAllocations counts while it lives.
 * FailAllocations lets a given number through, then throws on each one. FailNthAllocation throws
 * on exactly the n-th. Every allocation passes through Admit before reaching malloc or
 * aligned_alloc, and every delete form releases with free.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// All the state is thread_local, so allocations on other threads are neither counted nor failed.
thread_local bool tCounting = false;
thread_local size_t tCount = 0;
thread_local bool tFailing = false;
thread_local size_t tAllowed = 0;
thread_local size_t tFailed = 0;
thread_local size_t tUntilNth = 0; // allocations left before the one that fails; 0: none pending
thread_local bool tNthFailed = false;
// A volatile store, so a write through Escape cannot be optimised away.
const void* volatile sEscaped = nullptr;

// Counts the allocation; throws when the failing scope has used up its allowance, or when it is the
// n-th one of a FailNthAllocation scope.
void Admit()
{
  // Counted first, so an allocation that then throws is still included in the count.
  if (tCounting)
    ++tCount;
  // For example, with n = 3 the third allocation throws. tUntilNth then reaches 0, so later
  // allocations in the scope succeed.
  if (tUntilNth > 0 && --tUntilNth == 0)
  {
    tNthFailed = true;
    throw std::bad_alloc();
  }
  if (!tFailing)
    return;
  // The first allowFirst allocations pass; after that, each one throws and adds to tFailed.
  if (tAllowed > 0)
  {
    --tAllowed;
    return;
  }
  ++tFailed;
  throw std::bad_alloc();
}

void* Allocate(size_t size)
{
  Admit();
  // malloc(0) may return null; asking for one byte keeps a zero-size new from throwing.
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}

void* AllocateAligned(size_t size, std::align_val_t align)
{
  Admit();
  const auto alignment = static_cast<size_t>(align);
  // aligned_alloc needs a size that is a multiple of the alignment. For example, 10 bytes at 64
  // rounds to 64; 0 bytes gets one whole alignment.
  const size_t rounded = (size + alignment - 1) / alignment * alignment;
  if (void* p = std::aligned_alloc(alignment, rounded ? rounded : alignment))
    return p;
  throw std::bad_alloc();
}
} // namespace

CountAllocations::CountAllocations()
{
  // Reset on entry, so Count covers only this scope.
  tCount = 0;
  tCounting = true;
}

// tCount is left as it is, so Count still reads the final value after counting stops.
CountAllocations::~CountAllocations() { tCounting = false; }

size_t CountAllocations::Count() const { return tCount; }

FailAllocations::FailAllocations(size_t allowFirst)
{
  tAllowed = allowFirst;
  tFailed = 0;
  tFailing = true;
}

FailAllocations::~FailAllocations() { tFailing = false; }

size_t FailAllocations::Failed() const { return tFailed; }

FailNthAllocation::FailNthAllocation(size_t n)
{
  tUntilNth = n;
  tNthFailed = false;
}

FailNthAllocation::~FailNthAllocation() { tUntilNth = 0; }

bool FailNthAllocation::Failed() const { return tNthFailed; }

void Escape(const void* p) { sEscaped = p; }

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
  // The nothrow forms turn both an injected failure and a real one into a null return.
  try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
  try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new(size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
  try { return AllocateAligned(size, align); } catch (...) { return nullptr; }
}
void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
  try { return AllocateAligned(size, align); } catch (...) { return nullptr; }
}

// Both malloc and aligned_alloc memory is released with free, so one body serves every delete
// form.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
