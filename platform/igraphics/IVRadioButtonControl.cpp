/*
 * Lays out one equal cell per option, in a column or a row, below an optional label strip. Each
 * cell holds a button mButtonSize units wide and tall at its left, vertically centred, with the
 * option's text after it. The value maps evenly onto option indices: of n options, option i is
 * i/(n-1). A press selects the option under the pointer, and hovering highlights it.
 */
#include "igraphics/IVRadioButtonControl.h"

#include "igraphics/IGraphics.h"

#include <cmath>

namespace iplug::igraphics
{

IVRadioButtonControl::IVRadioButtonControl(const IRECT& bounds, int paramIdx, std::initializer_list<const char*> options,
                                           const char* label, const IVStyle& style, EVShape shape, EDirection direction,
                                           float buttonSize)
    : IControl(bounds, paramIdx), mLabel(label != nullptr ? label : ""), mStyle(style), mShape(shape),
      mDirection(direction), mButtonSize(buttonSize)
{
  for (const char* option : options)
    mOptions.emplace_back(option != nullptr ? option : "");
  mText = style.valueText;
}

IRECT IVRadioButtonControl::WidgetBounds() const
{
  if (!mStyle.showLabel || mLabel.empty())
    return mRECT;
  // The label takes a strip at the top as tall as the label text's size; the cells share the rest.
  return IRECT(mRECT.L, mRECT.T + mStyle.labelText.mSize, mRECT.R, mRECT.B);
}

IRECT IVRadioButtonControl::GetCellBounds(int idx) const
{
  const IRECT area = WidgetBounds();
  // No options counts as one cell, so the division never is by zero.
  const float n = static_cast<float>(mOptions.empty() ? 1 : mOptions.size());
  const float i = static_cast<float>(idx);
  if (mDirection == EDirection::Vertical)
  {
    const float h = area.H() / n;
    // With an area height of 90 and 3 options, cell 1 runs from T+30 to T+60.
    return IRECT(area.L, area.T + i * h, area.R, area.T + (i + 1.f) * h);
  }
  const float w = area.W() / n;
  return IRECT(area.L + i * w, area.T, area.L + (i + 1.f) * w, area.B);
}

IRECT IVRadioButtonControl::GetButtonBounds(int idx) const
{
  const IRECT cell = GetCellBounds(idx);
  const float half = 0.5f * mButtonSize;
  // The button sits at the cell's left edge, centred vertically, in both directions.
  return IRECT(cell.L, cell.MH() - half, cell.L + mButtonSize, cell.MH() + half);
}

int IVRadioButtonControl::GetSelectedIdx() const
{
  // With fewer than two options there is no spacing to round to, so the selection is 0.
  if (mOptions.size() < 2)
    return 0;
  // Rounds to the nearest option: with 5 options, value 0.6 gives 2.4, which is option 2.
  return static_cast<int>(std::lround(GetValue() * static_cast<double>(mOptions.size() - 1)));
}

int IVRadioButtonControl::GetOptionIdxForPos(float x, float y) const
{
  for (int i = 0; i < NOptions(); ++i)
    if (GetCellBounds(i).Contains(x, y))
      return i;
  return -1;
}

void IVRadioButtonControl::OnMouseDown(float x, float y, const IMouseMod&)
{
  const int idx = GetOptionIdxForPos(x, y);
  // A press outside every cell, such as on the label strip, changes nothing.
  if (idx < 0)
    return;
  SetValue(mOptions.size() < 2 ? 0.0 : static_cast<double>(idx) / static_cast<double>(mOptions.size() - 1));
  SetDirty(true);
}

void IVRadioButtonControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  IControl::OnMouseOver(x, y, mod);
  const int idx = GetOptionIdxForPos(x, y);
  // Redraws only when the hovered cell changes, not on every pointer move.
  if (idx != mHoverIdx)
  {
    mHoverIdx = idx;
    SetDirty(false);
  }
}

void IVRadioButtonControl::OnMouseOut()
{
  mHoverIdx = -1;
  IControl::OnMouseOut();
}

void IVRadioButtonControl::Draw(IGraphics& g)
{
  if (mStyle.GetColor(kBG).A > 0)
    g.FillRect(mStyle.GetColor(kBG), mRECT, &mBlend);
  if (mStyle.showLabel && !mLabel.empty())
    g.DrawText(mStyle.labelText, mLabel.c_str(), IRECT(mRECT.L, mRECT.T, mRECT.R, mRECT.T + mStyle.labelText.mSize),
               &mBlend);

  auto fill = [&](const IColor& color, const IRECT& r) {
    if (mShape == EVShape::Ellipse)
      g.FillEllipse(color, r, &mBlend);
    else
      g.FillRect(color, r, &mBlend);
  };

  const int selected = GetSelectedIdx();
  for (int i = 0; i < NOptions(); ++i)
  {
    const IRECT button = GetButtonBounds(i);
    // The shadow is drawn first, offset by shadowOffset on both axes, so the button covers all of
    // it but its offset edge.
    if (mStyle.drawShadows && mStyle.GetColor(kSH).A > 0)
      fill(mStyle.GetColor(kSH), button.GetTranslated(mStyle.shadowOffset, mStyle.shadowOffset));
    fill(mStyle.GetColor(i == selected ? kPR : kFG), button);
    if (i == mHoverIdx)
      fill(mStyle.GetColor(kHL), button);
    if (mStyle.drawFrame && mStyle.frameThickness > 0.f)
    {
      if (mShape == EVShape::Ellipse)
        g.DrawEllipse(mStyle.GetColor(kFR), button, &mBlend, mStyle.frameThickness);
      else
        g.DrawRect(mStyle.GetColor(kFR), button, &mBlend, mStyle.frameThickness);
    }
    if (mStyle.showValue)
    {
      const IRECT cell = GetCellBounds(i);
      const IRECT textBounds(button.R + 0.5f * mButtonSize, cell.T, cell.R, cell.B);
      g.DrawText(mStyle.valueText, mOptions[static_cast<size_t>(i)].c_str(), textBounds, &mBlend);
    }
  }
}

} // namespace iplug::igraphics
