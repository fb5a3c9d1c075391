/*
 * Implements the editor's filmstrip knob. The constructor fixes the frame and text rectangles, and
 * the mouse handlers replace the base's press and hover behaviour. Draw picks the film frame from
 * the normalised value and writes the parameter's text beneath it.
 */
#include "editor/IKnobControl.h"

#include "editor/ValuePrompt.h"
#include "igraphics/IGraphics.h"
#include "iplug/IParam.h"

#include <string>

using namespace iplug::igraphics;

IKnobControl::IKnobControl(const IRECT& bounds, const IBitmap& bitmap, int paramIdx, const IText& text)
    : IBKnobControl(bounds, bitmap, paramIdx, EDirection::Vertical, 4.0),
      mTextRect(bounds.L, bounds.B - 12.f, bounds.R, bounds.B + 5.f),
      mKnobRect(bounds.L, bounds.T, bounds.L + static_cast<float>(bitmap.FW()), bounds.T + static_cast<float>(bitmap.FH()))
{
  mText = text;
  mRECT = bounds; // the hit rectangle stays the centred frame
  mDisablePrompt = false;
}

void IKnobControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  mMouseDown = true;
  mMouseDragValue = GetValue(0); // before a reset: a drag continues from the value before the press
  if (mod.A)
    SetValueToDefault(GetValIdxForPos(x, y));
}

void IKnobControl::OnMouseDblClick(float x, float y, const IMouseMod&) { OpenValuePrompt(*this, x, y); }

void IKnobControl::OnMouseOver(float, float, const IMouseMod&) {}

void IKnobControl::Draw(IGraphics& g)
{
  const double v = GetValue(0);
  g.DrawBitmap(mBitmap, mKnobRect, FrameForValue(v, mBitmap.N()), &mBlend);

  const iplug::IParam* param = GetParam();
  if (param == nullptr)
    return;
  std::string text;
  param->GetDisplayWithLabel(text, true);
  // The -INF test uses the plain parameter value, so -96 dB or less shows "-INF", while the frame
  // index comes from the normalised value v.
  const double d = param->FromNormalized(v);
  if (d <= -96.0)
    g.DrawText(mText, "-INF", mTextRect);
  else if (!text.empty())
    g.DrawText(mText, text.c_str(), mTextRect);
}
