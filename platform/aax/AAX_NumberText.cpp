/*
 * Converts between numbers and the text the host shows. AAX_NumberToText formats a number with
 * std::to_chars in fixed notation, then fits the number and its unit into the field width.
 * AAX_TextToNumber strips the unit, leading blanks and a '+' before parsing with std::from_chars.
 */
#include "aax/AAX_NumberText.h"

#include <charconv>
#include <cmath>

std::string AAX_NumberToText(double value, std::int32_t precision, const std::string& unit,
                             std::int32_t maxLength)
{
  if (maxLength <= 0)
    return {};
  // Room for the longest double in fixed notation (309 digits and a sign) and its decimals.
  char buffer[400];
  // Decimals are held to 0..30, so a negative precision gives whole numbers.
  const int decimals = precision < 0 ? 0 : (precision > 30 ? 30 : precision);
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
  std::string text = error == std::errc() ? std::string(buffer, end) : std::string();

  const std::size_t limit = static_cast<std::size_t>(maxLength);
  if (text.size() > limit)
  {
    // Cutting "-0.50" to maxLength 3 leaves "-0.", whose trailing point is then dropped, giving
    // "-0".
    text.resize(limit);
    if (!text.empty() && text.back() == '.')
      text.pop_back();
  }
  if (text.size() + unit.size() <= limit)
    text += unit;
  return text;
}

bool AAX_TextToNumber(const std::string& text, const std::string& unit, double* value)
{
  std::size_t end = text.size();
  if (!unit.empty() && end >= unit.size() && text.compare(end - unit.size(), unit.size(), unit) == 0)
    end -= unit.size();
  std::size_t begin = 0;
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
    ++begin;
  // std::from_chars refuses a leading '+', so it is skipped here first.
  if (begin < end && text[begin] == '+')
    ++begin;

  double number = 0.0;
  const auto [ptr, error] = std::from_chars(text.data() + begin, text.data() + end, number);
  const bool readable = error == std::errc() && ptr != text.data() + begin && !std::isnan(number);
  *value = readable ? number : 0.0;
  return readable;
}
