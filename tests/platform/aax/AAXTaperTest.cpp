/*
 * Checks the double, integer and boolean taper delegates: that NormalizedToReal and
 * RealToNormalized invert each other on log, power-curve and linear ranges, that out-of-range
 * values are clamped, that zero-width ranges map to 0.5, how the log taper handles a zero minimum
 * and how the integer taper rounds. Each case is a known pair checked in both directions.
 */
#include "aax/AAX_CBinaryTaperDelegate.h"
#include "aax/AAX_CLinearTaperDelegate.h"
#include "aax/AAX_CLogTaperDelegate.h"
#include "aax/AAX_CPowCurveTaperDelegate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

struct TaperCase
{
  const char* label;
  // Held by reference, so the delegates declared in the test body must outlive the case table.
  const AAX_ITaperDelegate<double>& taper;
  double normalized;
  double real;
};

TEST(AAXTaper, DoubleTapersMapBothWays)
{
  const AAX_CLogTaperDelegate<double> hpfFreq(15.0, 150.0);
  const AAX_CLogTaperDelegate<double> release(1.0, 100.0);
  const AAX_CPowCurveTaperDelegate<double> fader(-96.0, 0.0, 0.25);
  const AAX_CLinearTaperDelegate<double> ceiling(-10.0, 0.0);

  // The log values fit real = min*(max/min)^n: 15*10^0.5 = 47.43, and 20 Hz needs n = log10(20/15)
  // = 0.124939; the power values are min + span*n^0.25.
  const TaperCase cases[] = {
      {"exp 15..150 at 0.5", hpfFreq, 0.5, 15.0 * std::sqrt(10.0)}, // 47.43
      {"exp 15..150 at 0", hpfFreq, 0.0, 15.0},
      {"exp 15..150 at 1", hpfFreq, 1.0, 150.0},
      {"exp 15..150 default", hpfFreq, 0.124939, 20.0},
      {"exp 1..100 at 0.5", release, 0.5, 10.0},
      {"exp 1..100 default", release, 0.349485, 5.0},
      {"pow 0.25 at 0.5", fader, 0.5, -96.0 + 96.0 * std::pow(0.5, 0.25)},    // -15.27
      {"pow 0.25 at 0.25", fader, 0.25, -96.0 + 96.0 * std::pow(0.25, 0.25)}, // -28.12
      {"pow 0.25 at 1", fader, 1.0, 0.0},
      {"pow 0.25 at 0", fader, 0.0, -96.0},
      {"linear at 0.5", ceiling, 0.5, -5.0},
      {"linear default", ceiling, 0.95, -0.5},
  };
  for (const TaperCase& c : cases)
  {
    SCOPED_TRACE(c.label);
    // Relative tolerance, plus 1e-9 so that targets of exactly 0.0 still have a nonzero bound.
    EXPECT_NEAR(c.taper.NormalizedToReal(c.normalized), c.real, 1e-4 * std::fabs(c.real) + 1e-9);
    EXPECT_NEAR(c.taper.RealToNormalized(c.real), c.normalized, 1e-6);
  }
  // Pins the rounded figures noted beside the cases, independently of the formulas that build
  // them.
  EXPECT_NEAR(hpfFreq.NormalizedToReal(0.5), 47.43, 0.005);
  EXPECT_NEAR(fader.NormalizedToReal(0.5), -15.27, 0.005);
  EXPECT_NEAR(fader.NormalizedToReal(0.25), -28.12, 0.005);
}

TEST(AAXTaper, OutOfRangeValuesAreConstrained)
{
  const AAX_CLogTaperDelegate<double> hpfFreq(15.0, 150.0);
  const AAX_CPowCurveTaperDelegate<double> fader(-96.0, 0.0, 0.25);
  const AAX_CLinearTaperDelegate<double> gain(0.0, 10.0);

  EXPECT_DOUBLE_EQ(hpfFreq.NormalizedToReal(-0.5), 15.0);
  EXPECT_DOUBLE_EQ(hpfFreq.NormalizedToReal(2.0), 150.0);
  EXPECT_DOUBLE_EQ(hpfFreq.RealToNormalized(10.0), 0.0);
  EXPECT_DOUBLE_EQ(hpfFreq.RealToNormalized(1000.0), 1.0);
  EXPECT_DOUBLE_EQ(fader.RealToNormalized(-200.0), 0.0);
  EXPECT_DOUBLE_EQ(fader.RealToNormalized(3.0), 1.0);
  EXPECT_DOUBLE_EQ(gain.ConstrainRealValue(-1.0), 0.0);
  EXPECT_DOUBLE_EQ(gain.ConstrainRealValue(11.0), 10.0);
}

TEST(AAXTaper, DegenerateRangesAnswerTheMiddle)
{
  // With min equal to max there is no span to divide by; linear, log and power tapers all answer
  // 0.5.
  EXPECT_DOUBLE_EQ(AAX_CLinearTaperDelegate<int>(3, 3).RealToNormalized(3), 0.5);
  EXPECT_DOUBLE_EQ(AAX_CLinearTaperDelegate<double>(2.0, 2.0).RealToNormalized(2.0), 0.5);
  EXPECT_DOUBLE_EQ(AAX_CLogTaperDelegate<double>(5.0, 5.0).RealToNormalized(5.0), 0.5);
  EXPECT_DOUBLE_EQ(AAX_CPowCurveTaperDelegate<double>(1.0, 1.0, 0.25).RealToNormalized(1.0), 0.5);
}

TEST(AAXTaper, LogTaperReplacesANonPositiveMinimum)
{
  const AAX_CLogTaperDelegate<double> taper(0.0, 1.0);
  // A zero minimum is replaced by 1e-8, so 0.5 gives sqrt(1e-8 * 1) = 1e-4, and a real 0.0 is
  // clamped up to that minimum and maps to 0 instead of an infinite log.
  EXPECT_NEAR(taper.NormalizedToReal(0.0), 1e-8, 1e-20);
  EXPECT_NEAR(taper.NormalizedToReal(0.5), 1e-4, 1e-12);
  EXPECT_TRUE(std::isfinite(taper.RealToNormalized(0.0)));
  EXPECT_DOUBLE_EQ(taper.RealToNormalized(0.0), 0.0);
}

TEST(AAXTaper, IntegerLinearRoundsHalvesUp)
{
  const AAX_CLinearTaperDelegate<int> dither(0, 4);
  // The expected values equal floor(n*4 + 0.5): 0.12 gives 0.48 and so 0, 0.125 gives 0.5 and so
  // 1, 0.375 gives 1.5 and so 2; values of n outside 0..1 are clamped first.
  const struct
  {
    double normalized;
    int real;
  } cases[] = {{0.0, 0}, {0.12, 0}, {0.125, 1}, {0.25, 1}, {0.37, 1}, {0.375, 2},
               {0.5, 2}, {0.75, 3}, {0.875, 4}, {1.0, 4},  {-1.0, 0}, {7.0, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(dither.NormalizedToReal(c.normalized), c.real) << "n = " << c.normalized;

  EXPECT_DOUBLE_EQ(dither.RealToNormalized(2), 0.5);
  EXPECT_DOUBLE_EQ(dither.RealToNormalized(1), 0.25);
  EXPECT_DOUBLE_EQ(dither.RealToNormalized(9), 1.0);

  const AAX_CLinearTaperDelegate<int> offset(-2, 2);
  EXPECT_EQ(offset.NormalizedToReal(0.5), 0);
  EXPECT_EQ(offset.NormalizedToReal(0.375), 0); // -0.5 rounds up to 0
  // 0.3 maps to -0.8, which rounds to -1.
  EXPECT_EQ(offset.NormalizedToReal(0.3), -1);
}

TEST(AAXTaper, BinaryTaperHasTwoStates)
{
  const AAX_CBinaryTaperDelegate taper;
  // The switch point is 0.5: anything below it reads false.
  EXPECT_FALSE(taper.NormalizedToReal(0.0));
  EXPECT_FALSE(taper.NormalizedToReal(0.49));
  EXPECT_TRUE(taper.NormalizedToReal(0.5));
  EXPECT_TRUE(taper.NormalizedToReal(1.0));
  EXPECT_EQ(taper.RealToNormalized(false), 0.0);
  EXPECT_EQ(taper.RealToNormalized(true), 1.0);
}

} // namespace
