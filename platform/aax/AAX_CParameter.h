/*
 * The parameter keeps only a normalised value; the real value, the shown text and the typed-text
 * parse are all worked out from it through the taper and the display on each call. The value, the
 * step count, the type and the changed flag are separate relaxed atomics, so any thread may read
 * or write them, but there is no ordering between them. The identifier, name, delegates,
 * automatable flag and default are fixed once the constructor has run.
 */
#pragma once

#include "aax/AAX_IDisplayDelegate.h"
#include "aax/AAX_IParameter.h"
#include "aax/AAX_ITaperDelegate.h"
#include "aax/AAX_Numeric.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <type_traits>

// A host parameter of value type T (bool, int or double): its normalised value, a taper that maps
// it to the real value and a display that shows the real value. The parameter keeps its own copies
// of the two delegates. Until changed, a bool parameter has 2 steps and is discrete, the others have
// 128 steps and are continuous.
template <typename T>
class AAX_CParameter : public AAX_IParameter
{
public:
  // mTaper is declared before mDefault, so it is already built when mDefault's initialiser uses
  // it. The default is constrained before it is normalised: with a linear taper over 0..10, a
  // default of 15 becomes 10 and is stored as 1.0. A null identifier or name is kept as an empty
  // string.
  AAX_CParameter(AAX_CParamID identifier, const char* name, T defaultValue,
                 const AAX_ITaperDelegate<T>& taper, const AAX_IDisplayDelegate<T>& display, bool automatable)
      : mIdentifier(identifier ? identifier : ""), mName(name ? name : ""), mTaper(taper.Clone()),
        mDisplay(display.Clone()), mAutomatable(automatable),
        mDefault(mTaper->RealToNormalized(mTaper->ConstrainRealValue(defaultValue))), mValue(mDefault)
  {
  }

  AAX_CParameter(const AAX_CParameter&) = delete;
  AAX_CParameter& operator=(const AAX_CParameter&) = delete;

  const std::string& Identifier() const override { return mIdentifier; }
  const std::string& Name() const override { return mName; }

  std::string ShortenedName(std::int32_t maxLength) const override
  {
    if (maxLength < 1)
      return {};
    // A name no longer than maxLength comes back whole; a longer one is cut to its first maxLength
    // characters.
    return mName.substr(0, static_cast<std::size_t>(maxLength));
  }

  double GetNormalizedValue() const override { return mValue.load(std::memory_order_relaxed); }

  bool SetNormalizedValue(double normalized) override
  {
    // A NaN is refused and the stored value stays as it was; any other input is passed through
    // AAX_ConstrainNormalized before it is stored.
    if (std::isnan(normalized))
      return false;
    mValue.store(AAX_ConstrainNormalized(normalized), std::memory_order_relaxed);
    return true;
  }

  double GetNormalizedDefaultValue() const override { return mDefault; }

  std::int32_t GetNumberOfSteps() const override { return mNumberOfSteps.load(std::memory_order_relaxed); }
  void SetNumberOfSteps(std::int32_t numberOfSteps) override
  {
    mNumberOfSteps.store(numberOfSteps, std::memory_order_relaxed);
  }
  AAX_EParameterType GetType() const override { return mType.load(std::memory_order_relaxed); }
  void SetType(AAX_EParameterType type) override { mType.store(type, std::memory_order_relaxed); }
  bool IsAutomatable() const override { return mAutomatable; }

  std::string GetValueString(std::int32_t maxLength) const override
  {
    return GetStringFromNormalized(GetNormalizedValue(), maxLength);
  }

  std::string GetStringFromNormalized(double normalized, std::int32_t maxLength) const override
  {
    return mDisplay->ValueToString(mTaper->NormalizedToReal(normalized), maxLength);
  }

  bool GetNormalizedFromString(const std::string& text, double* normalized) const override
  {
    T value{};
    // Unreadable text answers false and also sets the output to 0, so the caller never reads an
    // unset value. Readable text is mapped through the taper, and the tapers shown here clamp it
    // into their range first.
    if (!mDisplay->StringToValue(text, &value))
    {
      *normalized = 0.0;
      return false;
    }
    *normalized = mTaper->RealToNormalized(value);
    return true;
  }

  // The flag is only stored here; UpdateParameterNormalizedValue sets it, and clearing it is left
  // to whoever reads it.
  bool IsChanged() const override { return mChanged.load(std::memory_order_relaxed); }
  void SetChanged(bool changed) override { mChanged.store(changed, std::memory_order_relaxed); }

  // The real value of the current normalised value.
  T GetValue() const { return mTaper->NormalizedToReal(GetNormalizedValue()); }

private:
  static constexpr bool kIsBool = std::is_same_v<T, bool>;

  const std::string mIdentifier;
  const std::string mName;
  const std::unique_ptr<AAX_ITaperDelegate<T>> mTaper;
  const std::unique_ptr<AAX_IDisplayDelegate<T>> mDisplay;
  const bool mAutomatable;
  // The default is worked out once, in the constructor, and later value changes do not affect it.
  const double mDefault;
  std::atomic<double> mValue;
  std::atomic<std::int32_t> mNumberOfSteps{kIsBool ? 2 : 128};
  std::atomic<AAX_EParameterType> mType{kIsBool ? AAX_eParameterType_Discrete
                                                : AAX_eParameterType_Continuous};
  std::atomic<bool> mChanged{false};
};
