#pragma once

#include "igraphics/IBitmapBase.h"
#include "igraphics/ISwitchControlBase.h"

namespace iplug::igraphics
{

// A picture switch with one state per frame, sized by one frame.
class IBSwitchControl : public ISwitchControlBase, public IBitmapBase
{
public:
  IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter);

  void Draw(IGraphics& g) override;
  void OnRescale() override;
};

} // namespace iplug::igraphics
