#include "signal/FFTInterpolationFilter.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// For each of n inputs, the largest magnitude among the outputs of its factor calls, buf[j] + overlap[j]
// from j = i factor on, passing over those that are not numbers; 0 when there is none. The order of the
// comparisons does not change such a largest value.
void InputPeaks(int factor, const float* buf, const float* overlap, int n, float* peaks)
{
  for (int i = 0; i < n; ++i)
  {
    float peak = 0.0f;
    for (int j = i * factor; j < (i + 1) * factor; ++j)
    {
      const float level = std::fabs(buf[j] + overlap[j]);
      peak = level > peak ? level : peak;
    }
    peaks[i] = peak;
  }
}

#if defined(__SSE2__)
// The same for a factor that is a multiple of 4, four outputs at a time.
template <int kFactor>
void InputPeaksSSE(const float* buf, const float* overlap, int n, float* peaks)
{
  const __m128 signBit = _mm_set1_ps(-0.0f);
  for (int i = 0; i < n; ++i)
  {
    __m128 peak = _mm_setzero_ps();
    for (int j = i * kFactor; j < (i + 1) * kFactor; j += 4)
    {
      const __m128 level =
          _mm_andnot_ps(signBit, _mm_add_ps(_mm_loadu_ps(buf + j), _mm_loadu_ps(overlap + j)));
      peak = _mm_max_ps(level, peak); // level when it is greater, else peak: also when it is not a number
    }
    peak = _mm_max_ps(peak, _mm_movehl_ps(peak, peak));
    peak = _mm_max_ss(peak, _mm_shuffle_ps(peak, peak, 1));
    peaks[i] = _mm_cvtss_f32(peak);
  }
}
#endif

void FastInputPeaks(int factor, const float* buf, const float* overlap, int n, float* peaks)
{
#if defined(__SSE2__)
  if (factor == 8)
    return InputPeaksSSE<8>(buf, overlap, n, peaks);
  if (factor == 4)
    return InputPeaksSSE<4>(buf, overlap, n, peaks);
#endif
  InputPeaks(factor, buf, overlap, n, peaks);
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
    FastInputPeaks(factor, mOutBufL.data() + p, mOverlapL.data() + p, frames, peakL + i);
    FastInputPeaks(factor, mOutBufR.data() + p, mOverlapR.data() + p, frames, peakR + i);
    Advance(p + span);
    i += frames;
  }
}
