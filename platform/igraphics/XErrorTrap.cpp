#include "igraphics/XErrorTrap.h"

#include <X11/Xlib.h>

#include <atomic>
#include <mutex>

namespace iplug::igraphics
{

namespace
{
// The watched connections. The handler may run on any thread that uses any connection, so it reads
// them without a lock; a log is only used by the handler on its connection's thread, which set it.
struct Slot
{
  std::atomic<Display*> mDisplay{nullptr};
  std::atomic<XErrorTrap::Log*> mLog{nullptr};
};

Slot gSlots[XErrorTrap::kMaxConnections];
std::mutex gInstallMutex; // Watch and Release
int gWatched = 0;
bool gInstalled = false;
std::atomic<XErrorHandler> gPrevious{nullptr};

int TrapError(Display* display, XErrorEvent* event)
{
  for (Slot& slot : gSlots)
    if (slot.mDisplay.load(std::memory_order_relaxed) == display)
    {
      XErrorTrap::Log* log = slot.mLog.load(std::memory_order_relaxed);
      if (log->mCount++ == 0)
      {
        log->mErrorCode = event->error_code;
        log->mRequestCode = event->request_code;
        log->mResourceID = event->resourceid;
      }
      return 0;
    }
  const XErrorHandler previous = gPrevious.load(std::memory_order_relaxed);
  return previous != nullptr ? previous(display, event) : 0;
}
} // namespace

bool XErrorTrap::Watch(Display* display, Log* log)
{
  const std::lock_guard<std::mutex> lock(gInstallMutex);
  Slot* empty = nullptr;
  for (Slot& slot : gSlots)
    if (slot.mDisplay.load(std::memory_order_relaxed) == nullptr)
    {
      empty = &slot;
      break;
    }
  if (empty == nullptr)
    return false;
  empty->mLog.store(log, std::memory_order_relaxed);
  empty->mDisplay.store(display, std::memory_order_relaxed);
  ++gWatched;
  if (!gInstalled)
  {
    gPrevious.store(XSetErrorHandler(TrapError), std::memory_order_relaxed);
    gInstalled = true;
  }
  return true;
}

void XErrorTrap::Release(Display* display)
{
  const std::lock_guard<std::mutex> lock(gInstallMutex);
  for (Slot& slot : gSlots)
    if (slot.mDisplay.load(std::memory_order_relaxed) == display && display != nullptr)
    {
      slot.mDisplay.store(nullptr, std::memory_order_relaxed);
      slot.mLog.store(nullptr, std::memory_order_relaxed);
      --gWatched;
      break;
    }
  if (gWatched > 0 || !gInstalled)
    return;
  // Only our own handler is taken away: one installed on top of it since stays the process's (it is
  // put back at once; meanwhile errors meet the handler from before ours).
  const XErrorHandler current = XSetErrorHandler(gPrevious.load(std::memory_order_relaxed));
  if (current == TrapError)
    gInstalled = false;
  else
    XSetErrorHandler(current);
}

} // namespace iplug::igraphics
