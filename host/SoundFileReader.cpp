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
  if (mDescriptor >= 0)
    close(mDescriptor);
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
  mDescriptor = descriptor;
  SF_INFO info{};
  mFile = sf_open_fd(descriptor, SFM_READ, &info, SF_FALSE);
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
  const bool wave = (mFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV || (mFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAVEX;
  if (!info.seekable)
  {
    // A stream's header was written before its length was known: streaming writers leave it open
    // (0 or all ones, which libsndfile takes for a length), and libsndfile gives a stream of a
    // container without a length the largest count. Such a stream is read to its end.
    const bool open = mFrames <= 0 || mFrames == SF_COUNT_MAX || bytesPerFrame <= 0 ||
                      mFrames >= static_cast<std::int64_t>(kOpenLength / static_cast<std::uint64_t>(bytesPerFrame));
    mLengthKnown = !open;
    // libsndfile would stop a WAVE stream at the length it read: the rest comes as raw samples.
    return wave && open && bytesPerFrame > 0 ? ReadToTheEnd(-1, -1, error) : true;
  }
  const std::int64_t declared = DeclaredFrames(descriptor, bytesPerFrame);
  if (declared > mFrames)
  {
    error = CutShort(declared, mFrames);
    sf_close(mFile);
    mFile = nullptr;
    return false;
  }
  // A WAVE file whose length was left open is read to its end: libsndfile reads none of it for a
  // length of 0, and no more than 4 GiB for all ones.
  const std::int64_t start = wave && bytesPerFrame > 0 ? OpenWaveDataOffset(descriptor) : -1;
  if (start >= 0 && (status.st_size - start) / bytesPerFrame > mFrames)
    return ReadToTheEnd(start, (status.st_size - start) / bytesPerFrame, error);
  return true;
}

bool SoundFileReader::ReadToTheEnd(std::int64_t start, std::int64_t frames, std::string& error)
{
  // libsndfile has read the header of a stream and nothing after it; a file is read from its start,
  // as libsndfile takes a descriptor's offset for the start of a file embedded in a larger one.
  sf_close(mFile);
  mFile = nullptr;
  SF_INFO info{};
  info.samplerate = mSampleRate;
  info.channels = mChannels;
  info.format = SF_FORMAT_RAW | (mFormat & SF_FORMAT_SUBMASK) | SF_ENDIAN_LITTLE;
  if (start < 0 || lseek(mDescriptor, 0, SEEK_SET) == 0)
    mFile = sf_open_fd(mDescriptor, SFM_READ, &info, SF_FALSE);
  sf_count_t offset = start;
  if (!mFile || (start >= 0 && (sf_command(mFile, SFC_SET_RAW_START_OFFSET, &offset, sizeof(offset)) != 0 ||
                                sf_seek(mFile, 0, SEEK_SET) != 0)))
  {
    error = "cannot read " + mPath + " as a sound file: " + sf_strerror(mFile);
    return false;
  }
  mFrames = frames;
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
