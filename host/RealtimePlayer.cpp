/*
 * Runs the render context on a thread of its own. Start stops any earlier thread and resets the
 * flags, the error and the frame count before launching Play; Stop sets the stop flag and joins.
 * Play copies the sound into the context's inputs block by block, renders, hands the outputs to
 * the writer and sleeps until the clock time that matches the frames played.
 */
#include "host/RealtimePlayer.h"

#include "host/RenderContext.h"
#include "host/SoundBuffer.h"
#include "host/SoundFileWriter.h"

#include <algorithm>
#include <chrono>
#include <vector>

void RealtimePlayer::Start()
{
  Stop();
  mStop.store(false, std::memory_order_relaxed);
  mFailed.store(false, std::memory_order_relaxed);
  mError.clear();
  mFramesPlayed = 0;
  mThread = std::thread([this] { Play(); });
}

void RealtimePlayer::Stop()
{
  mStop.store(true, std::memory_order_relaxed);
  if (mThread.joinable())
    mThread.join();
}

void RealtimePlayer::Play()
{
  using Clock = std::chrono::steady_clock;
  const int block = mContext.MaxFrames();
  const int nInputs = std::min(mContext.NumInputs(), mSound.Channels());
  const std::int64_t length = mSound.Frames();
  std::vector<const float*> outputs(static_cast<std::size_t>(mContext.NumOutputs()));
  std::int64_t position = 0; // in the sound
  const Clock::time_point start = Clock::now();
  // With an empty sound the copy loop would never advance, so nothing is played.
  if (length <= 0)
    return;

  while (!mStop.load(std::memory_order_relaxed))
  {
    for (int f = 0; f < block;)
    {
      // n is at least 1 because position stays below length; with a block of 512 and 100 frames
      // left, 100 are copied, position wraps to 0 and the other 412 come from the start.
      const int n = static_cast<int>(std::min<std::int64_t>(block - f, length - position));
      for (int c = 0; c < nInputs; ++c)
        std::copy_n(mSound.Channel(c) + position, n, mContext.Inputs()[c] + f);
      f += n;
      position += n;
      if (position == length)
        position = 0;
    }
    mContext.Render(block);
    for (int c = 0; c < mContext.NumOutputs(); ++c)
      outputs[static_cast<std::size_t>(c)] = mContext.Outputs()[c];
    if (mWriter && !mWriter->Write(outputs.data(), block, mError))
    {
      mFailed.store(true, std::memory_order_relaxed);
      return;
    }
    mFramesPlayed += block;
    // The target is counted from start, not from the last wake, so timing errors do not add up and
    // a late thread does not sleep.
    std::this_thread::sleep_until(
        start + std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(static_cast<double>(mFramesPlayed) / mSampleRate)));
  }
}
