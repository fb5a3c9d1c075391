/*
 * Counts references per object and live objects per module; the last Release deletes through
 * ReclaimMemory, whose virtual destructor runs derived destructors before the base one lowers the
 * live count.
 */
#include "aax/CACFUnknown.h"

namespace
{

std::atomic<std::int32_t> sNumActiveObjects{0};

} // namespace

CACFUnknown::CACFUnknown() { sNumActiveObjects.fetch_add(1, std::memory_order_relaxed); }

CACFUnknown::~CACFUnknown() { sNumActiveObjects.fetch_sub(1, std::memory_order_relaxed); }

// Relaxed is enough here: the caller already holds a reference, so the count cannot reach zero
// meanwhile.
std::uint32_t CACFUnknown::AddRef() { return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1; }

std::uint32_t CACFUnknown::Release()
{
  // acq_rel: every use of the object by other threads happens before its reclamation.
  const std::uint32_t count = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (count == 0)
    ReclaimMemory();
  return count;
}

std::int32_t CACFUnknown::NumActiveObjects() { return sNumActiveObjects.load(std::memory_order_relaxed); }

void CACFUnknown::ReclaimMemory() { delete this; }
