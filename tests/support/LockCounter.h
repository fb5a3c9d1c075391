#pragma once

#include <cstddef>

// Counts lock acquisitions (pthread mutexes, recursive ones and those behind std::mutex included,
// and read-write locks) made on the thread that created a CountLocks scope, while that scope lives.
// Link LockCounter.cpp into a test program: it interposes the pthread lock functions. Not available
// under ThreadSanitizer, which owns those functions itself.
class CountLocks
{
public:
  CountLocks();
  ~CountLocks();

  CountLocks(const CountLocks&) = delete;
  CountLocks& operator=(const CountLocks&) = delete;

  size_t Count() const;

  // False where the lock functions cannot be interposed (a ThreadSanitizer build).
  static bool Available();
};
