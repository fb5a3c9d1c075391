#include "igraphics/XErrorTrap.h"

#include <X11/Xlib.h>

#include <atomic>
#include <mutex>

namespace iplug::igraphics
{

namespace
{
// The watched connections. The handler may run on any thread that uses any connection, so it reads
// them without a lock; a slot's log is set before its display, and the display cleared first.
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
    if (slot.mDisplay.load(std::memory_order_acquire) == display)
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
  Slot* free = nullptr;
  for (Slot& slot : gSlots)
    if (slot.mDisplay.load(std::memory_order_relaxed) == nullptr)
    {
      free = &slot;
      break;
    }
  if (free == nullptr)
    return false;
  free->mLog.store(log, std::memory_order_relaxed);
  free->mDisplay.store(display, std::memory_order_release);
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
      slot.mDisplay.store(nullptr, std::memory_order_release);
      slot.mLog.store(nullptr, std::memory_order_relaxed);
      --gWatched;
      break;
    }
  if (gWatched > 0 || !gInstalled)
    return;
  // Only our own handler is put back: one installed since then stays the process's.
  const XErrorHandler current = XSetErrorHandler(gPrevious.load(std::memory_order_relaxed));
  if (current == TrapError)
    gInstalled = false;
  else
    XSetErrorHandler(current);
}

} // namespace iplug::igraphics
