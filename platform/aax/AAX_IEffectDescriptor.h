#pragma once

#include "aax/AAX_Enums.h"

class AAX_IComponentDescriptor;
class AAX_IEffectParameters;
class AAX_IPropertyMap;

// Procedure pointer of any type, stored by AddProcPtr; the procedure identifier tells the type to
// cast it back to before calling it.
using AAX_CProcPtr = void (*)();
// AAX_eProcPtrID_Create_EffectParameters: makes one new instance, reference count 1, or null.
// [host main thread, once per instance]
using AAX_CCreateEffectParametersProc = AAX_IEffectParameters* (*)();

// Description of one effect: names, category, components and create procedures. Made by
// AAX_ICollection::NewDescriptor and owned by the collection; written during description only
// [host main thread, inside GetEffectDescriptions].
class AAX_IEffectDescriptor
{
public:
  virtual ~AAX_IEffectDescriptor() = default;

  // A new, empty component owned by this descriptor; it counts once passed to AddComponent.
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  // Adds a component made by NewComponentDescriptor of this descriptor, once.
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
  // Adds a name (longest first by convention); an empty name is refused.
  virtual AAX_Result AddName(const char* name) = 0;
  // Adds category bits (AAX_EEffectCategory), OR-ed with those added before.
  virtual AAX_Result AddCategory(std::uint32_t category) = 0;
  // Registers the procedure for the identifier, once per identifier.
  virtual AAX_Result AddProcPtr(AAX_CProcPtr proc, AAX_EProcPtrID procID) = 0;
  // A new, empty property map owned by this descriptor, to be passed to
  // AAX_IComponentDescriptor::AddProcessProc_Native.
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
};
