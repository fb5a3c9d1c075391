#pragma once

#include "aax/AAX_ITaperDelegate.h"
#include "aax/AAX_Numeric.h"

#include <cmath>

// Power-curve taper with a shape exponent above 0: v = min + (max - min) n^shape,
// n = ((v - min) / (max - min))^(1 / shape), 0.5 when min = max. A shape below 1 gives the upper
// part of the range more travel (0.25 suits a fader in dB).
template <typename T>
class AAX_CPowCurveTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
  AAX_CPowCurveTaperDelegate(T minValue, T maxValue, double shape)
      : mMin(minValue), mMax(maxValue), mShape(shape)
  {
  }

  std::unique_ptr<AAX_ITaperDelegate<T>> Clone() const override
  {
    return std::make_unique<AAX_CPowCurveTaperDelegate>(*this);
  }

  T ConstrainRealValue(T value) const override { return AAX_Constrain(value, mMin, mMax); }

  T NormalizedToReal(double normalized) const override
  {
    const double n = AAX_ConstrainNormalized(normalized);
    const double minValue = static_cast<double>(mMin);
    const double v = minValue + (static_cast<double>(mMax) - minValue) * std::pow(n, mShape);
    return AAX_RealFromDouble(v, mMin, mMax);
  }

  double RealToNormalized(T real) const override
  {
    const double range = static_cast<double>(mMax) - static_cast<double>(mMin);
    if (range == 0.0)
      return 0.5;
    const double v = static_cast<double>(ConstrainRealValue(real));
    return AAX_ConstrainNormalized(std::pow((v - static_cast<double>(mMin)) / range, 1.0 / mShape));
  }

private:
  T mMin;
  T mMax;
  double mShape;
};
