/*
 * Draws a switch from a filmstrip picture: its rectangle is one frame, the frame count is passed
 * to the switch base as the number of states, and each draw shows the frame that matches the
 * value.
 */
#include "igraphics/IBSwitchControl.h"

#include "igraphics/IGraphics.h"

namespace iplug::igraphics
{

IBSwitchControl::IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx)
    : ISwitchControlBase(IRECT(x, y, x + static_cast<float>(bitmap.FW()), y + static_cast<float>(bitmap.FH())),
                         paramIdx, nullptr, bitmap.N()),
      IBitmapBase(bitmap)
{
}

void IBSwitchControl::Draw(IGraphics& g)
{
  g.DrawBitmap(mBitmap, mRECT, FrameForValue(GetValue(), mBitmap.N()), &mBlend);
}

void IBSwitchControl::OnRescale() { RescaleBitmap(*GetUI()); }

} // namespace iplug::igraphics
