#include "host/ErrorOutput.h"

#include "host/InterruptGuard.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <poll.h>
#include <unistd.h>

namespace
{
// How long stderr may take, once a signal has arrived, to take what is left of a text.
constexpr auto kGrace = std::chrono::milliseconds(100);
} // namespace

bool WriteError(const std::string& text)
{
  using Clock = std::chrono::steady_clock;
  const char* at = text.data();
  std::size_t left = text.size();
  bool bounded = false;
  Clock::time_point deadline;
  while (left > 0)
  {
    if (!InterruptGuard::Interrupted())
    {
      // A signal ends this wait, even one that arrives just before it.
      if (!InterruptGuard::WaitUntilReady(STDERR_FILENO, POLLOUT))
      {
        if (InterruptGuard::Interrupted())
          continue;
        return false;
      }
    }
    else
    {
      if (!bounded)
      {
        bounded = true;
        deadline = Clock::now() + kGrace;
      }
      // Never past the deadline; a further signal ends the wait too.
      const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      pollfd wanted = {STDERR_FILENO, POLLOUT, 0};
      if (remaining.count() <= 0 || poll(&wanted, 1, static_cast<int>(remaining.count())) <= 0 ||
          (wanted.revents & POLLOUT) == 0)
        return false;
    }
    // No more than a pipe takes in one piece: a pipe that is ready takes that much without waiting.
    const ssize_t written = write(STDERR_FILENO, at, std::min<std::size_t>(left, PIPE_BUF));
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    at += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}
