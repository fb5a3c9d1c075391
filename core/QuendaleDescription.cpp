/*
 * Describes the effect to the host at load. GetEffectDescriptions makes one descriptor, gives it
 * each name of the name list and the dynamics category, then adds one setup per channel
 * configuration parsed from kChannelIOStr, each filled by DescribeIOConfig with its own native and
 * AudioSuite identifier. It then adds the factories for the parameters and the editor. Every
 * result is OR-ed into one error value, and the effect is added to the collection only when none
 * failed; the manufacturer name and the version are set either way.
 */
#include "core/QuendaleDescription.h"

#include "core/QuendaleConfig.h"
#include "aax/AAX_CHostServices.h"
#include "aax/AAX_ICollection.h"
#include "aax/AAX_IEffectDescriptor.h"
#include "aax/AAX_RegisterPlugin.h"
#include "iplug/AAX_CEffectGUI_IPLUG.h"
#include "iplug/IPlugAAX.h"
#include "iplug/IPlugProcessor.h"

#include <string>
#include <vector>

namespace
{

constexpr const char* kEffectNameList = "Quendale\nQuendale";
constexpr const char* kMidiNodeName = "Quendale Midi";
// One identifier per configuration in kChannelIOStr ("1-1 2-2": mono, then stereo), indexed by the
// configuration's position, so each array needs as many entries as the string has configurations.
constexpr AAX_CTypeID kNativeIDs[] = {AAX_FourCharCode("IEF1"), AAX_FourCharCode("IEF2")};
constexpr AAX_CTypeID kAudioSuiteIDs[] = {AAX_FourCharCode("IEA1"), AAX_FourCharCode("IEA2")};

} // namespace

// The stem format of a channel count; none outside 1 to 12 and for the counts without a format.
AAX_EStemFormat StemFormatForChannels(int nChannels)
{
  // Counts 9 and 11 and any other count fall to the default and get no format.
  switch (nChannels)
  {
  case 1: return AAX_eStemFormat_Mono;
  case 2: return AAX_eStemFormat_Stereo;
  case 3: return AAX_eStemFormat_LCR;
  case 4: return AAX_eStemFormat_Quad;
  case 5: return AAX_eStemFormat_5_0;
  case 6: return AAX_eStemFormat_5_1;
  case 7: return AAX_eStemFormat_6_1;
  case 8: return AAX_eStemFormat_7_1;
  case 10: return AAX_eStemFormat_7_1_2;
  case 12: return AAX_eStemFormat_7_1_4;
  default: return AAX_eStemFormat_None;
  }
}

void DescribeIOConfig(int configIdx, const iplug::IOConfig* config, AAX_CTypeID nativeID, AAX_CTypeID audioSuiteID,
                      iplug::AAX_SIPlugSetupInfo& setupInfo)
{
  (void)configIdx;
  setupInfo.mInputStemFormat = StemFormatForChannels(config->NChansOnBusSAFE(iplug::kInput, 0));
  setupInfo.mOutputStemFormat = StemFormatForChannels(config->NChansOnBusSAFE(iplug::kOutput, 0));
  // Output buses past the main one count as auxiliary stems; with one output bus per configuration
  // here, that gives 0.
  setupInfo.mNumAuxOutputStems = config->NBuses(iplug::kOutput) - 1;
  setupInfo.mManufacturerID = static_cast<AAX_CTypeID>(kMfrID);
  setupInfo.mProductID = static_cast<AAX_CTypeID>(kUniqueID);
  setupInfo.mPluginID = nativeID;
  setupInfo.mAudioSuiteID = audioSuiteID;
  setupInfo.mCanBypass = true;
  setupInfo.mNeedsInputMIDI = false;
  setupInfo.mInputMIDINodeName = kMidiNodeName;
  // Channel 1 only; the flags above say no MIDI is needed either way.
  setupInfo.mInputMIDIChannelMask = 0x0001;
  setupInfo.mNeedsOutputMIDI = false;
  setupInfo.mOutputMIDINodeName = kMidiNodeName;
  setupInfo.mOutputMIDIChannelMask = 0x0001;
  setupInfo.mNeedsTransport = true;
  // Zero at description; the plug-in sets its latency at reset.
  setupInfo.mLatency = 0;
}

AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
  AAX_IEffectDescriptor* descriptor = collection->NewDescriptor();
  if (!descriptor)
    return AAX_ERROR_NULL_OBJECT;
  AAX_Result err = AAX_SUCCESS;

  // Names: each line of the name list, up to the first empty one.
  const std::string names = kEffectNameList;
  // For "Quendale\nQuendale": the first pass finds the newline at 8 and takes "Quendale", the
  // second starts at 9, finds none, takes the rest and stops.
  for (size_t start = 0;;)
  {
    const size_t newline = names.find('\n', start);
    const std::string name = names.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
    if (name.empty())
      break;
    // Results are combined by OR, so any non-zero result leaves err non-zero to the end.
    err |= descriptor->AddName(name.c_str());
    collection->AddPackageName(name.c_str());
    if (newline == std::string::npos)
      break;
    start = newline + 1;
  }

  err |= descriptor->AddCategory(AAX_eEffectCategory_Dynamics);

  std::vector<iplug::IOConfig> configs;
  int nInChans = 0, nOutChans = 0, nInBuses = 0, nOutBuses = 0;
  const int nConfigs =
      iplug::IPlugProcessor::ParseChannelIOStr(kChannelIOStr, configs, nInChans, nOutChans, nInBuses, nOutBuses);
  for (int i = 0; i < nConfigs; ++i)
  {
    iplug::AAX_SIPlugSetupInfo setupInfo;
    DescribeIOConfig(i, &configs[static_cast<size_t>(i)], kNativeIDs[i], kAudioSuiteIDs[i], setupInfo);
    err |= iplug::AAX_CIPlugParameters::StaticDescribe(descriptor, setupInfo);
    AAX_ASSERT(err == AAX_SUCCESS);
  }

  // The host creates the parameter object and the editor through these two factories.
  err |= descriptor->AddProcPtr(reinterpret_cast<AAX_CProcPtr>(&iplug::IPlugAAX::Create),
                                AAX_eProcPtrID_Create_EffectParameters);
  err |= descriptor->AddProcPtr(reinterpret_cast<AAX_CProcPtr>(&iplug::AAX_CEffectGUI_IPLUG::Create),
                                AAX_eProcPtrID_Create_EffectGUI);

  // A failure anywhere above keeps the effect out of the collection; the assertion then reports
  // it.
  if (err == AAX_SUCCESS)
  {
    err = collection->AddEffect(kEffectID, descriptor);
    AAX_ASSERT(err == AAX_SUCCESS);
  }
  else
  {
    AAX_ASSERT(err == AAX_SUCCESS);
  }

  // Set whether or not the effect was added; the caller learns of a failure from the returned
  // value.
  collection->SetManufacturerName("Tlvn");
  collection->SetPackageVersion(static_cast<uint32_t>(kVendorVersion));
  return err;
}
