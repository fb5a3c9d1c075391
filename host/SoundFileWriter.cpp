#include "host/SoundFileWriter.h"

#include "host/InterruptGuard.h"
#include "host/MemorySoundFile.h"
#include "host/SoundFileType.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{

// The most frames one block of a block codec holds (a frame of it written alone reads back as one).
constexpr std::int64_t kMaxBlockFrames = 1 << 16;
// Header bytes assumed when they cannot be measured: more than any container here writes.
constexpr std::uint64_t kMaxHeaderBytes = 1 << 16;
// Frames read back at a time to measure a finished file's peak.
constexpr int kReadBackFrames = 4096;
// The fewest frames of a trial file that stands for a length it cannot be: a prime, so that a type
// that fills whole blocks of frames shows it when the blocks are not known.
constexpr std::int64_t kTrialFrames = 61;
// The longest length tried as it is; a longer one is tried by one that ends its last block alike.
constexpr std::int64_t kFullTrialFrames = 1 << 16;
// Frames of audio moved (or passed to libsndfile) at a time when a WAV file becomes RF64.
constexpr std::int64_t kMoveFrames = 1 << 18;

// Containers whose sizes are of 64 bits, or that store none, so that any length fits.
bool HoldsAnyLength(int format)
{
  switch (format & SF_FORMAT_TYPEMASK)
  {
  case SF_FORMAT_RF64:
  case SF_FORMAT_W64:
  case SF_FORMAT_CAF:
  case SF_FORMAT_FLAC:
  case SF_FORMAT_OGG:
  case SF_FORMAT_MPEG:
  case SF_FORMAT_RAW:
  case SF_FORMAT_IRCAM:
    return true;
  default:
    return false;
  }
}

SF_INFO Info(int sampleRate, int channels, int format)
{
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = format;
  return info;
}

// Opens a file of the format for reading back through the operations; a headerless file is told
// its format.
SNDFILE* OpenReadBack(SF_VIRTUAL_IO* operations, void* io, int format, int sampleRate, int channels,
                      SF_INFO& info)
{
  info = (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RAW ? Info(sampleRate, channels, format) : SF_INFO{};
  return sf_open_virtual(operations, SFM_READ, &info, io);
}

// Why a file of the format does not hold frames written: it reads back as held (or would).
std::string LengthNotKept(int format, std::int64_t frames, std::int64_t held, const char* reads)
{
  return ContainerName(format) + " files of " + SampleFormat(format).Name() +
         " samples cannot keep a length of " + std::to_string(frames) + " frames (it " + reads + " back as " +
         std::to_string(held) + ")";
}

// A trial file: frames of silence in the format, written in memory and read back.
struct Trial
{
  bool mWritten = false;  // libsndfile wrote it whole
  bool mReadBack = false; // and opened it again (then held says what it holds)
  SF_INFO mHeld{};
};

Trial WriteTrial(int sampleRate, int channels, int format, std::int64_t frames)
{
  Trial trial;
  MemorySoundFile memory;
  SF_INFO info = Info(sampleRate, channels, format);
  if (SNDFILE* file = sf_open_virtual(MemorySoundFile::Operations(), SFM_WRITE, &info, &memory))
  {
    const std::vector<float> silence(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    trial.mWritten = sf_writef_float(file, silence.data(), frames) == frames;
    trial.mWritten = sf_close(file) == 0 && trial.mWritten;
  }
  if (!trial.mWritten)
    return trial;
  memory.Rewind();
  if (SNDFILE* file =
          OpenReadBack(MemorySoundFile::Operations(), &memory, format, sampleRate, channels, trial.mHeld))
  {
    trial.mReadBack = true;
    sf_close(file);
  }
  return trial;
}

// The frames of the trial file that shows whether a file of the format keeps a length: the length
// itself when it is short; else a shorter one that leaves the same frames over after whole blocks
// of blockFrames (0: not known), as a block codec fills its last block alike for both.
std::int64_t TrialLength(std::int64_t frames, std::int64_t blockFrames)
{
  if (frames >= 0 && frames <= kFullTrialFrames)
    return frames;
  if (blockFrames <= 0)
    return kTrialFrames;
  // A length not known yet is some number of whole blocks, if any keeps the length.
  const std::int64_t leftover = frames >= 0 ? frames % blockFrames : 0;
  const std::int64_t blocks =
      std::max<std::int64_t>(1, (kTrialFrames - leftover + blockFrames - 1) / blockFrames);
  return leftover + blocks * blockFrames;
}

// Writes short files of silence in the format to memory and reads them back: one of a frame shows
// the rate and channels the type keeps and the frames a block of it holds, and one of the length
// the run will write (frames; negative when not known until the end), or one that ends its last
// block alike, shows whether the type keeps that length. False when they cannot be written (reason
// empty) or do not read back as written (reason says how).
bool TrialReadsBack(int sampleRate, int channels, int format, std::int64_t frames, std::string& reason)
{
  const std::string type = ContainerName(format);
  // Some codecs take only whole pairs of samples.
  Trial probe = WriteTrial(sampleRate, channels, format, 1);
  std::int64_t probeFrames = 1;
  if (!probe.mWritten)
  {
    probe = WriteTrial(sampleRate, channels, format, 2);
    probeFrames = 2;
  }
  if (!probe.mWritten)
    return false;
  if (!probe.mReadBack)
  {
    reason = type + " files written here do not read back (" + sf_strerror(nullptr) + ")";
    return false;
  }
  const SF_INFO& held = probe.mHeld;
  if (held.samplerate != sampleRate)
  {
    reason = type + " files cannot hold a rate of " + std::to_string(sampleRate) + " Hz (it reads back as " +
             std::to_string(held.samplerate) + " Hz)";
    return false;
  }
  if (held.channels != channels)
  {
    reason = type + " files cannot hold " + std::to_string(channels) + " channels (they read back as " +
             std::to_string(held.channels) + ")";
    return false;
  }
  // A block codec fills its last block: a frame reads back as a whole block.
  const std::int64_t blockFrames =
      held.frames >= probeFrames && held.frames <= kMaxBlockFrames ? held.frames : 0;
  const std::int64_t length = TrialLength(frames, blockFrames);
  const Trial trial = length == probeFrames ? probe : WriteTrial(sampleRate, channels, format, length);
  if (!trial.mWritten)
  {
    // A frame could be written: it is this length that the codec does not take.
    if (frames >= 0)
      reason = type + " files of " + SampleFormat(format).Name() + " samples cannot hold a length of " +
               std::to_string(frames) + " frames";
    return false;
  }
  if (trial.mReadBack && trial.mHeld.frames == length && trial.mHeld.samplerate == sampleRate &&
      trial.mHeld.channels == channels)
    return true;
  if (!trial.mReadBack)
    reason = type + " files written here do not read back (" + sf_strerror(nullptr) + ")";
  else if (frames < 0)
    reason = type + " files of " + SampleFormat(format).Name() + " samples do not keep the length written (" +
             std::to_string(length) + " frames read back as " + std::to_string(trial.mHeld.frames) + ")";
  else
    reason = LengthNotKept(format, frames, frames + trial.mHeld.frames - length, "would read");
  return false;
}

// Where libsndfile writes a sound file of which only the bytes around the audio are wanted: those
// before and after it are kept, the audio's dropped. Gives the header it writes for audio of a
// length without writing the audio anywhere.
struct AroundAudio
{
  static SF_VIRTUAL_IO* Operations()
  {
    static SF_VIRTUAL_IO operations = {&Length, &Seek, &Read, &Write, &Tell};
    return &operations;
  }

  std::vector<unsigned char> mHead; // the bytes before the audio
  std::vector<unsigned char> mTail; // the bytes after it
  sf_count_t mAudioStart = -1;      // -1: not known yet, everything written is header
  sf_count_t mAudioBytes = 0;
  sf_count_t mPosition = 0;
  sf_count_t mEnd = 0;

private:
  static sf_count_t Length(void* user) { return static_cast<AroundAudio*>(user)->mEnd; }
  static sf_count_t Tell(void* user) { return static_cast<AroundAudio*>(user)->mPosition; }
  static sf_count_t Read(void*, sf_count_t, void*) { return 0; }
  static sf_count_t Seek(sf_count_t offset, int whence, void* user)
  {
    auto& sink = *static_cast<AroundAudio*>(user);
    const sf_count_t base = whence == SEEK_CUR ? sink.mPosition : whence == SEEK_END ? sink.mEnd : 0;
    if (base + offset < 0)
      return -1;
    sink.mPosition = base + offset;
    return sink.mPosition;
  }
  // Copies the part of [from, from + bytes) that falls in [start, end) into kept (offset start).
  static void Keep(std::vector<unsigned char>& kept, sf_count_t start, sf_count_t end, sf_count_t from,
                   const unsigned char* data, sf_count_t bytes)
  {
    const sf_count_t first = std::max(from, start);
    const sf_count_t last = std::min(from + bytes, end);
    if (first >= last)
      return;
    if (kept.size() < static_cast<std::size_t>(last - start))
      kept.resize(static_cast<std::size_t>(last - start));
    std::memcpy(kept.data() + (first - start), data + (first - from), static_cast<std::size_t>(last - first));
  }
  static sf_count_t Write(const void* data, sf_count_t bytes, void* user)
  {
    auto& sink = *static_cast<AroundAudio*>(user);
    const auto* at = static_cast<const unsigned char*>(data);
    constexpr sf_count_t kNoEnd = std::numeric_limits<sf_count_t>::max() / 2;
    const bool audioKnown = sink.mAudioStart >= 0;
    Keep(sink.mHead, 0, audioKnown ? sink.mAudioStart : kNoEnd, sink.mPosition, at, bytes);
    if (audioKnown)
      Keep(sink.mTail, sink.mAudioStart + sink.mAudioBytes, kNoEnd, sink.mPosition, at, bytes);
    sink.mPosition += bytes;
    sink.mEnd = std::max(sink.mEnd, sink.mPosition);
    return bytes;
  }
};

// The bytes libsndfile writes before and after frames of audio in a file of the format (one whose
// samples all take the same bytes), without writing the audio.
bool LayoutAround(int sampleRate, int channels, int format, std::int64_t frames, AroundAudio& layout)
{
  SF_INFO info = Info(sampleRate, channels, format);
  SNDFILE* file = sf_open_virtual(AroundAudio::Operations(), SFM_WRITE, &info, &layout);
  if (!file)
    return false;
  const std::int64_t frameBytes = static_cast<std::int64_t>(channels) * SampleFormat(format).Bytes();
  layout.mAudioStart = layout.mEnd;
  layout.mAudioBytes = frames * frameBytes;
  const std::vector<char> silence(static_cast<std::size_t>(std::min(frames, kMoveFrames) * frameBytes));
  bool ok = frameBytes > 0;
  for (std::int64_t done = 0; ok && done < frames;)
  {
    const std::int64_t count = std::min(kMoveFrames, frames - done);
    ok = sf_write_raw(file, silence.data(), count * frameBytes) == count * frameBytes;
    done += count;
  }
  ok = sf_close(file) == 0 && ok;
  return ok && layout.mHead.size() == static_cast<std::size_t>(layout.mAudioStart);
}

// The bytes libsndfile writes ahead of the audio (and after it) for a file of the format holding no
// frames, measured by writing one in memory.
std::uint64_t HeaderBytes(int sampleRate, int channels, int format)
{
  MemorySoundFile memory;
  SF_INFO info = Info(sampleRate, channels, format);
  if (SNDFILE* file = sf_open_virtual(MemorySoundFile::Operations(), SFM_WRITE, &info, &memory))
    sf_close(file);
  return memory.Size() > 0 ? static_cast<std::uint64_t>(memory.Size()) : kMaxHeaderBytes;
}

std::string TooLarge(const std::string& path, int format)
{
  return "cannot write " + path + ": the audio passes the 4 GiB " + ContainerName(format) +
         " files can hold (.rf64, .w64 or .caf files can hold it)";
}

} // namespace

SoundFileWriter::~SoundFileWriter() { Close(); }

// The pending file's descriptor stays its own: libsndfile only reaches it through the I/O object.
void SoundFileWriter::Close()
{
  if (mFile)
    sf_close(mFile);
  mFile = nullptr;
}

bool SoundFileWriter::CheckFormat(const std::string& path, int sampleRate, int channels, std::int64_t frames,
                                  int format, std::string& error)
{
  SF_INFO info = Info(sampleRate, channels, format);
  std::string reason;
  // libsndfile writes an SD2 file's resource fork, which holds its header, into a file of its own
  // in the current folder, and cannot read the file back.
  if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_SD2)
    reason = "SD2 files cannot be written: libsndfile keeps their header apart from them";
  else if (sf_format_check(&info) && TrialReadsBack(sampleRate, channels, format, frames, reason))
    return true;
  if (reason.empty())
    reason = ContainerName(format) + " files cannot hold " + std::to_string(channels) +
             (channels == 1 ? " channel" : " channels") + " of " + SampleFormat(format).Name() +
             " samples at " + std::to_string(sampleRate) + " Hz";
  error = "cannot write " + path + ": " + reason;
  return false;
}

bool SoundFileWriter::AnotherSampleFormatFits(int sampleRate, int channels, std::int64_t frames, int format)
{
  for (const char* name : SampleFormat::kChoices)
  {
    const int other = (format & SF_FORMAT_TYPEMASK) | SampleFormat::SubtypeFromName(name);
    std::string error;
    if (other != format && CheckFormat({}, sampleRate, channels, frames, other, error))
      return true;
  }
  return false;
}

bool SoundFileWriter::FitLength(const std::string& path, int sampleRate, int channels, std::int64_t frames,
                                int& format, std::string& error)
{
  if (HoldsAnyLength(format))
    return true;
  // A length not known beforehand, or audio of a compressed format, is checked as the file grows.
  const int bytes = SampleFormat(format).Bytes();
  if (frames < 0 || bytes == 0)
    return true;
  const std::uint64_t data = static_cast<std::uint64_t>(frames) * static_cast<std::uint64_t>(channels) *
                             static_cast<std::uint64_t>(bytes);
  if (HeaderBytes(sampleRate, channels, format) + data + (data & 1) <= kMaxLimitedBytes)
    return true;
  if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV || (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAVEX)
  {
    format = (format & ~SF_FORMAT_TYPEMASK) | SF_FORMAT_RF64;
    return true;
  }
  error = TooLarge(path, format);
  return false;
}

bool SoundFileWriter::Open(std::unique_ptr<PendingFile> file, int sampleRate, int channels, int format,
                           std::string& error)
{
  mPending = std::move(file);
  if (!CheckFormat(mPending->Path(), sampleRate, channels, -1, format, error) || !mPending->Create(error))
    return false;
  SF_INFO info = Info(sampleRate, channels, format);
  mIO = std::make_unique<DescriptorIO>(mPending->Descriptor());
  mFile = sf_open_virtual(DescriptorIO::Operations(), SFM_WRITE, &info, mIO.get());
  if (!mFile)
  {
    error = mPending->Error(mIO->Failure() != 0 ? std::strerror(mIO->Failure()) : sf_strerror(nullptr));
    return false;
  }
  mFormat = format;
  mSampleRate = sampleRate;
  mChannels = channels;
  mSamples = SampleFormat(format);
  mDataStart = mIO->End(); // the header is written as the file opens
  const int container = format & SF_FORMAT_TYPEMASK;
  SF_INFO grown = Info(sampleRate, channels, (format & ~SF_FORMAT_TYPEMASK) | SF_FORMAT_RF64);
  mGrowsToRF64 = (container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX) && mSamples.Bytes() > 0 &&
                 sf_format_check(&grown);
  mLimited = !HoldsAnyLength(format) && !mGrowsToRF64;
  return true;
}

bool SoundFileWriter::StoresExactly() const
{
  const int subtype = mFormat & SF_FORMAT_SUBMASK;
  return mSamples.IsInteger() || subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
}

bool SoundFileWriter::Write(const float* const* channels, int nFrames, std::string& error)
{
  if (nFrames <= 0)
    return true;
  if (!mFile)
  {
    error = mPending ? mPending->Error("the file is not open") : "no file is open";
    return false;
  }
  const std::size_t samples = static_cast<std::size_t>(nFrames) * static_cast<std::size_t>(mChannels);
  sf_count_t written = 0;
  if (mSamples.IsInteger())
  {
    mIntFrames.resize(samples);
    for (int f = 0; f < nFrames; ++f)
      for (int c = 0; c < mChannels; ++c)
      {
        const float value = channels[c][f];
        const std::int32_t stored = mSamples.ToInteger(value);
        mIntFrames[static_cast<std::size_t>(f * mChannels + c)] = stored;
        mNonFinite += std::isfinite(value) ? 0 : 1;
        mPeak = std::max(mPeak, std::fabs(static_cast<double>(SampleFormat::FromInteger(stored))));
      }
    written = sf_writef_int(mFile, mIntFrames.data(), nFrames);
  }
  else
  {
    mFloatFrames.resize(samples);
    for (int f = 0; f < nFrames; ++f)
      for (int c = 0; c < mChannels; ++c)
      {
        const float value = channels[c][f];
        mFloatFrames[static_cast<std::size_t>(f * mChannels + c)] = value;
        if (std::isfinite(value))
          mPeak = std::max(mPeak, std::fabs(static_cast<double>(value)));
        else
          ++mNonFinite;
      }
    written = sf_writef_float(mFile, mFloatFrames.data(), nFrames);
  }
  mFrames += written;
  if (written != nFrames || mIO->Failure() != 0)
  {
    error = mPending->Error(mIO->Failure() != 0 ? std::strerror(mIO->Failure()) : sf_strerror(mFile));
    return false;
  }
  if (mLimited && static_cast<std::uint64_t>(mIO->End()) > mLimitedBytes)
  {
    error = TooLarge(mPending->Path(), mFormat);
    return false;
  }
  return true;
}

bool SoundFileWriter::Finish(std::string& error)
{
  if (!mFile)
  {
    error = mPending ? mPending->Error("the file is not open") : "no file is open";
    return false;
  }
  const int closed = sf_close(mFile);
  mFile = nullptr;
  // The last writes (the header, the end of the stream) happen while the file closes.
  if (mIO->Failure() != 0 || closed != 0)
  {
    error = mPending->Error(mIO->Failure() != 0 ? std::strerror(mIO->Failure()) : sf_error_number(closed));
    return false;
  }
  mSize = mIO->End();
  if (mGrowsToRF64 && static_cast<std::uint64_t>(mSize) > mLimitedBytes && !GrowToRF64(error))
    return false;
  struct stat status = {};
  if (fstat(mPending->Descriptor(), &status) != 0)
  {
    error = mPending->Error(std::strerror(errno));
    return false;
  }
  if (status.st_size != mSize)
  {
    error = mPending->Error("the file holds " + std::to_string(status.st_size) + " bytes of the " +
                            std::to_string(mSize) + " written");
    return false;
  }
  if (mLimited && static_cast<std::uint64_t>(status.st_size) > mLimitedBytes)
  {
    error = TooLarge(mPending->Path(), mFormat);
    return false;
  }
  return Verify(error) && mPending->Finish(error);
}

bool SoundFileWriter::GrowToRF64(std::string& error)
{
  const int format = (mFormat & ~SF_FORMAT_TYPEMASK) | SF_FORMAT_RF64;
  AroundAudio layout;
  if (!LayoutAround(mSampleRate, mChannels, format, mFrames, layout))
  {
    error = mPending->Error("the audio passes the 4 GiB " + ContainerName(mFormat) +
                            " files can hold, and libsndfile cannot write it as RF64");
    return false;
  }
  const std::int64_t frameBytes = static_cast<std::int64_t>(mChannels) * mSamples.Bytes();
  const std::int64_t audioBytes = mFrames * frameBytes;
  const std::int64_t from = mDataStart;
  const std::int64_t to = layout.mAudioStart;
  SF_VIRTUAL_IO& io = *DescriptorIO::Operations();
  DescriptorIO* file = mIO.get();
  const auto failed = [&](const char* reason)
  {
    error = mPending->Error(file->Failure() != 0 ? std::strerror(file->Failure()) : reason);
    return false;
  };
  if (from + audioBytes > mSize)
    return failed("the audio is not where it was written");
  // The audio moves by whole blocks, from its end when it moves towards the end of the file, so that
  // no byte is overwritten before it has moved.
  std::vector<char> block(static_cast<std::size_t>(std::min(mFrames, kMoveFrames) * frameBytes));
  const auto blockBytes = static_cast<std::int64_t>(block.size());
  for (std::int64_t moved = 0; from != to && moved < audioBytes;)
  {
    if (InterruptGuard::Interrupted())
    {
      error = InterruptGuard::Describe();
      return false;
    }
    const std::int64_t count = std::min(blockBytes, audioBytes - moved);
    const std::int64_t offset = to > from ? audioBytes - moved - count : moved;
    if (io.seek(from + offset, SEEK_SET, file) < 0 || io.read(block.data(), count, file) != count)
      return failed("the audio cannot be read back to be moved");
    if (io.seek(to + offset, SEEK_SET, file) < 0 || io.write(block.data(), count, file) != count)
      return failed("the audio cannot be moved");
    moved += count;
  }
  if (io.seek(0, SEEK_SET, file) < 0 ||
      io.write(layout.mHead.data(), static_cast<sf_count_t>(layout.mHead.size()), file) !=
          static_cast<sf_count_t>(layout.mHead.size()) ||
      io.seek(to + audioBytes, SEEK_SET, file) < 0 ||
      io.write(layout.mTail.data(), static_cast<sf_count_t>(layout.mTail.size()), file) !=
          static_cast<sf_count_t>(layout.mTail.size()))
    return failed("the RF64 header cannot be written");
  mSize = to + audioBytes + static_cast<std::int64_t>(layout.mTail.size());
  // A shorter RF64 header leaves the end of the WAV file behind.
  if (mSize < file->End() && ftruncate(mPending->Descriptor(), static_cast<off_t>(mSize)) != 0)
  {
    error = mPending->Error(std::strerror(errno));
    return false;
  }
  mFormat = format;
  mLimited = false;
  mGrowsToRF64 = false;
  return true;
}

bool SoundFileWriter::Verify(std::string& error)
{
  // A headerless file has only its size to say what it holds.
  const std::int64_t rawBytes = mFrames * mChannels * mSamples.Bytes();
  if ((mFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_RAW && mSamples.Bytes() > 0 && mSize != rawBytes)
  {
    error = mPending->Error("the finished file holds " + std::to_string(mSize) + " bytes, not the " +
                            std::to_string(rawBytes) + " of the audio written");
    return false;
  }
  DescriptorIO io(mPending->Descriptor());
  SF_INFO info{};
  SNDFILE* file = OpenReadBack(DescriptorIO::Operations(), &io, mFormat, mSampleRate, mChannels, info);
  if (!file)
  {
    error = mPending->Error(std::string("the finished file cannot be read back: ") + sf_strerror(nullptr));
    return false;
  }
  bool ok = info.frames == mFrames && info.channels == mChannels && info.samplerate == mSampleRate;
  if (!ok && info.channels == mChannels && info.samplerate == mSampleRate)
    error = mPending->Error(LengthNotKept(mFormat, mFrames, info.frames, "reads"));
  else if (!ok)
    error =
        mPending->Error("the finished file reads back as " + std::to_string(info.frames) + " frames of " +
                        std::to_string(info.channels) + " channels at " + std::to_string(info.samplerate) +
                        " Hz, not the " + std::to_string(mFrames) + " frames of " +
                        std::to_string(mChannels) + " at " + std::to_string(mSampleRate) + " Hz written");
  else if (!StoresExactly())
  {
    // What a companded, ADPCM or lossy file holds differs from what was given to it.
    std::vector<float> frames(static_cast<std::size_t>(kReadBackFrames) *
                              static_cast<std::size_t>(mChannels));
    double peak = 0.0;
    for (sf_count_t got = 0; (got = sf_readf_float(file, frames.data(), kReadBackFrames)) > 0;)
      for (std::size_t i = 0; i < static_cast<std::size_t>(got) * static_cast<std::size_t>(mChannels); ++i)
        if (std::isfinite(frames[i]))
          peak = std::max(peak, std::fabs(static_cast<double>(frames[i])));
    if (sf_error(file) != SF_ERR_NO_ERROR || io.Failure() != 0)
    {
      error = mPending->Error(std::string("the finished file cannot be read back: ") +
                              (io.Failure() != 0 ? std::strerror(io.Failure()) : sf_strerror(file)));
      ok = false;
    }
    mPeak = peak;
  }
  sf_close(file);
  return ok;
}

bool SoundFileWriter::Commit(std::string& error)
{
  return Finish(error) && PendingFile::PutInPlace({mPending.get()}, error);
}
