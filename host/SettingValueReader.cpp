#include "host/SettingValueReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace
{

std::size_t Digits(std::string_view text, std::size_t at)
{
  std::size_t count = 0;
  while (at + count < text.size() && std::isdigit(static_cast<unsigned char>(text[at + count])))
    ++count;
  return count;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The value of a number NumberLength accepted; false when a double cannot hold it (1e400, 1e-400).
bool NumberValue(std::string_view number, double& value)
{
  if (!number.empty() && number.front() == '+')
    number.remove_prefix(1);
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  return ec == std::errc() && end == number.data() + number.size() && std::isfinite(value);
}

// A text made of a number and a unit (blanks before the unit are not part of it).
bool SplitNumberAndUnit(std::string_view text, double& value, std::string& unit)
{
  const std::size_t length = SettingValueReader::NumberLength(text);
  if (length == 0 || !NumberValue(text.substr(0, length), value))
    return false;
  std::string_view rest = text.substr(length);
  while (!rest.empty() && rest.front() == ' ')
    rest.remove_prefix(1);
  unit = rest;
  return true;
}

} // namespace

std::size_t SettingValueReader::NumberLength(std::string_view text)
{
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-'))
    ++at;
  const std::size_t whole = Digits(text, at);
  at += whole;
  std::size_t fraction = 0;
  if (at < text.size() && text[at] == '.')
  {
    fraction = Digits(text, at + 1);
    if (whole > 0 || fraction > 0)
      at += 1 + fraction;
  }
  if (whole == 0 && fraction == 0)
    return 0;
  // An exponent only when digits follow: in "1e" or "1ex" the number is "1".
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E'))
  {
    const std::size_t sign = at + 1 < text.size() && (text[at + 1] == '+' || text[at + 1] == '-') ? 1 : 0;
    const std::size_t exponent = Digits(text, at + 1 + sign);
    if (exponent > 0)
      at += 1 + sign + exponent;
  }
  return at;
}

bool SettingValueReader::FromDisplayTexts(const std::string& name, const std::string& atZero,
                                          const std::string& atOne, SettingValueReader& reader)
{
  double zero = 0.0, one = 0.0;
  std::string zeroUnit, oneUnit;
  if (!SplitNumberAndUnit(atZero, zero, zeroUnit) || !SplitNumberAndUnit(atOne, one, oneUnit) ||
      zeroUnit != oneUnit)
    return false;
  reader = SettingValueReader();
  reader.mName = name;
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

  const std::string_view whole = value;
  const std::size_t length = NumberLength(whole);
  const std::string_view numberText = whole.substr(0, length);
  const std::string_view rest = whole.substr(length);
  // The unit, when given, follows the number directly or after one blank.
  const bool unitRead =
      rest.empty() || (!mUnit.empty() && (SameIgnoringCase(rest, mUnit) ||
                                          (rest.front() == ' ' && SameIgnoringCase(rest.substr(1), mUnit))));
  double number = 0.0;
  if (length == 0 || !unitRead || !NumberValue(numberText, number))
  {
    error = unreadable;
    return false;
  }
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
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string SettingValueReader::RangeText() const
{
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
  return numbers + ", alone or followed by " + mUnit + " (\"" + lowest + mUnit + "\" or \"" + lowest + " " +
         mUnit + "\")";
}
