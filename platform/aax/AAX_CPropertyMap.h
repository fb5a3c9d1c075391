#pragma once

#include "aax/AAX_IPropertyMap.h"

#include <utility>
#include <vector>

// The SDK's property map: the properties in the order they were first set.
class AAX_CPropertyMap : public AAX_IPropertyMap
{
public:
  using Entry = std::pair<AAX_EProperty, AAX_CPropertyValue>;

  AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;
  bool GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const override;

  // Read access for the host.
  const std::vector<Entry>& Properties() const { return mProperties; }

private:
  std::vector<Entry> mProperties;
};
