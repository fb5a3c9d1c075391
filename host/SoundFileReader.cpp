#include "host/SoundFileReader.h"

#include "host/DeclaredFrames.h"

#include <sndfile.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The data size a streaming writer leaves in a header it cannot go back to.
constexpr std::uint64_t kOpenLength = 0xFFFFFFFFu;
} // namespace

SoundFileReader::~SoundFileReader()
{
  if (mFile)
    sf_close(mFile);
}

bool SoundFileReader::Open(const std::string& path, std::string& error)
{
  mPath = path;
  // Opened once: a pipe or a FIFO gives its bytes only once.
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status = {};
  if (descriptor < 0 || fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode))
  {
    // Tell a missing or unreadable file apart from one that is not a sound file.
    error = "cannot read " + path + ": " + std::strerror(descriptor < 0 ? errno : EISDIR);
    if (descriptor >= 0)
      close(descriptor);
    return false;
  }
  SF_INFO info{};
  mFile = sf_open_fd(descriptor, SFM_READ, &info, SF_TRUE);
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

  const int bytesPerFrame = mSamples.Bytes() * mChannels;
  if (!info.seekable)
  {
    // A stream's header was written before its length was known: streaming writers leave it open
    // (0 or all ones, which libsndfile takes for a length), and libsndfile gives a stream of a
    // container without a length the largest count. Such a stream is read to its end.
    mLengthKnown =
        mFrames > 0 && mFrames != SF_COUNT_MAX && bytesPerFrame > 0 &&
        mFrames < static_cast<std::int64_t>(kOpenLength / static_cast<std::uint64_t>(bytesPerFrame));
    return true;
  }
  const std::int64_t declared = DeclaredFrames(descriptor, bytesPerFrame);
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
  const bool exactCount =
      mLengthKnown && (mFormat & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG && mFrames != SF_COUNT_MAX;
  if (read < nFrames && exactCount && mPosition < mFrames)
  {
    error = CutShort(mFrames, mPosition);
    return -1;
  }
  return static_cast<int>(read);
}
