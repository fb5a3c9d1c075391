/*
 * Implements the editor's picture slider on the slider base. The constructor grows the control's
 * rectangle to hold the value text. The press and release handlers keep the drag state, and Draw
 * adds the parameter's text under the base's track and handle.
 */
#include "editor/ISliderControl.h"

#include "editor/ValuePrompt.h"
#include "igraphics/IGraphics.h"
#include "igraphics/ITextEntry.h"
#include "iplug/IParam.h"

#include <string>

using namespace iplug::igraphics;

ISliderControl::ISliderControl(float x, float y, float trackLength, const IBitmap& handleBitmap,
                               const IBitmap& trackBitmap, int paramIdx, EDirection direction, double gearing,
                               const IText& text)
    : IBSliderControl(x, y, trackLength, handleBitmap, trackBitmap, paramIdx, direction, gearing)
{
  mText = text;
  // With y = 10 and a track picture 78 units high, bottom is 106, and the text rectangle runs from
  // 94 to 112.
  const float bottom = y + static_cast<float>(trackBitmap.H()) + 18.f;
  SetTargetAndDrawRECTs(IRECT(x, y, x + static_cast<float>(trackBitmap.W()), bottom));
  mTextRect = IRECT(x, bottom - 12.f, x + static_cast<float>(trackBitmap.W()), bottom + 6.f);
  mDisablePrompt = false;
  mIgnoreMouse = false;
}

void ISliderControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  mMouseDown = true;
  if (mod.A)
    SetValueToDefault(GetValIdxForPos(x, y));
  mMouseDragValue = GetValue(0); // after a reset: a drag continues from the default
}

void ISliderControl::OnMouseUp(float, float, const IMouseMod&)
{
  // The pointer is shown again only when drag hiding is set. The dirty mark with no value index
  // follows the cleared press state.
  if (mHideCursorOnDrag)
    GetUI()->HideMouseCursor(false, true);
  mMouseDown = false;
  SetDirty(true, kNoValIdx);
}

void ISliderControl::OnMouseDblClick(float x, float y, const IMouseMod&) { OpenValuePrompt(*this, x, y); }

void ISliderControl::Draw(IGraphics& g)
{
  IBSliderControl::Draw(g);
  // Left out while the prompt is open: the prompt covers the control's rectangle, which the text
  // overhangs by 6 units, and shows the value itself.
  const ITextEntry* prompt = g.GetTextEntry();
  // Compared by address, so an open prompt belonging to another control leaves this text drawn.
  if (prompt != nullptr && &prompt->GetControl() == this)
    return;
  const iplug::IParam* param = GetParam();
  if (param == nullptr)
    return;
  std::string text;
  param->GetDisplayWithLabel(text, true);
  if (!text.empty())
    g.DrawText(mText, text.c_str(), mTextRect);
}
