/*
 * Records what a plug-in module describes. NewDescriptor makes and keeps an effect descriptor, and
 * AddEffect registers one of those under an identifier for the host to read back. AddEffect
 * refuses a descriptor it did not make, an empty or already used identifier, and a descriptor
 * already registered. Package names accumulate, duplicates included. The manufacturer name and
 * version keep only the last value set.
 */
#include "aax/AAX_CCollection.h"

#include <algorithm>

AAX_IEffectDescriptor* AAX_CCollection::NewDescriptor()
{
  mDescriptors.push_back(std::make_unique<AAX_CEffectDescriptor>());
  // The pointer stays valid while the collection lives, because a growing vector moves only the
  // owning pointers and not the descriptors.
  return mDescriptors.back().get();
}

AAX_Result AAX_CCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor)
{
  if (!effectID || !descriptor)
    return AAX_ERROR_NULL_OBJECT;
  const auto made = std::find_if(mDescriptors.begin(), mDescriptors.end(),
                                 [descriptor](const auto& d) { return d.get() == descriptor; });
  if (*effectID == '\0' || made == mDescriptors.end() || FindEffect(effectID))
    return AAX_ERROR_INVALID_ARGUMENT;
  for (const Effect& effect : mEffects)
  {
    if (effect.second == made->get())
      return AAX_ERROR_INVALID_ARGUMENT; // one descriptor, one identifier
  }
  mEffects.emplace_back(effectID, made->get());
  return AAX_SUCCESS;
}

AAX_Result AAX_CCollection::AddPackageName(const char* packageName)
{
  if (!packageName)
    return AAX_ERROR_NULL_OBJECT;
  if (*packageName == '\0')
    return AAX_ERROR_INVALID_ARGUMENT;
  mPackageNames.emplace_back(packageName);
  return AAX_SUCCESS;
}

AAX_Result AAX_CCollection::SetManufacturerName(const char* manufacturerName)
{
  if (!manufacturerName)
    return AAX_ERROR_NULL_OBJECT;
  mManufacturerName = manufacturerName;
  return AAX_SUCCESS;
}

AAX_Result AAX_CCollection::SetPackageVersion(std::uint32_t version)
{
  mPackageVersion = version;
  return AAX_SUCCESS;
}

const AAX_CEffectDescriptor* AAX_CCollection::FindEffect(const char* effectID) const
{
  if (!effectID)
    return nullptr;
  for (const Effect& effect : mEffects)
  {
    if (effect.first == effectID)
      return effect.second;
  }
  return nullptr;
}
