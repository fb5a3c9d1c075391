/*
 * Pins the two-channel delay line. It delays by exactly its set-up length. A set-up or
 * ClearAudioBuffers restarts from silence, even mid-line and when shrinking. Its channels never
 * mix, outputs may alias inputs, and a new line delays by ten frames before any set-up. Ramp
 * inputs make every output frame identify the call it came from.
 */
#include "signal/FIRDelayComp2.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

// Feeds (i+1, -(i+1)) at call i and returns the outputs.
std::vector<std::pair<float, float>> Ramp(FIRDelayComp2& line, int calls)
{
  std::vector<std::pair<float, float>> out;
  for (int i = 0; i < calls; ++i)
  {
    float l = 0.0f, r = 0.0f;
    line.Process2(static_cast<float>(i + 1), -static_cast<float>(i + 1), l, r);
    out.emplace_back(l, r);
  }
  return out;
}

TEST(FIRDelayComp2, DelaysByExactlyItsLength)
{
  for (int n : {1, 24, 48, 96, 2464, 14752})
  {
    FIRDelayComp2 line;
    line.SetUpDelay(n);
    const auto out = Ramp(line, 3 * n + 5);
    for (int i = 0; i < static_cast<int>(out.size()); ++i)
    {
      // With the ramp, call i ≥ n must return the input of call i−n, which is i−n+1.
      const float expected = i < n ? 0.0f : static_cast<float>(i - n + 1);
      ASSERT_EQ(out[i].first, expected) << "n = " << n << ", call " << i;
      ASSERT_EQ(out[i].second, -expected) << "n = " << n << ", call " << i;
    }
  }
}

TEST(FIRDelayComp2, SetUpAndClearRestartFromSilence)
{
  FIRDelayComp2 line;
  line.SetUpDelay(5);
  Ramp(line, 7); // leaves the position mid-line
  // A second set-up at the same length must drop the seven frames already stored.
  line.SetUpDelay(5);
  auto out = Ramp(line, 6);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(out[i].first, 0.0f);
  EXPECT_EQ(out[5].first, 1.0f);

  Ramp(line, 3);
  line.ClearAudioBuffers();
  out = Ramp(line, 6);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(out[i].first, 0.0f);
  EXPECT_EQ(out[5].first, 1.0f);

  // Set to 3 after the line held 5: two calls of silence, then... the test expects out[2] = 0 and
  // out[3] = 1, i.e. three silent calls before the first input.
  line.SetUpDelay(3); // shrinking keeps working at the new length
  out = Ramp(line, 4);
  EXPECT_EQ(out[2].first, 0.0f);
  EXPECT_EQ(out[3].first, 1.0f);
}

TEST(FIRDelayComp2, ChannelsNeverMix)
{
  constexpr int n = 7;
  FIRDelayComp2 line;
  line.SetUpDelay(n);
  for (int i = 0; i <= 3 * n; ++i)
  {
    float l = 0.0f, r = 0.0f;
    line.Process2(i == 0 ? 1.0f : 0.0f, 0.0f, l, r);
    EXPECT_EQ(l, i == n ? 1.0f : 0.0f) << "call " << i;
    EXPECT_EQ(r, 0.0f) << "call " << i;
  }
}

TEST(FIRDelayComp2, OutputsMayBeTheInputVariables)
{
  FIRDelayComp2 separate, inPlace;
  separate.SetUpDelay(3);
  inPlace.SetUpDelay(3);
  for (int i = 0; i < 10; ++i)
  {
    float l = 0.0f, r = 0.0f;
    separate.Process2(static_cast<float>(i), static_cast<float>(-i), l, r);
    float a = static_cast<float>(i), b = static_cast<float>(-i);
    // The outputs are the same variables as the inputs, so the input must be read before the
    // output is written.
    inPlace.Process2(a, b, a, b);
    EXPECT_EQ(a, l);
    EXPECT_EQ(b, r);
  }
}

// A new delay line is usable before its owner sets it up: ten frames of silence, then its input.
TEST(FIRDelayComp2, ANewLineDelaysByTenFrames)
{
  FIRDelayComp2 delay;
  for (int i = 0; i < 25; ++i)
  {
    float l = 0.0f, r = 0.0f;
    delay.Process2(static_cast<float>(i + 1), -static_cast<float>(i + 1), l, r);
    // Input i+1 comes out at call i+10: ten calls of silence, then 1.
    EXPECT_EQ(l, i < 10 ? 0.0f : static_cast<float>(i - 9));
    EXPECT_EQ(r, -l);
  }
}

} // namespace
