#pragma once

#include "host/PluginInstance.h"
#include "host/PluginModule.h"

#include <string>
#include <vector>

class AAX_CComponentDescriptor;
class CommandLine;

// What a command runs: the module of the command line (or the one built beside the program) and one
// instance of its effect, made for a number of channels and a sample rate. The module outlives the
// instance. [host main thread]
struct HostedEffect
{
  PluginModule mModule;
  PluginInstance mInstance;
  std::string mEffectID;
  const AAX_CComponentDescriptor* mComponent = nullptr; // valid while the module is loaded

  // Loads the module and makes the instance for audio of nChannels at sampleRate, with the state
  // (when given) and the settings of the command line applied, in that order. Answers 0, or the
  // command's exit status with error set to one line naming the problem (kUsageError for a setting
  // the command line got wrong).
  int Load(const CommandLine& commandLine, int nChannels, int sampleRate,
           const std::vector<unsigned char>* state, std::string& error);
};
