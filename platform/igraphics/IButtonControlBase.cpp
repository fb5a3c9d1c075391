/*
 * A momentary button with no parameter. The press sets value 1 and runs the action through
 * SetDirty(true); the release sets 0 and only redraws.
 */
#include "igraphics/IButtonControlBase.h"

namespace iplug::igraphics
{

IButtonControlBase::IButtonControlBase(const IRECT& bounds, IActionFunction actionFunc)
    : IControl(bounds, kNoParameter, std::move(actionFunc))
{
}

void IButtonControlBase::OnMouseDown(float, float, const IMouseMod&)
{
  SetValue(1.0);
  SetDirty(true);
}

void IButtonControlBase::OnMouseUp(float, float, const IMouseMod&)
{
  SetValue(0.0);
  SetDirty(false);
}

} // namespace iplug::igraphics
