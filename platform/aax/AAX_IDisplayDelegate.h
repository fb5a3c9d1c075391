#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Turns a parameter's real value of type T into the text the host shows, and text typed at the host
// back into a value. Every method is pure and may run on any thread.
template <typename T>
class AAX_IDisplayDelegate
{
public:
  virtual ~AAX_IDisplayDelegate() = default;

  virtual std::unique_ptr<AAX_IDisplayDelegate> Clone() const = 0;
  // The text of value, for a host field of at most maxLength characters (how a text is shortened,
  // or whether it is, is the delegate's own).
  virtual std::string ValueToString(T value, std::int32_t maxLength) const = 0;
  // The value the text stands for; false and *value = 0 when the text is unreadable.
  virtual bool StringToValue(const std::string& text, T* value) const = 0;
};
