#pragma once

#include "igraphics/IDragControlBase.h"

namespace iplug::igraphics
{

// A knob turned by dragging: the drag is measured against the drag bounds' height (vertical) or
// width, so at gearing 4 four heights of the control sweep the whole range. The press takes the
// current value as the drag value and hides the pointer while hide-cursor-on-drag is on.
class IKnobControlBase : public IDragControlBase
{
public:
  IKnobControlBase(const IRECT& bounds, int paramIdx = kNoParameter, EDirection direction = EDirection::Vertical,
                   double gearing = 4.0);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;

  // The extent a full drag is measured against.
  virtual IRECT GetKnobDragBounds() const { return mRECT; }
};

} // namespace iplug::igraphics
