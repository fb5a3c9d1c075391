#pragma once

#include "igraphics/IDragControlBase.h"

namespace iplug::igraphics
{

// A slider: a handle of handleSize units moving along a track (the control's rectangle unless a
// subclass says otherwise; bottom or left is 0). A press on a parameter that is not stepped moves
// the value to the pointer and hides the pointer while hide-cursor-on-drag is on; the drag is
// measured against the handle's travel, so at gearing 1 the handle follows the pointer.
class ISliderControlBase : public IDragControlBase
{
public:
  ISliderControlBase(const IRECT& bounds, int paramIdx = kNoParameter, EDirection direction = EDirection::Vertical,
                     double gearing = 1.0, float handleSize = 0.f);

  void OnResize() override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;

  const IRECT& GetTrackBounds() const { return mTrack; }
  float GetHandleSize() const { return mHandleSize; }

protected:
  // The handle's travel along the track, in layout units (at least 1).
  float Travel() const;
  // The value whose handle centre lies at the point.
  double ValueForPos(float x, float y) const;

  float mHandleSize;
  IRECT mTrack;
};

} // namespace iplug::igraphics
