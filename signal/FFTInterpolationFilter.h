#pragma once

#include "signal/FFTConvolutionFilter.h"

// Linear-phase FIR low-pass for the oversampling level detector: a sinc tapered by a Lanczos factor,
// normalised to unit gain at DC, convolved by FFT blocks. With freq / sampleRate = 1/16 and N = 256
// the kernel is the same at every host rate. Latency 3N/4 samples (192 at N = 256).
class FFTInterpolationFilter : public FFTConvolutionFilter
{
public:
  // Usable at once: set up for 1024 points, 500 Hz, 44100 Hz.
  FFTInterpolationFilter();

  // Full restart: sizes, kernel and zero signal state. size is a power of two of at least 4;
  // 0 < freq < sampleRate / 2. When an allocation fails (std::bad_alloc), the filter keeps its
  // previous set-up and signal state.
  void SetUpFilter(int size, float freq, float sampleRate);

  // Rebuilds the kernel and its spectrum for cut-off freq; the signal state is untouched.
  void SetFilterFreq(float freq);

  // The filter as an interpolator by factor (a divisor of the block length): each of the n input pairs
  // is followed by factor - 1 zero pairs, as that many calls of Process2 would feed them, and peakL[i],
  // peakR[i] receive the largest output magnitude of the factor calls of input i (outputs that are
  // not numbers are passed over; 0 when there is no other).
  void PeakLevels2(const float* inL, const float* inR, int n, int factor, float* peakL,
                   float* peakR) noexcept;
};
