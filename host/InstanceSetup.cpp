/*
 * Holds the steps the commands share on the way to a running instance and after a run. These open
 * and check the input, load the module, choose a component by channel count and apply the --set
 * settings. They also flush stdout and write the stderr notes. FlushOutput waits for stdout
 * through InterruptGuard, so a signal can end a blocked write, and it discards what it could not
 * write.
 */
#include "host/InstanceSetup.h"

#include "aax/AAX_CCollection.h"
#include "host/CommandLine.h"
#include "host/ComponentStem.h"
#include "host/ErrorOutput.h"
#include "host/PendingFile.h"
#include "host/PluginInstance.h"
#include "host/PluginModule.h"
#include "host/SoundFileReader.h"

#include "host/InterruptGuard.h"

#include <poll.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

bool OpenInput(const std::string& path, SoundFileReader& reader, std::string& error)
{
  if (!reader.Open(path, error))
    return false;
  // Only 1 or 2 channels pass; a file reporting 0 channels is refused here too.
  if (reader.Channels() < 1 || reader.Channels() > 2)
  {
    error = path + " has " + std::to_string(reader.Channels()) +
            " channels; only mono and stereo files are taken";
    return false;
  }
  if (reader.SampleRate() <= 0)
  {
    error = path + " has no usable sample rate";
    return false;
  }
  return true;
}

bool LoadModule(const CommandLine& commandLine, PluginModule& module, std::string& error)
{
  // No --module falls back to the default path.
  const std::string path = commandLine.Module().empty() ? PluginModule::DefaultPath() : commandLine.Module();
  return module.Load(path, error);
}

bool FindComponent(const AAX_CCollection& collection, int nChannels, std::string& effectID,
                   const AAX_CComponentDescriptor*& component, std::string& error)
{
  // The first match wins, in the collection's order of effects and each effect's order of
  // components.
  for (const auto& [id, effect] : collection.Effects())
  {
    for (const AAX_CComponentDescriptor* candidate : effect->Components())
    {
      if (ComponentChannels(*candidate, AAX_eProperty_InputStemFormat) == nChannels &&
          ComponentChannels(*candidate, AAX_eProperty_OutputStemFormat) == nChannels)
      {
        effectID = id;
        component = candidate;
        return true;
      }
    }
  }
  error = "the module has no effect for " + std::to_string(nChannels) + "-channel audio";
  return false;
}

int ApplySettings(const CommandLine& commandLine, PluginInstance& instance, std::string& error)
{
  constexpr int kRefused = 1;
  // Settings are applied one at a time; a failure stops the loop, and the earlier settings stay
  // set on the instance.
  for (const auto& [name, value] : commandLine.Settings())
  {
    PluginInstance::Setting setting{name, value, {}, {}};
    // A setting that cannot be read is the command line's problem (2); one the plug-in refuses
    // gives 1.
    if (!instance.ReadSetting(setting, error))
      return kUsageError;
    if (!instance.SetParameter(setting, error))
      return kRefused;
  }
  return 0;
}

bool FlushOutput(std::string& error)
{
  // A reader that takes nothing holds the program only until a signal ends the wait.
  const bool flushed = InterruptGuard::WaitUntilReady(STDOUT_FILENO, POLLOUT) && std::fflush(stdout) == 0 &&
                       !std::ferror(stdout);
  // A signal takes precedence in the message, since it can also be why flushed is false.
  if (InterruptGuard::Interrupted())
    error = InterruptGuard::Describe();
  else if (!flushed)
    error = std::string("cannot write to the standard output: ") + std::strerror(errno);
  // What could not be written is dropped: the program's exit would otherwise try again, and wait
  // again for a reader that takes nothing.
  if (!flushed || InterruptGuard::Interrupted())
    __fpurge(stdout);
  return flushed && !InterruptGuard::Interrupted();
}

void ReportNonFiniteInput(const std::string& path, std::int64_t count, const PluginInstance& instance)
{
  if (count <= 0)
    return;
  // Singular and plural wording follow the count.
  const char* them = count == 1 ? "it" : "them";
  // The wording depends on whether the instance's master bypass is on.
  const std::string fate = instance.MasterBypassed() ? std::string("the master bypass passed ") + them + " through"
                                                     : std::string("the plug-in took ") + them + " as silence";
  WriteError("quendale-host: " + path + " holds " + std::to_string(count) + " " +
             (count == 1 ? "sample that is" : "samples that are") + " not finite (NaN or infinite); " + fate +
             "\n");
}

void ReportLeftBehind()
{
  const std::string left = PendingFile::TakeLeftBehind();
  // An empty text means nothing was left behind, and nothing is written.
  if (!left.empty())
    WriteError("quendale-host: " + left + "\n");
}
