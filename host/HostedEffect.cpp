/*
 * Loads the module, takes the first component whose channels match, and creates the instance at
 * the rate. It then applies the saved state before the command line's settings, so the settings
 * override the state.
 */
#include "host/HostedEffect.h"

#include "host/CommandLine.h"
#include "host/InstanceSetup.h"

int HostedEffect::Load(const CommandLine& commandLine, int nChannels, int sampleRate,
                       const std::vector<unsigned char>* state, std::string& error)
{
  constexpr int kFailure = 1;
  if (!LoadModule(commandLine, mModule, error) ||
      !FindComponent(mModule.Collection(), nChannels, mEffectID, mComponent, error) ||
      !mInstance.Create(mModule, mEffectID, *mComponent, static_cast<double>(sampleRate), error))
    return kFailure;
  // The label names the state file in any error the loading reports.
  if (state && !mInstance.LoadState(*state, "state file " + commandLine.LoadState(), error))
    return kFailure;
  return ApplySettings(commandLine, mInstance, error);
}
