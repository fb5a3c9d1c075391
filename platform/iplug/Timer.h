#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace iplug
{

// A periodic timer serviced by the user-interface thread. The host's user-interface loop calls
// RunDue regularly; every live timer whose period has passed since it last fired runs there.
// Tests drive ticks deterministically with Fire or with RunDue and a chosen clock value.
class Timer
{
public:
  using Clock = std::chrono::steady_clock;
  using TimerFunction = std::function<void(Timer&)>;

  // [any thread] Registers a timer that fires every intervalMs milliseconds from now on.
  static std::unique_ptr<Timer> Create(TimerFunction function, uint32_t intervalMs);

  // [user-interface thread] Fires the timers that are due at now. Returns how many fired.
  static int RunDue(Clock::time_point now);

  // Unregisters; waits for a tick of this timer running on another thread to finish.
  ~Timer();

  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Runs the timer's function once on the calling thread.
  void Fire() { mFunction(*this); }

  uint32_t GetInterval() const { return mIntervalMs; }

private:
  Timer(TimerFunction function, uint32_t intervalMs);

  TimerFunction mFunction;
  uint32_t mIntervalMs;
  Clock::time_point mNextDue;
};

} // namespace iplug
