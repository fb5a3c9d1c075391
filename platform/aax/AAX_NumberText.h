#pragma once

#include <cstdint>
#include <string>

// Text of a number for the host: fixed notation with `precision` decimals, then `unit` with no space
// ("20.00Hz", "-0.50dB", "5.00"). For a field of maxLength characters the number is cut to
// maxLength characters, a point left last by the cut is removed, and the unit is appended only when
// it fits whole in what remains; maxLength of 0 or below gives "".
std::string AAX_NumberToText(double value, std::int32_t precision, const std::string& unit,
                             std::int32_t maxLength);

// Reads the number at the start of text (leading blanks and a '+' allowed; what follows the number
// is ignored) after removing `unit` from the end of text when it ends with it. False and *value = 0
// when no number starts the text or the number is not a number (NaN).
bool AAX_TextToNumber(const std::string& text, const std::string& unit, double* value);
