/*
 * Turns pointer movement and wheel steps into value changes that are sent like gestures, and ends
 * a drag by showing the pointer again and redrawing.
 */
#include "igraphics/IDragControlBase.h"

#include "igraphics/IGraphics.h"

#include <algorithm>

namespace iplug::igraphics
{

namespace
{
// Change of value per wheel step.
constexpr double kWheelStep = 0.01;
} // namespace

IDragControlBase::IDragControlBase(const IRECT& bounds, int paramIdx, EDirection direction, double gearing)
    : IControl(bounds, paramIdx), mDirection(direction), mGearing(gearing)
{
}

void IDragControlBase::OnMouseUp(float, float, const IMouseMod&)
{
  if (mHideCursorOnDrag)
    GetUI()->HideMouseCursor(false, true);
  mMouseDown = false;
  SetDirty(false);
}

void IDragControlBase::OnMouseWheel(float, float, const IMouseMod&, float d)
{
  // A wheel d of 3 moves the value by 0.03; SetValue clamps it to 0..1.
  SetValue(GetValue() + kWheelStep * d);
  SetDirty(true);
}

void IDragControlBase::DragBy(float dX, float dY, double extent)
{
  if (extent <= 0.0 || mGearing <= 0.0)
    return;
  // Screen y grows downward, so dY is negated and moving up raises the value.
  const double delta = mDirection == EDirection::Vertical ? -dY : dX;
  // Example: with extent 100, gearing 2 and dY -50, the drag value rises by 50 / 100 / 2 = 0.25.
  mMouseDragValue = std::clamp(mMouseDragValue + delta / extent / mGearing, 0.0, 1.0);
  SetValue(mMouseDragValue);
  SetDirty(true);
}

} // namespace iplug::igraphics
