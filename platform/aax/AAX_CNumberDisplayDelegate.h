#pragma once

#include "aax/AAX_IDisplayDelegate.h"
#include "aax/AAX_NumberText.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

// Shows the value as a number with `precision` decimals and the unit text appended ("20.00Hz"),
// shortened as AAX_NumberToText tells. Typed text is read as a number after removing the unit from
// its end (AAX_TextToNumber); an integral T takes the nearest whole number.
template <typename T>
class AAX_CNumberDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
  explicit AAX_CNumberDisplayDelegate(std::int32_t precision, std::string unit = {})
      : mPrecision(precision), mUnit(std::move(unit))
  {
  }

  std::unique_ptr<AAX_IDisplayDelegate<T>> Clone() const override
  {
    return std::make_unique<AAX_CNumberDisplayDelegate>(*this);
  }

  std::string ValueToString(T value, std::int32_t maxLength) const override
  {
    return AAX_NumberToText(static_cast<double>(value), mPrecision, mUnit, maxLength);
  }

  bool StringToValue(const std::string& text, T* value) const override
  {
    double number = 0.0;
    const bool readable = AAX_TextToNumber(text, mUnit, &number);
    if constexpr (std::is_integral_v<T>)
    {
      constexpr double kLowest = static_cast<double>(std::numeric_limits<T>::lowest());
      constexpr double kHighest = static_cast<double>(std::numeric_limits<T>::max());
      number = std::floor(number + 0.5);
      *value = static_cast<T>(number < kLowest ? kLowest : (number > kHighest ? kHighest : number));
    }
    else
    {
      *value = static_cast<T>(number);
    }
    return readable;
  }

private:
  std::int32_t mPrecision;
  std::string mUnit;
};
