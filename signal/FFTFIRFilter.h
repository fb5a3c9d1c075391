#pragma once

#include "signal/FFTConvolutionFilter.h"

#include <vector>

// Linear-phase FIR high-pass: a Kaiser-windowed sinc low-pass of N/2+1 taps, normalised to unit
// sum and spectrally inverted (delta at the centre tap minus the low-pass), convolved by FFT blocks.
// Latency 3N/4 samples.
class FFTFIRFilter : public FFTConvolutionFilter
{
public:
  // Usable at once: set up for 1024 points, 500 Hz, 44100 Hz.
  FFTFIRFilter();

  // Full restart: sizes, window (from freq), kernel and zero signal state. size is a power of two
  // of at least 4; 0 < freq < sampleRate / 2. When an allocation fails (std::bad_alloc), the filter
  // keeps its previous set-up and signal state.
  void SetUpFilter(int size, float freq, float sampleRate);

  // Rebuilds the kernel and its spectrum for cut-off freq with the window of the last set-up. The
  // signal state is untouched: blocks already convolved still play out with the old kernel.
  void SetFilterFreq(float freq);

  // I0(x) by a series truncated after ten terms (k = 0..9), all in single precision.
  static float Bessel(float x);

private:
  void BuildWindow(float freq);

protected:
  std::vector<float> mWindow; // one Kaiser value per tap
};
