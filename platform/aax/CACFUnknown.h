#pragma once

#include <atomic>
#include <cstdint>

// Reference-counted base of every object the module hands to the host. An object starts with one
// reference, held by whoever created it; the last Release reclaims it. AddRef and Release may run on
// any thread. The module counts its live objects so that the host can ask whether it may unload it.
class CACFUnknown
{
public:
  CACFUnknown();
  CACFUnknown(const CACFUnknown&) = delete;
  CACFUnknown& operator=(const CACFUnknown&) = delete;

  // Answers the new count.
  std::uint32_t AddRef();
  // Answers the new count; at 0 the object is reclaimed (ReclaimMemory) and must not be used again.
  std::uint32_t Release();

  // Objects of the module not yet reclaimed.
  static std::int32_t NumActiveObjects();

protected:
  virtual ~CACFUnknown();
  // Frees the object when its last reference is released: deletes it through its virtual destructor.
  virtual void ReclaimMemory();

private:
  std::atomic<std::uint32_t> mRefCount{1};
};
