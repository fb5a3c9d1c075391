#pragma once

#include "aax/AAX_CEffectDescriptor.h"
#include "aax/AAX_ICollection.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The SDK's collection, with read access for the host. It owns every descriptor it made.
class AAX_CCollection : public AAX_ICollection
{
public:
  using Effect = std::pair<std::string, const AAX_CEffectDescriptor*>;

  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) override;
  AAX_Result AddPackageName(const char* packageName) override;
  AAX_Result SetManufacturerName(const char* manufacturerName) override;
  AAX_Result SetPackageVersion(std::uint32_t version) override;

  // Read access for the host, in the order of description.
  const std::vector<Effect>& Effects() const { return mEffects; }
  // The effect added under the identifier, or null.
  const AAX_CEffectDescriptor* FindEffect(const char* effectID) const;
  const std::vector<std::string>& PackageNames() const { return mPackageNames; }
  const std::string& ManufacturerName() const { return mManufacturerName; }
  std::uint32_t PackageVersion() const { return mPackageVersion; }

private:
  std::vector<std::unique_ptr<AAX_CEffectDescriptor>> mDescriptors;
  std::vector<Effect> mEffects;
  std::vector<std::string> mPackageNames;
  std::string mManufacturerName;
  std::uint32_t mPackageVersion = 0;
};
