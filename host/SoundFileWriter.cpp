#include "host/SoundFileWriter.h"

#include "host/SoundFileType.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{

// The largest file a container with 32-bit sizes holds (its sizes count the bytes after the first
// 8, or the audio alone; none may reach 2^32).
constexpr std::uint64_t kMaxLimitedBytes = 0xFFFFFFFFu;
// Frames a block codec may add to the frames written, filling its last block.
constexpr std::int64_t kMaxBlockFrames = 1 << 16;
// Header bytes assumed when they cannot be measured: more than any container here writes.
constexpr std::uint64_t kMaxHeaderBytes = 1 << 16;
// Frames read back at a time to measure a finished file's peak.
constexpr int kReadBackFrames = 4096;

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

// Codecs that store whole blocks of frames, so that the file may hold a little more than was written.
bool FillsBlocks(int format)
{
  switch (format & SF_FORMAT_SUBMASK)
  {
  case SF_FORMAT_IMA_ADPCM:
  case SF_FORMAT_MS_ADPCM:
  case SF_FORMAT_GSM610:
  case SF_FORMAT_VOX_ADPCM:
  case SF_FORMAT_G721_32:
  case SF_FORMAT_G723_24:
  case SF_FORMAT_G723_40:
  case SF_FORMAT_NMS_ADPCM_16:
  case SF_FORMAT_NMS_ADPCM_24:
  case SF_FORMAT_NMS_ADPCM_32:
    return true;
  default:
    return false;
  }
}

// The bytes libsndfile writes ahead of the audio (and after it) for a file of the format holding no
// frames, measured by writing one in memory.
std::uint64_t HeaderBytes(int sampleRate, int channels, int format)
{
  const int memory = memfd_create("header", MFD_CLOEXEC);
  if (memory < 0)
    return kMaxHeaderBytes;
  DescriptorIO io(memory);
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = format;
  if (SNDFILE* file = sf_open_virtual(DescriptorIO::Operations(), SFM_WRITE, &info, &io))
    sf_close(file);
  close(memory);
  return io.Failure() == 0 && io.End() > 0 ? static_cast<std::uint64_t>(io.End()) : kMaxHeaderBytes;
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

bool SoundFileWriter::CheckFormat(const std::string& path, int sampleRate, int channels, int format,
                                  std::string& error)
{
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = format;
  if (sf_format_check(&info))
    return true;
  error = "cannot write " + path + ": " + ContainerName(format) + " files cannot hold " +
          std::to_string(channels) + (channels == 1 ? " channel" : " channels") + " of " +
          SampleFormat(format).Name() + " samples at " + std::to_string(sampleRate) + " Hz";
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
  if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV)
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
  if (!CheckFormat(mPending->Path(), sampleRate, channels, format, error) || !mPending->Create(error))
    return false;
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = format;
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
  mLimited = !HoldsAnyLength(format);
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
  if (mLimited && static_cast<std::uint64_t>(mIO->End()) > kMaxLimitedBytes)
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
  struct stat status = {};
  if (fstat(mPending->Descriptor(), &status) != 0)
  {
    error = mPending->Error(std::strerror(errno));
    return false;
  }
  if (status.st_size != mIO->End())
  {
    error = mPending->Error("the file holds " + std::to_string(status.st_size) + " bytes of the " +
                            std::to_string(mIO->End()) + " written");
    return false;
  }
  if (mLimited && static_cast<std::uint64_t>(status.st_size) > kMaxLimitedBytes)
  {
    error = TooLarge(mPending->Path(), mFormat);
    return false;
  }
  return Verify(error) && mPending->Finish(error);
}

bool SoundFileWriter::Verify(std::string& error)
{
  DescriptorIO io(mPending->Descriptor());
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(DescriptorIO::Operations(), SFM_READ, &info, &io);
  if (!file)
  {
    error = mPending->Error(std::string("the finished file cannot be read back: ") + sf_strerror(nullptr));
    return false;
  }
  const bool framesHeld = FillsBlocks(mFormat)
                              ? info.frames >= mFrames && info.frames - mFrames < kMaxBlockFrames
                              : info.frames == mFrames;
  bool ok = framesHeld && info.channels == mChannels && info.samplerate == mSampleRate;
  if (!ok)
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
