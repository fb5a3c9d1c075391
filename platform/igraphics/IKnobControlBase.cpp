/*
 * Implements the knob's gesture: the press starts it from the current value, and each drag moves
 * the value by the pointer's motion measured against the drag bounds.
 */
#include "igraphics/IKnobControlBase.h"

#include "igraphics/IGraphics.h"

namespace iplug::igraphics
{

IKnobControlBase::IKnobControlBase(const IRECT& bounds, int paramIdx, EDirection direction, double gearing)
    : IDragControlBase(bounds, paramIdx, direction, gearing)
{
}

void IKnobControlBase::OnMouseDown(float, float, const IMouseMod&)
{
  mMouseDown = true;
  mMouseDragValue = GetValue();
  if (mHideCursorOnDrag)
    GetUI()->HideMouseCursor(true, true);
}

void IKnobControlBase::OnMouseDrag(float, float, float dX, float dY, const IMouseMod&)
{
  const IRECT bounds = GetKnobDragBounds();
  // A smaller drag extent makes the same pointer motion turn the knob further.
  DragBy(dX, dY, mDirection == EDirection::Vertical ? bounds.H() : bounds.W());
}

} // namespace iplug::igraphics
