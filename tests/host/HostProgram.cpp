/*
 * Runs a program as a child process and gathers its exit status and output, together with helpers
 * that set up files, arguments and directory snapshots for tests of the host program. ProgramRun
 * starts the child with posix_spawn, sending stdout and stderr to files in its own scratch
 * directory unless descriptors are given. A file-size limit and an ignored SIGXFSZ are set on this
 * process only around the spawn, so that the child inherits them. Running polls the child without
 * blocking, and Wait polls until a timeout and then kills it. Both reach Collect at most once,
 * which reads the captured files. The wait helpers poll the scratch folder or /proc until the
 * child reaches a given state.
 */
#include "HostProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The process environment, walked by ProgramRun to build the child's environment.
extern char** environ;

namespace
{
// What a directory holds, entry by entry, with the folders in it (not those links lead to): kind
// and permissions, owner, and the contents of a file (its size and hash) or the target of a link. Two
// snapshots differ when any file was touched.
constexpr off_t kMaxHashedBytes = 1 << 26;

// Recurses with keys relative to base, so a file in a subfolder gets a key such as "sub/file".
// Because lstat is used, a link to a folder is recorded as a link and is not entered.
void DescribeEntries(const std::filesystem::path& dir, const std::filesystem::path& base,
                     std::map<std::string, std::string>& entries)
{
  for (const auto& entry : std::filesystem::directory_iterator(dir))
  {
    struct stat status = {};
    lstat(entry.path().c_str(), &status);
    std::string description = std::to_string(status.st_mode) + " " + std::to_string(status.st_uid);
    if (S_ISLNK(status.st_mode))
      description += " -> " + std::filesystem::read_symlink(entry.path()).string();
    else if (S_ISREG(status.st_mode) && status.st_size > kMaxHashedBytes)
      // A large (sparse) file is known by its size, inode and modification time: reading it would
      // take long.
      description += " " + std::to_string(status.st_size) + " bytes, inode " + std::to_string(status.st_ino) +
                     ", modified " + std::to_string(status.st_mtim.tv_sec) + "." +
                     std::to_string(status.st_mtim.tv_nsec);
    else if (S_ISREG(status.st_mode))
    {
      // Hashing with std::hash only makes snapshots comparable within one run of the tests, where
      // both snapshots are taken.
      const std::vector<unsigned char> bytes = ReadBytes(entry.path());
      description += " " + std::to_string(bytes.size()) + " bytes, hash " +
                     std::to_string(std::hash<std::string>()(std::string(bytes.begin(), bytes.end())));
    }
    else if (S_ISDIR(status.st_mode))
      DescribeEntries(entry.path(), base, entries);
    // A folder's own entry is written after its children have been added by the recursive call.
    entries[entry.path().lexically_relative(base).string()] = description;
  }
}

// A file that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
} // namespace

ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& arguments,
                       long long fileSizeLimit, const std::vector<std::string>& environment,
                       int standardOutput, int input, int standardError, bool limitSendsSignal)
{
  // mCapture is a member, so its folder exists before the body runs; these files are created only
  // for the streams that are not redirected.
  const std::string outPath = mCapture / "stdout";
  const std::string errPath = mCapture / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A given descriptor is duplicated onto the child's stdout; otherwise the capture file is
  // created or truncated.
  if (standardOutput >= 0)
    posix_spawn_file_actions_adddup2(&actions, standardOutput, STDOUT_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  if (standardError >= 0)
    posix_spawn_file_actions_adddup2(&actions, standardError, STDERR_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  // Without a descriptor, the child keeps this process's stdin.
  if (input >= 0)
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);

  // argv[0] is the program path. The pointers refer to the strings passed in, which outlive the
  // spawn call.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  // Dispositions set to ignore pass to the program; every other one starts at its default.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigfillset(&defaults);
  // For example, a limit of 1000 with limitSendsSignal false gives true; a limit of -1 gives
  // false, and no limit is set.
  const bool ignoreLimitSignal = fileSizeLimit >= 0 && !limitSendsSignal;
  // Leaving SIGXFSZ out of the set keeps the SIG_IGN installed below in effect in the child.
  if (ignoreLimitSignal)
    sigdelset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  // The limit and the ignored SIGXFSZ are this process's for the moment the program starts: it
  // inherits both, and nothing else is written meanwhile.
  struct rlimit previousLimit = {};
  // Saved so that this process gets its own limit back straight after the spawn.
  getrlimit(RLIMIT_FSIZE, &previousLimit);
  struct sigaction previousAction = {};
  if (fileSizeLimit >= 0)
  {
    if (ignoreLimitSignal)
    {
      struct sigaction ignore = {};
      ignore.sa_handler = SIG_IGN;
      sigaction(SIGXFSZ, &ignore, &previousAction);
    }
    // Only the soft limit changes; the hard limit stays as it was.
    const struct rlimit limit = {static_cast<rlim_t>(fileSizeLimit), previousLimit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }

  // This process's environment, with the given entries in place of those of the same names.
  std::vector<std::string> entries = environment;
  // Given entries come first. An inherited entry is kept only when no given entry starts with its
  // "NAME=". Because the '=' is included, a given "PATH=x" replaces "PATH=..." but not
  // "PATHX=...".
  for (char** entry = environ; *entry; ++entry)
  {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('=') + 1);
    if (std::none_of(environment.begin(), environment.end(),
                     [&](const std::string& given) { return given.rfind(name, 0) == 0; }))
      entries.push_back(text);
  }
  // envp points into entries, so entries must not grow after this.
  std::vector<char*> envp;
  for (std::string& entry : entries)
    envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  // Restored whether or not the spawn succeeded. The child already holds its own copies.
  if (fileSizeLimit >= 0)
  {
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    if (ignoreLimitSignal)
      sigaction(SIGXFSZ, &previousAction, nullptr);
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // On failure, mEnded makes Running false and Wait return the default result, whose exit code is
  // -1.
  if (spawned != 0)
  {
    ADD_FAILURE() << "cannot start " << program;
    mEnded = true;
    return;
  }
  mPid = pid;
}

// Kills and reaps a child that is still running so no zombie is left. mCapture is removed after
// this body runs.
ProgramRun::~ProgramRun()
{
  if (!mEnded && mPid > 0)
  {
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
  }
}

// Only one of mExitCode and mSignal is set; the other keeps its default. A stream that went to a
// descriptor has no capture file and reads as empty.
void ProgramRun::Collect(int status)
{
  mEnded = true;
  if (WIFEXITED(status))
    mResult.mExitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status))
    mResult.mSignal = WTERMSIG(status);
  mResult.mOut = ReadText(mCapture / "stdout");
  mResult.mErr = ReadText(mCapture / "stderr");
}

// After Collect, waitpid is never called again for this pid.
bool ProgramRun::Running()
{
  if (mEnded || mPid <= 0)
    return false;
  int status = 0;
  if (waitpid(mPid, &status, WNOHANG) == mPid)
    Collect(status);
  return !mEnded;
}

// Later calls return the stored result.
RunResult ProgramRun::Wait(double timeoutSeconds)
{
  if (mEnded || mPid <= 0)
    return mResult;
  int status = 0;
  if (timeoutSeconds >= 0.0)
  {
    // Polls every 10 ms, so a timeout of 2.0 seconds allows about 200 checks.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (Running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (mEnded)
      return mResult;
    // After SIGKILL, the blocking waitpid below reaps the child, and its result shows signal 9. A
    // negative timeout goes straight to that wait.
    kill(mPid, SIGKILL);
  }
  waitpid(mPid, &status, 0);
  Collect(status);
  return mResult;
}

// Does nothing once the child has been reaped, so a pid reused by another process is not
// signalled.
void ProgramRun::Signal(int signal)
{
  if (!mEnded && mPid > 0)
    kill(mPid, signal);
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments)
{
  ProgramRun run(program, arguments);
  return run.Wait();
}

RunResult RunHost(const std::vector<std::string>& arguments)
{
  return RunProgram(QUENDALE_HOST_PROGRAM, arguments);
}

// -1 for each descriptor keeps the captured stdout and stderr and this process's stdin.
RunResult RunHostWithFileSizeLimit(const std::vector<std::string>& arguments, long long fileSizeLimit,
                                   bool sendsSignal)
{
  ProgramRun run(QUENDALE_HOST_PROGRAM, arguments, fileSizeLimit, {}, -1, -1, -1, sendsSignal);
  return run.Wait();
}

RunResult RunHostWithFailingCall(const std::vector<std::string>& arguments, const FailingCall& call,
                                 bool& made, int standardOutput)
{
  const ScratchDir reportDir;
  // The report file is made in a fresh folder, so its presence after the run can only come from
  // this run.
  const std::string report = reportDir / "made";
  // The library is not built with the sanitizers: it comes first, ahead of their runtime.
  const char* asan = std::getenv("ASAN_OPTIONS");
  // LD_PRELOAD given here replaces any inherited one. The test's own ASAN_OPTIONS are kept and
  // joined with ':'. QUENDALE_NO_EXCHANGE is empty unless mNoExchange is set.
  ProgramRun run(
      QUENDALE_HOST_PROGRAM, arguments, -1,
      {std::string("LD_PRELOAD=") + QUENDALE_FAILING_CALLS, "QUENDALE_FAIL_CALL=" + call.mCall,
       "QUENDALE_FAIL_NTH=" + std::to_string(call.mNth), "QUENDALE_FAIL_ERRNO=" + std::to_string(call.mError),
       "QUENDALE_FAIL_PATH=" + call.mPath, "QUENDALE_FAIL_REPORT=" + report,
       std::string("QUENDALE_NO_EXCHANGE=") + (call.mNoExchange ? "1" : ""),
       std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0"},
      standardOutput);
  const RunResult result = run.Wait();
  made = access(report.c_str(), F_OK) == 0;
  return result;
}

bool WaitForTemporaryFile(const ScratchDir& dir, ProgramRun& run)
{
  // 2000 rounds of 5 ms allow about 10 seconds. The loop stops early once the child ends.
  for (int i = 0; i < 2000 && run.Running(); ++i)
  {
    for (const std::string& name : dir.Files())
      if (name.rfind(".partial-", 0) == 0)
        return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

bool WaitUntilWaiting(ProgramRun& run)
{
  // The first field of this file is a system call number while the process is blocked. When it is
  // a word instead, the read fails, number stays -1 and the loop tries again.
  const std::string syscall = "/proc/" + std::to_string(run.Pid()) + "/syscall";
  for (int i = 0; i < 5000 && run.Running(); ++i)
  {
    // The number of the system call it is blocked in comes first.
    std::ifstream file(syscall);
    long number = -1;
    if (file >> number && number == SYS_ppoll)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

bool FeedFifo(const std::string& path, const std::vector<unsigned char>& bytes)
{
  int fifo = -1;
  for (int i = 0; i < 1000 && fifo < 0; ++i)
  {
    // A non-blocking open for writing fails until a reader has the FIFO open, so the loop retries
    // for up to 1000 times 5 ms.
    fifo = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fifo < 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (fifo < 0)
    return false;
  // Clears O_NONBLOCK so the writes below block instead of returning early.
  fcntl(fifo, F_SETFL, 0);
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  // With SIGPIPE ignored, a reader that closes early makes write fail, which ends the loop. The
  // result is still true even though not every byte was written.
  sigaction(SIGPIPE, &ignore, &previous);
  for (std::size_t done = 0; done < bytes.size();)
  {
    const ssize_t written = write(fifo, bytes.data() + done, bytes.size() - done);
    if (written <= 0)
      break;
    done += static_cast<std::size_t>(written);
  }
  sigaction(SIGPIPE, &previous, nullptr);
  close(fifo);
  return true;
}

ScratchDir::ScratchDir()
{
  const char* base = std::getenv("TMPDIR");
  // A TMPDIR that is unset or empty falls back to /tmp. mkdtemp replaces the X's in place.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/quendale-host-test-XXXXXX";
  if (mkdtemp(pattern.data()))
    mPath = pattern;
  else
    ADD_FAILURE() << "cannot make a scratch directory";
}

ScratchDir::~ScratchDir()
{
  // The error_code overload keeps a failed removal from throwing out of the destructor. An empty
  // mPath, left by a failed mkdtemp, removes nothing.
  std::error_code ignored;
  if (!mPath.empty())
    std::filesystem::remove_all(mPath, ignored);
}

std::vector<std::string> ScratchDir::Files() const
{
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(mPath))
    names.push_back(entry.path().filename().string());
  // Sorted so that tests can compare the list with a fixed vector. Only names at the top level are
  // listed.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> InDir(const ScratchDir& dir, const std::vector<std::string>& arguments)
{
  std::vector<std::string> expanded;
  for (const std::string& argument : arguments)
    expanded.push_back(!argument.empty() && argument[0] == '@' ? dir / argument.substr(1) : argument);
  return expanded;
}

std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream stream(text);
  // For example, "a\n\nb" gives "a", "" and "b", and "" gives no lines.
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);
  return lines;
}

std::string WithoutFontNotice(const std::string& err)
{
  std::string rest = err;
#if !QUENDALE_EDITOR_FONT
  const std::string notice = "igraphics: font \"Poppins-Medium.ttf\" not found; texts use the default face\n";
  // Only the first occurrence is removed.
  if (const size_t at = rest.find(notice); at != std::string::npos)
    rest.erase(at, notice.size());
#endif
  return rest;
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> Snapshot(const std::string& dir)
{
  std::map<std::string, std::string> entries;
  // dir is also the base, so keys are relative to it and dir itself has no entry.
  DescribeEntries(dir, dir, entries);
  return entries;
}
