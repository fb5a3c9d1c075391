// quendale-host: a small host for the plug-in module. It loads the module through its entry points,
// describes it, lists its parameters, runs sound files through it, and shows its editor (drawn into
// a picture, or in a window while a file plays in real time) as a host does.

#include "host/CommandLine.h"
#include "host/ErrorOutput.h"
#include "host/HostCommands.h"
#include "host/InstanceSetup.h"
#include "host/InterruptGuard.h"
#include "host/PendingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

namespace
{
int Fail(const std::string& error, int code)
{
  // A temporary file that could not be removed is named beside the error.
  const std::string left = PendingFile::TakeLeftBehind();
  WriteError("quendale-host: " + error + (left.empty() ? "" : "; " + left) + "\n");
  return code;
}
} // namespace

int main(int argc, char** argv)
{
  try
  {
    CommandLine commandLine;
    std::string error;
    if (!commandLine.Parse(argc, argv, error))
      return Fail(error + " (quendale-host --help shows the usage)", kUsageError);
    // For the whole run of a command that writes or plays: a signal ends it with its unfinished files
    // removed, never half-way. The others end as any program does (quietly, at a closed pipe).
    std::optional<InterruptGuard> interruptGuard;
    const std::string& command = commandLine.Command();
    if (command == "process" || command == "editor" || command == "run")
      interruptGuard.emplace();

    int result = 0;
    if (commandLine.Command() == "help")
      std::fputs(CommandLine::Usage(), stdout);
    else if (commandLine.Command() == "describe")
      result = RunDescribe(commandLine, error);
    else if (commandLine.Command() == "params")
      result = RunParams(commandLine, error);
    else if (commandLine.Command() == "editor")
      result = RunEditor(commandLine, error);
    else if (commandLine.Command() == "run")
      result = RunRealtime(commandLine, error);
    else
      result = RunProcess(commandLine, error);
    // A run a signal ended is said to be so, also when the signal came with the failure it names:
    // a file-size limit sends SIGXFSZ as the write that meets it fails.
    if (result != 0 && InterruptGuard::Interrupted())
      error = InterruptGuard::Describe();
    if (result != 0)
      return Fail(error, InterruptGuard::Interrupted() ? InterruptGuard::ExitCode() : result);
    // What a command printed and could not write is a failure to say so, as for any output. The
    // commands that put files in place flushed it before they did; once their files are in place
    // they have succeeded, whatever arrives after (a signal, a closed pipe on stderr).
    if (!interruptGuard && !FlushOutput(error))
      return Fail(error, 1);
    ReportLeftBehind();
    return 0;
  }
  catch (const std::exception& exception)
  {
    // Out of memory, for example: still one line and a failure, never a crash.
    return Fail(std::string("stopped: ") + exception.what(), 1);
  }
}
