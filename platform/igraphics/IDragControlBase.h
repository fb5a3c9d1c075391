#pragma once

#include "igraphics/IControl.h"

namespace iplug::igraphics
{

// What knobs and sliders share: a drag moves the value relative to where the press left it (the
// drag value), by the pointer's movement along the direction (up or right increases) over an extent
// in layout units, divided by the gearing; the wheel nudges the value; the release shows a pointer
// hidden for the drag and redraws. Subclasses set the press behaviour and the extent.
class IDragControlBase : public IControl
{
public:
  IDragControlBase(const IRECT& bounds, int paramIdx, EDirection direction, double gearing);

  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;

  bool GetMouseDown() const { return mMouseDown; }
  double GetMouseDragValue() const { return mMouseDragValue; }

protected:
  // Moves the drag value by the movement (dX, dY) over extent, sets and sends it.
  void DragBy(float dX, float dY, double extent);

  EDirection mDirection;
  double mGearing;
  bool mMouseDown = false;
  double mMouseDragValue = 0.0;
  bool mHideCursorOnDrag = true;
};

} // namespace iplug::igraphics
