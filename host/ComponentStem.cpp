/*
 * Reads a component's stem-format property as a stem format, or none when the component lacks that
 * property.
 */
#include "host/ComponentStem.h"

#include "aax/AAX_CComponentDescriptor.h"

AAX_EStemFormat ComponentStem(const AAX_CComponentDescriptor& component, AAX_EProperty stemProperty)
{
  AAX_CPropertyValue value = 0;
  if (!component.Properties().GetProperty(stemProperty, &value))
    return AAX_eStemFormat_None;
  return static_cast<AAX_EStemFormat>(static_cast<std::uint32_t>(value));
}
