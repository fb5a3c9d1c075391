// The host program's inputs: a read that fails anywhere is a failure that touches nothing, never
// different audio; every wait for input (a FIFO with no writer, a stalled pipe) ends at a signal; and
// a stream reads as the file it carries, to its end when its writer left the length open.

#include "HostProgram.h"
#include "SoundFiles.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr int kFrames = 2000;

// Makes the nth call of the kind on the file fail, for n from 1 until a run no longer comes to it.
// Each such run fails with the one line given and leaves the folder as it was; the run that comes to
// no failure succeeds (its OUT is removed). Answers the failures made.
int FailEachCall(const ScratchDir& dir, const std::vector<std::string>& arguments, const std::string& call,
                 const std::string& file, const std::string& line, const std::string& out)
{
  const std::map<std::string, std::string> before = Snapshot(dir.Path());
  int made = 0;
  for (int nth = 1; nth <= 1000; ++nth)
  {
    SCOPED_TRACE(call + " number " + std::to_string(nth));
    bool reached = false;
    const RunResult run = RunHostWithFailingCall(arguments, {call, nth, EIO, "/" + file}, reached);
    if (!reached)
    {
      EXPECT_EQ(run.mExitCode, 0) << run.mErr;
      unlink(out.c_str());
      break;
    }
    ++made;
    EXPECT_EQ(run.mExitCode, 1);
    EXPECT_EQ(run.mOut, "");
    EXPECT_EQ(run.mErr, "quendale-host: " + line + "\n");
    EXPECT_EQ(Snapshot(dir.Path()), before);
  }
  return made;
}

TEST(HostInput, EveryFailedReadOfTheInputIsAFailureThatTouchesNothing)
{
  struct Input
  {
    const char* mName;
    int mFormat;
  };
  const Input inputs[] = {{"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                          {"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                          {"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24}};
  for (const Input& input : inputs)
  {
    SCOPED_TRACE(input.mName);
    const ScratchDir dir;
    const std::string in = dir / input.mName;
    WriteSignal(in, ESignal::kLoud, 44100, 2, input.mFormat & SF_FORMAT_SUBMASK, kFrames,
                input.mFormat & SF_FORMAT_TYPEMASK);
    const std::string line = "cannot read " + in + ": " + std::strerror(EIO);
    for (const char* call : {"open", "read", "pread", "lseek"})
      EXPECT_GT(FailEachCall(dir, {"process", in, dir / "out.wav"}, call, input.mName, line, dir / "out.wav"),
                0)
          << call;
  }
}

TEST(HostInput, EveryFailedReadOfTheStateFileIsAFailureThatTouchesNothing)
{
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames);
  ASSERT_EQ(
      RunHost({"process", dir / "in.wav", dir / "out.wav", "--save-state", dir / "state.bin"}).mExitCode, 0);
  unlink((dir / "out.wav").c_str());
  const std::string line = "cannot read state file " + dir / "state.bin" + ": " + std::strerror(EIO);
  for (const char* call : {"open", "read", "lseek"})
    EXPECT_GT(FailEachCall(dir,
                           {"process", dir / "in.wav", dir / "out.wav", "--load-state", dir / "state.bin"},
                           call, "state.bin", line, dir / "out.wav"),
              0)
        << call;
}

// A WAV header whose data length is left open (all ones), followed by the first frames of audio.
std::vector<unsigned char> OpenWaveStream(const std::string& wave, std::size_t audioBytes)
{
  std::vector<unsigned char> bytes = ReadBytes(wave);
  constexpr std::size_t kDataSizeAt = 40; // in the 44-byte header of a plain PCM file
  for (std::size_t i = 0; i < 4; ++i)
    bytes[kDataSizeAt + i] = 0xFF;
  bytes.resize(44 + audioBytes);
  return bytes;
}

// A signal ends a run wherever it waits for input, as at any other point: no temporary file left, one
// line, and the exit status a shell gives a run the signal ended.
TEST(HostInput, SignalsEndEveryWaitForInput)
{
  struct Wait
  {
    const char* mWhat;
    std::vector<std::string> mArguments; // "@x": the file x in the scratch directory
    std::size_t mAudioBytes;             // a stalled pipe (the standard input): the audio written
    bool mStalled = false;
    bool mSampleDump = false; // the stalled pipe carries a MIDI Sample Dump, which is taken whole
  };
  const Wait waits[] = {
      {"IN a FIFO with no writer", {"process", "@fifo", "@out.wav"}, 0},
      {"state file a FIFO with no writer", {"process", "@in.wav", "@out.wav", "--load-state", "@fifo"}, 0},
      {"played file a FIFO with no writer", {"run", "@fifo"}, 0},
      {"pipe stalled after the header", {"process", "/dev/stdin", "@out.wav"}, 0, true},
      // The output is being written when the pipe stalls.
      {"pipe stalled in the audio", {"process", "/dev/stdin", "@out.wav", "--block", "64"}, 4 * 1000, true},
      {"sample dump stalled", {"process", "/dev/stdin", "@out.wav"}, 0, true, true},
  };
  for (const Wait& wait : waits)
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
    {
      SCOPED_TRACE(std::string(wait.mWhat) + ", SIG" + sigabbrev_np(signal));
      const ScratchDir dir;
      WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames);
      WriteBytes(dir / "out.wav", std::vector<unsigned char>(100, 'o'));
      ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
      const std::map<std::string, std::string> before = Snapshot(dir.Path());
      int pipe[2] = {-1, -1};
      if (wait.mStalled)
      {
        // The writer keeps its end open without writing more.
        ASSERT_EQ(pipe2(pipe, O_CLOEXEC), 0);
        std::vector<unsigned char> bytes = OpenWaveStream(dir / "in.wav", wait.mAudioBytes);
        if (wait.mSampleDump)
        {
          WriteSignal(dir / "dump.sds", ESignal::kLoud, 44100, 1, SF_FORMAT_PCM_16, kFrames, SF_FORMAT_SDS);
          bytes = ReadBytes(dir / "dump.sds");
          bytes.resize(bytes.size() / 2);
          unlink((dir / "dump.sds").c_str());
        }
        ASSERT_EQ(write(pipe[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
      }
      ProgramRun run(QUENDALE_HOST_PROGRAM, InDir(dir, wait.mArguments), -1, {}, -1, pipe[0]);
      if (wait.mAudioBytes > 0)
      {
        ASSERT_TRUE(WaitForTemporaryFile(dir, run));
      }
      ASSERT_TRUE(WaitUntilWaiting(run));
      run.Signal(signal);
      const RunResult result = run.Wait(60.0);
      for (const int end : pipe)
        if (end >= 0)
          close(end);
      EXPECT_EQ(result.mSignal, 0);
      EXPECT_EQ(result.mExitCode, 128 + signal);
      EXPECT_EQ(result.mErr, std::string("quendale-host: interrupted (SIG") + sigabbrev_np(signal) + ")\n");
      EXPECT_EQ(Snapshot(dir.Path()), before);
    }
}

// The samples of a sound file, or no samples when it cannot be read.
Sound SamplesOf(const std::string& path)
{
  Sound sound;
  EXPECT_TRUE(ReadSound(path, sound)) << path;
  return sound;
}

// Processes the file as it is and as a stream through a FIFO; both runs must succeed.
void ProcessFileAndStream(const ScratchDir& dir, const std::string& in,
                          const std::vector<unsigned char>& stream, const std::vector<std::string>& options)
{
  std::vector<std::string> arguments = {"process", in, dir / "file.wav"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const RunResult file = RunHost(arguments);
  EXPECT_EQ(file.mExitCode, 0) << file.mErr;

  unlink((dir / "stream").c_str());
  ASSERT_EQ(mkfifo((dir / "stream").c_str(), 0644), 0);
  arguments[1] = dir / "stream";
  arguments[2] = dir / "stream.wav";
  ProgramRun host(QUENDALE_HOST_PROGRAM, arguments);
  ASSERT_TRUE(FeedFifo(dir / "stream", stream));
  const RunResult streamed = host.Wait(60.0);
  EXPECT_EQ(streamed.mExitCode, 0) << streamed.mErr;
}

// A stream is read as the file it carries, whatever the type (libsndfile takes the program's own I/O
// for a file it may seek in: the stream must give it what it reads ahead and comes back to).
TEST(HostInput, StreamOfEachTypeReadsAsItsFile)
{
  struct Type
  {
    const char* mName;
    int mFormat;
    int mChannels = 2;
  };
  const Type types[] = {
      {"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
      // Taken whole before libsndfile parses their headers to the end of the file.
      {"in.sds", SF_FORMAT_SDS | SF_FORMAT_PCM_16, 1},
      {"in.svx", SF_FORMAT_SVX | SF_FORMAT_PCM_16, 1},
      {"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
      {"in.au", SF_FORMAT_AU | SF_FORMAT_FLOAT},
      {"in.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16},
      {"in.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16},
      {"in.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16},
      {"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"in.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
      {"in.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
  };
  for (const Type& type : types)
  {
    SCOPED_TRACE(type.mName);
    const ScratchDir dir;
    WriteSignal(dir / type.mName, ESignal::kLoud, 44100, type.mChannels, type.mFormat & SF_FORMAT_SUBMASK, kFrames,
                type.mFormat & SF_FORMAT_TYPEMASK);
    const bool lossy = (type.mFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG ||
                       (type.mFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
    ProcessFileAndStream(dir, dir / type.mName, ReadBytes(dir / type.mName),
                         lossy ? std::vector<std::string>{"--format", "float"} : std::vector<std::string>{});
    const Sound file = SamplesOf(dir / "file.wav");
    const Sound stream = SamplesOf(dir / "stream.wav");
    EXPECT_GE(file.Frames(), kFrames);
    EXPECT_EQ(stream.mInts, file.mInts);
    EXPECT_EQ(stream.mFloats, file.mFloats);
  }
}

void PutLittle(std::vector<unsigned char>& bytes, std::size_t at, std::uint64_t value, int count)
{
  for (int i = 0; i < count; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

// An RF64 file or stream whose writer left its length open reads to its end, as the same audio in a
// plain WAV file: its data chunk says all ones, and its ds64 chunk 0 (as a streaming writer leaves
// it), all ones, or is not there.
TEST(HostInput, OpenLengthRF64IsReadToItsEnd)
{
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames);
  const std::vector<unsigned char> wave = ReadBytes(dir / "in.wav");
  ASSERT_EQ(RunHost({"process", dir / "in.wav", dir / "plain.wav"}).mExitCode, 0);
  const std::vector<unsigned char> plain = ReadBytes(dir / "plain.wav");

  for (const int ds64 : {0, 1, -1}) // the ds64 sizes: 0, all ones, or no ds64 chunk
  {
    SCOPED_TRACE(ds64 == 0 ? "ds64 of 0" : ds64 > 0 ? "ds64 of all ones" : "no ds64");
    // RF64, the ds64 chunk (RIFF size, data size, frames, table length), then the fmt chunk and the
    // audio of the plain file, its data size all ones.
    std::vector<unsigned char> rf64 = {'R', 'F', '6', '4', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E'};
    if (ds64 >= 0)
    {
      const std::vector<unsigned char> chunk = {'d', 's', '6', '4', 28, 0, 0, 0};
      rf64.insert(rf64.end(), chunk.begin(), chunk.end());
      rf64.resize(rf64.size() + 28, ds64 > 0 ? 0xFF : 0);
      PutLittle(rf64, rf64.size() - 4, 0, 4);
    }
    rf64.insert(rf64.end(), wave.begin() + 12, wave.end());
    PutLittle(rf64, rf64.size() - 4 * kFrames - 4, 0xFFFFFFFFu, 4);
    WriteBytes(dir / "open.wav", rf64);

    ProcessFileAndStream(dir, dir / "open.wav", rf64, {});
    EXPECT_EQ(ReadBytes(dir / "file.wav"), plain);
    EXPECT_EQ(ReadBytes(dir / "stream.wav"), plain);
  }
}

} // namespace

namespace
{

// A run of the host program over bytes given as a file, or as a stream through a FIFO.
RunResult ProcessBytes(const ScratchDir& dir, const std::string& name, const std::vector<unsigned char>& bytes,
                       bool stream, const std::vector<std::string>& options)
{
  std::vector<std::string> arguments = {"process", dir / name, dir / "out.wav"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  if (!stream)
  {
    WriteBytes(dir / name, bytes);
    return RunHost(arguments);
  }
  if (mkfifo((dir / name).c_str(), 0644) != 0)
    return {};
  ProgramRun host(QUENDALE_HOST_PROGRAM, arguments);
  EXPECT_TRUE(FeedFifo(dir / name, bytes));
  return host.Wait(60.0);
}

// A file whose header declares its length and that ends before it is refused, as a file and as a
// stream, whatever its type: nothing rendered, nothing written.
TEST(HostInput, CutShortInputOfEachTypeIsRefused)
{
  struct Type
  {
    const char* mName;
    int mFormat;
    int mChannels = 2;
    int mRate = 44100;
    std::size_t mAfterAudio = 0; // bytes at the end that are not audio
    std::size_t mLengthAt = 0;   // where the fixture's length in bytes is written (libsndfile writes 0)
  };
  const Type types[] = {
      {"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
      {"in.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16},
      {"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
      {"in.au", SF_FORMAT_AU | SF_FORMAT_FLOAT},
      {"in.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16},
      {"alac.caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_16},
      // The end-of-file block.
      {"in.voc", SF_FORMAT_VOC | SF_FORMAT_PCM_16, 2, 44100, 1},
      {"in.avr", SF_FORMAT_AVR | SF_FORMAT_PCM_16},
      {"in.nist", SF_FORMAT_NIST | SF_FORMAT_PCM_16},
      {"in.mat4", SF_FORMAT_MAT4 | SF_FORMAT_PCM_16},
      {"be.mat4", SF_FORMAT_MAT4 | SF_FORMAT_FLOAT | SF_ENDIAN_BIG},
      {"in.mat5", SF_FORMAT_MAT5 | SF_FORMAT_PCM_16},
      {"be.mat5", SF_FORMAT_MAT5 | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG},
      {"in.mpc", SF_FORMAT_MPC2K | SF_FORMAT_PCM_16},
      {"in.svx", SF_FORMAT_SVX | SF_FORMAT_PCM_16, 1},
      {"in.wve", SF_FORMAT_WVE | SF_FORMAT_ALAW, 1, 8000},
      // The last packet's end-of-dump byte.
      {"in.sds", SF_FORMAT_SDS | SF_FORMAT_PCM_16, 1, 44100, 1},
      {"in.xi", SF_FORMAT_XI | SF_FORMAT_DPCM_16, 1, 44100, 0, 298},
  };
  for (const Type& type : types)
  {
    const ScratchDir dir;
    WriteSignal(dir / type.mName, ESignal::kLoud, type.mRate, type.mChannels, type.mFormat & SF_FORMAT_SUBMASK,
                kFrames, type.mFormat & (SF_FORMAT_TYPEMASK | SF_FORMAT_ENDMASK));
    std::vector<unsigned char> whole = ReadBytes(dir / type.mName);
    unlink((dir / type.mName).c_str());
    if (type.mLengthAt > 0)
      PutLittle(whole, type.mLengthAt, 2 * kFrames, 4);
    for (const std::size_t cut : {0, 1, 4, 100, 4000})
      for (const bool stream : {false, true})
      {
        if (cut >= whole.size()) // 8-bit mono
          continue;
        SCOPED_TRACE(std::string(type.mName) + " " + std::to_string(cut) + " bytes short" +
                     (stream ? ", streamed" : ""));
        const std::vector<unsigned char> bytes(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(cut));
        const RunResult run = ProcessBytes(dir, type.mName, bytes, stream, {"--format", "pcm16"});
        if (cut == 0 || cut <= type.mAfterAudio)
        {
          EXPECT_EQ(run.mExitCode, 0) << run.mErr;
          EXPECT_NE(run.mOut.find("frames:   2000\n"), std::string::npos) << run.mOut;
        }
        else
        {
          EXPECT_EQ(run.mExitCode, 1);
          EXPECT_EQ(Lines(run.mErr).size(), 1u) << run.mErr;
          // libsndfile itself refuses a packet table that runs past the audio.
          const bool said = run.mErr.find(dir / type.mName + " is cut short: its header announces 2000 frames") !=
                                std::string::npos ||
                            run.mErr.find(dir / type.mName + " as a sound file: Supported file format but file "
                                                             "is malformed") != std::string::npos;
          EXPECT_TRUE(said) << run.mErr;
          EXPECT_EQ(dir.Files(), std::vector<std::string>{type.mName});
        }
        unlink((dir / type.mName).c_str());
        unlink((dir / "out.wav").c_str());
      }
  }
}

// An Ogg file or stream cut short says so, where libsndfile would find no audio in it.
TEST(HostInput, OggInputCutShortSaysSo)
{
  const ScratchDir dir;
  WriteSignal(dir / "in.ogg", ESignal::kLoud, 44100, 2, SF_FORMAT_VORBIS, kFrames, SF_FORMAT_OGG);
  const std::vector<unsigned char> whole = ReadBytes(dir / "in.ogg");
  unlink((dir / "in.ogg").c_str());
  for (const bool stream : {false, true})
    for (const std::size_t cut : {1, 100})
    {
      SCOPED_TRACE(std::string(stream ? "stream, " : "file, ") + std::to_string(cut));
      const std::vector<unsigned char> bytes(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(cut));
      const RunResult run = ProcessBytes(dir, "in.ogg", bytes, stream, {"--format", "float"});
      EXPECT_EQ(run.mExitCode, 1);
      EXPECT_EQ(run.mErr,
                "quendale-host: " + dir / "in.ogg" +
                    (stream ? " is cut short or cannot be read: no audio comes out of its Ogg stream\n"
                            : " is cut short: its last Ogg page is not all there\n"));
      EXPECT_EQ(dir.Files(), std::vector<std::string>{"in.ogg"});
      unlink((dir / "in.ogg").c_str());
    }
}

void PutBig(std::vector<unsigned char>& bytes, std::size_t at, std::uint64_t value, int count)
{
  for (int i = 0; i < count; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * (count - 1 - i)));
}

std::size_t Find(const std::vector<unsigned char>& bytes, const std::string& text)
{
  return std::string(bytes.begin(), bytes.end()).find(text);
}

// An open WAVE data length (0 or all ones) followed by other chunks: a finished file without audio
// when they follow the header at once, and audio up to where a fact chunk says it ends.
TEST(HostInput, ChunksAfterAudioOfOpenLengthAreNotAudio)
{
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames);
  ASSERT_EQ(RunHost({"process", dir / "in.wav", dir / "plain.wav"}).mExitCode, 0);
  const std::vector<unsigned char> wave = ReadBytes(dir / "in.wav");
  ASSERT_EQ(wave.size(), 44u + 4 * kFrames);
  // A LIST chunk of 105 frames' bytes, and one with an odd size and its pad byte.
  std::vector<unsigned char> list = {'L', 'I', 'S', 'T', 0, 0, 0, 0, 'I', 'N', 'F', 'O'};
  list.resize(8 + 4 * 105, 'x');
  PutLittle(list, 4, list.size() - 8, 4);
  const std::vector<unsigned char> odd = {'I', 'S', 'F', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  const std::vector<unsigned char> fact = {'f', 'a', 'c', 't', 4, 0, 0, 0, 0xD0, 0x07, 0, 0}; // 2000

  struct Layout
  {
    const char* mWhat;
    std::uint32_t mDataSize;
    bool mFact;
    bool mAudio;
    std::vector<unsigned char> mAfter;
  };
  const Layout layouts[] = {
      {"empty data of 0, then LIST", 0, false, false, list},
      {"empty data of all ones, then LIST", 0xFFFFFFFFu, false, false, list},
      {"empty data of 0, then two chunks", 0, false, false, odd},
      {"audio of open length counted by fact, then LIST", 0xFFFFFFFFu, true, true, list},
      {"audio of length 0 counted by fact, then an odd chunk", 0, true, true, odd},
  };
  for (const Layout& layout : layouts)
  {
    SCOPED_TRACE(layout.mWhat);
    std::vector<unsigned char> bytes(wave.begin(), wave.begin() + 36);
    if (layout.mFact)
      bytes.insert(bytes.end(), fact.begin(), fact.end());
    const std::vector<unsigned char> data = {'d', 'a', 't', 'a', 0, 0, 0, 0};
    bytes.insert(bytes.end(), data.begin(), data.end());
    PutLittle(bytes, bytes.size() - 4, layout.mDataSize, 4);
    if (layout.mAudio)
      bytes.insert(bytes.end(), wave.begin() + 44, wave.end());
    bytes.insert(bytes.end(), layout.mAfter.begin(), layout.mAfter.end());
    if (layout.mAfter == odd)
      bytes.insert(bytes.end(), list.begin(), list.end());
    WriteBytes(dir / "open.wav", bytes);

    const RunResult run = RunHost({"process", dir / "open.wav", dir / "out.wav"});
    if (layout.mAudio)
    {
      EXPECT_EQ(run.mExitCode, 0) << run.mErr;
      EXPECT_EQ(ReadBytes(dir / "out.wav"), ReadBytes(dir / "plain.wav"));
    }
    else
    {
      EXPECT_EQ(run.mExitCode, 1);
      EXPECT_EQ(run.mErr, "quendale-host: " + dir / "open.wav" + " holds no audio to process\n");
    }
    unlink((dir / "out.wav").c_str());
  }
}

// The rate a header gives is named when the plug-in does not take it or the program cannot keep it
// (sound files here hold whole numbers of Hz in an int), never read as another.
TEST(HostInput, RatesInHeadersAreNamedNeverMisread)
{
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct RateCase
  {
    int mContainer;
    double mRate;
    const char* mNamed; // the rate as the message names it; null: the file is processed at that rate
    bool mInRange;      // the plug-in takes the rate (the program cannot keep it)
  };
  const RateCase cases[] = {
      {SF_FORMAT_CAF, 0.0, "0", false},        {SF_FORMAT_CAF, -44100.0, "-44100", false},
      {SF_FORMAT_CAF, kNaN, "nan", false},     {SF_FORMAT_CAF, kInf, "inf", false},
      {SF_FORMAT_CAF, -kInf, "-inf", false},   {SF_FORMAT_CAF, 0.4, "0.4", true},
      {SF_FORMAT_CAF, 1e-30, "1e-30", true},   {SF_FORMAT_CAF, 44100.5, "44100.5", true},
      {SF_FORMAT_CAF, 3e9, "3000000000", false}, {SF_FORMAT_CAF, 1e300, "1e+300", false},
      {SF_FORMAT_CAF, 48000.0, nullptr, true}, {SF_FORMAT_WAV, 2147483648.0, "2147483648", false},
      {SF_FORMAT_WAV, 4294967295.0, "4294967295", false}, {SF_FORMAT_WAV, 0.0, "0", false},
      {SF_FORMAT_WAV, 1500000000.0, "1500000000", false}, {SF_FORMAT_WAV, 48000.0, nullptr, true},
      {SF_FORMAT_AU, 3000000000.0, "3000000000", false}, {SF_FORMAT_AIFF, kNaN, "nan", false},
      {SF_FORMAT_AIFF, kInf, "inf", false},    {SF_FORMAT_AIFF, 1e30, "1e+30", false},
      {SF_FORMAT_AIFF, 0.0, "0", false},       {SF_FORMAT_AIFF, 0.4, "0.4", true},
      {SF_FORMAT_AIFF, 22050.5, "22050.5", true}, {SF_FORMAT_AIFF, 48000.0, nullptr, true},
  };
  for (const RateCase& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.mContainer) + " at " + std::to_string(c.mRate) + " Hz");
    const ScratchDir dir;
    WriteSignal(dir / "in", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames, c.mContainer);
    std::vector<unsigned char> bytes = ReadBytes(dir / "in");
    switch (c.mContainer)
    {
    case SF_FORMAT_CAF:
    {
      std::uint64_t bits = 0;
      std::memcpy(&bits, &c.mRate, sizeof(bits));
      PutBig(bytes, 20, bits, 8); // the desc chunk's first field
      break;
    }
    case SF_FORMAT_WAV: PutLittle(bytes, 24, static_cast<std::uint64_t>(c.mRate), 4); break;
    case SF_FORMAT_AU: PutBig(bytes, 16, static_cast<std::uint64_t>(c.mRate), 4); break;
    default:
    {
      // The COMM chunk's 80-bit rate: sign and exponent, then a mantissa with its integer bit.
      const std::size_t at = Find(bytes, "COMM") + 16;
      int exponent = 0;
      const double mantissa = std::frexp(c.mRate, &exponent);
      if (std::isnan(c.mRate) || std::isinf(c.mRate))
      {
        PutBig(bytes, at, 0x7FFF, 2);
        PutBig(bytes, at + 2, std::isnan(c.mRate) ? 0xC000000000000000u : 0x8000000000000000u, 8);
      }
      else if (c.mRate == 0.0)
      {
        PutBig(bytes, at, 0, 2);
        PutBig(bytes, at + 2, 0, 8);
      }
      else
      {
        PutBig(bytes, at, static_cast<std::uint64_t>(exponent - 1 + 16383), 2);
        PutBig(bytes, at + 2, static_cast<std::uint64_t>(std::ldexp(mantissa, 64)), 8);
      }
    }
    }
    WriteBytes(dir / "in", bytes);

    const RunResult run = RunHost({"process", dir / "in", dir / "out"});
    if (!c.mNamed)
    {
      EXPECT_EQ(run.mExitCode, 0) << run.mErr;
      EXPECT_NE(run.mOut.find("rate:     48000 Hz\n"), std::string::npos) << run.mOut;
      continue;
    }
    EXPECT_EQ(run.mExitCode, 1);
    const std::string named = std::string(c.mNamed) + " Hz";
    EXPECT_EQ(run.mErr, "quendale-host: " +
                            (c.mInRange ? dir / "in" + " has a sample rate of " + named +
                                              ", which the program cannot keep: it reads and writes whole "
                                              "numbers of Hz up to 2147483647"
                                        : "the plug-in does not run at " + named +
                                              " (it takes rates from 1e-30 Hz to 1 GHz)") +
                            "\n");
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"in"});
  }
}

// libmpg123 prints its own notices on stderr (an MP3 cut short leaves its Xing header's size off);
// a run that succeeds says only its CPU time there.
TEST(HostInput, CutMp3RendersWithOneLineOnStderr)
{
  const ScratchDir dir;
  WriteSignal(dir / "in.mp3", ESignal::kLoud, 44100, 2, SF_FORMAT_MPEG_LAYER_III, 44100, SF_FORMAT_MPEG);
  std::vector<unsigned char> bytes = ReadBytes(dir / "in.mp3");
  bytes.resize(bytes.size() - 1000);
  WriteBytes(dir / "in.mp3", bytes);
  const RunResult run = RunHost({"process", dir / "in.mp3", dir / "out.wav", "--format", "pcm16"});
  EXPECT_EQ(run.mExitCode, 0) << run.mErr;
  const std::vector<std::string> lines = Lines(run.mErr);
  ASSERT_EQ(lines.size(), 1u) << run.mErr;
  EXPECT_EQ(lines[0].rfind("dsp_cpu=", 0), 0u) << lines[0];
}

} // namespace
