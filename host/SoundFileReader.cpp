#include "host/SoundFileReader.h"

#include "host/DeclaredFrames.h"

#include <sndfile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

SoundFileReader::~SoundFileReader()
{
  if (mFile)
    sf_close(mFile);
}

bool SoundFileReader::Open(const std::string& path, std::string& error)
{
  // Tell a missing or unreadable file apart from one that is not a sound file.
  struct stat status = {};
  if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
  {
    error = "cannot read " + path + ": " + std::strerror(EISDIR);
    return false;
  }
  if (std::FILE* probe = std::fopen(path.c_str(), "rb"))
    std::fclose(probe);
  else
  {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }

  mPath = path;
  SF_INFO info{};
  mFile = sf_open(path.c_str(), SFM_READ, &info);
  if (!mFile)
  {
    error = "cannot read " + path + " as a sound file: " + sf_strerror(nullptr);
    return false;
  }
  mChannels = info.channels;
  mSampleRate = info.samplerate;
  mFrames = info.frames;
  mFormat = info.format;
  mSamples = SampleFormat(info.format);

  const std::int64_t declared = DeclaredFrames(path, mSamples.Bytes() * mChannels);
  if (declared > mFrames)
  {
    error = CutShort(declared, mFrames);
    sf_close(mFile);
    mFile = nullptr;
    return false;
  }
  return true;
}

std::string SoundFileReader::CutShort(std::int64_t announced, std::int64_t present) const
{
  return mPath + " is cut short: its header announces " + std::to_string(announced) + " frames, only " +
         std::to_string(present) + " are there";
}

int SoundFileReader::Read(float* const* channels, int nFrames, std::string& error)
{
  if (!mFile || nFrames <= 0)
    return 0;
  const std::size_t samples = static_cast<std::size_t>(nFrames) * static_cast<std::size_t>(mChannels);
  sf_count_t read = 0;
  if (mSamples.IsInteger())
  {
    mIntFrames.resize(samples);
    read = sf_readf_int(mFile, mIntFrames.data(), nFrames);
    for (sf_count_t f = 0; f < read; ++f)
      for (int c = 0; c < mChannels; ++c)
        channels[c][f] = SampleFormat::FromInteger(mIntFrames[static_cast<std::size_t>(f * mChannels + c)]);
  }
  else
  {
    mFloatFrames.resize(samples);
    read = sf_readf_float(mFile, mFloatFrames.data(), nFrames);
    for (sf_count_t f = 0; f < read; ++f)
      for (int c = 0; c < mChannels; ++c)
        channels[c][f] = mFloatFrames[static_cast<std::size_t>(f * mChannels + c)];
  }
  if (read < nFrames && sf_error(mFile) != SF_ERR_NO_ERROR)
  {
    error = "cannot read " + mPath + " to its end: " + sf_strerror(mFile);
    return -1;
  }
  mPosition += read;
  // The frame count of an MPEG stream may be an estimate, and some streams announce none.
  const bool exactCount = (mFormat & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG && mFrames != SF_COUNT_MAX;
  if (read < nFrames && exactCount && mPosition < mFrames)
  {
    error = CutShort(mFrames, mPosition);
    return -1;
  }
  return static_cast<int>(read);
}
