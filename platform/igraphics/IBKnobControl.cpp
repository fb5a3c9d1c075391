/*
 * A filmstrip knob whose rectangle is one frame centred in the given bounds, drawing the frame
 * FrameForValue picks for its value.
 */
#include "igraphics/IBKnobControl.h"

#include "igraphics/IGraphics.h"

namespace iplug::igraphics
{

IBKnobControl::IBKnobControl(const IRECT& bounds, const IBitmap& bitmap, int paramIdx, EDirection direction,
                             double gearing)
    : IKnobControlBase(bounds.GetCentredInside(static_cast<float>(bitmap.FW()), static_cast<float>(bitmap.FH())),
                       paramIdx, direction, gearing),
      IBitmapBase(bitmap)
{
}

void IBKnobControl::Draw(IGraphics& g)
{
  g.DrawBitmap(mBitmap, mRECT, FrameForValue(GetValue(), mBitmap.N()), &mBlend);
}

void IBKnobControl::OnRescale() { RescaleBitmap(*GetUI()); }

} // namespace iplug::igraphics
