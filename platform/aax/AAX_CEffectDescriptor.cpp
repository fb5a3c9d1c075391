/*
 * Holds one effect's description: names, a category bit set, components and up to two procedure
 * pointers. Components and property maps are made and owned here. AddComponent accepts only a
 * component made by this descriptor's NewComponentDescriptor, and only once. The host reads the
 * components in the order they were added.
 */
#include "aax/AAX_CEffectDescriptor.h"

#include <algorithm>

AAX_IComponentDescriptor* AAX_CEffectDescriptor::NewComponentDescriptor()
{
  mOwnedComponents.push_back(std::make_unique<AAX_CComponentDescriptor>());
  return mOwnedComponents.back().get();
}

AAX_Result AAX_CEffectDescriptor::AddComponent(AAX_IComponentDescriptor* component)
{
  if (!component)
    return AAX_ERROR_NULL_OBJECT;
  const auto owned = std::find_if(mOwnedComponents.begin(), mOwnedComponents.end(),
                                  [component](const auto& c) { return c.get() == component; });
  if (owned == mOwnedComponents.end() ||
      std::find(mComponents.begin(), mComponents.end(), owned->get()) != mComponents.end())
    return AAX_ERROR_INVALID_ARGUMENT; // not made here, or added before
  mComponents.push_back(owned->get());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectDescriptor::AddName(const char* name)
{
  if (!name)
    return AAX_ERROR_NULL_OBJECT;
  if (*name == '\0')
    return AAX_ERROR_INVALID_ARGUMENT;
  mNames.emplace_back(name);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectDescriptor::AddCategory(std::uint32_t category)
{
  // Categories combine by bitwise OR, so a repeated bit adds nothing and no bit can be removed.
  mCategories |= category;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectDescriptor::AddProcPtr(AAX_CProcPtr proc, AAX_EProcPtrID procID)
{
  if (!proc)
    return AAX_ERROR_NULL_OBJECT;
  // Each slot takes one procedure; a second registration under the same identifier is refused.
  if (procID < 0 || procID >= kNumProcPtrIDs || mProcPtrs[procID])
    return AAX_ERROR_INVALID_ARGUMENT;
  mProcPtrs[procID] = proc;
  return AAX_SUCCESS;
}

AAX_IPropertyMap* AAX_CEffectDescriptor::NewPropertyMap()
{
  mOwnedPropertyMaps.push_back(std::make_unique<AAX_CPropertyMap>());
  return mOwnedPropertyMaps.back().get();
}

AAX_CProcPtr AAX_CEffectDescriptor::ProcPtr(AAX_EProcPtrID procID) const
{
  // An out-of-range identifier reads as null instead of indexing past the array.
  return (procID >= 0 && procID < kNumProcPtrIDs) ? mProcPtrs[procID] : nullptr;
}
