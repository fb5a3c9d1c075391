#pragma once

#include "igraphics/IControl.h"

namespace iplug::igraphics
{

// A switch of nStates states: each press steps to the next state, after the last back to the first,
// and sends the new value like any gesture.
class ISwitchControlBase : public IControl
{
public:
  ISwitchControlBase(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr,
                     int nStates = 2);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  int GetNumStates() const { return mNumStates; }

protected:
  int mNumStates;
};

} // namespace iplug::igraphics
