#pragma once

#include "aax/AAX_Enums.h"

class AAX_CComponentDescriptor;

// The stem format a component declares for its input or output (properties 51 and 52), or none.
AAX_EStemFormat ComponentStem(const AAX_CComponentDescriptor& component, AAX_EProperty stemProperty);

// Channels of that stem format (0 for none).
inline int ComponentChannels(const AAX_CComponentDescriptor& component, AAX_EProperty stemProperty)
{
  return AAX_StemFormatChannelCount(ComponentStem(component, stemProperty));
}
