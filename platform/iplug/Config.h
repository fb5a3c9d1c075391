#pragma once

#include <string>

namespace iplug
{

// The plug-in's fixed configuration, handed once to the base constructor, which copies what it needs.
struct Config
{
  int nParams = 0;
  int nPresets = 0;
  std::string channelIOStr;
  std::string pluginName;
  std::string productName;
  std::string mfrName;
  int vendorVersion = 0; // 0xMMMMmmpp: major << 16 | minor << 8 | patch
  int uniqueID = 0;      // four characters, the first in the most significant byte
  int mfrID = 0;
  int latency = 0;
  bool plugDoesMidiIn = false;
  bool plugDoesMidiOut = false;
  bool plugDoesMPE = false;
  bool plugDoesChunks = false;
  int plugType = 0; // 0: an audio effect
  bool plugHasUI = false;
  int plugWidth = 0;
  int plugHeight = 0;
  int plugMinWidth = 0;
  int plugMaxWidth = 0;
  int plugMinHeight = 0;
  int plugMaxHeight = 0;
  bool plugHostResize = false;
  std::string bundleID;
};

// Per-instance creation record; this platform needs nothing in it.
struct InstanceInfo
{
};

// Packs four characters into a 32-bit code, the first character in the most significant byte.
constexpr int FourCharCode(const char (&c)[5])
{
  return static_cast<int>((static_cast<unsigned>(static_cast<unsigned char>(c[0])) << 24) |
                          (static_cast<unsigned>(static_cast<unsigned char>(c[1])) << 16) |
                          (static_cast<unsigned>(static_cast<unsigned char>(c[2])) << 8) |
                          static_cast<unsigned>(static_cast<unsigned char>(c[3])));
}

} // namespace iplug
