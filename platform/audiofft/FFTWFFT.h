#pragma once

#include <cstddef>

namespace audiofft
{

// The AudioFFT contract over FFTW's single-precision real transforms. The plans are made, always the
// same deterministic way, on buffers of our own (allocated by FFTW, so they are SIMD-aligned); fft and
// ifft copy through them, which keeps the callers free to pass any float arrays, and the interleaved
// forms run the same plans on the caller's arrays when those are aligned alike.
class FFTWFFT
{
public:
  FFTWFFT() = default;
  ~FFTWFFT();

  FFTWFFT(const FFTWFFT&) = delete;
  FFTWFFT& operator=(const FFTWFFT&) = delete;

  void init(size_t size);
  void fft(const float* data, float* re, float* im);
  void ifft(float* data, const float* re, const float* im);
  void fftInterleaved(const float* data, float* spectrum);
  void ifftInterleaved(float* data, float* spectrum);
  void ifftInterleavedUnscaled(float* data, float* spectrum);

private:
  // Destroys plans and frees buffers (any of them may be null). Called with the planner lock held.
  static void Destroy(float* real, float* complex, void* forward, void* inverse);
  // Whether FFTW may run the plans on these arrays instead of its planning buffers: the same
  // alignment, and out of place as planned. The plans, and so the results, are then the same.
  bool Runs(const float* data, const float* spectrum) const;

  size_t mSize = 0;
  float* mReal = nullptr;    // mSize samples
  float* mComplex = nullptr; // mSize/2+1 interleaved (re, im) pairs
  void* mForward = nullptr;  // fftwf_plan, kept opaque so that callers need no FFTW header
  void* mInverse = nullptr;
  bool mPlansAligned = false; // the plans were made on buffers that FFTW sees as aligned
};

} // namespace audiofft
