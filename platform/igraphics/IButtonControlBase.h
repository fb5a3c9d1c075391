#pragma once

#include "igraphics/IControl.h"

namespace iplug::igraphics
{

// A momentary button: a press sets its value to 1 and runs its action at once; the release sets
// the value back to 0.
class IButtonControlBase : public IControl
{
public:
  IButtonControlBase(const IRECT& bounds, IActionFunction actionFunc = DefaultClickActionFunc);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
};

} // namespace iplug::igraphics
