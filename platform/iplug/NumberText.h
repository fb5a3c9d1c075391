#pragma once

#include <cstddef>
#include <string_view>

namespace iplug
{

// Decimal numbers as a person types them for a parameter, read the same way wherever text becomes a
// value, independently of the C locale: an optional sign, digits with at most one decimal point (a
// digit on at least one side of it), and an exponent when digits follow its 'e' ("-1", "+0.5", ".5",
// "1e-1"). [any thread]

// Characters at the start of text that form such a number; 0 when none does. In "1e" or "1ex" the
// number is "1".
std::size_t NumberLength(std::string_view text);

// When text is a whole number, optionally followed by unit in any case directly or after one blank
// ("-1", "-1dB", "-1 db"), the length of its number; else 0. With an empty unit only the number is
// taken.
std::size_t NumberWithUnitLength(std::string_view text, std::string_view unit);

// Whether two texts are the same but for the case of ASCII letters ("-inf" and "-INF").
bool SameIgnoringCase(std::string_view a, std::string_view b);

// The value of a number NumberLength took whole. False when a double cannot hold it; value is then
// plus or minus infinity for a number too large ("1e400") and plus or minus zero for one too small
// ("1e-400").
bool NumberValue(std::string_view number, double& value);

} // namespace iplug
