// The chain's intake of the host's samples, block form and one-sample form, against the rule written
// out: over runs of every length and start (the block form's four-at-a-time part and its remainder),
// with values that are not finite, beyond the bound by any amount, at it, just within it, signed
// zeros, values below float's smallest normal and ordinary ones.

#include "core/InputSamples.h"
#include "core/ScopedFlushDenormals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace
{

float Expected(double x)
{
  constexpr double kBound = 1048576.0; // 2^20
  if (std::isnan(x) || std::isinf(x))
    return 0.0f;
  return static_cast<float>(x > kBound ? kBound : (x < -kBound ? -kBound : x));
}

// Every run of in from the first eight starts on, against the rule, sample by sample; the samples
// around a run stay untouched.
void CheckRuns(const std::vector<double>& in, std::vector<float>& out)
{
  for (int start = 0; start < 8; ++start)
    for (int n = 0; n <= static_cast<int>(in.size()) - start; n += n < 16 ? 1 : 37)
    {
      const float sentinel = -7.0f;
      std::fill(out.begin(), out.end(), sentinel);
      input_samples::TakeBlock(in.data() + start, out.data() + start, n);
      for (int i = 0; i < static_cast<int>(out.size()); ++i)
      {
        const auto at = static_cast<size_t>(i);
        const bool inside = i >= start && i < start + n;
        const float want = inside ? Expected(in[at]) : sentinel;
        ASSERT_EQ(std::bit_cast<uint32_t>(out[at]), std::bit_cast<uint32_t>(want))
            << "start " << start << ", n " << n << ", sample " << i << ": " << in[at];
        if (inside)
        {
          ASSERT_EQ(std::bit_cast<uint32_t>(input_samples::Take(in[at])), std::bit_cast<uint32_t>(want))
              << in[at];
        }
      }
    }
}

TEST(InputSamples, TakesEveryValueByTheRule)
{
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double specials[] = {std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN(),
                             kInf,
                             -kInf,
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             1e300,
                             3e38,
                             -3e38,
                             1e37,
                             1048576.0,
                             -1048576.0,
                             std::nextafter(1048576.0, kInf),
                             std::nextafter(-1048576.0, -kInf),
                             std::nextafter(1048576.0, 0.0),
                             1048575.875,
                             0.0,
                             -0.0,
                             1e-39,
                             -1e-300,
                             std::numeric_limits<double>::denorm_min(),
                             0.123456789012345678};
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> uniform(-2.0, 2.0);
  std::vector<double> in(300);
  for (auto& v : in)
  {
    const auto pick = std::uniform_int_distribution<size_t>(0, 2 * std::size(specials))(rng);
    v = pick < std::size(specials) ? specials[pick] : uniform(rng);
  }
  std::copy(std::begin(specials), std::end(specials), in.begin() + 3);

  // Both without and with the flush-to-zero and denormals-are-zero modes the render runs in.
  std::vector<float> out(in.size());
  for (const bool flush : {false, true})
  {
    std::optional<ScopedFlushDenormals> modes;
    if (flush)
      modes.emplace();
    CheckRuns(in, out);
  }
}

} // namespace
