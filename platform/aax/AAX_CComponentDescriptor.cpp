/*
 * Records the render-context layout and render procedure of one component. Each Add call builds an
 * AAX_SFieldDescription through Field and passes it to AddField. AddField refuses a negative index
 * or size and an index already used, so each field index names one slot. AddProcessProc_Native
 * copies the plug-in's property map and keeps the procedures, and it may succeed only once.
 * NumContextFields then gives the size of the host's pointer array from the highest index.
 */
#include "aax/AAX_CComponentDescriptor.h"

#include <algorithm>
#include <utility>

namespace
{

// The kind-specific members keep their defaults here; only the callers that need them set name,
// stem format, node type, mask or meter list.
AAX_SFieldDescription Field(AAX_CFieldIndex index, AAX_EFieldKind kind, std::int32_t size = 0)
{
  AAX_SFieldDescription field;
  field.mIndex = index;
  field.mKind = kind;
  field.mSize = size;
  return field;
}

} // namespace

AAX_Result AAX_CComponentDescriptor::AddField(AAX_SFieldDescription field)
{
  // A refused field returns before anything is stored, so mFields stays as it was.
  if (field.mIndex < 0 || field.mSize < 0)
    return AAX_ERROR_INVALID_ARGUMENT;
  for (const AAX_SFieldDescription& existing : mFields)
  {
    if (existing.mIndex == field.mIndex)
      return AAX_ERROR_INVALID_ARGUMENT;
  }
  mFields.push_back(std::move(field));
  return AAX_SUCCESS;
}

AAX_Result AAX_CComponentDescriptor::AddAudioIn(AAX_CFieldIndex field)
{
  return AddField(Field(field, AAX_eFieldKind_AudioIn));
}

AAX_Result AAX_CComponentDescriptor::AddAudioOut(AAX_CFieldIndex field)
{
  return AddField(Field(field, AAX_eFieldKind_AudioOut));
}

AAX_Result AAX_CComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field)
{
  return AddField(Field(field, AAX_eFieldKind_AudioBufferLength));
}

AAX_Result AAX_CComponentDescriptor::AddClock(AAX_CFieldIndex field)
{
  return AddField(Field(field, AAX_eFieldKind_Clock));
}

AAX_Result AAX_CComponentDescriptor::AddSideChainIn(AAX_CFieldIndex field)
{
  return AddField(Field(field, AAX_eFieldKind_SideChainIn));
}

AAX_Result AAX_CComponentDescriptor::AddAuxOutputStem(AAX_CFieldIndex field, AAX_EStemFormat stemFormat,
                                                      const char* name)
{
  AAX_SFieldDescription stem = Field(field, AAX_eFieldKind_AuxOutputStem);
  stem.mStemFormat = stemFormat;
  // A null name is stored as empty rather than refused.
  stem.mName = name ? name : "";
  return AddField(std::move(stem));
}

AAX_Result AAX_CComponentDescriptor::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type,
                                                 const char* name, std::uint32_t channelMask)
{
  AAX_SFieldDescription node = Field(field, AAX_eFieldKind_MIDINode);
  node.mNodeType = type;
  node.mName = name ? name : "";
  node.mChannelMask = channelMask;
  return AddField(std::move(node));
}

AAX_Result AAX_CComponentDescriptor::AddPrivateData(AAX_CFieldIndex field, std::int32_t dataSize)
{
  return AddField(Field(field, AAX_eFieldKind_PrivateData, dataSize));
}

AAX_Result AAX_CComponentDescriptor::AddDataInPort(AAX_CFieldIndex field, std::int32_t packetSize)
{
  return AddField(Field(field, AAX_eFieldKind_DataInPort, packetSize));
}

AAX_Result AAX_CComponentDescriptor::AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs,
                                               std::int32_t meterCount)
{
  // A null list is accepted only with no meters. The count becomes mSize, so a negative count
  // passes this check but is then refused by AddField.
  if (!meterIDs && meterCount > 0)
    return AAX_ERROR_NULL_OBJECT;
  AAX_SFieldDescription meters = Field(field, AAX_eFieldKind_Meters, meterCount);
  if (meterCount > 0)
    meters.mMeterIDs.assign(meterIDs, meterIDs + meterCount);
  return AddField(std::move(meters));
}

AAX_Result AAX_CComponentDescriptor::AddProcessProc_Native(AAX_CProcessProc proc,
                                                           const AAX_IPropertyMap* properties,
                                                           AAX_CInstanceInitProc instanceInitProc,
                                                           AAX_CBackgroundProc backgroundProc)
{
  if (!proc || !properties)
    return AAX_ERROR_NULL_OBJECT;
  // Only this SDK's AAX_CPropertyMap can be read back, so a map of any other type is refused.
  const auto* map = dynamic_cast<const AAX_CPropertyMap*>(properties);
  if (!map || mProcessProc)
    return AAX_ERROR_INVALID_ARGUMENT; // not a map of this SDK, or a second render procedure
  // The map is copied, so later changes to the plug-in's own map do not reach this descriptor.
  mProperties = *map;
  mProcessProc = proc;
  mInstanceInitProc = instanceInitProc;
  mBackgroundProc = backgroundProc;
  return AAX_SUCCESS;
}

std::int32_t AAX_CComponentDescriptor::NumContextFields() const
{
  std::int32_t count = 0;
  for (const AAX_SFieldDescription& field : mFields)
    count = std::max(count, field.mIndex + 1);
  return count;
}
