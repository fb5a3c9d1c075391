#pragma once

typedef struct _XDisplay Display;

namespace iplug::igraphics
{

// Keeps X errors on the editors' own connections from ending the process. Xlib has one error handler
// for the whole process, whose default prints the error and exits: a window destroyed by another
// program (a host closing its own window first) would take the host down with the editor. While a
// connection is watched, its errors are counted into its log and go no further; errors on every other
// connection go to the handler that was installed before. The handler is installed with the first
// watched connection and put back with the last, unless another handler was installed on top of ours
// in the meantime (that one may pass errors on to ours, so ours stays, passing them on in turn).
// Watch and Release are called on the thread that uses the connection, and the log is read there:
// Xlib calls the handler on the thread whose call read the error.
class XErrorTrap
{
public:
  // The errors of one connection since the last look.
  struct Log
  {
    int mCount = 0;
    // The first of them.
    unsigned char mErrorCode = 0;
    unsigned char mRequestCode = 0;
    unsigned long mResourceID = 0;
  };

  static constexpr int kMaxConnections = 64;

  // False when kMaxConnections are already watched: the connection's errors then take the previous
  // handler's course.
  static bool Watch(Display* display, Log* log);
  // Call after XSync, before XCloseDisplay: a connection that is closed may be reused by another.
  static void Release(Display* display);
};

} // namespace iplug::igraphics
