/*
 * Keeps the properties in a vector that is searched from the front.
 */
#include "aax/AAX_CPropertyMap.h"

AAX_Result AAX_CPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value)
{
  for (Entry& entry : mProperties)
  {
    // Setting a property again overwrites its value where it already stands, so it keeps the
    // position of its first setting.
    if (entry.first == property)
    {
      entry.second = value;
      return AAX_SUCCESS;
    }
  }
  mProperties.emplace_back(property, value);
  return AAX_SUCCESS;
}

bool AAX_CPropertyMap::GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const
{
  for (const Entry& entry : mProperties)
  {
    if (entry.first == property)
    {
      // A null output pointer still gets an answer on whether the property is present.
      if (value)
        *value = entry.second;
      return true;
    }
  }
  return false;
}
