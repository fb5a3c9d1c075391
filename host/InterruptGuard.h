#pragma once

#include <signal.h>

#include <string>
#include <vector>

// Catches, for its lifetime, every signal that would otherwise end the program on the spot: Ctrl-C
// and termination, a closed terminal or pipe, timers, the user signals, a file-size or CPU limit. A
// run then ends cleanly instead of being killed mid-write: its unfinished outputs removed and one
// line said, or a player stopped and its output kept. A signal that was ignored when the program
// started (nohup) stays ignored. A system call the signal lands in is not restarted: it fails with
// EINTR, and the program notices the signal where it checks Interrupted(). A wait that could last
// (a pipe or a FIFO with no writer, a stalled stream) goes through WaitUntilReady, which a signal
// always ends, even one that arrives just before the wait begins. One guard at a time. [host main
// thread]
class InterruptGuard
{
public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  // A caught signal arrived since the guard was made (or since Acknowledge). [any thread]
  static bool Interrupted();
  // What ended the run, for its one line: "interrupted (SIGHUP)".
  static std::string Describe();
  // The exit status of a run a signal ended, as shells report one: 128 + the signal's number.
  static int ExitCode();
  // Waits until the descriptor is ready for events (POLLIN, POLLOUT), as poll does, or a caught
  // signal has arrived: false then (and for a failed wait, errno set). Without a guard it only waits.
  static bool WaitUntilReady(int descriptor, short events);
  // The signal was taken as the normal end of what was running (a player stopped by Ctrl-C); a
  // later one counts again.
  static void Acknowledge();

private:
  struct Previous
  {
    int mSignal;
    struct sigaction mAction;
  };
  std::vector<Previous> mPrevious;
};
