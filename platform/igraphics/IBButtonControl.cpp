/*
 * Builds a picture button sized by one frame at its top-left corner and draws the frame
 * FrameForValue picks for the current value.
 */
#include "igraphics/IBButtonControl.h"

#include "igraphics/IGraphics.h"

namespace iplug::igraphics
{

IBButtonControl::IBButtonControl(float x, float y, const IBitmap& bitmap, IActionFunction actionFunc)
    : IButtonControlBase(IRECT(x, y, x + static_cast<float>(bitmap.FW()), y + static_cast<float>(bitmap.FH())),
                         std::move(actionFunc)),
      IBitmapBase(bitmap)
{
}

void IBButtonControl::Draw(IGraphics& g)
{
  g.DrawBitmap(mBitmap, mRECT, FrameForValue(GetValue(), mBitmap.N()), &mBlend);
}

// Fetches the picture for the new display scale.
void IBButtonControl::OnRescale() { RescaleBitmap(*GetUI()); }

} // namespace iplug::igraphics
