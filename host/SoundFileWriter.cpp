#include "host/SoundFileWriter.h"

#include "host/SoundFileType.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

SoundFileWriter::~SoundFileWriter() { Close(); }

// The pending file's descriptor stays its own: libsndfile is told not to close it.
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
  mSamples = SampleFormat(format);
  mFile = sf_open_fd(mPending->Descriptor(), SFM_WRITE, &info, SF_FALSE);
  if (!mFile)
  {
    error = "cannot write " + mPending->Path() + ": " + sf_strerror(nullptr);
    return false;
  }
  mChannels = channels;
  return true;
}

bool SoundFileWriter::Write(const float* const* channels, int nFrames, std::string& error)
{
  if (nFrames <= 0)
    return true;
  const std::size_t samples = static_cast<std::size_t>(nFrames) * static_cast<std::size_t>(mChannels);
  sf_count_t written = 0;
  if (mSamples.IsInteger())
  {
    mIntFrames.resize(samples);
    for (int f = 0; f < nFrames; ++f)
      for (int c = 0; c < mChannels; ++c)
      {
        const std::int32_t value = mSamples.ToInteger(channels[c][f]);
        mIntFrames[static_cast<std::size_t>(f * mChannels + c)] = value;
        mPeak = std::max(mPeak, std::fabs(static_cast<double>(SampleFormat::FromInteger(value))));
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
        mPeak = std::max(mPeak, std::fabs(static_cast<double>(value)));
      }
    written = sf_writef_float(mFile, mFloatFrames.data(), nFrames);
  }
  if (written != nFrames)
  {
    error = "cannot write " + mPending->Path() + ": " + sf_strerror(mFile);
    return false;
  }
  return true;
}

bool SoundFileWriter::Commit(std::string& error)
{
  if (!mFile)
    return false;
  const int closed = sf_close(mFile);
  mFile = nullptr;
  if (closed != 0)
  {
    error = "cannot write " + mPending->Path() + ": " + sf_error_number(closed);
    return false;
  }
  return mPending->Commit(error);
}
