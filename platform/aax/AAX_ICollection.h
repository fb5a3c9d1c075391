#pragma once

#include "aax/AAX.h"

class AAX_IEffectDescriptor;

// What a plug-in module describes to the host: its effects, package names, manufacturer and version.
// Handed to GetEffectDescriptions [host main thread, once at load, before any instance exists].
class AAX_ICollection
{
public:
  virtual ~AAX_ICollection() = default;

  // A new, empty effect descriptor owned by the collection, or null when none can be made.
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  // Adds a descriptor made by NewDescriptor under an effect identifier (non-empty, unique), once.
  virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) = 0;
  // Adds a package name (longest first by convention); an empty name is refused.
  virtual AAX_Result AddPackageName(const char* packageName) = 0;
  virtual AAX_Result SetManufacturerName(const char* manufacturerName) = 0;
  // Package version, (major << 16) | (minor << 8) | bug-fix.
  virtual AAX_Result SetPackageVersion(std::uint32_t version) = 0;
};
