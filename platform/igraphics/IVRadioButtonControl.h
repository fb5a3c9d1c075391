#pragma once

#include "igraphics/IControl.h"
#include "igraphics/IVStyle.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace iplug::igraphics
{

// A group of option buttons for one enumerated parameter: one button per option, each with its text
// beside it, in a column (vertical) or a row. A press on an option's cell picks it: the value becomes
// index / (count - 1), 0 for the first. Drawn in the style's colours: the picked button in the
// pressed colour, the others in the foreground colour, the one under the pointer highlighted, with
// frames and shadows when the style asks for them. With showLabel and a label, the label sits above.
class IVRadioButtonControl : public IControl
{
public:
  IVRadioButtonControl(const IRECT& bounds, int paramIdx, std::initializer_list<const char*> options,
                       const char* label = "", const IVStyle& style = DEFAULT_STYLE, EVShape shape = EVShape::Ellipse,
                       EDirection direction = EDirection::Vertical, float buttonSize = 10.f);

  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;

  int NOptions() const { return static_cast<int>(mOptions.size()); }
  const std::string& GetOption(int idx) const { return mOptions[static_cast<size_t>(idx)]; }
  // The picked option for the current value.
  int GetSelectedIdx() const;
  // The option whose cell holds the point, or -1.
  int GetOptionIdxForPos(float x, float y) const;
  IRECT GetCellBounds(int idx) const;
  IRECT GetButtonBounds(int idx) const;
  const IVStyle& GetStyle() const { return mStyle; }

private:
  IRECT WidgetBounds() const;

  std::vector<std::string> mOptions;
  std::string mLabel;
  IVStyle mStyle;
  EVShape mShape;
  EDirection mDirection;
  float mButtonSize;
  int mHoverIdx = -1;
};

} // namespace iplug::igraphics
