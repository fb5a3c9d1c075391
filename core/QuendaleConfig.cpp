/*
 * Fills the record the platform base takes: the counts passed in, the identity constants, no MIDI
 * and no chunks, and a fixed editor size.
 */
#include "core/QuendaleConfig.h"

iplug::Config MakeQuendaleConfig(int nParams, int nPresets)
{
  iplug::Config config;
  config.nParams = nParams;
  config.nPresets = nPresets;
  config.channelIOStr = kChannelIOStr;
  config.pluginName = kPlugName;
  config.productName = kPlugName;
  config.mfrName = kMfrName;
  config.vendorVersion = kVendorVersion;
  config.uniqueID = kUniqueID;
  config.mfrID = kMfrID;
  // Zero here; OnReset reports the real latency through SetLatency.
  config.latency = 0;
  config.plugDoesMidiIn = false;
  config.plugDoesMidiOut = false;
  config.plugDoesMPE = false;
  config.plugDoesChunks = false;
  config.plugType = 0;
  config.plugHasUI = true;
  config.plugWidth = kPlugWidth;
  config.plugHeight = kPlugHeight;
  // Half to double the 520 by 300 editor: 260 to 1040 wide, 150 to 600 high.
  config.plugMinWidth = 260;
  config.plugMaxWidth = 1040;
  config.plugMinHeight = 150;
  config.plugMaxHeight = 600;
  config.plugHostResize = false;
#if defined(__APPLE__)
  config.bundleID = kEffectID;
#else
  config.bundleID = ""; // as the Windows build: the bundle identifier is a macOS notion
#endif
  return config;
}
