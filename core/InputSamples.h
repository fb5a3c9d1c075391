#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The host's samples as the chain takes them in, before any stage keeps them: a value within
// kBound as its conversion to float gives it, a finite one beyond kBound as kBound with its sign, and
// one that is not finite (not a number, infinite) as 0. So one bad sample stays one sample: it can
// neither spread through the filters' transforms nor overflow the level detector. The test runs on
// the 64-bit value, so that a finite value beyond float's range is clamped rather than turned into an
// infinity.
namespace input_samples
{

// 2^20 (+120 dBFS): far above any real signal, and low enough that no stage overflows: with +20 dB of
// gain, the detector's gain and the largest transforms, no sum inside the filters exceeds 1e16, nor a
// detected level 5e8 (float reaches 3.4e38).
inline constexpr double kBound = 1048576.0;

inline float Take(double x)
{
  const double clamped = std::min(std::max(x, -kBound), kBound);
  return static_cast<float>(std::fabs(x) <= std::numeric_limits<double>::max() ? clamped : 0.0);
}

// out[i] = Take(in[i]) for n samples. Converted as they come, four at a time, with a branch-free check:
// a converted value within the bound is the one Take gives (a finite value just beyond the bound that
// rounds to it included). Only a run that holds any other value is taken again, sample by sample.
inline void TakeBlock(const double* in, float* out, int n)
{
  int i = 0;
  bool within = true;
#if defined(__SSE2__)
  const __m128 bound = _mm_set1_ps(static_cast<float>(kBound));
  const __m128 signBit = _mm_set1_ps(-0.0f);
  __m128 beyond = _mm_setzero_ps(); // lanes that met a value beyond the bound or not a number
  for (; i + 4 <= n; i += 4)
  {
    const __m128 x =
        _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(in + i)), _mm_cvtpd_ps(_mm_loadu_pd(in + i + 2)));
    _mm_storeu_ps(out + i, x);
    beyond = _mm_or_ps(beyond, _mm_cmpnle_ps(_mm_andnot_ps(signBit, x), bound));
  }
  within = _mm_movemask_ps(beyond) == 0;
#endif
  for (; i < n; ++i)
  {
    out[i] = static_cast<float>(in[i]);
    within = within && std::fabs(out[i]) <= static_cast<float>(kBound);
  }
  if (!within)
    for (i = 0; i < n; ++i)
      out[i] = Take(in[i]);
}

} // namespace input_samples
