#pragma once

#include "igraphics/IControl.h"

#include <string>

namespace iplug::igraphics
{

// A text over a background colour. Ignores the mouse, so presses reach the control beneath.
class ITextControl : public IControl
{
public:
  // With setBoundsBasedOnStr the control shrinks, on attaching, to the text's size centred in bounds.
  ITextControl(const IRECT& bounds, const char* str = "", const IText& text = DEFAULT_TEXT,
               const IColor& BGColor = DEFAULT_BGCOLOR, bool setBoundsBasedOnStr = false);

  void OnInit() override;
  // Fills the rectangle with the background colour, then draws the text.
  void Draw(IGraphics& g) override;

  // Takes a copy; redraws when the text changed.
  void SetStr(const char* str);
  const char* GetStr() const { return mStr.c_str(); }
  const IColor& GetBGColor() const { return mBGColor; }

protected:
  std::string mStr;
  IColor mBGColor;
  bool mSetBoundsBasedOnStr;
};

} // namespace iplug::igraphics
