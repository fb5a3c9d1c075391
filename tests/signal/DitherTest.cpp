/*
 * Pins the dither generator to exact values: its hash, the first noise values, and whole Process
 * results in 16-bit shaped and 24-bit modes. It also checks that quiet channels are requantised
 * only below 0.01, that NaN stays in its own channel, and that a mode change keeps the counter
 * sequence. DitherView reads the protected counter and error memories between calls.
 */
#include "signal/Dither.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// Exposes the generator's state for the checks below.
struct DitherView : Dither
{
  uint32_t Counter() const { return mNoiseCounter; }
  float Err1L() const { return mErr1L; }
  float Err2L() const { return mErr2L; }
  float Err1R() const { return mErr1R; }
};

TEST(Dither, HashValues)
{
  EXPECT_EQ(Dither::hash(0), 0u);
  EXPECT_EQ(Dither::hash(1), 0x042741D6u);
  EXPECT_EQ(Dither::hash(2), 0xF1DFE8E9u);
}

TEST(Dither, FirstNoiseValuesAtSixteenBits)
{
  Dither d;
  // A fresh generator draws from counter values 1 then 2; these are the 16-bit-scale results.
  EXPECT_FLOAT_EQ(d.dither(), 6.618033e-06f);
  EXPECT_FLOAT_EQ(d.dither(), -9.614190e-07f);
}

TEST(Dither, FirstProcessUsesHashOneThenTwoAndAdvancesByTwo)
{
  DitherView d;
  float l = 0.5f, r = -0.5f;
  d.Process(l, r, l, r);
  // Left takes the first noise value and right the second. 0.5 is above 0.01, so there is noise
  // only and no requantising.
  EXPECT_EQ(l, 0.5f + 6.618033e-06f);
  EXPECT_EQ(r, -0.5f + -9.614190e-07f);
  EXPECT_EQ(d.Counter(), 2u);
}

TEST(Dither, WorkedExampleSixteenBitShaped)
{
  DitherView d;
  d.SetDither(true, false);
  const float left = 0.001f, right = 0.02f;
  float l = 0.0f, r = 0.0f;

  d.Process(left, right, l, r);
  // 0.001 is about 32.77 steps of 1/32768; shaped and dithered, it lands on step 33. The rounding
  // error goes into Err1L.
  EXPECT_EQ(l, 33.0f / 32768.0f);
  EXPECT_FLOAT_EQ(d.Err1L(), -7.0800306e-06f);
  EXPECT_EQ(d.Err2L(), 0.0f);
  // 0.02 minus the second noise value: the loud channel gets noise only.
  EXPECT_FLOAT_EQ(r, 0.019999038f);
  EXPECT_EQ(d.Err1R(), 0.0f); // the loud channel leaves its memory alone

  d.Process(left, right, l, r);
  // On the second call the shaping feeds the first error back; Err1L moves into Err2L and the step
  // drops to 32.
  EXPECT_EQ(l, 32.0f / 32768.0f);
  EXPECT_FLOAT_EQ(d.Err1L(), 1.3525481e-05f);
  EXPECT_FLOAT_EQ(d.Err2L(), -7.0800306e-06f);
  EXPECT_FLOAT_EQ(r, 0.019987550f);
}

TEST(Dither, SilenceFlatSixteenBitStaysOnTheGrid)
{
  Dither d;
  for (int i = 0; i < 10000; ++i)
  {
    float l = 0.0f, r = 0.0f;
    d.Process(0.0f, 0.0f, l, r);
    for (float v : {l, r})
    {
      const float steps = v * 32768.0f;
      // Silent input may land only on -1, 0 or +1 steps, and the first three calls must give
      // exactly zero.
      ASSERT_TRUE(steps == -1.0f || steps == 0.0f || steps == 1.0f) << "call " << i << ": " << v;
      if (i < 3)
      {
        ASSERT_EQ(v, 0.0f) << "call " << i;
      }
    }
  }
}

TEST(Dither, RequantisesOnlyStrictlyBelowOneHundredth)
{
  DitherView d;
  const float n = Dither().dither(); // the first noise value of a fresh generator
  float l = 0.0f, r = 0.0f;
  d.Process(0.01f, 0.0f, l, r);
  // At exactly 0.01 there is no requantising, so the noise is left on and the output is off the
  // grid.
  EXPECT_EQ(l, 0.01f + n); // noise only, off the grid
  EXPECT_EQ(d.Err1L(), 0.0f);

  DitherView below;
  // One float below 0.01 crosses into the requantised range.
  below.Process(std::nextafter(0.01f, 0.0f), 0.0f, l, r);
  EXPECT_EQ(l * 32768.0f, std::round(l * 32768.0f)); // on the grid
}

TEST(Dither, NaNPassesOnItsChannelOnly)
{
  DitherView d;
  d.SetDither(true, false);
  float l = std::numeric_limits<float>::quiet_NaN(), r = 0.001f;
  d.Process(l, r, l, r);
  EXPECT_TRUE(std::isnan(l));
  // The NaN channel leaves its error memory untouched, while the right channel is shaped as usual.
  // Both channels still use up one counter value each.
  EXPECT_EQ(d.Err1L(), 0.0f);
  EXPECT_EQ(r * 32768.0f, std::round(r * 32768.0f));
  EXPECT_NE(d.Err1R(), 0.0f);
  EXPECT_EQ(d.Counter(), 2u);
}

TEST(Dither, TwentyFourBitSumsRoundToWholeUnitsNearTwoToThe23)
{
  // With w = 1/8388607 the scaled sum is 8388609.0 exactly; adding 0.5 rounds to 8388610, so q = 2.
  Dither noise;
  noise.SetDither(false, true);
  const float n = noise.dither();
  const float x = 1.0f / 8388607.0f - n;

  Dither d;
  d.SetDither(false, true);
  float l = 0.0f, r = 0.0f;
  d.Process(x, 0.0f, l, r);
  EXPECT_EQ(l, 2.0f / 8388608.0f);
}

TEST(Dither, ModeChangeKeepsTheSequence)
{
  DitherView d;
  float l = 0.5f, r = 0.5f;
  d.Process(l, r, l, r);
  d.SetDither(false, true);
  d.Process(0.5f, 0.5f, l, r);
  // Counter values 3 and 4 at the 24-bit step.
  Dither reference;
  reference.SetDither(false, true);
  // Skips counter values 1 and 2, which the first Process used up at 16-bit scale.
  reference.dither();
  reference.dither();
  EXPECT_EQ(l, 0.5f + reference.dither());
  EXPECT_EQ(r, 0.5f + reference.dither());
}

} // namespace
