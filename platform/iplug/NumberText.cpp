/*
 * Reads decimal numbers from text without depending on the locale. NumberLength scans an optional
 * sign, the digits, an optional point and an exponent. NumberWithUnitLength keeps that number only
 * when nothing, or the unit, follows it. NumberValue converts that span with std::from_chars; when
 * the conversion fails, AtLeastOne decides between a signed infinity and a signed zero.
 */
#include "iplug/NumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace iplug
{

namespace
{

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Length of the run of digits that starts at at; 0 when at is at or past the end.
std::size_t Digits(std::string_view text, std::size_t at)
{
  std::size_t count = 0;
  while (at + count < text.size() && IsDigit(text[at + count]))
    ++count;
  return count;
}

// Whether a number is 1 or more in magnitude: the decimal exponent of its first significant digit,
// its exponent part added, is positive. Decides, for a number a double cannot hold, whether it is too
// large or too small (a double holds every magnitude from about 1e-323 to 1e308).
bool AtLeastOne(std::string_view number)
{
  long long exponent = 0; // of the first significant digit, plus one
  bool significant = false;
  bool fraction = false;
  std::size_t at = 0;
  // Trace of "0.05e2": the leading zero before the point changes nothing, and the zero after the
  // point lowers exponent to -1. The 5 leaves it unchanged, and the exponent part adds 2, giving
  // 1, so the number counts as at least one (it is 5).
  for (; at < number.size() && number[at] != 'e' && number[at] != 'E'; ++at)
  {
    const char c = number[at];
    if (c == '.')
      fraction = true;
    else if (IsDigit(c))
    {
      significant = significant || c != '0';
      if (significant && !fraction)
        ++exponent;
      else if (!significant && fraction)
        --exponent;
    }
  }
  if (at < number.size())
  {
    ++at;
    const bool negative = at < number.size() && number[at] == '-';
    if (at < number.size() && (number[at] == '-' || number[at] == '+'))
      ++at;
    long long power = 0;
    for (; at < number.size() && IsDigit(number[at]); ++at)
      power = std::min(power * 10 + (number[at] - '0'), 1000000000LL);
    exponent += negative ? -power : power;
  }
  // With no nonzero digit the number is zero and never at least one.
  return significant && exponent > 0;
}

} // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::size_t NumberLength(std::string_view text)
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
    // A point with no digit on either side, as in "." or "-.", makes no number. "1." takes its
    // point and gives length 2.
    if (whole > 0 || fraction > 0)
      at += 1 + fraction;
  }
  if (whole == 0 && fraction == 0)
    return 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E'))
  {
    const std::size_t sign = at + 1 < text.size() && (text[at + 1] == '+' || text[at + 1] == '-') ? 1 : 0;
    const std::size_t exponent = Digits(text, at + 1 + sign);
    // "1e" or "1e+" with no exponent digits leaves the length at the mantissa.
    if (exponent > 0)
      at += 1 + sign + exponent;
  }
  return at;
}

std::size_t NumberWithUnitLength(std::string_view text, std::string_view unit)
{
  const std::size_t length = NumberLength(text);
  const std::string_view rest = text.substr(length);
  // rest.front() is read only once rest is known to be non-empty. With unit "dB", "-1 db" gives
  // length 2 and rest " db", which matches after its blank.
  const bool unitRead =
      rest.empty() || (!unit.empty() && (SameIgnoringCase(rest, unit) ||
                                         (rest.front() == ' ' && SameIgnoringCase(rest.substr(1), unit))));
  return unitRead ? length : 0;
}

bool NumberValue(std::string_view number, double& value)
{
  // The sign is noted before a plus is stripped, because from_chars accepts a leading minus but
  // not a plus. On failure the sign gives -infinity or -0.0.
  const bool negative = !number.empty() && number.front() == '-';
  if (!number.empty() && number.front() == '+')
    number.remove_prefix(1);
  double read = 0.0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), read);
  // The whole span must be consumed and the result finite; anything else falls through to the
  // magnitude test below.
  if (ec == std::errc() && end == number.data() + number.size() && std::isfinite(read))
  {
    value = read;
    return true;
  }
  const double magnitude = AtLeastOne(number) ? std::numeric_limits<double>::infinity() : 0.0;
  value = negative ? -magnitude : magnitude;
  return false;
}

} // namespace iplug
