#pragma once

#include <string>

namespace iplug::igraphics
{

// Keys the value-entry field understands besides printable text.
enum EVirtualKey
{
  kVK_NONE = 0,
  kVK_BACK,
  kVK_RETURN,
  kVK_ESCAPE,
  kVK_LEFT,
  kVK_RIGHT,
  kVK_HOME,
  kVK_END,
  kVK_DELETE
};

// One key press: a virtual key, or printable text (UTF-8) with kVK_NONE.
struct IKeyPress
{
  int VK = kVK_NONE;
  std::string utf8;
  bool S = false;

  IKeyPress() = default;
  IKeyPress(int vk) : VK(vk) {}
  IKeyPress(const char* text) : utf8(text != nullptr ? text : "") {}
};

} // namespace iplug::igraphics
