/*
 * Maps pointer positions to slider values along the track. The handle's centre runs from half a
 * handle inside the bottom (or left) end to half a handle inside the other end. A press jumps to
 * the pointer, and a drag moves the value by the pointer's motion over that travel.
 */
#include "igraphics/ISliderControlBase.h"

#include "igraphics/IGraphics.h"
#include "iplug/IParam.h"

#include <algorithm>

namespace iplug::igraphics
{

ISliderControlBase::ISliderControlBase(const IRECT& bounds, int paramIdx, EDirection direction, double gearing,
                                       float handleSize)
    : IDragControlBase(bounds, paramIdx, direction, gearing), mHandleSize(handleSize), mTrack(bounds)
{
}

void ISliderControlBase::OnResize() { mTrack = mRECT; }

float ISliderControlBase::Travel() const
{
  const float length = mDirection == EDirection::Vertical ? mTrack.H() : mTrack.W();
  // The floor of 1 keeps the division in ValueForPos finite when the handle is as long as the
  // track.
  return std::max(length - mHandleSize, 1.f);
}

double ISliderControlBase::ValueForPos(float x, float y) const
{
  const float half = 0.5f * mHandleSize;
  // Vertical track from 0 to 100 with a 20-unit handle: travel is 80, so y=90 gives (100-10-90)/80
  // = 0 and y=10 gives 1.
  const double v = mDirection == EDirection::Vertical ? (mTrack.B - half - y) / Travel() : (x - mTrack.L - half) / Travel();
  return std::clamp(v, 0.0, 1.0);
}

void ISliderControlBase::OnMouseDown(float x, float y, const IMouseMod&)
{
  mMouseDown = true;
  const iplug::IParam* param = GetParam();
  if (param != nullptr && !param->GetStepped())
  {
    SetValue(ValueForPos(x, y));
    SetDirty(true);
  }
  mMouseDragValue = GetValue();
  if (mHideCursorOnDrag)
    GetUI()->HideMouseCursor(true, true);
}

void ISliderControlBase::OnMouseDrag(float, float, float dX, float dY, const IMouseMod&)
{
  DragBy(dX, dY, Travel());
}

} // namespace iplug::igraphics
