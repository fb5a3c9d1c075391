#pragma once

#include "aax/AAX_Enums.h"

#include <string>

// One host parameter as the effect's parameter manager holds it, whatever its value type.
// Registered on the host's initialisation thread before the host's other calls; afterwards its
// value is read and written from any thread (relaxed atomics, no lock).
class AAX_IParameter
{
public:
  virtual ~AAX_IParameter() = default;

  virtual const std::string& Identifier() const = 0;
  virtual const std::string& Name() const = 0;
  // The full name when it has at most maxLength characters, else its first maxLength characters;
  // "" for maxLength below 1.
  virtual std::string ShortenedName(std::int32_t maxLength) const = 0;

  virtual double GetNormalizedValue() const = 0;
  // Stores n constrained to [0, 1]; refuses not-a-number (false, value unchanged).
  virtual bool SetNormalizedValue(double normalized) = 0;
  virtual double GetNormalizedDefaultValue() const = 0;

  virtual std::int32_t GetNumberOfSteps() const = 0;
  virtual void SetNumberOfSteps(std::int32_t numberOfSteps) = 0;
  virtual AAX_EParameterType GetType() const = 0;
  virtual void SetType(AAX_EParameterType type) = 0;
  virtual bool IsAutomatable() const = 0;

  // Text of the current value, or of the real value of n, for a field of maxLength characters.
  virtual std::string GetValueString(std::int32_t maxLength) const = 0;
  virtual std::string GetStringFromNormalized(double normalized, std::int32_t maxLength) const = 0;
  // The normalised value of typed text; false and *normalized = 0 when the text is unreadable.
  virtual bool GetNormalizedFromString(const std::string& text, double* normalized) const = 0;

  // Set when the host updates the value (UpdateParameterNormalizedValue), for a framework that
  // forwards changed parameters to its render side; cleared by that framework.
  virtual bool IsChanged() const = 0;
  virtual void SetChanged(bool changed) = 0;
};
