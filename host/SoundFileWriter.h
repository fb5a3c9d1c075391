#pragma once

#include "host/DescriptorIO.h"
#include "host/PendingFile.h"
#include "host/SampleFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sf_private_tag;

// Writes a sound file (libsndfile) block by block from per-channel float buffers. The file is
// written under a temporary name; Finish checks it whole (every write and seek that reached it, its
// size, and its header read back: frames, channels and rate; a headerless file by its size) before it
// may be put in place.
class SoundFileWriter
{
public:
  // The largest file a container with 32-bit sizes holds (its sizes count the bytes after the first
  // 8, or the audio alone; none may reach 2^32).
  static constexpr std::uint64_t kMaxLimitedBytes = 0xFFFFFFFFu;

  // limitedBytes: the largest file a container with 32-bit sizes holds (smaller only in tests).
  explicit SoundFileWriter(std::uint64_t limitedBytes = kMaxLimitedBytes) : mLimitedBytes(limitedBytes) {}
  ~SoundFileWriter();

  SoundFileWriter(const SoundFileWriter&) = delete;
  SoundFileWriter& operator=(const SoundFileWriter&) = delete;

  // Whether a file of the format (a libsndfile code: container and sample format) can hold frames
  // of audio of the rate and channels: libsndfile takes the combination, and short files of it
  // written in memory read back as written (some types keep the rate coarsely; block codecs fill
  // their last block, so that a file holds more frames than were written, unless they fill it
  // whole; libsndfile cannot read back every type as it writes it). A length not known before it is
  // written (negative) is taken when some length fits; Finish then checks the one written. If not,
  // error names the file (path) and what does not fit.
  static bool CheckFormat(const std::string& path, int sampleRate, int channels, std::int64_t frames,
                          int format, std::string& error);
  // Whether the container of format, with one of the sample formats the command line offers
  // (SampleFormat::kChoices), can hold frames of audio of the rate and channels.
  static bool AnotherSampleFormatFits(int sampleRate, int channels, std::int64_t frames, int format);
  // Whether a file of the format can hold frames of audio, its sizes being of 32 bits in most
  // containers. A WAV file too large for them becomes RF64, WAV's 64-bit form (format changes); for
  // other such containers error names the types that can hold the audio. A length not known before
  // it is written (negative), or audio of a compressed format, is checked as the file grows: Write
  // fails where the file would pass what its container holds, except for a WAV file of samples
  // RF64 holds, which Finish turns into RF64 when it has passed that (and leaves as it is else).
  static bool FitLength(const std::string& path, int sampleRate, int channels, std::int64_t frames,
                        int& format, std::string& error);

  // Starts writing the prepared file, which the writer keeps. Integer samples are rounded to the
  // nearest step of the format.
  bool Open(std::unique_ptr<PendingFile> file, int sampleRate, int channels, int format, std::string& error);

  bool Write(const float* const* channels, int nFrames, std::string& error);
  // Closes the sound file, checks it whole and flushes it to the disk; the file is then ready to be
  // put in place (PendingFile::PutInPlace with File()).
  bool Finish(std::string& error);
  // Finish, and the file put in place alone.
  bool Commit(std::string& error);
  PendingFile* File() { return mPending.get(); }
  // The format written: after Finish, RF64 where a WAV file grew past what WAV holds.
  int Format() const { return mFormat; }

  // After Finish: the largest magnitude in the file, not counting values that are not finite. For
  // formats that store every sample exactly (integer PCM, float) it is taken as the samples are
  // stored; for the others (companded, ADPCM, lossy) it is read back from the finished file.
  double Peak() const { return mPeak; }
  // Samples given to Write that were not finite (NaN or infinite). Float formats store them as they
  // are; integer formats store NaN as 0 and infinities as full scale.
  std::int64_t NonFinite() const { return mNonFinite; }
  // Whether the format stores samples exactly as given (within its steps).
  bool StoresExactly() const;

private:
  void Close();
  // Reads the finished file back through the descriptor: its header must give the frames, channels
  // and rate written (a headerless file its size); for formats that do not store samples exactly,
  // its peak is measured.
  bool Verify(std::string& error);
  // Turns the finished (closed) WAV file into RF64 in place: its audio moves to where RF64's header
  // ends, and that header, as libsndfile writes it for this audio, replaces WAV's.
  bool GrowToRF64(std::string& error);

  std::unique_ptr<PendingFile> mPending;
  std::unique_ptr<DescriptorIO> mIO;
  sf_private_tag* mFile = nullptr;
  int mFormat = 0;
  int mSampleRate = 0;
  int mChannels = 0;
  SampleFormat mSamples{0};
  std::uint64_t mLimitedBytes;
  bool mLimited = false;       // the container's sizes are of 32 bits
  bool mGrowsToRF64 = false;   // a WAV file that becomes RF64 when it passes mLimitedBytes
  std::int64_t mDataStart = 0; // where the audio starts in the file
  std::int64_t mSize = 0;      // the finished file's size
  std::int64_t mFrames = 0;
  std::vector<std::int32_t> mIntFrames;
  std::vector<float> mFloatFrames;
  double mPeak = 0.0;
  std::int64_t mNonFinite = 0;
};
