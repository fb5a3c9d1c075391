#pragma once

#include "aax/AAX_Enums.h"
#include "iplug/AAX_SIPlugSetupInfo.h"
#include "iplug/IPlugProcessor.h"

// The effect description given to the host at load (GetEffectDescriptions, declared by the SDK):
// one effect with one component per channel configuration.

// The stem format of a channel count: none outside 1 to 12 and for 9 and 11 channels.
AAX_EStemFormat StemFormatForChannels(int nChannels);

// Fills the setup record of one channel configuration from the plug-in's constants.
void DescribeIOConfig(int configIdx, const iplug::IOConfig* config, AAX_CTypeID nativeID, AAX_CTypeID audioSuiteID,
                      iplug::AAX_SIPlugSetupInfo& setupInfo);
