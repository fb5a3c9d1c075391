#pragma once

#include "aax/AAX_IDisplayDelegate.h"

#include <utility>
#include <vector>

// Text shown for a value that has none in a string display.
inline constexpr const char* kAAX_StringNotFound = "String Not Found";

// Shows the text given for the value (choices, switches), never shortened; a value without a text
// shows kAAX_StringNotFound. Typed text must equal one of the texts exactly.
template <typename T>
class AAX_CStringDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
  using Entry = std::pair<T, std::string>;

  explicit AAX_CStringDisplayDelegate(std::vector<Entry> texts) : mTexts(std::move(texts)) {}

  std::unique_ptr<AAX_IDisplayDelegate<T>> Clone() const override
  {
    return std::make_unique<AAX_CStringDisplayDelegate>(*this);
  }

  std::string ValueToString(T value, std::int32_t /*maxLength*/) const override
  {
    for (const Entry& entry : mTexts)
    {
      if (entry.first == value)
        return entry.second;
    }
    return kAAX_StringNotFound;
  }

  bool StringToValue(const std::string& text, T* value) const override
  {
    for (const Entry& entry : mTexts)
    {
      if (entry.second == text)
      {
        *value = entry.first;
        return true;
      }
    }
    *value = T(0);
    return false;
  }

private:
  std::vector<Entry> mTexts;
};
