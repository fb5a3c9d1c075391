/*
 * Keeps the live timers in one process-wide list guarded by a recursive mutex. Create adds a new
 * timer and the destructor removes it. RunDue walks the list while holding the lock, so destroying
 * a timer on another thread waits until a running tick ends.
 */
#include "iplug/Timer.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace iplug
{

namespace
{
// The live timers. Recursive, so that a tick may create or destroy timers.
struct Registry
{
  std::recursive_mutex mutex;
  std::vector<Timer*> timers;
};

Registry& GetRegistry()
{
  static Registry registry;
  return registry;
}
} // namespace

std::unique_ptr<Timer> Timer::Create(TimerFunction function, uint32_t intervalMs)
{
  std::unique_ptr<Timer> timer(new Timer(std::move(function), intervalMs));
  auto& registry = GetRegistry();
  std::lock_guard<std::recursive_mutex> guard(registry.mutex);
  registry.timers.push_back(timer.get());
  return timer;
}

Timer::Timer(TimerFunction function, uint32_t intervalMs)
    : mFunction(std::move(function)), mIntervalMs(intervalMs), mNextDue(Clock::now() + std::chrono::milliseconds(intervalMs))
{
}

Timer::~Timer()
{
  auto& registry = GetRegistry();
  std::lock_guard<std::recursive_mutex> guard(registry.mutex);
  registry.timers.erase(std::remove(registry.timers.begin(), registry.timers.end(), this), registry.timers.end());
}

int Timer::RunDue(Clock::time_point now)
{
  auto& registry = GetRegistry();
  std::lock_guard<std::recursive_mutex> guard(registry.mutex);
  int fired = 0;
  // Index loop: a tick may add or remove timers.
  for (size_t i = 0; i < registry.timers.size(); ++i)
  {
    Timer* timer = registry.timers[i];
    if (now < timer->mNextDue)
      continue;
    // The next due time counts from now, not from the missed due time. With a 100 ms interval and
    // a tick 30 ms late, the timer fires next at now + 100 and never twice to catch up.
    timer->mNextDue = now + std::chrono::milliseconds(timer->mIntervalMs);
    timer->Fire();
    ++fired;
  }
  return fired;
}

} // namespace iplug
