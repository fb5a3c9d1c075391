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
  if (n >= 4)
  {
    const __m128 signBit = _mm_set1_ps(-0.0f);
    __m128 acc = _mm_set1_ps(peak);
    for (; j + 4 <= n; j += 4)
    {
      __m128 v = _mm_loadu_ps(x + j);
      if constexpr (magnitude)
        v = _mm_andnot_ps(signBit, v);
      acc = _mm_max_ps(v, acc); // v when v > acc, else acc: also when v is not a number
    }
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, acc);
    for (const float lane : lanes)
      peak = lane > peak ? lane : peak;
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
