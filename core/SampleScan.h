#pragma once

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Scans over runs of samples for the gain computer, with the results of the per-frame tests they
// replace.
namespace sample_scan
{

// The first frame j in [from, to) at which the signal crosses zero: x[j] < 0 after a positive sample,
// or x[j] > 0 after a negative one; the sample before x[0] is before. Strict tests: a zero neither makes
// nor completes a crossing, and a value that is not a number never does. Returns to when there is none.
inline int FirstCrossing(const float* x, float before, int from, int to)
{
  int j = from;
  if (j == 0 && j < to)
  {
    if ((x[0] < 0.0f && before > 0.0f) || (x[0] > 0.0f && before < 0.0f))
      return 0;
    j = 1;
  }
#if defined(__SSE2__)
  const __m128 zero = _mm_setzero_ps();
  for (; j + 4 <= to; j += 4)
  {
    const __m128 now = _mm_loadu_ps(x + j);
    const __m128 prev = _mm_loadu_ps(x + j - 1);
    const __m128 down = _mm_and_ps(_mm_cmplt_ps(now, zero), _mm_cmpgt_ps(prev, zero));
    const __m128 up = _mm_and_ps(_mm_cmpgt_ps(now, zero), _mm_cmplt_ps(prev, zero));
    if (const int mask = _mm_movemask_ps(_mm_or_ps(down, up)))
      return j + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  for (; j < to; ++j)
    if ((x[j] < 0.0f && x[j - 1] > 0.0f) || (x[j] > 0.0f && x[j - 1] < 0.0f))
      return j;
  return to;
}

// peak raised to the largest of the n values (magnitudes when magnitude is set) that exceed it: the
// result of testing them one by one with "if (v > peak) peak = v". Values that are not numbers never
// raise it, so the order of the tests does not matter; peak must be a number.
template <bool magnitude>
inline float RaisePeak(float peak, const float* x, int n)
{
  int j = 0;
#if defined(__SSE2__)
  if (n >= 8)
  {
    const __m128 signBit = _mm_set1_ps(-0.0f);
    // Two accumulators, so that each maximum waits for the one of two steps before.
    __m128 acc0 = _mm_set1_ps(peak);
    __m128 acc1 = acc0;
    for (; j + 8 <= n; j += 8)
    {
      __m128 v0 = _mm_loadu_ps(x + j);
      __m128 v1 = _mm_loadu_ps(x + j + 4);
      if constexpr (magnitude)
      {
        v0 = _mm_andnot_ps(signBit, v0);
        v1 = _mm_andnot_ps(signBit, v1);
      }
      acc0 = _mm_max_ps(v0, acc0); // v when v > acc, else acc: also when v is not a number
      acc1 = _mm_max_ps(v1, acc1);
    }
    // The accumulators hold numbers only: their maximum in any order.
    __m128 acc = _mm_max_ps(acc0, acc1);
    acc = _mm_max_ps(acc, _mm_movehl_ps(acc, acc));
    acc = _mm_max_ss(acc, _mm_shuffle_ps(acc, acc, 1));
    peak = _mm_cvtss_f32(acc);
  }
#endif
  for (; j < n; ++j)
  {
    const float v = magnitude ? std::fabs(x[j]) : x[j];
    peak = v > peak ? v : peak;
  }
  return peak;
}

} // namespace sample_scan
