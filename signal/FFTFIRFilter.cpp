#include "signal/FFTFIRFilter.h"

#include <cmath>

namespace
{
constexpr double kPi = 3.141592653589793;
} // namespace

FFTFIRFilter::FFTFIRFilter() { SetUpFilter(1024, 500.0f, 44100.0f); }

void FFTFIRFilter::SetUpFilter(int size, float freq, float sampleRate)
{
  // The window's storage comes first, so that it holds every tap SetUpBlocks may commit to.
  mWindow.reserve(static_cast<size_t>(size / 2 + 1));
  SetUpBlocks(size, sampleRate);
  mWindow.resize(static_cast<size_t>(mNumTaps)); // within the storage reserved above: allocates nothing
  BuildWindow(freq);
  SetFilterFreq(freq);
  ClearAudioBuffers();
}

float FFTFIRFilter::Bessel(float x)
{
  const float h = x * 0.5f;
  float sum = 0.0f;
  sum += h * h;
  const float t2 = 0.5f * h * h;
  sum += t2 * t2;
  constexpr float kFactorials[] = {6.0f, 24.0f, 120.0f, 720.0f, 5040.0f, 40320.0f, 362880.0f};
  for (int k = 3; k <= 9; ++k)
  {
    const float t = std::pow(h, static_cast<float>(k)) / kFactorials[k - 3];
    sum += t * t;
  }
  return sum + 1.0f;
}

void FFTFIRFilter::BuildWindow(float freq)
{
  // The window's shape follows the cut-off: beta is about pi * freq / 6.
  const float ratio = 2.5f * freq / 15.0f;
  const double beta = kPi * static_cast<double>(ratio);
  const float d = Bessel(static_cast<float>(beta));
  for (int j = 0; j < mNumTaps; ++j)
  {
    const float v = TapCoordinate(j);
    const float s = std::sqrt(1.0f - v * v);
    mWindow[j] = Bessel(static_cast<float>(static_cast<double>(s) * beta)) / d;
  }
}

void FFTFIRFilter::SetFilterFreq(float freq)
{
  FillSincTaps(freq);
  for (int j = 0; j < mNumTaps; ++j)
    mKernel[j] *= mWindow[j];
  NormaliseTaps();
  // Spectral inversion: delta at the centre minus the low-pass.
  for (int j = 0; j < mNumTaps; ++j)
    mKernel[j] = -mKernel[j];
  mKernel[mCenter] += 1.0f;
  UpdateKernelSpectrum();
}
