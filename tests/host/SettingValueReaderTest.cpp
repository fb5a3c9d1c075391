// The strict reading of a setting's VALUE, for parameters described as the plug-in shows them.

#include "host/SettingValueReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Builds a continuous reader from the display texts at the parameter's two ends. A failed build is
// recorded against the parameter's name but does not stop the test, so the reader is returned in
// whatever state FromDisplayTexts left it.
SettingValueReader Continuous(const std::string& name, const std::string& atZero, const std::string& atOne)
{
  SettingValueReader reader;
  EXPECT_TRUE(SettingValueReader::FromDisplayTexts(name, atZero, atOne, reader)) << name;
  return reader;
}

// One row of the table: the reader to use, the value typed, and either the text expected on
// success or a fragment of the expected refusal.
struct ReadCase
{
  const char* mParameter;
  const char* mValue;
  const char* mText;  // what the plug-in is given; nullptr: refused
  const char* mError; // the refusal's line, or a part of it
};

TEST(SettingValueReader, ReadsTheWholeValueOrRefusesIt)
{
  // Searched by name at each case. For continuous parameters, the range and unit come from the two
  // display texts: "Ceiling" with "-10.00dB" and "0.00dB" takes -10 to 0 in dB. "Release" has bare
  // numbers, so it takes no unit.
  const std::vector<std::pair<std::string, SettingValueReader>> readers = {
      {"Ceiling", Continuous("Ceiling", "-10.00dB", "0.00dB")},
      {"Gain", Continuous("Gain", "0.00dB", "10.00dB")},
      {"HPF freq", Continuous("HPF freq", "15.00Hz", "150.00Hz")},
      {"Release", Continuous("Release", "1.00", "100.00")},
      {"Out Fader", Continuous("Out Fader", "-96.00dB", "0.00dB")},
      {"Dither",
       SettingValueReader::FromChoices("Dither", {"Off", "16 Flat", "16 Shaped", "24 Flat", "24 Shaped"})},
      {"St Link", SettingValueReader::FromChoices("St Link", {"Indep", "X-Link"})},
  };
  // The full wording of Ceiling's forms, shared by many refusal rows. A row passes when the error
  // merely contains its fragment.
  const char* const ceilingForms =
      "it takes a number from -10 to 0, alone or followed by dB (\"-10dB\" or \"-10 dB\")";

  // On success the expected text is the number alone, spelled as typed, with any unit dropped: "-1
  // dB" gives "-1", and "0.1E+1" stays "0.1E+1". Choices must match exactly, including case and
  // trailing blanks. Range checks have no tolerance, so "10.001" is refused for Gain's top of 10.
  const ReadCase cases[] = {
      // A number, with its unit in any case, directly after it or after one blank.
      {"Ceiling", "-1", "-1", nullptr},
      {"Ceiling", "-1dB", "-1", nullptr},
      {"Ceiling", "-1 dB", "-1", nullptr},
      {"Ceiling", "-1DB", "-1", nullptr},
      {"Ceiling", "-1 db", "-1", nullptr},
      {"Ceiling", "-0.50dB", "-0.50", nullptr}, // as params shows it
      {"Ceiling", "-10", "-10", nullptr},       // both ends of the range
      {"Ceiling", "0", "0", nullptr},
      {"Ceiling", "-0", "-0", nullptr},
      {"Ceiling", "+0", "+0", nullptr},
      {"Gain", "+6", "+6", nullptr},
      {"Gain", ".5", ".5", nullptr},
      {"Gain", "5.", "5.", nullptr},
      {"Gain", "1e-1dB", "1e-1", nullptr},
      {"Gain", "0.1E+1", "0.1E+1", nullptr},
      {"HPF freq", "150Hz", "150", nullptr},
      {"HPF freq", "15 hz", "15", nullptr},
      {"Release", "5", "5", nullptr},
      {"Release", "100", "100", nullptr},
      {"Out Fader", "-96", "-96", nullptr},
      {"Dither", "16 Shaped", "16 Shaped", nullptr},
      {"St Link", "X-Link", "X-Link", nullptr},

      // Anything else is refused, naming the parameter and its forms.
      {"Ceiling", "-1garbage", nullptr, "cannot read \"-1garbage\" for Ceiling: "},
      {"Ceiling", "-1.5.5", nullptr, ceilingForms},
      {"Ceiling", "1e", nullptr, ceilingForms},
      {"Ceiling", "1e+", nullptr, ceilingForms},
      {"Ceiling", "", nullptr, ceilingForms},
      {"Ceiling", " -1", nullptr, ceilingForms},
      {"Ceiling", "-1 ", nullptr, ceilingForms},
      {"Ceiling", "-1  dB", nullptr, ceilingForms},
      {"Ceiling", "-1dB ", nullptr, ceilingForms},
      {"Ceiling", "-1 dBFS", nullptr, ceilingForms},
      {"Ceiling", "-1Hz", nullptr, ceilingForms},
      {"Ceiling", "dB", nullptr, ceilingForms},
      {"Ceiling", "- 1", nullptr, ceilingForms},
      {"Ceiling", "--1", nullptr, ceilingForms},
      {"Ceiling", "+-1", nullptr, ceilingForms},
      {"Ceiling", "-", nullptr, ceilingForms},
      {"Ceiling", ".", nullptr, ceilingForms},
      {"Ceiling", "-1,5", nullptr, ceilingForms},
      {"Ceiling", "-0x1", nullptr, ceilingForms},
      {"Gain", "nan", nullptr,
       "cannot read \"nan\" for Gain: it takes a number from 0 to 10, alone or followed by dB"},
      {"Gain", "inf", nullptr, "for Gain: it takes a number from 0 to 10"},
      {"Gain", "-inf", nullptr, "for Gain: it takes a number from 0 to 10"},
      {"Gain", "infinity", nullptr, "for Gain: it takes a number from 0 to 10"},
      {"Gain", "1e400", nullptr, "for Gain: it takes a number from 0 to 10"},
      {"Gain", "1e-400", nullptr, "for Gain: it takes a number from 0 to 10"},
      {"HPF freq", "0.05kHz", nullptr,
       "cannot read \"0.05kHz\" for HPF freq: "
       "it takes a number from 15 to 150, alone or followed by Hz (\"15Hz\" or \"15 Hz\")"},
      {"Release", "5dB", nullptr,
       "cannot read \"5dB\" for Release: it takes a number from 1 to 100, without a unit"},
      {"Release", "5 ", nullptr, "without a unit"},
      {"Dither", "2", nullptr,
       "cannot read \"2\" for Dither: "
       "it takes one of \"Off\", \"16 Flat\", \"16 Shaped\", \"24 Flat\", \"24 Shaped\""},
      {"Dither", "16 shaped", nullptr, "for Dither: it takes one of"},
      {"Dither", "16 Shaped ", nullptr, "for Dither: it takes one of"},
      {"Dither", "", nullptr, "for Dither: it takes one of"},
      {"St Link", "x-link", nullptr, "it takes one of \"Indep\", \"X-Link\""},

      // A number outside the range is refused with the range.
      {"Gain", "100", nullptr, "Gain takes 0 to 10 dB, not \"100\""},
      {"Gain", "10.001", nullptr, "Gain takes 0 to 10 dB"},
      {"Gain", "-0.001", nullptr, "Gain takes 0 to 10 dB"},
      {"Gain", "1e5dB", nullptr, "Gain takes 0 to 10 dB, not \"1e5dB\""},
      {"Ceiling", "5", nullptr, "Ceiling takes -10 to 0 dB, not \"5\""},
      {"Ceiling", "0.01 dB", nullptr, "Ceiling takes -10 to 0 dB"},
      {"Out Fader", "+6", nullptr, "Out Fader takes -96 to 0 dB, not \"+6\""},
      {"Out Fader", "-96.5", nullptr, "Out Fader takes -96 to 0 dB"},
      {"HPF freq", "10", nullptr, "HPF freq takes 15 to 150 Hz, not \"10\""},
      {"HPF freq", "150.01Hz", nullptr, "HPF freq takes 15 to 150 Hz"},
      {"Release", "0.5", nullptr, "Release takes 1 to 100, not \"0.5\""},
  };

  // Every row is run against its own reader; failures in one row do not stop the rest.
  for (const ReadCase& c : cases)
  {
    // Labels any failure inside this iteration with "parameter=value", so a failing row can be
    // found in the table.
    SCOPED_TRACE(std::string(c.mParameter) + "=" + c.mValue);
    const SettingValueReader* reader = nullptr;
    for (const auto& [name, candidate] : readers)
      if (name == c.mParameter)
        reader = &candidate;
    // Stops the test if a row names a parameter missing from readers, rather than dereferencing
    // null below.
    ASSERT_NE(reader, nullptr);
    // The output starts as "unchanged" so a refusal can be checked to leave it untouched.
    std::string text = "unchanged", error;
    const bool read = reader->Read(c.mValue, text, error);
    // A non-null mText marks a row that must be accepted; otherwise the row must be refused.
    if (c.mText)
    {
      EXPECT_TRUE(read) << error;
      EXPECT_EQ(text, c.mText);
    }
    else
    {
      // Streams the text on failure, showing what a wrongly accepted value produced.
      EXPECT_FALSE(read) << text;
      EXPECT_EQ(text, "unchanged");
      // Passes only when the expected fragment occurs somewhere in the error.
      EXPECT_NE(error.find(c.mError), std::string::npos) << error;
      // Each refusal must fit on one line.
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
  }
}

TEST(SettingValueReader, DescribesAParameterByItsDisplayTexts)
{
  // Ends given either way round, a blank before the unit, and texts without a number or with two units.
  SettingValueReader reader;
  std::string text, error;
  // The ends are given high first, yet the error below reports -12 to 12, so the range is ordered
  // from the two numbers. A blank between the number and "dB" in a display text is also accepted.
  ASSERT_TRUE(SettingValueReader::FromDisplayTexts("Trim", "12.00 dB", "-12.00 dB", reader));
  EXPECT_TRUE(reader.Read("-12 dB", text, error)) << error;
  EXPECT_TRUE(reader.Read("12dB", text, error)) << error;
  // 12.5 is above the maximum of 12, so it is refused with the range message checked next.
  EXPECT_FALSE(reader.Read("12.5", text, error));
  EXPECT_EQ(error, "Trim takes -12 to 12 dB, not \"12.5\"");

  // The same reader object is described again, so FromDisplayTexts must replace the earlier
  // description; "%" becomes the unit, stripped from "50%".
  ASSERT_TRUE(SettingValueReader::FromDisplayTexts("Mix", "0.00%", "100.00%", reader));
  EXPECT_TRUE(reader.Read("50%", text, error)) << error;
  EXPECT_EQ(text, "50");

  // Each pair must be rejected: a text with no number, ends in different units, or a number too
  // large to read.
  for (const auto& [atZero, atOne] :
       {std::pair{"", "1.00"}, std::pair{"-INF", "0.00dB"}, std::pair{"1.00dB", "2.00Hz"},
        std::pair{"1.00", "2.00ms"}, std::pair{"1e999", "2.00"}})
    EXPECT_FALSE(SettingValueReader::FromDisplayTexts("X", atZero, atOne, reader)) << atZero << " " << atOne;
}

// NumberLength gives the length of the longest number at the start of a text. "-1.5.5" gives 4,
// stopping at the second point. "1e" gives 1, since an exponent without digits is not taken, and
// "1e5x" gives 3. Texts without a digit in the mantissa, such as ".", "-" or "-.e1", give 0.
TEST(SettingValueReader, NumberLength)
{
  const std::pair<const char*, std::size_t> cases[] = {
      {"-1.5.5", 4}, {"1e", 1}, {"1e5x", 3}, {"1E-05dB", 5}, {".5", 2}, {"5.", 2},
      {"+.5e-3", 6}, {".", 0},  {"-", 0},    {"e5", 0},      {"", 0},   {"-.e1", 0},
  };
  for (const auto& [text, length] : cases)
    EXPECT_EQ(SettingValueReader::NumberLength(text), length) << text;
}

} // namespace
