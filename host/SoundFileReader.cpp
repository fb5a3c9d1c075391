#include "host/SoundFileReader.h"

#include "host/DeclaredFrames.h"
#include "host/DescriptorIO.h"
#include "host/InterruptGuard.h"
#include "host/LibraryNoticeMute.h"
#include "host/PluginRates.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The data size a streaming writer leaves in a header it cannot go back to.
constexpr std::uint64_t kOpenLength = 0xFFFFFFFFu;

// libsndfile refuses an RF64 file whose length was left without a usable size (a ds64 chunk of all
// ones, or none and a data chunk of all ones), while its WAVE reader takes the same chunks for those
// of a RIFF file whose length was left open. Such a file is read as the program's I/O reads it, but
// for its first four bytes, which read as RIFF.
sf_count_t ReadAsRiff(void* data, sf_count_t bytes, void* user)
{
  const SF_VIRTUAL_IO& operations = *DescriptorIO::Operations();
  const sf_count_t at = operations.tell(user);
  const sf_count_t got = operations.read(data, bytes, user);
  for (sf_count_t i = at; i < 4 && i < at + got; ++i)
    static_cast<char*>(data)[i - at] = "RIFF"[i];
  return got;
}

SF_VIRTUAL_IO* RiffOperations()
{
  static SF_VIRTUAL_IO operations = []
  {
    SF_VIRTUAL_IO riff = *DescriptorIO::Operations();
    riff.read = &ReadAsRiff;
    return riff;
  }();
  return &operations;
}

// The file starts as RF64 WAVE; read again from its start (a stream keeps what it read while its
// header was parsed), and left there.
bool StartsAsRF64(DescriptorIO& io)
{
  const SF_VIRTUAL_IO& operations = *DescriptorIO::Operations();
  unsigned char head[12];
  return operations.seek(0, SEEK_SET, &io) == 0 && io.ReadNext(head, sizeof(head)) == sizeof(head) &&
         std::memcmp(head, "RF64", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0 &&
         operations.seek(0, SEEK_SET, &io) == 0;
}
enum class StreamStart
{
  kSds,
  kSvx,
  kOther
};

// How the stream starts: a MIDI Sample Dump (a dump header), 8SVX, or another; read again from its
// start, and left there.
StreamStart StartOf(DescriptorIO& io)
{
  unsigned char head[12] = {};
  const sf_count_t got = io.ReadNext(head, sizeof(head));
  if (DescriptorIO::Operations()->seek(0, SEEK_SET, &io) != 0 || got < 4)
    return StreamStart::kOther;
  if (head[0] == 0xF0 && head[1] == 0x7E && head[3] == 0x01)
    return StreamStart::kSds;
  const bool svx = got == sizeof(head) && std::memcmp(head, "FORM", 4) == 0 &&
                   (std::memcmp(head + 8, "8SVX", 4) == 0 || std::memcmp(head + 8, "16SV", 4) == 0);
  return svx ? StreamStart::kSvx : StreamStart::kOther;
}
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
  // Opened once: a pipe or a FIFO gives its bytes only once. Opened without blocking, so that a FIFO
  // with no writer yet is waited for by the reads, where a signal ends the wait.
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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
  mIO = std::make_unique<DescriptorIO>(descriptor);
  SF_INFO info{};
  // libsndfile may look beyond the audio while it reads the header, and come back to it.
  mIO->KeepWhatIsRead(true);
  bool riff = false;
  std::string refusal;
  // libsndfile parses the headers of a MIDI Sample Dump and of some 8SVX files up to the file's length,
  // which a stream does not have: at its end it would never stop. Such a stream is taken whole first,
  // and then has one: all of a sample dump (whose files are small), an 8SVX stream when it ends
  // within what the program keeps.
  const StreamStart opening = mIO->IsStream() ? StartOf(*mIO) : StreamStart::kOther;
  if (opening != StreamStart::kOther)
    mIO->TakeWhole(DescriptorIO::kMaxKeptBytes, opening == StreamStart::kSvx);
  if (Failed(error))
    return false;
  {
    const LibraryNoticeMute mute;
    mFile = sf_open_virtual(DescriptorIO::Operations(), SFM_READ, &info, mIO.get());
    refusal = mFile ? "" : sf_strerror(nullptr);
    riff = !mFile && mIO->Failure() == 0 && StartsAsRF64(*mIO);
    if (riff)
      mFile = sf_open_virtual(RiffOperations(), SFM_READ, &info, mIO.get());
  }
  mIO->KeepWhatIsRead(false);
  if (Failed(error) || !CheckRate(info.samplerate, error))
    return false;
  if (!mFile)
  {
    error = "cannot read " + path + " as a sound file: " + refusal;
    return false;
  }
  mChannels = info.channels;
  mSampleRate = info.samplerate;
  mFrames = info.frames;
  mFormat = riff ? (info.format & ~SF_FORMAT_TYPEMASK) | SF_FORMAT_RF64 : info.format;
  mSamples = SampleFormat(info.format);

  const int bytesPerFrame = mSamples.Bytes() * mChannels;
  const int container = mFormat & SF_FORMAT_TYPEMASK;
  const bool wave = container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX || container == SF_FORMAT_RF64;
  // A MIDI Sample Dump's count is its header's, whether or not its packets are all there.
  const std::int64_t sdsThere = container == SF_FORMAT_SDS ? SdsFramesThere(*mIO) : -1;
  if (Failed(error))
    return false;
  if (sdsThere >= 0 && sdsThere < mFrames)
  {
    error = CutShort(mFrames, sdsThere);
    return false;
  }
  // A stream taken whole is checked as a file is.
  if (!mIO->HasLength())
  {
    // A stream's header was written before its length was known: streaming writers leave it open
    // (0 or all ones, which libsndfile takes for a length), and libsndfile gives a stream of a
    // container without a length the largest count. Such a stream is read to its end.
    const bool open = mFrames <= 0 || mFrames == SF_COUNT_MAX || bytesPerFrame <= 0 ||
                      mFrames >= static_cast<std::int64_t>(kOpenLength / static_cast<std::uint64_t>(bytesPerFrame));
    mLengthKnown = !open;
    // libsndfile would stop a WAVE stream at the length it read: the rest comes as raw samples.
    if (wave && open && bytesPerFrame > 0)
      return ReadToTheEnd(mIO->Position(), -1, error);
    // libsndfile gives a stream of some types (Wave64, VOC, AVR) no length though its header declares
    // one: the stream ends there, and one that ends before is cut short (Read).
    const std::int64_t declared = open ? DeclaredFrames(*mIO, bytesPerFrame, container) : -1;
    if (declared > 0)
    {
      mFrames = declared;
      mLengthKnown = true;
      mStopAtFrames = true;
    }
    return true;
  }
  const std::int64_t declared = DeclaredFrames(*mIO, bytesPerFrame, container);
  const bool oggWhole = container != SF_FORMAT_OGG || OggEndsWhole(*mIO);
  if (Failed(error))
    return false;
  if (declared > mFrames)
  {
    error = CutShort(declared, mFrames);
    return false;
  }
  if (!oggWhole)
  {
    error = mPath + " is cut short: its last Ogg page is not all there";
    return false;
  }
  // A WAVE file whose length was left open is read to its end: libsndfile reads none of it for a
  // length of 0, and no more than 4 GiB for all ones.
  // Other chunks may follow such audio where the file shows its end, right after the header among them
  // (a finished file with no audio): they are not audio.
  const std::int64_t start = wave && bytesPerFrame > 0 ? OpenWaveDataOffset(*mIO) : -1;
  const std::int64_t before = start >= 0 ? OpenWaveFramesBeforeChunks(*mIO, bytesPerFrame) : -1;
  if (Failed(error))
    return false;
  if (start < 0)
    return true;
  const std::int64_t toTheEnd = (status.st_size - start) / bytesPerFrame;
  if (toTheEnd > mFrames || (before >= 0 && before != mFrames))
    return ReadToTheEnd(start, before >= 0 ? before : toTheEnd, error);
  return true;
}

bool SoundFileReader::CheckRate(int read, std::string& error) const
{
  double rate = 0.0;
  if (!DeclaredRate(*mIO, rate))
    return !Failed(error);
  // libsndfile keeps a rate in an int: it refuses one an int cannot hold, and rounds or bounds others.
  const bool whole = rate >= 1.0 && rate <= static_cast<double>(INT_MAX) && rate == std::floor(rate);
  if (whole && (!mFile || rate == static_cast<double>(read)))
    return true;
  if (!PluginTakesRate(rate))
    error = PluginRateRefusal(rate);
  else
    error = mPath + " has a sample rate of " + RateText(rate) +
            " Hz, which the program cannot keep: it reads and writes whole numbers of Hz up to " +
            std::to_string(INT_MAX);
  return false;
}

bool SoundFileReader::ReadToTheEnd(std::int64_t start, std::int64_t frames, std::string& error)
{
  // What follows the header is read as a file of its own: raw samples of the same format.
  sf_close(mFile);
  mFile = nullptr;
  SF_INFO info{};
  info.samplerate = mSampleRate;
  info.channels = mChannels;
  info.format = SF_FORMAT_RAW | (mFormat & SF_FORMAT_SUBMASK) | SF_ENDIAN_LITTLE;
  mIO->StartAt(start);
  mFile = sf_open_virtual(DescriptorIO::Operations(), SFM_READ, &info, mIO.get());
  if (Failed(error))
    return false;
  if (!mFile)
  {
    error = "cannot read " + mPath + " as a sound file: " + sf_strerror(nullptr);
    return false;
  }
  mFrames = frames;
  mStopAtFrames = frames >= 0;
  return true;
}

bool SoundFileReader::Failed(std::string& error) const
{
  if (mIO->Failure() == 0)
    return false;
  error = InterruptGuard::Interrupted() ? InterruptGuard::Describe()
                                        : "cannot read " + mPath + ": " + std::strerror(mIO->Failure());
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
  if (mStopAtFrames)
    nFrames = static_cast<int>(std::min<std::int64_t>(nFrames, mFrames - mPosition));
  if (nFrames <= 0)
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
  if (Failed(error))
    return -1;
  if (read < nFrames && sf_error(mFile) != SF_ERR_NO_ERROR)
  {
    error = "cannot read " + mPath + " to its end: " + sf_strerror(mFile);
    return -1;
  }
  mPosition += read;
  // libsndfile gives an Ogg stream cut short an open length, and then no audio at all.
  if (read < nFrames && mPosition == 0 && mIO->IsStream() && (mFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG)
  {
    error = mPath + " is cut short or cannot be read: no audio comes out of its Ogg stream";
    return -1;
  }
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
