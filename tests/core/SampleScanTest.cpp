// The gain computer's scans against the per-frame tests they replace, over runs of every length and
// start, with zeros, signed zeros, infinities and values that are not numbers among the samples.

#include "core/SampleScan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace
{

// Samples among which specials[0 .. count) turn up now and then.
std::vector<float> AwkwardSamples(size_t n, uint32_t seed, int count)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> uniform(-2.0f, 2.0f);
  const float specials[] = {
      std::numeric_limits<float>::quiet_NaN(), 0.0f, -0.0f, 1e-5f, std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity()};
  std::vector<float> x(n);
  for (auto& v : x)
  {
    const int pick = std::uniform_int_distribution<int>(0, 19)(rng);
    v = pick < count ? specials[pick] : uniform(rng);
  }
  return x;
}

TEST(SampleScan, FirstCrossingIsThePerFrameTest)
{
  const auto x = AwkwardSamples(200, 1, 6);
  for (const float before : {1.0f, -1.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()})
    for (int from = 0; from < 40; ++from)
      for (int to = from; to <= 120; to += 7)
      {
        int expected = to;
        for (int j = from; j < to; ++j)
        {
          const float prev = j == 0 ? before : x[static_cast<size_t>(j - 1)];
          const float now = x[static_cast<size_t>(j)];
          if ((now < 0.0f && prev > 0.0f) || (now > 0.0f && prev < 0.0f))
          {
            expected = j;
            break;
          }
        }
        ASSERT_EQ(sample_scan::FirstCrossing(x.data(), before, from, to), expected)
            << "from " << from << " to " << to << " before " << before;
      }
}

TEST(SampleScan, RaisePeakIsThePerFrameTest)
{
  for (const int specials : {1, 4, 6})
  {
    const auto x = AwkwardSamples(100, 2, specials);
    for (const float start : {1e-5f, 0.5f, 3.0f})
      for (int from = 0; from < 10; ++from)
        for (int n = 0; from + n <= 100; ++n)
        {
          float magnitude = start, value = start;
          for (int j = from; j < from + n; ++j)
          {
            if (std::fabs(x[static_cast<size_t>(j)]) > magnitude)
              magnitude = std::fabs(x[static_cast<size_t>(j)]);
            if (x[static_cast<size_t>(j)] > value)
              value = x[static_cast<size_t>(j)];
          }
          ASSERT_EQ(std::bit_cast<uint32_t>(sample_scan::RaisePeak<true>(start, x.data() + from, n)),
                    std::bit_cast<uint32_t>(magnitude))
              << "from " << from << " n " << n;
          ASSERT_EQ(std::bit_cast<uint32_t>(sample_scan::RaisePeak<false>(start, x.data() + from, n)),
                    std::bit_cast<uint32_t>(value))
              << "from " << from << " n " << n;
        }
  }
}

// The largest value followed, some samples later, by a value that is not a number: it must survive
// wherever the two fall among the scan's lanes and accumulators.
TEST(SampleScan, RaisePeakKeepsTheLargestAcrossValuesThatAreNotNumbers)
{
  for (int at = 0; at < 16; ++at)
    for (int later = 1; later < 16; ++later)
    {
      std::vector<float> x(40, 0.25f);
      x[static_cast<size_t>(at)] = -5.0f;
      x[static_cast<size_t>(at + later)] = std::numeric_limits<float>::quiet_NaN();
      EXPECT_EQ(sample_scan::RaisePeak<true>(1e-5f, x.data(), 40), 5.0f) << at << " " << later;
      x[static_cast<size_t>(at)] = 5.0f;
      EXPECT_EQ(sample_scan::RaisePeak<false>(1e-5f, x.data(), 40), 5.0f) << at << " " << later;
    }
}

} // namespace
