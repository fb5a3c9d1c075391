#pragma once

#include "igraphics/IGraphicsConstants.h"

namespace iplug::igraphics
{

// How a control's drawing is composited: the blend method and an opacity weight 0 to 1.
struct IBlend
{
  EBlend mMethod = EBlend::Default;
  float mWeight = 1.f;

  constexpr IBlend() = default;
  constexpr IBlend(EBlend method, float weight = 1.f) : mMethod(method), mWeight(weight) {}
};

} // namespace iplug::igraphics
