#include "PlugRig.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{

struct BadCase
{
  const char* name;
  float value;
  bool hpfIn;
  bool isp;
};

class QuendaleBadInput : public testing::TestWithParam<BadCase>
{
};

// One block of bad samples (not a number, infinite or huge) in the left input of quiet material
// never leaves the plug-in stuck: once the bad samples have left the high-pass filter (a value that
// is not a number spreads over whole transform blocks: up to three half-size blocks after the last
// bad sample), the interpolation delay and the look-ahead, the output is finite; a gain driven down
// by them only rises again, back to 1.0, and then the output is exactly that of a twin instance that
// never saw them.
TEST_P(QuendaleBadInput, RecoversWithinABoundedTime)
{
  const BadCase& c = GetParam();
  constexpr double kRate = 44100.0;
  constexpr int kBlock = 512;
  const size_t badStart = 44100, badEnd = badStart + kBlock;
  PlugRig victim(kRate, {{kHPFIn, c.hpfIn ? 1.0 : 0.0}}), twin(kRate, {{kHPFIn, c.hpfIn ? 1.0 : 0.0}});
  for (PlugRig* rig : {&victim, &twin})
    rig->Set(kISP, c.isp ? 1.0 : 0.0);
  const auto p = victim.Probe();
  const size_t bound = static_cast<size_t>((c.hpfIn ? 3 * p.HPFSize() / 2 : 0) + 192 / p.Oversampling() + p.LookaheadLen());

  const size_t n = badEnd + bound + static_cast<size_t>(3.0 * kRate);
  auto quiet = Sine(n, 997.0, kRate, 0.2f);
  const auto tone = Sine(n, 3001.0, kRate, 0.1f);
  for (size_t i = 0; i < n; ++i)
    quiet[i] += tone[i];
  auto bad = quiet;
  for (size_t i = badStart; i < badEnd; ++i)
    bad[i] = (i % 2 ? -1.0f : 1.0f) * c.value;

  std::vector<float> out, twinOut;
  float lowest = 1.0f, previousGain = 0.0f;
  for (size_t start = 0; start < n; start += kBlock)
  {
    const size_t len = std::min<size_t>(kBlock, n - start);
    auto slice = [&](const std::vector<float>& x) {
      return std::vector<float>(x.begin() + static_cast<long>(start), x.begin() + static_cast<long>(start + len));
    };
    const auto o = victim.Render({slice(bad), slice(quiet)});
    const auto tw = twin.Render({slice(quiet), slice(quiet)});
    out.insert(out.end(), o[0].begin(), o[0].end());
    twinOut.insert(twinOut.end(), tw[0].begin(), tw[0].end());
    for (size_t i = 0; i < len; ++i)
    {
      if (start + i >= badEnd + bound)
      {
        ASSERT_TRUE(std::isfinite(o[0][i]) && std::isfinite(o[1][i])) << "frame " << start + i;
      }
    }
    if (start >= badEnd + bound)
    {
      EXPECT_GE(p.LimGainL(), previousGain) << "the gain only recovers, frame " << start;
      previousGain = p.LimGainL();
    }
    lowest = std::fmin(lowest, p.LimGainL());
  }
  EXPECT_EQ(p.LimGainL(), 1.0f);
  const size_t compareFrom = n - static_cast<size_t>(kRate);
  for (size_t t = compareFrom; t < n; ++t)
    ASSERT_EQ(out[t], twinOut[t]) << "frame " << t;
  if (!std::isnan(c.value) && !c.hpfIn && !c.isp)
  {
    EXPECT_LT(lowest, 0.05f) << "huge samples drive the gain down";
  }
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(Cases, QuendaleBadInput,
                         testing::Values(BadCase{"NaNHPF", kNaN, true, false}, BadCase{"InfHPF", kInf, true, false},
                                         BadCase{"HugeHPF", 1e30f, true, false}, BadCase{"NaN", kNaN, false, false},
                                         BadCase{"Inf", kInf, false, false}, BadCase{"Huge", 1e30f, false, false},
                                         BadCase{"NaNISP", kNaN, false, true}, BadCase{"InfISP", kInf, false, true},
                                         BadCase{"HugeISP", 1e30f, false, true}),
                         [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

} // namespace
