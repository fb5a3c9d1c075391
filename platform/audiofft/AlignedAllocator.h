#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace audiofft
{

// Alignment of the kit's own transform buffers, and of arrays that the copy-free transforms
// (fftInterleaved, ifftInterleaved) run on directly. Covers every SIMD width FFTW plans for.
inline constexpr std::size_t kAlignment = 64;

// Allocates storage aligned to kAlignment through the aligned operator new, so that a failure throws
// std::bad_alloc as any other allocation does.
template <typename T>
struct AlignedAllocator
{
  using value_type = T;

  AlignedAllocator() = default;
  template <typename U>
  AlignedAllocator(const AlignedAllocator<U>&) noexcept
  {
  }

  T* allocate(std::size_t n)
  {
    return static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t{kAlignment}));
  }
  void deallocate(T* p, std::size_t) noexcept { ::operator delete (p, std::align_val_t{kAlignment}); }

  template <typename U>
  bool operator==(const AlignedAllocator<U>&) const noexcept
  {
    return true;
  }
};

using AlignedFloats = std::vector<float, AlignedAllocator<float>>;

} // namespace audiofft
