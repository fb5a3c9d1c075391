#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace iplug::igraphics
{

// The bytes of one resource; data stays valid at least until the next call of the finder.
struct ResourceBytes
{
  const unsigned char* data = nullptr;
  size_t size = 0;
};

// Looks a resource up among those the plug-in module carries: by file name and by type (the file's
// extension without the dot, e.g. "png" or "ttf"). Returns empty bytes when there is none.
using ResourceFinder = std::function<ResourceBytes(const char* name, const char* type)>;

// Finds the files of pictures and fonts: first among the module's resources (the finder the build
// installs), then as a file path. Also knows the order in which a picture's scaled variants are
// tried and how their names are made. [user-interface thread]
class ResourceLocator
{
public:
  void SetFinder(ResourceFinder finder) { mFinder = std::move(finder); }

  // Reads the resource called name of the given type into bytes. False when neither the module nor
  // the file system has it.
  bool Read(const std::string& name, const std::string& type, std::vector<unsigned char>& bytes) const;

  // Scales tried for a target scale (at least 1): the target; then 3 unless the target is 3; then
  // downwards from 3 to 1, leaving out the target. Target 1: 1, 3, 2; target 2: 2, 3, 1.
  static std::vector<int> ScaleSearchOrder(int targetScale);

  // The candidate name at a scale: the name itself at 1, else name-without-extension + "@<s>x" +
  // extension with its dot ("Knob.png" at 2: "Knob@2x.png").
  static std::string ScaledName(const std::string& name, int scale);

  // The type of a file name: its extension without the dot ("png"); empty when it has none.
  static std::string TypeOf(const std::string& name);

private:
  ResourceFinder mFinder;
};

} // namespace iplug::igraphics
