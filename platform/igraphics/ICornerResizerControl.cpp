/*
 * Implements the corner handle. It places itself from the context's size and draw scale and picks
 * its colour from its drag and hover state. A press records the draw scale and the pointer in
 * screen points, and each later drag asks the context to resize at a new draw scale. The drag does
 * nothing until a press has set mDragging and a positive start position.
 */
#include "igraphics/ICornerResizerControl.h"

#include "igraphics/IGraphics.h"

#include <algorithm>

namespace iplug::igraphics
{

ICornerResizerControl::ICornerResizerControl(const IRECT& graphicsBounds, float size, const IColor& color,
                                             const IColor& mouseOverColor, const IColor& dragColor)
    : IControl(IRECT(graphicsBounds.R - size, graphicsBounds.B - size, graphicsBounds.R, graphicsBounds.B)),
      mSize(size), mColor(color), mMouseOverColor(mouseOverColor), mDragColor(dragColor)
{
}

void ICornerResizerControl::OnResize()
{
  const IGraphics* g = GetUI();
  // Dividing by the draw scale keeps the handle mSize screen points wide: at scale 2, a size of 20
  // becomes 10 layout units.
  const float side = mSize / g->GetDrawScale();
  const float w = static_cast<float>(g->Width());
  const float h = static_cast<float>(g->Height());
  SetTargetAndDrawRECTs(IRECT(w - side, h - side, w, h));
  SetDirty(false);
}

const IColor& ICornerResizerControl::GetCurrentColor() const
{
  if (mDragging)
    return mDragColor;
  return mMouseIsOver ? mMouseOverColor : mColor;
}

void ICornerResizerControl::Draw(IGraphics& g)
{
  g.FillTriangle(GetCurrentColor(), mRECT.L, mRECT.B, mRECT.R, mRECT.B, mRECT.R, mRECT.T, &mBlend);
}

void ICornerResizerControl::OnMouseDown(float x, float y, const IMouseMod&)
{
  const float s = GetUI()->GetDrawScale();
  mDragging = true;
  mStartScale = s;
  // The start is kept in screen points (layout units times the draw scale), so it stays valid
  // while the drag changes the scale.
  mStartX = x * s;
  mStartY = y * s;
  SetDirty(false);
}

void ICornerResizerControl::OnMouseDrag(float x, float y, float, float, const IMouseMod&)
{
  // A start at 0 (a press at the very left or top edge) would divide by zero, so that drag is
  // ignored.
  if (!mDragging || mStartX <= 0.f || mStartY <= 0.f)
    return;
  IGraphics* g = GetUI();
  const float s = g->GetDrawScale();
  // Example: a press at layout x 400 at scale 1 stores 400; after the scale reaches 1.5, a pointer
  // at layout x 300 gives 300 * 1.5 * 1 / 400 = 1.125. Taking the smaller axis keeps the aspect
  // ratio.
  const float scale = std::min(x * s * mStartScale / mStartX, y * s * mStartScale / mStartY);
  g->Resize(g->Width(), g->Height(), scale);
}

void ICornerResizerControl::OnMouseUp(float, float, const IMouseMod&)
{
  mDragging = false;
  SetDirty(false);
}

void ICornerResizerControl::OnMouseDblClick(float, float, const IMouseMod&)
{
  IGraphics* g = GetUI();
  g->Resize(g->Width(), g->Height(), 1.f);
}

void ICornerResizerControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  if (!mMouseIsOver)
    GetUI()->SetMouseCursor(ECursor::SIZENWSE);
  IControl::OnMouseOver(x, y, mod);
}

void ICornerResizerControl::OnMouseOut()
{
  if (mMouseIsOver)
    GetUI()->SetMouseCursor(ECursor::ARROW);
  IControl::OnMouseOut();
}

} // namespace iplug::igraphics
