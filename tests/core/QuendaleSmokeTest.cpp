/*
 * Renders two seconds of loud stereo noise at 44100 Hz through the plug-in, checks that the output
 * peak stays within a bound but above 0.5, then bypasses and checks the left channel against the
 * input delayed by the reported latency.
 */
#include "PlugRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{

TEST(QuendaleSmoke, LimitsAndAlignsBypass)
{
  PlugRig rig(44100.0);
  // 14752 is the 44100 Hz latency with the high-pass filter in.
  EXPECT_EQ(rig.Probe().Latency(), 14752);
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> dist(-2.0f, 2.0f);
  std::vector<std::vector<float>> in(2, std::vector<float>(44100 * 2));
  for (auto& ch : in)
    for (auto& v : ch)
      v = dist(rng);
  const auto out = rig.RenderInBlocks(in, 512);
  float peak = 0.0f;
  for (const auto& ch : out)
    for (float v : ch)
      peak = std::max(peak, std::fabs(v));
  EXPECT_LE(peak, 0.9441f);
  EXPECT_GT(peak, 0.5f);

  rig.Set(kBypass, 1.0);
  const auto bypassed = rig.RenderInBlocks(in, 512);
  const int latency = rig.Probe().Latency();
  for (size_t t = static_cast<size_t>(latency); t < in[0].size(); ++t)
    ASSERT_EQ(bypassed[0][t], in[0][t - static_cast<size_t>(latency)]) << t;
}

} // namespace
