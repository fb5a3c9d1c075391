#pragma once

#include <string>

typedef struct _XDisplay Display;

namespace igtest
{

// What a top-level window tells the window manager, read back from the X server: its class
// (WM_CLASS) and its smallest and largest size (WM_NORMAL_HINTS), in pixels.
struct WindowManagerHints
{
  std::string instanceName;
  std::string className;
  bool hasSizeLimits = false; // both the smallest and the largest size are given
  int minWidth = 0;
  int minHeight = 0;
  int maxWidth = 0;
  int maxHeight = 0;
};

// The window's hints as the server has them now; fields it lacks keep their defaults.
WindowManagerHints ReadWindowManagerHints(Display* display, unsigned long window);

} // namespace igtest
