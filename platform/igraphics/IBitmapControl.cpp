/*
 * A filmstrip control sized to one frame of its picture. Each draw shows the frame that matches
 * its value, using the blend given at construction, and the picture is fetched again on rescale.
 */
#include "igraphics/IBitmapControl.h"

#include "igraphics/IGraphics.h"

namespace iplug::igraphics
{

IBitmapControl::IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx, EBlend blend)
    : IControl(IRECT(x, y, x + static_cast<float>(bitmap.FW()), y + static_cast<float>(bitmap.FH())), paramIdx),
      IBitmapBase(bitmap)
{
  // The weight starts at 1, fully opaque; SetDisabled changes it later.
  mBlend = IBlend(blend, 1.f);
}

void IBitmapControl::Draw(IGraphics& g)
{
  g.DrawBitmap(mBitmap, mRECT, FrameForValue(GetValue(), mBitmap.N()), &mBlend);
}

void IBitmapControl::OnRescale() { RescaleBitmap(*GetUI()); }

} // namespace iplug::igraphics
