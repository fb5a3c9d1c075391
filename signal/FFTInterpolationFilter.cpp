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
// n inputs into a block, each followed by factor - 1 zeros.
template <int kFactor>
void Stuff(const float* in, int n, float* buf)
{
#if defined(__SSE2__)
  if constexpr (kFactor % 4 == 0)
  {
    for (int i = 0; i < n; ++i)
    {
      _mm_storeu_ps(buf + i * kFactor, _mm_set_ss(in[i]));
      for (int j = 4; j < kFactor; j += 4)
        _mm_storeu_ps(buf + i * kFactor + j, _mm_setzero_ps());
    }
    return;
  }
#endif
  for (int i = 0; i < n; ++i)
  {
    buf[i * kFactor] = in[i];
    for (int j = 1; j < kFactor; ++j)
      buf[i * kFactor + j] = 0.0f;
  }
}

// For each of n inputs, the largest magnitude among the outputs of its kFactor calls,
// buf[j] * scale + overlap[j] from j = i kFactor on, passing over those that are not numbers; 0 when
// there is none. The order of the comparisons does not change such a largest value.
template <int kFactor>
void InputPeaks(const float* buf, float scale, const float* overlap, int n, float* peaks)
{
  int i = 0;
#if defined(__SSE2__)
  if constexpr (kFactor % 4 == 0)
  {
    const __m128 signBit = _mm_set1_ps(-0.0f);
    const __m128 scales = _mm_set1_ps(scale);
    // The largest magnitude of input i in each of four lanes.
    auto lanePeaks = [&](int input)
    {
      __m128 peak = _mm_setzero_ps();
      for (int j = input * kFactor; j < (input + 1) * kFactor; j += 4)
      {
        const __m128 out = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(buf + j), scales), _mm_loadu_ps(overlap + j));
        peak = _mm_max_ps(_mm_andnot_ps(signBit, out), peak); // the level when greater, else peak: also
                                                              // when the level is not a number
      }
      return peak;
    };
    for (; i + 4 <= n; i += 4)
    {
      // Four inputs at once: their lanes transposed, so that one vector holds each lane of all four.
      __m128 p0 = lanePeaks(i), p1 = lanePeaks(i + 1), p2 = lanePeaks(i + 2), p3 = lanePeaks(i + 3);
      _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
      _mm_storeu_ps(peaks + i, _mm_max_ps(_mm_max_ps(p0, p1), _mm_max_ps(p2, p3)));
    }
    for (; i < n; ++i)
    {
      __m128 peak = lanePeaks(i);
      peak = _mm_max_ps(peak, _mm_movehl_ps(peak, peak));
      peak = _mm_max_ss(peak, _mm_shuffle_ps(peak, peak, 1));
      peaks[i] = _mm_cvtss_f32(peak);
    }
    return;
  }
#endif
  for (; i < n; ++i)
  {
    float peak = 0.0f;
    for (int j = i * kFactor; j < (i + 1) * kFactor; ++j)
    {
      const float level = std::fabs(buf[j] * scale + overlap[j]);
      peak = level > peak ? level : peak;
    }
    peaks[i] = peak;
  }
}

// The interpolator's work on whole inputs within one block, for a factor known here.
template <int kFactor>
void StuffAndPeaks(const float* in, int n, float* inBuf, const float* outBuf, float scale,
                   const float* overlap, float* peaks)
{
  Stuff<kFactor>(in, n, inBuf);
  InputPeaks<kFactor>(outBuf, scale, overlap, n, peaks);
}
} // namespace

void FFTInterpolationFilter::PeakLevels2(const float* inL, const float* inR, int n, int factor, float* peakL,
                                         float* peakR) noexcept
{
  int i = 0;
  while (i < n)
  {
    const int p = BlockPosition();
    const bool known = factor == 8 || factor == 4 || factor == 2;
    const int frames = known && p % factor == 0 ? std::min(n - i, (mBlockSize - p) / factor) : 0;
    if (frames == 0)
    {
      // An input whose calls would straddle a block end, or another factor: fed call by call.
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
    // Inputs stored first: the peaks may be written over them, and never depend on them.
    auto run = [&](auto stuffAndPeaks)
    {
      stuffAndPeaks(inL + i, frames, mInBufL.data() + p, mOutBufL.data() + p, mInverseScale,
                    mOverlapL.data() + p, peakL + i);
      stuffAndPeaks(inR + i, frames, mInBufR.data() + p, mOutBufR.data() + p, mInverseScale,
                    mOverlapR.data() + p, peakR + i);
    };
    if (factor == 8)
      run(StuffAndPeaks<8>);
    else if (factor == 4)
      run(StuffAndPeaks<4>);
    else
      run(StuffAndPeaks<2>);
    Advance(p + frames * factor);
    i += frames;
  }
}
