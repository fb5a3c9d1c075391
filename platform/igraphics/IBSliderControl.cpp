/*
 * Builds a picture slider that runs trackLength along its direction and is as wide, or as tall, as
 * the handle picture; OnResize sets the handle's track, GetHandleBounds places the handle for a
 * value, and Draw paints the track then the handle.
 */
#include "igraphics/IBSliderControl.h"

#include "igraphics/IGraphics.h"

namespace iplug::igraphics
{

namespace
{
IRECT SliderBounds(float x, float y, float trackLength, const IBitmap& handle, EDirection direction)
{
  if (direction == EDirection::Vertical)
    return IRECT(x, y, x + static_cast<float>(handle.W()), y + trackLength);
  return IRECT(x, y, x + trackLength, y + static_cast<float>(handle.H()));
}
} // namespace

IBSliderControl::IBSliderControl(float x, float y, float trackLength, const IBitmap& handleBitmap,
                                 const IBitmap& trackBitmap, int paramIdx, EDirection direction, double gearing)
    : ISliderControlBase(SliderBounds(x, y, trackLength, handleBitmap, direction), paramIdx, direction, gearing,
                         static_cast<float>(direction == EDirection::Vertical ? handleBitmap.H() : handleBitmap.W())),
      IBitmapBase(handleBitmap), mTrackBitmap(trackBitmap)
{
}

IRECT IBSliderControl::GetTrackBitmapBounds() const
{
  return mRECT.GetCentredInside(static_cast<float>(mTrackBitmap.FW()), static_cast<float>(mTrackBitmap.FH()));
}

void IBSliderControl::OnResize()
{
  // Without a valid track picture the whole control rectangle is the track.
  mTrack = mTrackBitmap.IsValid() ? GetTrackBitmapBounds() : mRECT;
}

void IBSliderControl::OnRescale() { RescaleBitmap(*GetUI()); }

IRECT IBSliderControl::GetHandleBounds(double value) const
{
  const double v = value < 0.0 ? GetValue() : value;
  const float w = static_cast<float>(mBitmap.W());
  const float h = static_cast<float>(mBitmap.H());
  const float offset = static_cast<float>(v) * Travel();
  if (mDirection == EDirection::Vertical)
  {
    // Rises with the value: at 0, with track bottom 200 and handle size 20, the top is 180; each
    // unit of value lifts it by Travel().
    const float top = mTrack.B - mHandleSize - offset;
    const float left = mTrack.MW() - 0.5f * w;
    return IRECT(left, top, left + w, top + h);
  }
  // Starts at the track's left edge and moves right by value times Travel().
  const float left = mTrack.L + offset;
  const float top = mTrack.MH() - 0.5f * h;
  return IRECT(left, top, left + w, top + h);
}

void IBSliderControl::Draw(IGraphics& g)
{
  if (mTrackBitmap.IsValid())
    g.DrawBitmap(mTrackBitmap, GetTrackBitmapBounds(), 0, 0, &mBlend);
  g.DrawBitmap(mBitmap, GetHandleBounds(-1.0), 1, &mBlend);
}

} // namespace iplug::igraphics
