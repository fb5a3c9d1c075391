#include "support/LockCounter.h"

namespace
{
thread_local bool tCounting = false;
thread_local size_t tCount = 0;
} // namespace

CountLocks::CountLocks()
{
  tCount = 0;
  tCounting = true;
}

CountLocks::~CountLocks() { tCounting = false; }

size_t CountLocks::Count() const { return tCount; }

#if defined(__SANITIZE_THREAD__)

bool CountLocks::Available() { return false; }

#else

#include <atomic>
#include <dlfcn.h>
#include <pthread.h>

bool CountLocks::Available() { return true; }

namespace
{
// The next definition of a lock function (the C library's, or a sanitizer's in front of it), looked
// up once without a guarded static, since the guard itself may lock.
template <typename Fn>
Fn Next(std::atomic<Fn>& cache, const char* name)
{
  Fn fn = cache.load(std::memory_order_acquire);
  if (!fn)
  {
    fn = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
    cache.store(fn, std::memory_order_release);
  }
  return fn;
}

void Counted()
{
  if (tCounting)
    ++tCount;
}

using MutexFn = int (*)(pthread_mutex_t*);
using RwFn = int (*)(pthread_rwlock_t*);
std::atomic<MutexFn> sMutexLock{nullptr};
std::atomic<MutexFn> sMutexTryLock{nullptr};
std::atomic<RwFn> sRdLock{nullptr};
std::atomic<RwFn> sWrLock{nullptr};
} // namespace

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
  Counted();
  return Next(sMutexLock, "pthread_mutex_lock")(mutex);
}

extern "C" int pthread_mutex_trylock(pthread_mutex_t* mutex)
{
  Counted();
  return Next(sMutexTryLock, "pthread_mutex_trylock")(mutex);
}

extern "C" int pthread_rwlock_rdlock(pthread_rwlock_t* lock)
{
  Counted();
  return Next(sRdLock, "pthread_rwlock_rdlock")(lock);
}

extern "C" int pthread_rwlock_wrlock(pthread_rwlock_t* lock)
{
  Counted();
  return Next(sWrLock, "pthread_rwlock_wrlock")(lock);
}

#endif
