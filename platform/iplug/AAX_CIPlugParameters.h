#pragma once

#include "aax/AAX_CEffectParameters.h"
#include "iplug/AAX_SIPlugSetupInfo.h"

class AAX_IEffectDescriptor;

namespace iplug
{

// The framework's effect-parameters side: describes a component from a setup record, and carries
// the host's render calls to the instance whose address sits in each context's private data.
class AAX_CIPlugParameters : public AAX_CEffectParameters
{
public:
  // Adds one component to the effect: its context fields, properties and render procedure. Every
  // SDK call is tested: the first failure ends the description with its code.
  // [host main thread, during description]
  static AAX_Result StaticDescribe(AAX_IEffectDescriptor* effectDescriptor, const AAX_SIPlugSetupInfo& setupInfo);

  // The component's render procedure: renders each instance context of the call. [audio thread]
  static void StaticRenderAudio(void* const instancesBegin[], const void* instancesEnd);

  // Writes the instance's address into the private-data field; other fields are zero-filled.
  AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, std::uint32_t dataSize) const override;

protected:
  // One render call for this instance. [audio thread]
  virtual void RenderAudio(AAX_SIPlugRenderInfo* renderInfo) = 0;
};

} // namespace iplug
