#pragma once

#include "audiofft/AlignedAllocator.h"

#include <cstddef>
#include <memory>

namespace audiofft
{

class FFTWFFT;

// Real FFT of a power-of-two size N.
//  - fft:  N real samples -> N/2+1 bins in separate real and imaginary arrays, unscaled:
//          X[k] = sum x[n] e^(-2 pi i k n / N); the imaginary parts of bins 0 and N/2 are 0.
//  - ifft: N/2+1 bins -> N real samples, the exact inverse of fft (the 1/N factor included).
// init() may allocate and plan; fft() and ifft() allocate nothing and take no lock.
class AudioFFT
{
public:
  AudioFFT();
  ~AudioFFT();

  AudioFFT(const AudioFFT&) = delete;
  AudioFFT& operator=(const AudioFFT&) = delete;

  // Prepares transforms of size points (a power of two of at least 2). Re-plans only when the
  // size changes. Safe to call from several objects on several threads at once. When memory or a
  // plan cannot be had, throws std::bad_alloc and keeps the size and plans it had.
  void init(size_t size);

  // Before the first successful init there is nothing to transform: both leave their outputs alone.
  void fft(const float* data, float* re, float* im);
  void ifft(float* data, const float* re, const float* im);

  // The same transforms with the spectrum as N/2+1 interleaved (re, im) pairs, run directly on the
  // caller's arrays when both are aligned to kAlignment (AlignedFloats), else through the kit's own
  // buffers; the results are the same either way, bit for bit. data and spectrum must not overlap.
  // fftInterleaved sets the imaginary parts of bins 0 and N/2 to 0 as fft does; ifftInterleaved
  // overwrites the spectrum and includes the 1/N factor as ifft does. [audio thread: no allocation]
  void fftInterleaved(const float* data, float* spectrum);
  void ifftInterleaved(float* data, float* spectrum);
  // ifftInterleaved without the 1/N factor (N times the inverse), for a caller that applies the factor
  // where it reads the result: data[i] * (1.0f / N) is then what ifftInterleaved gives, bit for bit.
  void ifftInterleavedUnscaled(float* data, float* spectrum);

  // Number of bins of a real transform of size points: size/2 + 1.
  static size_t ComplexSize(size_t size) { return size / 2 + 1; }

private:
  std::unique_ptr<FFTWFFT> mImpl;
};

} // namespace audiofft
