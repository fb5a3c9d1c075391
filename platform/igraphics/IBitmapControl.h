#pragma once

#include "igraphics/IBitmapBase.h"
#include "igraphics/IControl.h"

namespace iplug::igraphics
{

// A filmstrip: shows the frame of its picture that matches its value, sized by one frame.
class IBitmapControl : public IControl, public IBitmapBase
{
public:
  IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter, EBlend blend = EBlend::Default);

  void Draw(IGraphics& g) override;
  void OnRescale() override;
};

} // namespace iplug::igraphics
