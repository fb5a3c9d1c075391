/*
 * Reads a window's WM_CLASS and WM_NORMAL_HINTS through Xlib into a WindowManagerHints; a query
 * that fails leaves that part at its defaults.
 */
#include "platform/igraphics/WindowManagerHints.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace igtest
{

WindowManagerHints ReadWindowManagerHints(Display* display, unsigned long window)
{
  WindowManagerHints read;
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint) != 0)
  {
    read.instanceName = hint.res_name != nullptr ? hint.res_name : "";
    read.className = hint.res_class != nullptr ? hint.res_class : "";
    // Xlib allocated these strings; they are copied into std::string above before being freed.
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  XSizeHints sizes{};
  long supplied = 0;
  if (XGetWMNormalHints(display, window, &sizes, &supplied) != 0)
  {
    // Size limits count only when both the minimum and maximum flags are set.
    read.hasSizeLimits = (sizes.flags & (PMinSize | PMaxSize)) == (PMinSize | PMaxSize);
    read.minWidth = sizes.min_width;
    read.minHeight = sizes.min_height;
    read.maxWidth = sizes.max_width;
    read.maxHeight = sizes.max_height;
  }
  return read;
}

} // namespace igtest
