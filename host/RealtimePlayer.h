#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

class RenderContext;
class SoundBuffer;
class SoundFileWriter;

// Plays a sound through an instance's render context in real time, on an audio thread of its own:
// one block of the context's size after another, each rendered when the clock reaches it (a thread
// that falls behind catches up without sleeping), the sound starting again from its beginning when it
// ends. The output goes to the writer (every block as rendered) or is discarded. No sound device is
// involved. Start and Stop run on the host's main thread; the context, the sound and the writer
// belong to the audio thread between them.
class RealtimePlayer
{
public:
  RealtimePlayer(RenderContext& context, const SoundBuffer& sound, int sampleRate, SoundFileWriter* writer)
      : mContext(context), mSound(sound), mSampleRate(sampleRate), mWriter(writer)
  {
  }
  // Stops a thread still playing.
  ~RealtimePlayer() { Stop(); }

  RealtimePlayer(const RealtimePlayer&) = delete;
  RealtimePlayer& operator=(const RealtimePlayer&) = delete;

  void Start();
  // Ends playing after the block under way and waits for the audio thread.
  void Stop();

  // The writer failed; the audio thread has stopped playing. [any thread]
  bool Failed() const { return mFailed.load(std::memory_order_relaxed); }
  // After Stop: what failed, and the frames rendered.
  const std::string& Error() const { return mError; }
  std::int64_t FramesPlayed() const { return mFramesPlayed; }

private:
  void Play();

  RenderContext& mContext;
  const SoundBuffer& mSound;
  const int mSampleRate;
  SoundFileWriter* const mWriter;
  std::thread mThread;
  std::atomic<bool> mStop{false};
  std::atomic<bool> mFailed{false};
  std::string mError;             // written by the audio thread, read after Stop
  std::int64_t mFramesPlayed = 0; // written by the audio thread, read after Stop
};
