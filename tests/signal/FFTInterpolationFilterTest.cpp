/*
 * Pins the FFT interpolation filter as the limiter sets it up: N = 256, with a cut-off at one
 * sixteenth of the oversampled rate. The checks cover its latency, its impulse response (zero
 * crossings every eight calls), unit gain at DC, and a kernel that is the same at every host rate
 * for the same ratio. InterpView reads the protected mKernel.
 */
#include "signal/FFTInterpolationFilter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct InterpView : FFTInterpolationFilter
{
  const std::vector<float>& Kernel() const { return mKernel; }
};

// The limiter's set-up: N = 256, cut-off one sixteenth of the oversampled rate.
void SetUpLikeTheLimiter(FFTInterpolationFilter& filter, float hostRate, int k)
{
  const float kf = static_cast<float>(k);
  // 0.5 · 0.125 = 1/16. For example, 44100 Hz at k = 8 gives 22050 Hz against 352800 Hz.
  filter.SetUpFilter(256, 0.5f * hostRate * kf * 0.125f, hostRate * kf);
}

std::vector<float> Response(FFTInterpolationFilter& filter, int calls, bool impulse, float c)
{
  std::vector<float> out(calls);
  for (int i = 0; i < calls; ++i)
  {
    const float x = impulse ? (i == 0 ? c : 0.0f) : c;
    float r = 0.0f;
    filter.Process2(x, x, out[i], r);
    // Both channels get the same input, so they must give bit-identical outputs.
    EXPECT_EQ(r, out[i]);
  }
  return out;
}

TEST(FFTInterpolationFilter, Latency)
{
  FFTInterpolationFilter filter;
  EXPECT_EQ(filter.GetLatency(), 768);
  SetUpLikeTheLimiter(filter, 44100.0f, 8);
  // 3/4 of N = 256.
  EXPECT_EQ(filter.GetLatency(), 192);
}

TEST(FFTInterpolationFilter, ImpulseResponseIsTheLanczosKernel)
{
  InterpView filter;
  SetUpLikeTheLimiter(filter, 44100.0f, 8);
  const auto out = Response(filter, 512, true, 1.0f);
  for (int i = 0; i < 128; ++i)
    ASSERT_EQ(out[i], 0.0f) << "call " << i;
  for (int j = 0; j <= 128; ++j)
    ASSERT_NEAR(out[128 + j], filter.Kernel()[j], 1e-6f) << "tap " << j;
  // About 1/8: the centre tap of the factor-8 kernel.
  EXPECT_NEAR(out[192], 0.12498f, 1e-5f);
  for (int d : {8, 16, 24, 32, 64})
  {
    EXPECT_NEAR(out[192 - d], 0.0f, 1e-6f) << "offset -" << d;
    EXPECT_NEAR(out[192 + d], 0.0f, 1e-6f) << "offset +" << d;
  }
}

TEST(FFTInterpolationFilter, UnitGainAtDC)
{
  FFTInterpolationFilter filter;
  SetUpLikeTheLimiter(filter, 48000.0f, 8);
  const float c = 0.8f;
  const auto out = Response(filter, 1024, false, c);
  // Halfway up the step at the centre call, the output is the sum of the taps up to the centre,
  // about 0.5625 of the final level.
  EXPECT_NEAR(out[192], 0.5625f * c, 1e-3f);
  for (int i = 256; i < 1024; ++i)
    ASSERT_NEAR(out[i], c, 1e-5f) << "call " << i;
}

TEST(FFTInterpolationFilter, SameKernelAtEveryHostRate)
{
  InterpView a, b, c;
  SetUpLikeTheLimiter(a, 44100.0f, 8);
  SetUpLikeTheLimiter(b, 96000.0f, 4);
  SetUpLikeTheLimiter(c, 192000.0f, 2);
  // Each set-up has cut-off/rate = 1/16 and N = 256, so the kernels are identical to the bit.
  EXPECT_EQ(a.Kernel(), b.Kernel());
  EXPECT_EQ(a.Kernel(), c.Kernel());
}

} // namespace
