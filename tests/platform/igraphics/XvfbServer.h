#pragma once

#include <string>
#include <sys/types.h>

namespace igtest
{

// A private X server (Xvfb) for window tests: started on a display number it picks itself, and
// stopped when this object goes. Start sets $DISPLAY to it.
class XvfbServer
{
public:
  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // False (with the reason in Error()) when Xvfb is not installed or did not come up within 20 s.
  bool Start();
  const std::string& Display() const { return mDisplay; }
  const std::string& Error() const { return mError; }

private:
  pid_t mPid = -1;
  std::string mDisplay;
  std::string mError;
};

} // namespace igtest
