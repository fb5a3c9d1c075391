#pragma once

#include "iplug/Config.h"

// Build-time configuration of the plug-in.
constexpr int kPlugWidth = 520;
constexpr int kPlugHeight = 300;
constexpr int kPlugFPS = 60;
constexpr int kVendorVersion = 0x10202; // 1.2.2
constexpr const char* kPlugName = "Quendale";
constexpr const char* kMfrName = "Tolvane";
constexpr const char* kChannelIOStr = "1-1 2-2";
constexpr const char* kEffectID = "com.Tolvane.aax.Quendale";
constexpr int kUniqueID = iplug::FourCharCode("Qndl");
constexpr int kMfrID = iplug::FourCharCode("Tlvn");

// The configuration record handed to the platform base.
iplug::Config MakeQuendaleConfig(int nParams, int nPresets);
