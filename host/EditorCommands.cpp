// The commands that show the plug-in's editor: drawn off the screen into a picture, or in a window
// while a sound file plays through the plug-in in real time.
#include "host/CommandLine.h"
#include "host/FileProcessor.h"
#include "host/HostCommands.h"
#include "host/HostedEffect.h"
#include "host/InstanceSetup.h"
#include "host/InterruptGuard.h"
#include "host/PendingFile.h"
#include "host/PluginView.h"
#include "host/PngFile.h"
#include "host/RealtimePlayer.h"
#include "host/RenderContext.h"
#include "host/SoundBuffer.h"
#include "host/SoundFileReader.h"
#include "host/SoundFileType.h"
#include "host/SoundFileWriter.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

constexpr int kFailure = 1;
// Rate of the instance whose editor is drawn without an input (the editor does not depend on it).
constexpr int kViewSampleRate = 48000;
// The host's user-interface loop wakes the plug-in this often.
constexpr auto kWakeInterval = std::chrono::milliseconds(10);
// Wake-ups before a picture is drawn: enough for the plug-in's timers (20 ms) to run at least twice,
// handing the editor the settings and the meters of the last processed block.
constexpr int kWakesBeforePicture = 5;

// One tick of the user-interface loop: the plug-in's timers, then its posted automation echoed.
void Tick(PluginView& view, PluginInstance& instance)
{
  view.Wake();
  instance.EchoRequests();
}

} // namespace

int RunEditor(const CommandLine& commandLine, std::string& error)
{
  SoundFileReader reader;
  const bool hasInput = !commandLine.Input().empty();
  if (hasInput && !OpenInput(commandLine.Input(), reader, error))
    return kFailure;
  // The picture is PNG data: a name that asks for another type would mislead whoever opens it.
  const std::string extension = FileExtension(commandLine.Screenshot());
  if (!extension.empty() && extension != "png")
  {
    error = "cannot write " + commandLine.Screenshot() + ": the picture is a PNG file, not ." + extension +
            " (name it .png)";
    return kFailure;
  }
  PendingFile picture;
  if (!picture.Prepare(commandLine.Screenshot(), error) ||
      !PendingFile::CheckApart(hasInput ? std::vector<std::string>{commandLine.Input()}
                                        : std::vector<std::string>{},
                               {&picture}, error))
    return kFailure;

  HostedEffect effect;
  if (const int failed = effect.Load(commandLine, hasInput ? reader.Channels() : 2,
                                     hasInput ? reader.SampleRate() : kViewSampleRate, nullptr, error))
    return failed;
  PluginInstance& instance = effect.mInstance;

  if (hasInput)
  {
    RenderContext context;
    ProcessSummary summary;
    if (!context.Build(*effect.mComponent, instance.Effect(), CommandLine::kDefaultBlock, error) ||
        !FileProcessor(instance, context).Run(reader, nullptr, summary, error))
      return kFailure;
    ReportNonFiniteInput(commandLine.Input(), summary.mNonFiniteIn, instance);
  }

  PluginView view;
  int plainWidth = 0, plainHeight = 0, width = 0, height = 0;
  float applied = 0.f;
  if (!view.Create(effect.mModule, effect.mEffectID, instance, error) ||
      !view.Size(plainWidth, plainHeight, error) || !view.OpenOffscreen(commandLine.Scale(), error) ||
      !view.Size(width, height, error) || !view.Scale(applied, error))
    return kFailure;
  // The plug-in keeps its draw scale within limits of its own: a scale it did not take is an error,
  // not a picture of another size. One it moved by less than a pixel (0.669 to its smallest, 0.67) is
  // drawn, and reported, at the scale it applied.
  const double scale = commandLine.Scale();
  if (std::fabs(width - plainWidth * scale) > 1.0 || std::fabs(height - plainHeight * scale) > 1.0)
  {
    char text[200];
    std::snprintf(text, sizeof(text),
                  "the editor cannot be drawn at scale %g (the plug-in drew it at scale %g, %d x %d)", scale,
                  static_cast<double>(applied), width, height);
    error = text;
    return kFailure;
  }

  for (int i = 0; i < kWakesBeforePicture; ++i)
  {
    std::this_thread::sleep_for(kWakeInterval);
    Tick(view, instance);
  }
  std::vector<unsigned char> rgba;
  if (!view.Draw(width, height, rgba, error))
    return kFailure;
  view.Close();
  if (!WritePngFile(picture, rgba, width, height, error))
    return kFailure;
  std::printf("%s: %d x %d pixels, draw scale %g\n", commandLine.Screenshot().c_str(), width, height,
              static_cast<double>(applied));
  if (!FlushOutput(error) || !PendingFile::PutInPlace({&picture}, error))
    return kFailure;
  return 0;
}

int RunRealtime(const CommandLine& commandLine, std::string& error)
{
  const std::string& inPath = commandLine.Operands()[0];
  SoundFileReader reader;
  SoundBuffer sound;
  if (!OpenInput(inPath, reader, error) || !sound.Load(reader, error))
    return kFailure;
  if (sound.Frames() == 0)
  {
    error = inPath + " holds no audio to play";
    return kFailure;
  }

  // The output is checked before anything plays.
  const bool hasOutput = !commandLine.Output().empty();
  auto outFile = std::make_unique<PendingFile>();
  int outFormat = 0;
  if (hasOutput && (!outFile->Prepare(commandLine.Output(), error) ||
                    !PendingFile::CheckApart({inPath}, {outFile.get()}, error) ||
                    !OutputFormat(commandLine.Output(), reader.Format(), 0, outFormat, error) ||
                    !SoundFileWriter::CheckFormat(commandLine.Output(), reader.SampleRate(),
                                                  reader.Channels(), -1, outFormat, error)))
    return kFailure;

  HostedEffect effect;
  RenderContext context;
  if (const int failed = effect.Load(commandLine, reader.Channels(), reader.SampleRate(), nullptr, error))
    return failed;
  if (!context.Build(*effect.mComponent, effect.mInstance.Effect(), commandLine.Block(), error))
    return kFailure;
  PluginInstance& instance = effect.mInstance;
  ReportNonFiniteInput(inPath, sound.NonFinite(), instance);

  SoundFileWriter writer;
  if (hasOutput && !writer.Open(std::move(outFile), reader.SampleRate(), reader.Channels(), outFormat, error))
    return kFailure;

  // The audio runs from before the editor opens, as in a host where the track is already playing.
  PluginView view;
  RealtimePlayer player(context, sound, reader.SampleRate(), hasOutput ? &writer : nullptr);
  if (!view.Create(effect.mModule, effect.mEffectID, instance, error))
    return kFailure;
  player.Start();
  if (!view.OpenWindow(error))
    return kFailure;

  // The user-interface thread: runs the plug-in's timers and the window, and echoes the automation
  // the editor posts, until the window is closed.
  while (!view.CloseRequested() && !player.Failed() && !InterruptGuard::Interrupted())
  {
    Tick(view, instance);
    std::this_thread::sleep_for(kWakeInterval);
  }
  // A signal (Ctrl-C, a closed terminal) ends playing as closing the window does: what was played is
  // kept. One that arrives while the output is put in place still stops that.
  InterruptGuard::Acknowledge();
  view.Close();
  player.Stop();
  instance.EchoRequests();
  if (player.Failed())
  {
    error = player.Error();
    return kFailure;
  }
  if (hasOutput && !writer.Finish(error))
    return kFailure;

  const double seconds = static_cast<double>(player.FramesPlayed()) / reader.SampleRate();
  std::printf("%s: played %.2f s (%.2f passes)\n", inPath.c_str(), seconds,
              static_cast<double>(player.FramesPlayed()) / static_cast<double>(sound.Frames()));
  if (hasOutput)
    std::printf("output: %s\n", commandLine.Output().c_str());
  if (!FlushOutput(error) || (hasOutput && !PendingFile::PutInPlace({writer.File()}, error)))
    return kFailure;
  return 0;
}
