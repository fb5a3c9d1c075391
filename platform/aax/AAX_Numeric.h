#pragma once

#include <cmath>
#include <type_traits>

// Arithmetic shared by the tapers and the number display. Real values are computed in double and
// brought to the parameter's type T at the end.

// v brought into [minValue, maxValue], the lower bound tested first. Not-a-number passes unchanged.
template <typename T>
T AAX_Constrain(T v, T minValue, T maxValue)
{
  if (v < minValue)
    v = minValue;
  if (v > maxValue)
    v = maxValue;
  return v;
}

// A normalised value brought into [0, 1].
inline double AAX_ConstrainNormalized(double n) { return AAX_Constrain(n, 0.0, 1.0); }

// The real value of type T for a computed v: an integral T first takes the nearest whole number,
// halves upwards (floor(v + 0.5)), and takes minValue for not-a-number; then v is constrained.
template <typename T>
T AAX_RealFromDouble(double v, T minValue, T maxValue)
{
  if constexpr (std::is_integral_v<T>)
  {
    if (std::isnan(v))
      return minValue;
    v = std::floor(v + 0.5);
  }
  return static_cast<T>(AAX_Constrain(v, static_cast<double>(minValue), static_cast<double>(maxValue)));
}
