/*
 * Describes a processing component to the host from an AAX_SIPlugSetupInfo record and routes
 * render calls back to plug-in instances. StaticDescribe adds the context fields of
 * AAX_SIPlugRenderInfo, the properties, and StaticRenderAudio as the native render procedure.
 * ResetFieldData writes the instance's own address into its private-data field, and
 * StaticRenderAudio reads that address back from every context to call the instance's RenderAudio.
 */
#include "iplug/AAX_CIPlugParameters.h"

#include "aax/AAX_IComponentDescriptor.h"
#include "aax/AAX_IEffectDescriptor.h"
#include "aax/AAX_IPropertyMap.h"

#include <cstring>

namespace iplug
{

namespace
{
// Size in bytes of the private-data block added in place of an unwanted node, or of meters when
// there are none.
constexpr int32_t kPlaceholderSize = 4;

// Runs each SDK call until one fails; remembers the first failure.
struct Checked
{
  AAX_Result mResult = AAX_SUCCESS;
  // The call on the right has already run when this operator sees its result, so every call in a
  // chain is made; only the first code other than AAX_SUCCESS is kept.
  Checked& operator<<(AAX_Result result)
  {
    if (mResult == AAX_SUCCESS)
      mResult = result;
    return *this;
  }
};
} // namespace

AAX_Result AAX_CIPlugParameters::StaticDescribe(AAX_IEffectDescriptor* effectDescriptor,
                                                const AAX_SIPlugSetupInfo& setupInfo)
{
  if (!effectDescriptor)
    return AAX_ERROR_NULL_OBJECT;
  AAX_IComponentDescriptor* component = effectDescriptor->NewComponentDescriptor();
  if (!component)
    return AAX_ERROR_NULL_OBJECT;

  using Info = AAX_SIPlugRenderInfo;
  Checked check;
  check << component->AddAudioIn(AAX_FIELD_INDEX(Info, mAudioInputs));
  check << component->AddAudioOut(AAX_FIELD_INDEX(Info, mAudioOutputs));
  check << component->AddAudioBufferLength(AAX_FIELD_INDEX(Info, mNumSamples));
  check << component->AddClock(AAX_FIELD_INDEX(Info, mClock));
  // Stops before any node or property is described when a basic audio field could not be added.
  if (check.mResult != AAX_SUCCESS)
    return check.mResult;

  // Nodes that are not wanted keep their field as a small placeholder block.
  auto node = [&](AAX_CFieldIndex field, bool wanted, AAX_EMIDINodeType type, const char* name, uint32_t mask) {
    return wanted ? component->AddMIDINode(field, type, name, mask) : component->AddPrivateData(field, kPlaceholderSize);
  };
  check << node(AAX_FIELD_INDEX(Info, mTransportNode), setupInfo.mNeedsTransport, AAX_eMIDINodeType_Transport,
                "Transport", 0xFFFF);
  check << node(AAX_FIELD_INDEX(Info, mGlobalNode), setupInfo.mNeedsGlobalMIDI, AAX_eMIDINodeType_Global,
                setupInfo.mGlobalMIDINodeName, setupInfo.mGlobalMIDIEventMask);
  check << node(AAX_FIELD_INDEX(Info, mInputNode), setupInfo.mNeedsInputMIDI, AAX_eMIDINodeType_LocalInput,
                setupInfo.mInputMIDINodeName, setupInfo.mInputMIDIChannelMask);
  check << node(AAX_FIELD_INDEX(Info, mOutputNode), setupInfo.mNeedsOutputMIDI, AAX_eMIDINodeType_LocalOutput,
                setupInfo.mOutputMIDINodeName, setupInfo.mOutputMIDIChannelMask);
  // The first mNumAdditionalInputMIDINodes entries get input nodes with the main input node's name
  // and mask, and the rest get placeholder blocks. With 2, entries 0 and 1 are nodes and entries 2
  // to 14 are blocks; a count above 15 makes all 15 entries nodes.
  for (int i = 0; i < AAX_SIPlugSetupInfo::kMaxAdditionalMIDINodes; ++i)
  {
    const auto field = static_cast<AAX_CFieldIndex>(AAX_FIELD_INDEX(Info, mAdditionalInputMIDINodes) + i);
    check << node(field, i < setupInfo.mNumAdditionalInputMIDINodes, AAX_eMIDINodeType_LocalInput,
                  setupInfo.mInputMIDINodeName, setupInfo.mInputMIDIChannelMask);
  }
  if (setupInfo.mNumMeters > 0)
    check << component->AddMeters(AAX_FIELD_INDEX(Info, mMeters), setupInfo.mMeterIDs, setupInfo.mNumMeters);
  else
    check << component->AddPrivateData(AAX_FIELD_INDEX(Info, mMeters), kPlaceholderSize);
  // Exactly one pointer wide, so ResetFieldData's size test passes and the instance address fits.
  check << component->AddPrivateData(AAX_FIELD_INDEX(Info, mPrivateData), static_cast<int32_t>(sizeof(void*)));
  check << component->AddDataInPort(AAX_FIELD_INDEX(Info, mDataIn), 8);
  if (check.mResult != AAX_SUCCESS)
    return check.mResult;

  AAX_IPropertyMap* properties = effectDescriptor->NewPropertyMap();
  if (!properties)
    return AAX_ERROR_NULL_OBJECT;
  auto code = [](AAX_CTypeID id) { return static_cast<AAX_CPropertyValue>(id); };
  check << properties->AddProperty(AAX_eProperty_LatencyContribution, setupInfo.mLatency);
  check << properties->AddProperty(AAX_eProperty_InputStemFormat, code(setupInfo.mInputStemFormat));
  check << properties->AddProperty(AAX_eProperty_OutputStemFormat, code(setupInfo.mOutputStemFormat));
  check << properties->AddProperty(AAX_eProperty_CanBypass, setupInfo.mCanBypass ? 1 : 0);
  check << properties->AddProperty(AAX_eProperty_300, 1);
  check << properties->AddProperty(AAX_eProperty_UsesTransport, setupInfo.mNeedsTransport ? 1 : 0);
  check << properties->AddProperty(AAX_eProperty_ManufacturerID, code(setupInfo.mManufacturerID));
  check << properties->AddProperty(AAX_eProperty_ProductID, code(setupInfo.mProductID));
  check << properties->AddProperty(AAX_eProperty_PlugInID_Native, code(setupInfo.mPluginID));
  // An AudioSuite ID left at its "none" default adds no AudioSuite property.
  if (setupInfo.mAudioSuiteID != AAX_FourCharCode("none"))
    check << properties->AddProperty(AAX_eProperty_PlugInID_AudioSuite, code(setupInfo.mAudioSuiteID));
  if (setupInfo.mWantsProperty151)
    check << properties->AddProperty(AAX_eProperty_151, 1);
  if (setupInfo.mWantsSideChain)
    check << properties->AddProperty(AAX_eProperty_SupportsSideChainInput, 1);
  // Hybrid stem formats are added only as a pair: if either is left at None, neither is added.
  if (setupInfo.mHybridInputStemFormat != AAX_eStemFormat_None &&
      setupInfo.mHybridOutputStemFormat != AAX_eStemFormat_None)
  {
    check << properties->AddProperty(AAX_eProperty_HybridInputStemFormat, code(setupInfo.mHybridInputStemFormat));
    check << properties->AddProperty(AAX_eProperty_HybridOutputStemFormat, code(setupInfo.mHybridOutputStemFormat));
  }
  // Returns the first failing code among the property, render-procedure and component calls.
  check << component->AddProcessProc_Native(&StaticRenderAudio, properties, nullptr, nullptr);
  check << effectDescriptor->AddComponent(component);
  return check.mResult;
}

void AAX_CIPlugParameters::StaticRenderAudio(void* const instancesBegin[], const void* instancesEnd)
{
  for (void* const* context = instancesBegin; context != instancesEnd; ++context)
  {
    auto* renderInfo = static_cast<AAX_SIPlugRenderInfo*>(*context);
    // mPrivateData points at the instance's private-data block, whose first pointer is the
    // instance written by ResetFieldData; a null instance pointer is skipped.
    if (auto* instance = static_cast<AAX_CIPlugParameters*>(*renderInfo->mPrivateData))
      instance->RenderAudio(renderInfo);
  }
}

AAX_Result AAX_CIPlugParameters::ResetFieldData(AAX_CFieldIndex field, void* data, std::uint32_t dataSize) const
{
  // Only the private-data field, with a buffer and room for a pointer, is handled here; every
  // other field goes to the base class.
  if (field == AAX_FIELD_INDEX(AAX_SIPlugRenderInfo, mPrivateData) && dataSize >= sizeof(void*) && data)
  {
    // The block is zeroed before the address is copied in, so any bytes past the pointer are zero.
    std::memset(data, 0, dataSize);
    const AAX_CIPlugParameters* self = this;
    std::memcpy(data, &self, sizeof self);
    return AAX_SUCCESS;
  }
  return AAX_CEffectParameters::ResetFieldData(field, data, dataSize);
}

} // namespace iplug
