#pragma once

#include "QuendaleProbe.h"
#include "core/Quendale.h"

#include <memory>
#include <string>
#include <vector>

// A plug-in made by the factory, initialised at a sample rate, driven through the host paths and
// rendered through the platform's render call in 32-bit buffers, as a host does.
class PlugRig
{
public:
  explicit PlugRig(double sampleRate = 44100.0);

  Quendale& Plug() { return *mPlug; }
  QuendaleProbe Probe() const { return QuendaleProbe(*mPlug); }

  // Sets a parameter through the host path, by real value.
  void Set(int paramIdx, double value);

  // Renders nFrames per channel (1 or 2 channels of the same length) in one render call.
  std::vector<std::vector<float>> Render(const std::vector<std::vector<float>>& input);
  // Renders a long signal in host blocks of blockSize frames.
  std::vector<std::vector<float>> RenderInBlocks(const std::vector<std::vector<float>>& input, int blockSize);

private:
  std::unique_ptr<Quendale> mPlug;
};
