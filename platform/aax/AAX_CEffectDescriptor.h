#pragma once

#include "aax/AAX_CComponentDescriptor.h"
#include "aax/AAX_CPropertyMap.h"
#include "aax/AAX_IEffectDescriptor.h"

#include <memory>
#include <string>
#include <vector>

// The SDK's effect descriptor, with read access for the host.
class AAX_CEffectDescriptor : public AAX_IEffectDescriptor
{
public:
  AAX_IComponentDescriptor* NewComponentDescriptor() override;
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
  AAX_Result AddName(const char* name) override;
  AAX_Result AddCategory(std::uint32_t category) override;
  AAX_Result AddProcPtr(AAX_CProcPtr proc, AAX_EProcPtrID procID) override;
  AAX_IPropertyMap* NewPropertyMap() override;

  // Read access for the host, in the order of description.
  const std::vector<std::string>& Names() const { return mNames; }
  std::uint32_t Categories() const { return mCategories; }
  const std::vector<const AAX_CComponentDescriptor*>& Components() const { return mComponents; }
  // The procedure registered under the identifier, or null.
  AAX_CProcPtr ProcPtr(AAX_EProcPtrID procID) const;

private:
  static constexpr int kNumProcPtrIDs = 2;

  std::vector<std::unique_ptr<AAX_CComponentDescriptor>> mOwnedComponents;
  std::vector<std::unique_ptr<AAX_CPropertyMap>> mOwnedPropertyMaps;
  std::vector<const AAX_CComponentDescriptor*> mComponents;
  std::vector<std::string> mNames;
  std::uint32_t mCategories = 0;
  AAX_CProcPtr mProcPtrs[kNumProcPtrIDs] = {};
};
