#pragma once

#include "aax/AAX_ITaperDelegate.h"
#include "aax/AAX_Numeric.h"

#include <cmath>

// Exponential taper for a positive range: v = exp(n ln(max / min) + ln(min)),
// n = (ln v - ln min) / ln(max / min), 0.5 when min = max. A minimum of 0 or below is replaced by
// 1e-8 (the logarithm needs a positive one); the maximum must be above it.
template <typename T>
class AAX_CLogTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
  AAX_CLogTaperDelegate(T minValue, T maxValue)
      : mMin(minValue > T(0) ? static_cast<double>(minValue) : kSmallestMin),
        mMax(static_cast<double>(maxValue))
  {
  }

  std::unique_ptr<AAX_ITaperDelegate<T>> Clone() const override
  {
    return std::make_unique<AAX_CLogTaperDelegate>(*this);
  }

  T ConstrainRealValue(T value) const override
  {
    return AAX_RealFromDouble(static_cast<double>(value), static_cast<T>(mMin), static_cast<T>(mMax));
  }

  T NormalizedToReal(double normalized) const override
  {
    const double n = AAX_ConstrainNormalized(normalized);
    const double v = std::exp(n * std::log(mMax / mMin) + std::log(mMin));
    return AAX_RealFromDouble(v, static_cast<T>(mMin), static_cast<T>(mMax));
  }

  double RealToNormalized(T real) const override
  {
    const double span = std::log(mMax / mMin);
    if (span == 0.0)
      return 0.5;
    const double v = AAX_Constrain(static_cast<double>(real), mMin, mMax);
    return AAX_ConstrainNormalized((std::log(v) - std::log(mMin)) / span);
  }

private:
  static constexpr double kSmallestMin = 1e-8;

  double mMin;
  double mMax;
};
