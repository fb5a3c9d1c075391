// The host's sample rate as the module's initialisation takes it: rates the processing cannot run at
// are refused with the SDK's invalid-argument result, and the instance keeps a rate it can run at.

#include "HostRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace
{

constexpr int kBlock = 512;

using Channels = std::vector<std::vector<float>>;

// Loud stereo noise rendered through the host's render call in blocks; answers the output.
Channels RenderLoud(HostRig& rig, int nBlocks)
{
  std::mt19937 random(11);
  std::uniform_real_distribution<float> loud(-2.0f, 2.0f);
  const auto frames = static_cast<std::size_t>(nBlocks * kBlock);
  Channels input(2, std::vector<float>(frames));
  for (auto& channel : input)
    for (float& v : channel)
      v = loud(random);
  Channels output(2, std::vector<float>(frames));
  for (int b = 0; b < nBlocks; ++b)
  {
    const auto offset = static_cast<std::size_t>(b * kBlock);
    const float* in[2] = {input[0].data() + offset, input[1].data() + offset};
    float* out[2] = {output[0].data() + offset, output[1].data() + offset};
    rig.Plug().RenderAudio(in, out, 2, kBlock);
  }
  return output;
}

std::int32_t ReportedLatency(HostRig& rig)
{
  std::int32_t latency = -1;
  rig.Controller().GetSignalLatency(&latency);
  return latency;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Zero, negative, not a number and infinite rates, and finite ones beyond what the processing can
// count (the tiniest ones overflow its single-precision filter designs; from 2^30 Hz two seconds of
// samples overflow an int).
const double kRefusedRates[] = {
    0.0, -0.0, -44100.0, -kInf, kInf, kNaN, 1e-37, 1e-300, std::numeric_limits<double>::denorm_min(),
    2e9, 1e300};

// A new instance refuses the rate and runs as one initialised at 44100 Hz: the same latency reported
// to the host and, sample for sample, the same output.
TEST(HostSampleRate, ANewInstanceRefusesTheRateAndRunsAt44100Hz)
{
  HostRig reference(44100.0);
  ASSERT_EQ(reference.InitResult(), AAX_SUCCESS);
  const Channels expected = RenderLoud(reference, 40);
  for (const double rate : kRefusedRates)
  {
    SCOPED_TRACE(rate);
    HostRig rig(rate);
    EXPECT_EQ(rig.InitResult(), AAX_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(rig.Plug().GetSampleRate(), 44100.0);
    EXPECT_EQ(ReportedLatency(rig), 14752);
    ASSERT_EQ(RenderLoud(rig, 40), expected);
  }
}

// An instance running at 96000 Hz that the host initialises again with such a rate refuses it and
// keeps running at 96000 Hz; the parameters stay the host's to move.
TEST(HostSampleRate, ARunningInstanceRefusesTheRateAndKeepsItsOwn)
{
  for (const double rate : kRefusedRates)
  {
    SCOPED_TRACE(rate);
    HostRig rig(96000.0);
    RenderLoud(rig, 4);
    rig.Controller().SetSampleRate(rate);
    EXPECT_EQ(rig.Effect().Initialize(&rig.Controller()), AAX_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(rig.Plug().GetSampleRate(), 96000.0);
    EXPECT_EQ(ReportedLatency(rig), 29504);
    EXPECT_EQ(rig.Effect().UpdateParameterNormalizedValue("4", 1.0, AAX_eUpdateSource_Parameter),
              AAX_SUCCESS);
    float peak = 0.0f;
    for (const auto& channel : RenderLoud(rig, 80))
      for (const float v : channel)
      {
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::fabs(v));
      }
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 0.9441f); // the default ceiling, -0.5 dB
  }
}

// The bounds, and rates between them however unusual, are rates like any other: the output stays
// finite with the high-pass filter at its highest cut-off and the inter-sample detector on, past the
// filter's latency.
TEST(HostSampleRate, RatesWithinTheBoundsAreAccepted)
{
  for (const double rate : {1e-30, 0.5, 1.0, 1e9})
  {
    SCOPED_TRACE(rate);
    HostRig rig(rate);
    EXPECT_EQ(rig.InitResult(), AAX_SUCCESS);
    EXPECT_EQ(rig.Plug().GetSampleRate(), rate);
    EXPECT_EQ(rig.Effect().UpdateParameterNormalizedValue("2", 1.0, AAX_eUpdateSource_Parameter),
              AAX_SUCCESS);
    EXPECT_EQ(rig.Effect().UpdateParameterNormalizedValue("6", 1.0, AAX_eUpdateSource_Parameter),
              AAX_SUCCESS);
    for (const auto& channel : RenderLoud(rig, 120))
      for (const float v : channel)
        ASSERT_TRUE(std::isfinite(v));
  }
}

} // namespace
