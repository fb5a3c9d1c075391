#include "signal/FFTInterpolationFilter.h"

#include <algorithm>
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

namespace
{
// The largest magnitude of n values, passing over those that are not numbers; 0 when there is none.
float PeakOf(const float* buf, const float* overlap, int n)
{
  float peak = 0.0f;
  for (int j = 0; j < n; ++j)
  {
    const float level = std::fabs(buf[j] + overlap[j]);
    peak = level > peak ? level : peak;
  }
  return peak;
}
} // namespace

void FFTInterpolationFilter::PeakLevels2(const float* inL, const float* inR, int n, int factor, float* peakL,
                                         float* peakR) noexcept
{
  int i = 0;
  while (i < n)
  {
    const int p = BlockPosition();
    const int frames = p % factor == 0 ? std::min(n - i, (mBlockSize - p) / factor) : 0;
    if (frames == 0)
    {
      // An input whose calls would straddle a block end: fed call by call.
      float levelL = 0.0f, levelR = 0.0f;
      float xL = inL[i], xR = inR[i];
      for (int j = 0; j < factor; ++j)
      {
        float outL = 0.0f, outR = 0.0f;
        Process2(xL, xR, outL, outR);
        xL = xR = 0.0f;
        levelL = std::fabs(outL) > levelL ? std::fabs(outL) : levelL;
        levelR = std::fabs(outR) > levelR ? std::fabs(outR) : levelR;
      }
      peakL[i] = levelL;
      peakR[i] = levelR;
      ++i;
      continue;
    }
    const int span = frames * factor;
    float* bufL = mInBufL.data() + p;
    float* bufR = mInBufR.data() + p;
    std::fill_n(bufL, span, 0.0f);
    std::fill_n(bufR, span, 0.0f);
    for (int f = 0; f < frames; ++f)
    {
      bufL[f * factor] = inL[i + f];
      bufR[f * factor] = inR[i + f];
    }
    for (int f = 0; f < frames; ++f)
    {
      const int at = p + f * factor;
      peakL[i + f] = PeakOf(mOutBufL.data() + at, mOverlapL.data() + at, factor);
      peakR[i + f] = PeakOf(mOutBufR.data() + at, mOverlapR.data() + at, factor);
    }
    Advance(p + span);
    i += frames;
  }
}
