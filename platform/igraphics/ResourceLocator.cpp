/*
 * Reads a resource's bytes through the installed finder, falling back to reading the name as a
 * file path, and builds the candidate names and scale order for a picture's scaled variants. The
 * name helpers split at the dot that ExtensionDot finds.
 */
#include "igraphics/ResourceLocator.h"

#include <cstdio>
#include <memory>

namespace iplug::igraphics
{

namespace
{
// Position of the extension's dot, if the last path component has one.
std::string::size_type ExtensionDot(const std::string& name)
{
  const auto dot = name.rfind('.');
  const auto slash = name.find_last_of("/\\");
  // A dot in a directory name is no extension: for "dir.v2/Knob" the dot lies before the slash, so
  // the result is npos.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return std::string::npos;
  return dot;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes)
{
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file)
    return false;
  // Cleared only after the open succeeds, so a missing file leaves the caller's bytes untouched.
  bytes.clear();
  unsigned char buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
    bytes.insert(bytes.end(), buffer, buffer + n);
  return std::ferror(file.get()) == 0;
}
} // namespace

bool ResourceLocator::Read(const std::string& name, const std::string& type, std::vector<unsigned char>& bytes) const
{
  if (mFinder)
  {
    const ResourceBytes found = mFinder(name.c_str(), type.c_str());
    // A resource the finder returns with zero size counts as not found and falls through to the
    // file path.
    if (found.data != nullptr && found.size > 0)
    {
      bytes.assign(found.data, found.data + found.size);
      return true;
    }
  }
  return ReadFile(name, bytes);
}

std::vector<int> ResourceLocator::ScaleSearchOrder(int targetScale)
{
  // Targets below 1 are treated as 1; a target of 4 gives 4, 3, 2, 1.
  const int target = targetScale < 1 ? 1 : targetScale;
  std::vector<int> order{target};
  if (target != 3)
    order.push_back(3);
  for (int s = 2; s >= 1; --s)
    if (s != target)
      order.push_back(s);
  return order;
}

std::string ResourceLocator::ScaledName(const std::string& name, int scale)
{
  if (scale == 1)
    return name;
  const auto dot = ExtensionDot(name);
  const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
  return base + "@" + std::to_string(scale) + "x" + ext;
}

std::string ResourceLocator::TypeOf(const std::string& name)
{
  const auto dot = ExtensionDot(name);
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

} // namespace iplug::igraphics
