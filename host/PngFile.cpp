#include "host/PngFile.h"

#include "host/PendingFile.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

bool WritePngFile(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height,
                  std::string& error)
{
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
  {
    error = "no picture to write to " + path;
    return false;
  }
  PendingFile file(path);
  errno = 0;
  if (stbi_write_png(file.TemporaryPath().c_str(), width, height, 4, rgba.data(), width * 4) == 0)
  {
    error = "cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
  }
  return file.Commit(error);
}
