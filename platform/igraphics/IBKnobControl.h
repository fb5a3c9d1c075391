#pragma once

#include "igraphics/IBitmapBase.h"
#include "igraphics/IKnobControlBase.h"

namespace iplug::igraphics
{

// A filmstrip knob: the control is one frame of the picture centred in the given bounds, and shows
// the frame that matches its value.
class IBKnobControl : public IKnobControlBase, public IBitmapBase
{
public:
  IBKnobControl(const IRECT& bounds, const IBitmap& bitmap, int paramIdx = kNoParameter,
                EDirection direction = EDirection::Vertical, double gearing = 4.0);

  void Draw(IGraphics& g) override;
  void OnRescale() override;
};

} // namespace iplug::igraphics
