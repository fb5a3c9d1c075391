#include "signal/FFTInterpolationFilter.h"

#include <cmath>

namespace
{
constexpr double kPi = 3.141592653589793;
} // namespace

FFTInterpolationFilter::FFTInterpolationFilter() { SetUpFilter(1024, 500.0f, 44100.0f); }

void FFTInterpolationFilter::SetUpFilter(int size, float freq, float sampleRate)
{
  SetUpBlocks(size, sampleRate);
  SetFilterFreq(freq);
  ClearAudioBuffers();
}

void FFTInterpolationFilter::SetFilterFreq(float freq)
{
  FillSincTaps(freq);
  // Lanczos taper: sinc of the tap coordinate, 1 at the centre, about 0 at both ends.
  for (int j = 0; j < mNumTaps; ++j)
  {
    if (j == mCenter)
      continue;
    const float t = static_cast<float>(static_cast<double>(TapCoordinate(j)) * kPi);
    mKernel[j] *= std::sin(t) / t;
  }
  NormaliseTaps();
  UpdateKernelSpectrum();
}
