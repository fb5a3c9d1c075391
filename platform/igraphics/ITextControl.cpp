/*
 * Draws a string over an optional background fill, and on attaching can shrink the control to the
 * string's measured size. Changing the string only marks the control for redrawing when it
 * actually differs.
 */
#include "igraphics/ITextControl.h"

#include "igraphics/IGraphics.h"

namespace iplug::igraphics
{

ITextControl::ITextControl(const IRECT& bounds, const char* str, const IText& text, const IColor& BGColor,
                           bool setBoundsBasedOnStr)
    : IControl(bounds), mStr(str != nullptr ? str : ""), mBGColor(BGColor), mSetBoundsBasedOnStr(setBoundsBasedOnStr)
{
  mText = text;
  mIgnoreMouse = true;
}

void ITextControl::OnInit()
{
  if (!mSetBoundsBasedOnStr)
    return;
  const IRECT size = GetUI()->MeasureText(mText, mStr.c_str());
  // The shrunken rectangle is centred in the original bounds, so the text stays where the layout
  // placed it.
  SetTargetAndDrawRECTs(mRECT.GetCentredInside(size.W(), size.H()));
}

void ITextControl::Draw(IGraphics& g)
{
  if (mBGColor.A > 0)
    g.FillRect(mBGColor, mRECT, &mBlend);
  if (!mStr.empty())
    g.DrawText(mText, mStr.c_str(), mRECT, &mBlend);
}

void ITextControl::SetStr(const char* str)
{
  const char* s = str != nullptr ? str : "";
  if (mStr != s)
  {
    mStr = s;
    SetDirty(false);
  }
}

} // namespace iplug::igraphics
