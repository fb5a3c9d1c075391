/*
 * Runs Xvfb as a child process, learns the display number it chose through a pipe passed with
 * -displayfd, and points DISPLAY at it; the destructor sends SIGTERM and waits for the child.
 */
#include "platform/igraphics/XvfbServer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace igtest
{

bool XvfbServer::Start()
{
  int fds[2];
  if (pipe(fds) != 0)
  {
    mError = "pipe failed";
    return false;
  }
  // The write end's number is formatted before fork so the child passes it as an argument.
  const std::string fd = std::to_string(fds[1]);
  mPid = fork();
  if (mPid == 0)
  {
    close(fds[0]);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0)
    {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    // Reached only if exec fails; exiting closes the child's write end, so the parent's read ends.
    _exit(127);
  }
  // The parent drops its write end so that a read returns 0 once the child has gone.
  close(fds[1]);
  if (mPid < 0)
  {
    close(fds[0]);
    mError = "fork failed";
    return false;
  }
  // Xvfb writes its display number, then a newline, once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // The 20-second wait applies to each byte; a timeout or poll error ends the loop with whatever
  // was read.
  while (poll(&p, 1, 20000) > 0)
  {
    char c = 0;
    const ssize_t n = read(fds[0], &c, 1);
    if (n <= 0 || c == '\n')
      break;
    number += c;
  }
  close(fds[0]);
  // An empty number covers a timeout, end of file or a failed exec.
  if (number.empty())
  {
    mError = "Xvfb did not start (is the xvfb package installed?)";
    kill(mPid, SIGTERM);
    waitpid(mPid, nullptr, 0);
    mPid = -1;
    return false;
  }
  mDisplay = ":" + number;
  setenv("DISPLAY", mDisplay.c_str(), 1);
  return true;
}

XvfbServer::~XvfbServer()
{
  if (mPid > 0)
  {
    kill(mPid, SIGTERM);
    waitpid(mPid, nullptr, 0);
  }
}

} // namespace igtest
