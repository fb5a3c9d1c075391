/*
 * Cycles the value through nStates evenly spaced steps from 0 to 1, one step per press.
 */
#include "igraphics/ISwitchControlBase.h"

#include <cmath>

namespace iplug::igraphics
{

ISwitchControlBase::ISwitchControlBase(const IRECT& bounds, int paramIdx, IActionFunction actionFunc, int nStates)
    : IControl(bounds, paramIdx, std::move(actionFunc)), mNumStates(nStates < 2 ? 2 : nStates)
{
}

void ISwitchControlBase::OnMouseDown(float, float, const IMouseMod&)
{
  const int last = mNumStates - 1;
  // With three states, value 0.5 rounds to state 1 and steps to 2 (value 1); the next press wraps
  // to 0.
  const int state = static_cast<int>(std::lround(GetValue() * last));
  const int next = state >= last ? 0 : state + 1;
  SetValue(static_cast<double>(next) / last);
  SetDirty(true);
}

} // namespace iplug::igraphics
