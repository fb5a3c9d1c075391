// The block forms of the signal blocks against their one-sample calls, on twin objects: the same
// results bit for bit, whatever the block sizes, across the blocks' own block ends and wraps.

#include "signal/FFTFIRFilter.h"
#include "signal/FFTInterpolationFilter.h"
#include "signal/FIRDelayComp2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace
{

// Uniform in [-3, 3], so most samples lie beyond full scale; a fixed seed makes every run and both
// twins see the same signal.
std::vector<float> Loud(size_t n, uint32_t seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-3.0f, 3.0f);
  std::vector<float> x(n);
  for (auto& v : x)
    v = dist(rng);
  return x;
}

// Block sizes drawn at random, up to max, that add up to total.
std::vector<int> Blocks(int total, int max, uint32_t seed)
{
  std::mt19937 rng(seed);
  std::vector<int> sizes;
  for (int done = 0; done < total;)
  {
    const int n = std::min(total - done, std::uniform_int_distribution<int>(1, max)(rng));
    sizes.push_back(n);
    done += n;
  }
  return sizes;
}

// Compares bit patterns rather than values, so -0 and +0 differ and a NaN matches only the same
// NaN. ASSERT stops at the first mismatch instead of flooding the log.
#define EXPECT_SAME_BITS(a, b, what)                                                                         \
  ASSERT_EQ(std::bit_cast<uint32_t>(a), std::bit_cast<uint32_t>(b)) << what << ": " << (a) << " vs " << (b)

TEST(BlockForms, DelayLine)
{
  // Lengths from one frame up, so lines both shorter and far longer than most blocks are wrapped.
  for (const int length : {1, 24, 96, 2464})
    for (const bool inPlace : {false, true})
    {
      FIRDelayComp2 block, single;
      block.SetUpDelay(length);
      single.SetUpDelay(length);
      // Four lengths plus 3000 frames wrap the line at least four times. Blocks of up to
      // 3·length+7 frames can span several wraps in one call.
      const int total = 4 * length + 3000;
      const auto l = Loud(static_cast<size_t>(total), 1), r = Loud(static_cast<size_t>(total), 2);
      // Output buffers start as copies of the input, so the in-place form reads the right samples.
      std::vector<float> outL(l), outR(r);
      int at = 0;
      int blocks = 0;
      // Seeded by length, so each length gets its own block pattern; both inPlace passes see the
      // same one.
      for (const int n : Blocks(total, 3 * length + 7, static_cast<uint32_t>(length)))
      {
        // Every third block only stored: the line must be left as the calls leave it.
        const bool store = ++blocks % 3 == 0;
        if (store)
          block.StoreBlock2(l.data() + at, r.data() + at, n);
        else if (inPlace)
          block.ProcessBlock2(outL.data() + at, outR.data() + at, outL.data() + at, outR.data() + at, n);
        else
          block.ProcessBlock2(l.data() + at, r.data() + at, outL.data() + at, outR.data() + at, n);
        for (int i = at; i < at + n; ++i)
        {
          float sl = 0.0f, sr = 0.0f;
          // The twin runs even on store-only blocks, so its line advances exactly as far as the
          // block form's.
          single.Process2(l[static_cast<size_t>(i)], r[static_cast<size_t>(i)], sl, sr);
          if (store)
            continue;
          EXPECT_SAME_BITS(outL[static_cast<size_t>(i)], sl, "length " << length << ", frame " << i);
          EXPECT_SAME_BITS(outR[static_cast<size_t>(i)], sr, "length " << length << ", frame " << i);
        }
        at += n;
      }
    }
}

TEST(BlockForms, HighPassFilter)
{
  for (const int size : {1024, 16384})
    for (const bool inPlace : {false, true})
    {
      FFTFIRFilter block, single;
      block.SetUpFilter(size, 20.0f, 44100.0f);
      single.SetUpFilter(size, 20.0f, 44100.0f);
      // Three filter sizes plus an odd remainder, so the last block ends off the filter's own
      // block grid.
      const int total = 3 * size + 777;
      const auto l = Loud(static_cast<size_t>(total), 3), r = Loud(static_cast<size_t>(total), 4);
      std::vector<float> outL(l), outR(r);
      int at = 0;
      int blocks = 0;
      // The seed differs between the two passes, so in-place and separate buffers meet different
      // block patterns.
      for (const int n : Blocks(total, size, static_cast<uint32_t>(size) + (inPlace ? 1u : 0u)))
      {
        if (++blocks == 5)
        {
          // A retune between two blocks, wherever the filter stands within its own block.
          block.SetFilterFreq(90.0f);
          single.SetFilterFreq(90.0f);
        }
        if (inPlace)
          block.ProcessBlock2(outL.data() + at, outR.data() + at, outL.data() + at, outR.data() + at, n);
        else
          block.ProcessBlock2(l.data() + at, r.data() + at, outL.data() + at, outR.data() + at, n);
        for (int i = at; i < at + n; ++i)
        {
          float sl = l[static_cast<size_t>(i)], sr = r[static_cast<size_t>(i)];
          // The twin works in place on copies of the inputs, as the block form does in its
          // in-place pass.
          single.Process2(sl, sr, sl, sr);
          EXPECT_SAME_BITS(outL[static_cast<size_t>(i)], sl, "size " << size << ", frame " << i);
          EXPECT_SAME_BITS(outR[static_cast<size_t>(i)], sr, "size " << size << ", frame " << i);
        }
        at += n;
      }
    }
}

TEST(BlockForms, InterpolatorPeakLevels)
{
  for (const int factor : {8, 4, 2})
    for (const int misalign : {0, 3})
    {
      FFTInterpolationFilter block, single;
      // The cut-off is one sixteenth of the oversampled rate at every factor, as in the limiter.
      const float rate = 44100.0f * static_cast<float>(factor);
      block.SetUpFilter(256, rate / 16.0f, rate);
      single.SetUpFilter(256, rate / 16.0f, rate);
      // Single calls first leave the filter off the frame grid, where inputs straddle block ends.
      for (int j = 0; j < misalign; ++j)
      {
        float a = 0.5f, b = -0.5f;
        block.Process2(a, b, a, b);
        a = 0.5f, b = -0.5f;
        single.Process2(a, b, a, b);
      }
      const int total = 4000;
      auto l = Loud(static_cast<size_t>(total), 5), r = Loud(static_cast<size_t>(total), 6);
      l[100] = std::numeric_limits<float>::quiet_NaN(); // passed over, as the detector's strict test does
      std::vector<float> peakL(static_cast<size_t>(total)), peakR(static_cast<size_t>(total));
      int at = 0;
      // Input blocks of up to 300 frames; each frame becomes factor filter calls.
      for (const int n : Blocks(total, 300, static_cast<uint32_t>(factor + misalign)))
      {
        block.PeakLevels2(l.data() + at, r.data() + at, n, factor, peakL.data() + at, peakR.data() + at);
        for (int i = at; i < at + n; ++i)
        {
          float xl = l[static_cast<size_t>(i)], xr = r[static_cast<size_t>(i)];
          float levelL = 0.0f, levelR = 0.0f;
          // Each input frame is followed by factor-1 zeros. The level is the largest magnitude
          // among those factor outputs.
          for (int j = 0; j < factor; ++j)
          {
            float ol = 0.0f, orr = 0.0f;
            single.Process2(xl, xr, ol, orr);
            xl = xr = 0.0f;
            // Strict greater-than. A NaN output compares false and is never taken as the level.
            if (std::fabs(ol) > levelL)
              levelL = std::fabs(ol);
            if (std::fabs(orr) > levelR)
              levelR = std::fabs(orr);
          }
          EXPECT_SAME_BITS(peakL[static_cast<size_t>(i)], levelL, "factor " << factor << ", frame " << i);
          EXPECT_SAME_BITS(peakR[static_cast<size_t>(i)], levelR, "factor " << factor << ", frame " << i);
        }
        at += n;
      }
    }
}

} // namespace
