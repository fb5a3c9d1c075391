#pragma once

#include "aax/AAX_Enums.h"

#include <cstdint>

namespace iplug
{

// What the framework needs to describe one processing component to the host: one record per
// channel configuration, filled by the product's description and read by StaticDescribe.
struct AAX_SIPlugSetupInfo
{
  static constexpr int kMaxAdditionalMIDINodes = 15;
  static constexpr int kMaxAuxOutputStems = 32;

  bool mNeedsGlobalMIDI = false;
  const char* mGlobalMIDINodeName = "GlobalMIDI";
  uint32_t mGlobalMIDIEventMask = 0xFFFF;
  bool mNeedsInputMIDI = false;
  const char* mInputMIDINodeName = "InputMIDI";
  uint32_t mInputMIDIChannelMask = 0xFFFF;
  int mNumAdditionalInputMIDINodes = 0;
  bool mNeedsOutputMIDI = false;
  const char* mOutputMIDINodeName = "OutputMIDI";
  uint32_t mOutputMIDIChannelMask = 0xFFFF;
  bool mNeedsTransport = false;
  int mNumMeters = 0;
  const AAX_CTypeID* mMeterIDs = nullptr;
  int mNumAuxOutputStems = 0;
  AAX_EStemFormat mAuxOutputStemFormats[kMaxAuxOutputStems];
  const char* mAuxOutputStemNames[kMaxAuxOutputStems];
  AAX_EStemFormat mHybridInputStemFormat = AAX_eStemFormat_None;
  AAX_EStemFormat mHybridOutputStemFormat = AAX_eStemFormat_None;
  AAX_EStemFormat mInputStemFormat = AAX_eStemFormat_Mono;
  AAX_EStemFormat mOutputStemFormat = AAX_eStemFormat_Mono;
  bool mWantsProperty151 = false; // adds property 151 when set
  bool mCanBypass = true;
  bool mWantsSideChain = false;
  AAX_CTypeID mManufacturerID = AAX_FourCharCode("none");
  AAX_CTypeID mProductID = AAX_FourCharCode("none");
  AAX_CTypeID mPluginID = AAX_FourCharCode("none");
  AAX_CTypeID mAudioSuiteID = AAX_FourCharCode("none");
  int32_t mLatency = 0;

  AAX_SIPlugSetupInfo()
  {
    for (int i = 0; i < kMaxAuxOutputStems; ++i)
    {
      mAuxOutputStemFormats[i] = AAX_eStemFormat_Mono;
      mAuxOutputStemNames[i] = nullptr;
    }
  }
};

// The render context of a component: every field is one pointer, filled by the host per render
// call (audio, length, clock, nodes) or per instance (private data, data-in port).
struct AAX_SIPlugRenderInfo
{
  const float* const* mAudioInputs;
  float* const* mAudioOutputs;
  const int32_t* mNumSamples;
  const int64_t* mClock;
  void* mTransportNode;
  void* mGlobalNode;
  void* mInputNode;
  void* mOutputNode;
  void* mAdditionalInputMIDINodes[AAX_SIPlugSetupInfo::kMaxAdditionalMIDINodes];
  float* mMeters;
  float* const* mAuxOutputs; // auxiliary output stems (none in a plain effect)
  void* mSideChainInput;
  void** mPrivateData;       // 8 bytes: the instance, written by ResetFieldData
  const void* mDataIn;       // 8 bytes: reserved data-in packet
};

} // namespace iplug
