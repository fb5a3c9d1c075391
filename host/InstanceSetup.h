#pragma once

#include <cstdint>
#include <string>

class AAX_CCollection;
class AAX_CComponentDescriptor;
class CommandLine;
class PluginInstance;
class PluginModule;
class SoundFileReader;

// The steps the commands share on their way to a running instance. Each answers false with error set
// to one line naming the problem.

// Opens a sound file that can be played through the plug-in: mono or stereo, with a sample rate.
bool OpenInput(const std::string& path, SoundFileReader& reader, std::string& error);

// Loads the module of the command line (--module), or the one built beside the program.
bool LoadModule(const CommandLine& commandLine, PluginModule& module, std::string& error);

// The first effect with a component whose input and output have nChannels channels.
bool FindComponent(const AAX_CCollection& collection, int nChannels, std::string& effectID,
                   const AAX_CComponentDescriptor*& component, std::string& error);

// Exit status of a command whose command line is at fault, among them a --set that names no parameter
// or a value the parameter does not take.
constexpr int kUsageError = 2;

// The command line's --set settings, in the order given. Answers 0, or the exit status with error
// set: kUsageError for a setting the command line got wrong, 1 for one the plug-in refused.
int ApplySettings(const CommandLine& commandLine, PluginInstance& instance, std::string& error);

// Flushes what the command printed to the standard output. False, with error set, when it cannot
// be written (a full disk, a closed pipe) or a signal ends the wait for a reader that takes nothing.
bool FlushOutput(std::string& error);

// Says on stderr, in one line, that an input held samples that are not finite (none: nothing), and
// what the instance made of them.
void ReportNonFiniteInput(const std::string& path, std::int64_t count, const PluginInstance& instance);

// Says on stderr, in one line, which temporary files a run that succeeded could not remove (none:
// nothing). A run that fails names them in its error line instead.
void ReportLeftBehind();
