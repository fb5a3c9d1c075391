#pragma once

#include "igraphics/IControl.h"

namespace iplug::igraphics
{

// The corner handle: a triangle in the editor's bottom-right corner, size screen points square
// whatever the draw scale. Dragging it scales the editor: the new draw scale is the smaller of
// X * s / X0 and Y * s / Y0 (X, Y the pointer in screen points, X0, Y0 where the drag began, s the
// draw scale then), clamped by the context. A double-click restores draw scale 1. Under the pointer
// the cursor becomes the diagonal resize cursor.
class ICornerResizerControl : public IControl
{
public:
  ICornerResizerControl(const IRECT& graphicsBounds, float size, const IColor& color, const IColor& mouseOverColor,
                        const IColor& dragColor);

  // Places the handle for the context's size and draw scale.
  void OnResize() override;
  void OnRescale() override { OnResize(); }
  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;

  bool IsDragging() const { return mDragging; }
  // The colour drawn now: drag, mouse-over or normal.
  const IColor& GetCurrentColor() const;

private:
  float mSize;
  IColor mColor;
  IColor mMouseOverColor;
  IColor mDragColor;
  bool mDragging = false;
  float mStartScale = 1.f;
  float mStartX = 0.f; // screen points
  float mStartY = 0.f;
};

} // namespace iplug::igraphics
