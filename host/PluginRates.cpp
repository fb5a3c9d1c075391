#include "host/PluginRates.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr double kLowestRate = 1e-30;
constexpr double kHighestRate = 1e9;
constexpr const char* kRatesText = "1e-30 Hz to 1 GHz";
// Whole numbers beyond this are shown in exponent form rather than in hundreds of digits.
constexpr double kLongestWhole = 1e15;
} // namespace

bool PluginTakesRate(double rate) { return rate >= kLowestRate && rate <= kHighestRate; }

std::string PluginRateRefusal(double rate)
{
  return "the plug-in does not run at " + RateText(rate) + " Hz (it takes rates from " + kRatesText + ")";
}

std::string RateText(double rate)
{
  char text[64];
  std::snprintf(text, sizeof(text), rate == std::floor(rate) && std::fabs(rate) < kLongestWhole ? "%.0f" : "%g",
                rate);
  return text;
}
