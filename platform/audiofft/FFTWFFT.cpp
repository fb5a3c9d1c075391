#include "audiofft/FFTWFFT.h"

#include "audiofft/AlignedAllocator.h"

#include <fftw3.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <new>

namespace audiofft
{

namespace
{
// FFTW's planner (and plan destruction) share global state; execution is thread-safe.
std::mutex& PlannerLock()
{
  static std::mutex lock;
  return lock;
}
} // namespace

FFTWFFT::~FFTWFFT()
{
  std::lock_guard<std::mutex> guard(PlannerLock());
  Destroy(mReal, mComplex, mForward, mInverse);
}

void FFTWFFT::Destroy(float* real, float* complex, void* forward, void* inverse)
{
  if (forward)
    fftwf_destroy_plan(static_cast<fftwf_plan>(forward));
  if (inverse)
    fftwf_destroy_plan(static_cast<fftwf_plan>(inverse));
  fftwf_free(real);
  fftwf_free(complex);
}

void FFTWFFT::init(size_t size)
{
  if (size == mSize)
    return;
  // The new buffers and plans are made before the old ones go: when one of them cannot be made
  // (FFTW answers null), the kit keeps its size, buffers and plans, and fails as an allocation does.
  const size_t bins = size / 2 + 1;
  std::lock_guard<std::mutex> guard(PlannerLock());
  float* real = fftwf_alloc_real(size);
  auto* complex = reinterpret_cast<float*>(fftwf_alloc_complex(bins));
  void* forward = nullptr;
  void* inverse = nullptr;
  if (real && complex && size <= static_cast<size_t>(std::numeric_limits<int>::max()))
  {
    auto* spectrum = reinterpret_cast<fftwf_complex*>(complex);
    const int n = static_cast<int>(size);
    // FFTW_ESTIMATE: planning is quick and deterministic (the same plan, so the same rounding, on every run).
    forward = fftwf_plan_dft_r2c_1d(n, real, spectrum, FFTW_ESTIMATE);
    inverse = fftwf_plan_dft_c2r_1d(n, spectrum, real, FFTW_ESTIMATE);
  }
  if (!forward || !inverse)
  {
    Destroy(real, complex, forward, inverse);
    throw std::bad_alloc();
  }
  Destroy(mReal, mComplex, mForward, mInverse);
  mReal = real;
  mComplex = complex;
  mForward = forward;
  mInverse = inverse;
  mSize = size;
  mPlansAligned = fftwf_alignment_of(mReal) == 0 && fftwf_alignment_of(mComplex) == 0;
}

void FFTWFFT::fft(const float* data, float* re, float* im)
{
  if (mSize == 0) // never initialised: there is no plan to run
    return;
  for (size_t i = 0; i < mSize; ++i)
    mReal[i] = data[i];
  fftwf_execute(static_cast<fftwf_plan>(mForward));
  const size_t bins = mSize / 2 + 1;
  for (size_t k = 0; k < bins; ++k)
  {
    re[k] = mComplex[2 * k];
    im[k] = mComplex[2 * k + 1];
  }
  // Bins 0 and N/2 of a real signal are real; state it exactly rather than leave rounding residue.
  im[0] = 0.0f;
  im[bins - 1] = 0.0f;
}

void FFTWFFT::ifft(float* data, const float* re, const float* im)
{
  if (mSize == 0)
    return;
  const size_t bins = mSize / 2 + 1;
  for (size_t k = 0; k < bins; ++k)
  {
    mComplex[2 * k] = re[k];
    mComplex[2 * k + 1] = im[k];
  }
  // The complex-to-real plan overwrites its input, which is our own buffer.
  fftwf_execute(static_cast<fftwf_plan>(mInverse));
  const float scale = 1.0f / static_cast<float>(mSize);
  for (size_t i = 0; i < mSize; ++i)
    data[i] = mReal[i] * scale;
}

bool FFTWFFT::Runs(const float* data, const float* spectrum) const
{
  // Arrays aligned to kAlignment have the alignment FFTW's own allocation gives (FFTW requires at
  // most that much), which init checks its planning buffers for.
  const auto aligned = [](const float* p) { return reinterpret_cast<std::uintptr_t>(p) % kAlignment == 0; };
  return mPlansAligned && data != spectrum && aligned(data) && aligned(spectrum);
}

void FFTWFFT::fftInterleaved(const float* data, float* spectrum)
{
  if (mSize == 0)
    return;
  if (Runs(data, spectrum))
    // The plan was made without FFTW_DESTROY_INPUT: a real-to-complex plan then leaves its input as it is.
    fftwf_execute_dft_r2c(static_cast<fftwf_plan>(mForward), const_cast<float*>(data),
                          reinterpret_cast<fftwf_complex*>(spectrum));
  else
  {
    std::copy_n(data, mSize, mReal);
    fftwf_execute(static_cast<fftwf_plan>(mForward));
    std::copy_n(mComplex, mSize + 2, spectrum);
  }
  spectrum[1] = 0.0f;
  spectrum[mSize + 1] = 0.0f;
}

void FFTWFFT::ifftInterleaved(float* data, float* spectrum)
{
  if (mSize == 0)
    return;
  ifftInterleavedUnscaled(data, spectrum);
  const float scale = 1.0f / static_cast<float>(mSize);
  for (size_t i = 0; i < mSize; ++i)
    data[i] *= scale;
}

void FFTWFFT::ifftInterleavedUnscaled(float* data, float* spectrum)
{
  if (mSize == 0)
    return;
  if (Runs(data, spectrum))
    fftwf_execute_dft_c2r(static_cast<fftwf_plan>(mInverse), reinterpret_cast<fftwf_complex*>(spectrum),
                          data);
  else
  {
    std::copy_n(spectrum, mSize + 2, mComplex);
    fftwf_execute(static_cast<fftwf_plan>(mInverse));
    std::copy_n(mReal, mSize, data);
  }
}

} // namespace audiofft
