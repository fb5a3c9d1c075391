/*
 * Checks IParam on the parameters TestPlug defines and on standalone ones: mapping between
 * normalised and real values for each shape, normalised defaults, rounding and clamping of stepped
 * values, and display text. Each test walks a table of cases and labels failures with the
 * parameter name and input.
 */
#include "TestPlug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

// Shapes: value at a normalised position, and back.
TEST(IParam, ShapesAndTheirInverses)
{
  TestPlug plug;
  const struct
  {
    int idx;
    double n;
    double value;
    // Zero tolerance marks results expected to be exact.
    double tolerance;
  } cases[] = {
      {1, 0.5, 47.4342, 1e-4},    // exp 15..150: sqrt(15 * 150)
      {1, 0.0, 15.0, 1e-12},      {1, 1.0, 150.0, 1e-12},
      {4, 0.5, 10.0, 1e-12},      // exp 1..100
      {14, 0.5, -15.2739, 1e-4},  // power 0.25, -96..0: -96 + 96 * 0.5^0.25
      {14, 0.25, -28.1178, 1e-4}, // -96 + 96 * 0.25^0.25
      {14, 0.0, -96.0, 0.0},      {14, 1.0, 0.0, 0.0},
      {2, 0.5, -5.0, 1e-12},      // linear
      {6, 0.5, 2.0, 0.0},         // enum: whole values
      {6, 0.25, 1.0, 0.0},        {6, 0.125, 1.0, 0.0}, {6, 0.1, 0.0, 0.0},
      {0, 0.5, 1.0, 0.0},
  };
  for (const auto& c : cases)
  {
    const iplug::IParam* p = plug.GetParam(c.idx);
    SCOPED_TRACE(std::string(p->GetName()) + " at " + std::to_string(c.n));
    const double v = p->FromNormalized(c.n);
    EXPECT_NEAR(v, c.value, c.tolerance);
    // Stepped parameters skip the round trip: rounding loses the position, as 0.125 on the enum
    // gives 1, which does not map back to 0.125.
    if (!p->GetStepped())
    {
      EXPECT_NEAR(p->ToNormalized(v), c.n, 1e-12);
    }
  }
  // Out of range positions and values are clamped.
  EXPECT_DOUBLE_EQ(plug.GetParam(1)->FromNormalized(1.5), 150.0);
  // Range ends are expected to come out exactly, hence EXPECT_EQ rather than a tolerance.
  EXPECT_EQ(plug.GetParam(14)->FromNormalized(-0.5), -96.0);
  EXPECT_EQ(plug.GetParam(4)->ToNormalized(1000.0), 1.0);
  EXPECT_EQ(plug.GetParam(4)->ToNormalized(0.001), 0.0);
}

TEST(IParam, NormalisedDefaults)
{
  TestPlug plug;
  const double expected[] = {1.0, 0.124939, 0.95, 0.0, 0.349485, 0, 0, 0, 1.0, 0, 0, 0, 0, 0, 1.0};
  for (int i = 0; i < plug.NParams(); ++i)
  {
    EXPECT_NEAR(plug.GetParam(i)->GetNormalized(), expected[i], 1e-6) << plug.GetParam(i)->GetName();
    // On a fresh plug each parameter still holds its default, so the normalised default equals the
    // current normalised value.
    EXPECT_EQ(plug.GetParam(i)->GetDefault(true), plug.GetParam(i)->GetNormalized());
  }
}

// Stepped values round to whole steps, halves away from zero; then every value is clamped.
TEST(IParam, SteppedRoundingAndClamping)
{
  iplug::IParam stepped;
  // Step 1 with the stepped flag, so Constrain rounds to whole numbers within -5 to 5.
  stepped.InitDouble("Stepped", 0.0, -5.0, 5.0, 1.0, "", iplug::IParam::kFlagStepped);
  iplug::IParam continuous;
  // Step 0.1 without the flag: the cases show only clamping, as -3.33 passes through unchanged.
  continuous.InitDouble("Continuous", 0.0, -10.0, 0.0, 0.1, "dB");
  const struct
  {
    const iplug::IParam* param;
    double in;
    double out;
  } cases[] = {
      {&stepped, 2.5, 3.0},          {&stepped, -2.5, -3.0}, {&stepped, 0.5, 1.0},  {&stepped, -0.5, -1.0},
      {&stepped, 2.49, 2.0},         {&stepped, 7.0, 5.0},   {&stepped, -5.5, -5.0}, {&continuous, -3.33, -3.33},
      {&continuous, -10.01, -10.0},  {&continuous, 0.05, 0.0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.param->Constrain(c.in), c.out) << c.param->GetName() << " " << c.in;

  TestPlug plug;
  iplug::IParam* dither = plug.GetParam(6);
  // Set rounds, then clamps: 4.5 rounds to 5 but ends at the top value 4, and 7 also becomes 4.
  const double values[][2] = {{1.5, 2.0}, {2.5, 3.0}, {-0.5, 0.0}, {4.5, 4.0}, {7.0, 4.0}, {0.49, 0.0}};
  for (const auto& v : values)
  {
    dither->Set(v[0]);
    EXPECT_EQ(dither->Value(), v[1]) << v[0];
  }
}

TEST(IParam, DisplayTexts)
{
  TestPlug plug;
  const struct
  {
    int idx;
    double value;
    bool withDisplayText;
    const char* display;
    const char* withLabel;
  } cases[] = {
      {14, -96.0, true, "-INF", "-INF"},
      {14, -96.0, false, "-96.0", "-96.0 dB"},
      {14, -95.9, true, "-95.9", "-95.9 dB"},
      {14, -95.99, true, "-96.0", "-96.0 dB"},
      {1, 20.0, true, "20", "20 Hz"},
      {1, 47.43, true, "47", "47 Hz"},
      {2, -0.5, true, "-0.5", "-0.5 dB"},
      {4, 5.0, true, "5.0", "5.0"},
      {0, 1.0, true, "HPF In", "HPF In"},
      {6, 2.0, true, "16 Shaped", "16 Shaped"},
  };
  for (const auto& c : cases)
  {
    iplug::IParam* p = plug.GetParam(c.idx);
    p->Set(c.value);
    std::string display, withLabel;
    p->GetDisplay(display, c.withDisplayText);
    p->GetDisplayWithLabel(withLabel, c.withDisplayText);
    EXPECT_EQ(display, c.display) << p->GetName() << " " << c.value;
    EXPECT_EQ(withLabel, c.withLabel) << p->GetName() << " " << c.value;
  }
  EXPECT_EQ(plug.GetParam(14)->NDisplayTexts(), 1);
  // The display text applies only to exactly -96, so -95.99, although shown as -96.0, has none.
  EXPECT_EQ(plug.GetParam(14)->GetDisplayText(-95.99), nullptr);
}

} // namespace
