#pragma once

#include <cstdint>
#include <string>

class PluginInstance;
class RenderContext;
class SoundFileReader;
class SoundFileWriter;

// What a run measured.
struct ProcessSummary
{
  std::int64_t mFrames = 0;  // frames read, and written
  int mLatency = 0;          // samples, as the plug-in reported them
  double mPeakIn = 0.0;      // largest finite sample magnitude read
  std::int64_t mNonFiniteIn = 0; // samples read that were not finite (NaN or infinite)
  double mSeconds = 0.0;     // wall-clock time of the run
  double mDspSeconds = 0.0;  // CPU time of this thread inside the render calls of the file's blocks
};

// Runs a sound file through an instance in host blocks of the context's size, compensating the
// reported latency as a host's delay compensation does: the first latency frames of output are
// dropped and latency frames of silence follow the input, so the output lines up with the input
// sample for sample and has its length. Without a writer the output is discarded (the run only leaves
// the instance in the state the file brought it to). A caught signal (InterruptGuard) ends the run with
// an error.
class FileProcessor
{
public:
  FileProcessor(PluginInstance& instance, RenderContext& context) : mInstance(instance), mContext(context) {}

  bool Run(SoundFileReader& reader, SoundFileWriter* writer, ProcessSummary& summary, std::string& error);

private:
  // Renders one block of silence so that the work the plug-in leaves to the end of a block (filter
  // retuning, the latency after a change of settings) is done before the file starts.
  void Settle();

  PluginInstance& mInstance;
  RenderContext& mContext;
};
