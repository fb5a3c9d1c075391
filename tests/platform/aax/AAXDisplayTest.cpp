/*
 * Checks how the number and string display delegates turn values into text within a length limit
 * and read typed text back. Number texts carry the given decimals and the unit with no space, and
 * are shortened by dropping the unit and then digits. String texts are exact table lookups that
 * ignore the limit.
 */
#include "aax/AAX_CNumberDisplayDelegate.h"
#include "aax/AAX_CStringDisplayDelegate.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

TEST(AAXDisplay, NumberTextsAndShortening)
{
  const struct
  {
    double value;
    const char* unit;
    int maxLength;
    const char* text;
  } cases[] = {
      {20.0, "Hz", 32, "20.00Hz"},
      {-0.5, "dB", 32, "-0.50dB"},
      {5.0, "", 32, "5.00"},
      {-96.0, "dB", 32, "-96.00dB"},
      {47.434, "Hz", 32, "47.43Hz"},
      {20.0, "Hz", 7, "20.00Hz"}, // fits exactly
      {20.0, "Hz", 6, "20.00"},   // the unit would not fit whole
      {20.0, "Hz", 4, "20.0"},
      {20.0, "Hz", 3, "20"}, // the point left last by the cut goes
      {-0.5, "dB", 3, "-0"},
      {-0.5, "dB", 2, "-0"},
      {5.0, "", 1, "5"},
      {20.0, "Hz", 0, ""}, // nothing for 0 or below
      {20.0, "Hz", -3, ""},
      {150.0, "Hz", 5, "150.0"},
      {150.0, "Hz", 4, "150"},
  };
  for (const auto& c : cases)
  {
    // With precision 2, a text longer than maxLength loses its unit whole, then characters from
    // the right, and a point left last is dropped: 150.00Hz at 5 gives "150.0", and at 4 "150."
    // becomes "150".
    const AAX_CNumberDisplayDelegate<double> display(2, c.unit);
    EXPECT_EQ(display.ValueToString(c.value, c.maxLength), c.text)
        << c.value << c.unit << " in " << c.maxLength;
  }
}

TEST(AAXDisplay, NumberTextEntry)
{
  const AAX_CNumberDisplayDelegate<double> hz(2, "Hz");
  const struct
  {
    const char* text;
    bool readable;
    double value;
  } cases[] = {
      {"47.43Hz", true, 47.43}, {"47.43", true, 47.43}, {" 20 Hz", true, 20.0}, {"+3", true, 3.0},
      {"-1.5e1", true, -15.0},  {"12abc", true, 12.0},  {"Hz", false, 0.0},     {"", false, 0.0},
      {"abc", false, 0.0},      {"nan", false, 0.0},    {"-", false, 0.0},
  };
  for (const auto& c : cases)
  {
    // Starting from -123 shows that a refused text still writes 0.
    double value = -123.0;
    // A leading number is read after any spaces and whatever follows it is ignored, while "nan"
    // and texts with no number are refused.
    EXPECT_EQ(hz.StringToValue(c.text, &value), c.readable) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
  }

  // An integral value takes the nearest whole number.
  const AAX_CNumberDisplayDelegate<int> steps(0);
  int value = 0;
  EXPECT_TRUE(steps.StringToValue("2.6", &value));
  EXPECT_EQ(value, 3);
  // A value beyond int's range is clamped to its maximum.
  EXPECT_TRUE(steps.StringToValue("1e300", &value));
  EXPECT_EQ(value, std::numeric_limits<int>::max());
}

TEST(AAXDisplay, StringTextsAreExactAndNeverShortened)
{
  const AAX_CStringDisplayDelegate<int> dither(
      {{0, "Off"}, {1, "16 Flat"}, {2, "16 Shaped"}, {3, "24 Flat"}, {4, "24 Shaped"}});
  EXPECT_EQ(dither.ValueToString(2, 32), "16 Shaped");
  // The length limit is ignored: the 9-character text comes back whole even for 3 or 0.
  EXPECT_EQ(dither.ValueToString(2, 3), "16 Shaped");
  EXPECT_EQ(dither.ValueToString(2, 0), "16 Shaped");
  // A value missing from the table gives a fixed text.
  EXPECT_EQ(dither.ValueToString(5, 32), "String Not Found");

  int value = -1;
  EXPECT_TRUE(dither.StringToValue("24 Flat", &value));
  EXPECT_EQ(value, 3);
  // Matching is exact, so a different case or a trailing space is refused, and a refusal writes 0.
  EXPECT_FALSE(dither.StringToValue("24 flat", &value));
  EXPECT_EQ(value, 0);
  value = -1;
  EXPECT_FALSE(dither.StringToValue("24 Flat ", &value));
  EXPECT_EQ(value, 0);

  const AAX_CStringDisplayDelegate<bool> bypass({{false, "bypass"}, {true, "on"}});
  EXPECT_EQ(bypass.ValueToString(false, 32), "bypass");
  EXPECT_EQ(bypass.ValueToString(true, 32), "on");
}

} // namespace
