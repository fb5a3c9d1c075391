#pragma once

#include <signal.h>

// Catches Ctrl-C and termination for its lifetime, so that a long run can end cleanly (an unfinished
// output removed, or a player stopped and its output kept) instead of being killed mid-write. One
// guard at a time. [host main thread]
class InterruptGuard
{
public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  // An interrupt or termination arrived since the guard was made.
  static bool Interrupted();

private:
  struct sigaction mOldInt = {};
  struct sigaction mOldTerm = {};
};
