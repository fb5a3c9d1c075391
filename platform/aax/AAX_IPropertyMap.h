#pragma once

#include "aax/AAX_Enums.h"

// Numbered properties of a component. Made by AAX_IEffectDescriptor::NewPropertyMap and owned by
// the descriptor; written during description only [host main thread, inside GetEffectDescriptions].
class AAX_IPropertyMap
{
public:
  virtual ~AAX_IPropertyMap() = default;

  // Sets the property's value; a property set again keeps its place and takes the new value.
  virtual AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) = 0;

  // True and the value when the property is set; false and value untouched otherwise.
  virtual bool GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const = 0;
};
