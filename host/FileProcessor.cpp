/*
 * Runs a sound file through the plug-in block by block and writes what it renders, lined up with
 * the input. Settle first renders one silent block. Run then repeats these steps for each block:
 * read into the context's input buffers, measure the frames read, pad with zeros, render, drop the
 * first latency frames of output and hand the rest to the writer. After the input ends, silent
 * blocks keep being rendered until as many frames are written as were read, which brings out the
 * delayed tail. A caught signal is checked once per block.
 */
#include "host/FileProcessor.h"

#include "host/InterruptGuard.h"
#include "host/PluginInstance.h"
#include "host/Progress.h"
#include "host/RenderContext.h"
#include "host/SoundFileReader.h"
#include "host/SoundFileWriter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

namespace
{
// CPU time of the calling thread, in seconds: the render calls run on it, and the time the machine
// gives other work while they run is not counted.
double ThreadCpuSeconds()
{
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}
} // namespace

void FileProcessor::Settle()
{
  // The whole block is zeroed, so no stale or uninitialised samples reach the plug-in; this render
  // counts toward no summary figure.
  for (int c = 0; c < mContext.NumInputs(); ++c)
    std::fill_n(mContext.Inputs()[c], mContext.MaxFrames(), 0.0f);
  mContext.Render(mContext.MaxFrames());
  mInstance.EchoRequests();
}

bool FileProcessor::Run(SoundFileReader& reader, SoundFileWriter* writer, ProcessSummary& summary,
                        std::string& error)
{
  Settle();

  const int block = mContext.MaxFrames();
  const int nInputs = mContext.NumInputs();
  const int nOutputs = mContext.NumOutputs();
  // A negative reported latency is taken as none.
  summary.mLatency = std::max(mInstance.Latency(), 0);
  std::int64_t toDrop = summary.mLatency;
  std::int64_t read = 0;
  std::int64_t written = 0;
  bool ended = false;
  std::vector<const float*> outputs(static_cast<std::size_t>(nOutputs));
  Progress progress(reader.Frames());
  const auto start = std::chrono::steady_clock::now();

  // Example with block 256, latency 64 and 300 frames: the first block writes 256 − 64 = 192. The
  // second reads 44, sets ended, and writes min(256, 300 − 192) = 108, so written equals read at
  // 300 and the loop stops.
  while (!ended || written < read)
  {
    if (InterruptGuard::Interrupted())
    {
      error = InterruptGuard::Describe();
      return false;
    }

    int got = 0;
    if (!ended)
    {
      got = reader.Read(mContext.Inputs(), block, error);
      if (got < 0)
        return false;
      // A short read marks the end; a file whose length is a multiple of the block ends on a read
      // of 0 frames.
      ended = got < block;
      read += got;
    }
    for (int c = 0; c < nInputs; ++c)
    {
      float* in = mContext.Inputs()[c];
      for (int f = 0; f < got; ++f)
      {
        // Peak and non-finite count cover only the frames read, before the padding.
        if (std::isfinite(in[f]))
          summary.mPeakIn = std::max(summary.mPeakIn, std::fabs(static_cast<double>(in[f])));
        else
          ++summary.mNonFiniteIn;
      }
      // Pads a short read, and once the input has ended fills whole blocks with the silence that
      // pushes out the delayed tail.
      std::fill(in + got, in + block, 0.0f);
    }

    const double renderStart = ThreadCpuSeconds();
    mContext.Render(block);
    summary.mDspSeconds += ThreadCpuSeconds() - renderStart;
    mInstance.EchoRequests();

    // Never more than block, so the cast is exact; a latency longer than one block is dropped over
    // several blocks.
    const int dropped = static_cast<int>(std::min<std::int64_t>(toDrop, block));
    toDrop -= dropped;
    std::int64_t count = block - dropped;
    if (ended)
      count = std::min(count, read - written);
    for (int c = 0; c < nOutputs; ++c)
      outputs[static_cast<std::size_t>(c)] = mContext.Outputs()[c] + dropped;
    if (writer && !writer->Write(outputs.data(), static_cast<int>(count), error))
      return false;
    written += count;
    progress.Update(written);
  }

  progress.Finish();
  summary.mFrames = written;
  summary.mSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return true;
}
