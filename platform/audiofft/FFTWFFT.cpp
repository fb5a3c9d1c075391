#include "audiofft/FFTWFFT.h"

#include <fftw3.h>

#include <mutex>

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

FFTWFFT::~FFTWFFT() { Release(); }

void FFTWFFT::Release()
{
  std::lock_guard<std::mutex> guard(PlannerLock());
  if (mForward)
    fftwf_destroy_plan(static_cast<fftwf_plan>(mForward));
  if (mInverse)
    fftwf_destroy_plan(static_cast<fftwf_plan>(mInverse));
  fftwf_free(mReal);
  fftwf_free(mComplex);
  mForward = mInverse = nullptr;
  mReal = mComplex = nullptr;
  mSize = 0;
}

void FFTWFFT::init(size_t size)
{
  if (size == mSize)
    return;
  Release();
  const size_t bins = size / 2 + 1;
  std::lock_guard<std::mutex> guard(PlannerLock());
  mReal = fftwf_alloc_real(size);
  mComplex = reinterpret_cast<float*>(fftwf_alloc_complex(bins));
  auto* complex = reinterpret_cast<fftwf_complex*>(mComplex);
  const int n = static_cast<int>(size);
  // FFTW_ESTIMATE: planning is quick and deterministic (the same plan, so the same rounding, on every run).
  mForward = fftwf_plan_dft_r2c_1d(n, mReal, complex, FFTW_ESTIMATE);
  mInverse = fftwf_plan_dft_c2r_1d(n, complex, mReal, FFTW_ESTIMATE);
  mSize = size;
}

void FFTWFFT::fft(const float* data, float* re, float* im)
{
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

} // namespace audiofft
