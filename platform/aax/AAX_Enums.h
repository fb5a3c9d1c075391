#pragma once

#include "aax/AAX.h"

// Stem formats: the channel layout of an input or output. The low 16 bits hold the channel count.
enum AAX_EStemFormat : std::uint32_t
{
  AAX_eStemFormat_Mono = 0x1,
  AAX_eStemFormat_Stereo = 0x10002,
  AAX_eStemFormat_LCR = 0x20003,
  AAX_eStemFormat_Quad = 0x40004,
  AAX_eStemFormat_5_0 = 0x50005,
  AAX_eStemFormat_5_1 = 0x60006,
  AAX_eStemFormat_6_1 = 0xB0007,
  AAX_eStemFormat_7_1 = 0xC0008,
  AAX_eStemFormat_7_1_2 = 0xD000A,
  AAX_eStemFormat_7_1_4 = 0x1A000C,
  AAX_eStemFormat_None = 0xFF9C0000
};

// Channel count of a stem format; 0 for AAX_eStemFormat_None.
constexpr int AAX_StemFormatChannelCount(std::uint32_t stemFormat)
{
  return static_cast<int>(stemFormat & 0xFFFF);
}

// Numbered properties of a component (AAX_IPropertyMap).
enum AAX_EProperty : std::int32_t
{
  AAX_eProperty_ManufacturerID = 11,         // four-character code
  AAX_eProperty_ProductID = 12,              // four-character code
  AAX_eProperty_PlugInID_Native = 13,        // four-character code of the native processing type
  AAX_eProperty_PlugInID_AudioSuite = 14,    // four-character code of the offline processing type
  AAX_eProperty_InputStemFormat = 51,        // AAX_EStemFormat
  AAX_eProperty_OutputStemFormat = 52,       // AAX_EStemFormat
  AAX_eProperty_LatencyContribution = 56,    // samples the component adds to the signal path
  AAX_eProperty_CanBypass = 60,              // 1 when the host may bypass the component
  AAX_eProperty_HybridOutputStemFormat = 90, // AAX_EStemFormat
  AAX_eProperty_HybridInputStemFormat = 91,  // AAX_EStemFormat
  AAX_eProperty_SupportsSideChainInput = 116,
  AAX_eProperty_151 = 151, // carried to the host unread by this SDK
  AAX_eProperty_300 = 300, // carried to the host unread by this SDK
  AAX_eProperty_UsesTransport = 306
};

// Procedure identifiers of AAX_IEffectDescriptor::AddProcPtr.
enum AAX_EProcPtrID : std::int32_t
{
  AAX_eProcPtrID_Create_EffectParameters = 0, // AAX_CCreateEffectParametersProc
  AAX_eProcPtrID_Create_EffectGUI = 1         // the framework's GUI create procedure
};

// Effect category bits of AAX_IEffectDescriptor::AddCategory.
enum AAX_EEffectCategory : std::uint32_t
{
  AAX_eEffectCategory_Dynamics = 2
};

enum AAX_EParameterType : std::int32_t
{
  AAX_eParameterType_Discrete = 0,
  AAX_eParameterType_Continuous = 1
};

// Why the host calls UpdateParameterNormalizedValue.
enum AAX_EUpdateSource : std::int32_t
{
  AAX_eUpdateSource_Unspecified = 0,
  AAX_eUpdateSource_Parameter = 1, // automation or a control surface moved the parameter
  AAX_eUpdateSource_Chunk = 2      // the host echoes a value posted while a chunk was restored
};

enum AAX_EMIDINodeType : std::int32_t
{
  AAX_eMIDINodeType_LocalInput = 0,
  AAX_eMIDINodeType_LocalOutput = 1,
  AAX_eMIDINodeType_Global = 2,
  AAX_eMIDINodeType_Transport = 3
};

// Kinds of render-context field, as the host reads them back from a component description.
enum AAX_EFieldKind : std::int32_t
{
  AAX_eFieldKind_AudioIn = 0,           // const float* const*: one buffer per input channel
  AAX_eFieldKind_AudioOut = 1,          // float* const*: one buffer per output channel
  AAX_eFieldKind_AudioBufferLength = 2, // const int32_t*: frames in this render call
  AAX_eFieldKind_Clock = 3,             // const int64_t*: sample position of the first frame
  AAX_eFieldKind_MIDINode = 4,          // host node object of AAX_EMIDINodeType (may be null)
  AAX_eFieldKind_PrivateData = 5,       // void*: host-allocated block of the given size, filled by
                                        // AAX_IEffectParameters::ResetFieldData
  AAX_eFieldKind_DataInPort = 6,        // const void*: host-allocated packet of the given size, zeroed
  AAX_eFieldKind_Meters = 7,            // float*: one tap per meter identifier
  AAX_eFieldKind_SideChainIn = 8,       // const float* const*: one buffer per side-chain channel
  AAX_eFieldKind_AuxOutputStem = 9      // float* const*: one buffer per channel of the stem format
};

// Why the host calls a component's instance-initialisation procedure.
enum AAX_EComponentInstanceInitAction : std::int32_t
{
  AAX_eComponentInstanceInitAction_AddingNewInstance = 0,
  AAX_eComponentInstanceInitAction_RemovingInstance = 1
};
