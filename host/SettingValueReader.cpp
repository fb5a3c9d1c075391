/*
 * Checks a command-line VALUE against what one parameter takes, as learned from the plug-in's own
 * texts. FromDisplayTexts splits both end texts into a number and a unit and keeps the range.
 * FromChoices keeps the allowed texts. Read then either matches a choice exactly, or takes the
 * number prefix measured with the unit and checks it against the range. The private text helpers
 * build the one-line errors that Read returns.
 */
#include "host/SettingValueReader.h"

#include "iplug/NumberText.h"

#include <algorithm>
#include <charconv>

namespace
{

// A text made of a number and a unit (blanks before the unit are not part of it).
bool SplitNumberAndUnit(std::string_view text, double& value, std::string& unit)
{
  // "150.00Hz" gives a length of 6, the value 150 and the unit "Hz"; for "-1 dB" the blank is
  // skipped, so the unit is "dB".
  const std::size_t length = iplug::NumberLength(text);
  if (length == 0 || !iplug::NumberValue(text.substr(0, length), value))
    return false;
  std::string_view rest = text.substr(length);
  while (!rest.empty() && rest.front() == ' ')
    rest.remove_prefix(1);
  unit = rest;
  return true;
}

} // namespace

std::size_t SettingValueReader::NumberLength(std::string_view text) { return iplug::NumberLength(text); }

bool SettingValueReader::FromDisplayTexts(const std::string& name, const std::string& atZero,
                                          const std::string& atOne, SettingValueReader& reader)
{
  double zero = 0.0, one = 0.0;
  std::string zeroUnit, oneUnit;
  // Both units must be equal, case included; text that does not start with a number fails here.
  if (!SplitNumberAndUnit(atZero, zero, zeroUnit) || !SplitNumberAndUnit(atOne, one, oneUnit) ||
      zeroUnit != oneUnit)
    return false;
  // Resetting first means a reused reader keeps no choice flag or texts from before.
  reader = SettingValueReader();
  reader.mName = name;
  // Min and max allow a parameter whose display is higher at 0: "0dB" at 0 and "-60dB" at 1 give a
  // range of -60 to 0.
  reader.mLowest = std::min(zero, one);
  reader.mHighest = std::max(zero, one);
  reader.mUnit = zeroUnit;
  return true;
}

SettingValueReader SettingValueReader::FromChoices(const std::string& name, std::vector<std::string> texts)
{
  SettingValueReader reader;
  reader.mName = name;
  reader.mChoice = true;
  reader.mTexts = std::move(texts);
  return reader;
}

bool SettingValueReader::Read(const std::string& value, std::string& text, std::string& error) const
{
  // Built once, because both the choice and the number failures report it.
  const std::string unreadable = "cannot read \"" + value + "\" for " + mName + ": it takes " + FormsText();
  if (mChoice)
  {
    if (std::find(mTexts.begin(), mTexts.end(), value) == mTexts.end())
    {
      error = unreadable;
      return false;
    }
    text = value;
    return true;
  }

  // The prefix length comes from iplug::NumberWithUnitLength given the unit; an empty prefix, or
  // one NumberValue rejects, is refused.
  const std::string_view numberText =
      std::string_view(value).substr(0, iplug::NumberWithUnitLength(value, mUnit));
  double number = 0.0;
  if (numberText.empty() || !iplug::NumberValue(numberText, number))
  {
    error = unreadable;
    return false;
  }
  // Both ends are included: with a range of -60 to 0, "0" and "-60dB" pass, while "0.5" fails with
  // the range line.
  if (number < mLowest || number > mHighest)
  {
    error = mName + " takes " + RangeText() + ", not \"" + value + "\"";
    return false;
  }
  text = std::string(numberText);
  return true;
}

std::string SettingValueReader::NumberText(double value)
{
  char buffer[64];
  // Adding 0 makes -0 read 0.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value + 0.0);
  // std::to_chars without a precision writes the shortest form that reads back to the same double;
  // a failure gives an empty string.
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string SettingValueReader::RangeText() const
{
  // Range -60 and 0 with unit "dB" gives "-60 to 0 dB".
  return NumberText(mLowest) + " to " + NumberText(mHighest) + (mUnit.empty() ? "" : " " + mUnit);
}

std::string SettingValueReader::FormsText() const
{
  if (mChoice)
  {
    std::string forms = "one of";
    for (std::size_t i = 0; i < mTexts.size(); ++i)
      forms += (i > 0 ? ", \"" : " \"") + mTexts[i] + "\"";
    return forms;
  }
  const std::string lowest = NumberText(mLowest);
  const std::string numbers = "a number from " + lowest + " to " + NumberText(mHighest);
  if (mUnit.empty())
    return numbers + ", without a unit";
  // Range 15 to 150 in Hz gives: a number from 15 to 150, alone or followed by Hz ("15Hz" or "15
  // Hz").
  return numbers + ", alone or followed by " + mUnit + " (\"" + lowest + mUnit + "\" or \"" + lowest + " " +
         mUnit + "\")";
}
