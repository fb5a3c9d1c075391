#pragma once

#include "aax/AAX_CPropertyMap.h"
#include "aax/AAX_IComponentDescriptor.h"

#include <string>
#include <vector>

// One render-context field as described.
struct AAX_SFieldDescription
{
  AAX_CFieldIndex mIndex = 0;
  AAX_EFieldKind mKind = AAX_eFieldKind_AudioIn;
  std::int32_t mSize = 0; // bytes of private data or data-in packet; meter count for meters
  AAX_EMIDINodeType mNodeType = AAX_eMIDINodeType_Transport; // MIDI node fields only
  std::string mName;                                         // MIDI node and auxiliary output fields
  AAX_EStemFormat mStemFormat = AAX_eStemFormat_None;        // auxiliary output fields only
  std::uint32_t mChannelMask = 0;                            // MIDI node fields only
  std::vector<AAX_CTypeID> mMeterIDs;                        // meter fields only
};

// The SDK's component descriptor, with read access for the host.
class AAX_CComponentDescriptor : public AAX_IComponentDescriptor
{
public:
  AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
  AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
  AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
  AAX_Result AddClock(AAX_CFieldIndex field) override;
  AAX_Result AddSideChainIn(AAX_CFieldIndex field) override;
  AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, AAX_EStemFormat stemFormat, const char* name) override;
  AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                         std::uint32_t channelMask) override;
  AAX_Result AddPrivateData(AAX_CFieldIndex field, std::int32_t dataSize) override;
  AAX_Result AddDataInPort(AAX_CFieldIndex field, std::int32_t packetSize) override;
  AAX_Result AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, std::int32_t meterCount) override;
  AAX_Result AddProcessProc_Native(AAX_CProcessProc proc, const AAX_IPropertyMap* properties,
                                   AAX_CInstanceInitProc instanceInitProc,
                                   AAX_CBackgroundProc backgroundProc) override;

  // Read access for the host. Fields are in the order they were added.
  const std::vector<AAX_SFieldDescription>& Fields() const { return mFields; }
  // Pointers in a render context: the highest field index + 1 (0 without fields).
  std::int32_t NumContextFields() const;
  const AAX_CPropertyMap& Properties() const { return mProperties; }
  AAX_CProcessProc ProcessProc() const { return mProcessProc; }
  AAX_CInstanceInitProc InstanceInitProc() const { return mInstanceInitProc; }
  AAX_CBackgroundProc BackgroundProc() const { return mBackgroundProc; }

private:
  AAX_Result AddField(AAX_SFieldDescription field);

  std::vector<AAX_SFieldDescription> mFields;
  AAX_CPropertyMap mProperties;
  AAX_CProcessProc mProcessProc = nullptr;
  AAX_CInstanceInitProc mInstanceInitProc = nullptr;
  AAX_CBackgroundProc mBackgroundProc = nullptr;
};
