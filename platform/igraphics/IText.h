#pragma once

#include "igraphics/IColor.h"
#include "igraphics/IGraphicsConstants.h"

#include <string>

namespace iplug::igraphics
{

// How a text is drawn: font identifier, size in points, colour, alignment, angle in degrees, and the
// colours of the value-entry field opened for it.
struct IText
{
  float mSize = DEFAULT_TEXT_SIZE;
  IColor mFGColor = DEFAULT_TEXT_FGCOLOR;
  std::string mFont = DEFAULT_FONT;
  EAlign mAlign = EAlign::Center;
  EVAlign mVAlign = EVAlign::Middle;
  float mAngle = 0.f;
  IColor mTextEntryBGColor = DEFAULT_TEXTENTRY_BGCOLOR;
  IColor mTextEntryFGColor = DEFAULT_TEXTENTRY_FGCOLOR;

  IText() = default;
  IText(float size, const IColor& color = DEFAULT_TEXT_FGCOLOR, const char* fontID = DEFAULT_FONT,
        EAlign align = EAlign::Center, EVAlign valign = EVAlign::Middle, float angle = 0.f,
        const IColor& TEBGColor = DEFAULT_TEXTENTRY_BGCOLOR, const IColor& TEFGColor = DEFAULT_TEXTENTRY_FGCOLOR)
      : mSize(size), mFGColor(color), mFont(fontID != nullptr ? fontID : DEFAULT_FONT), mAlign(align),
        mVAlign(valign), mAngle(angle), mTextEntryBGColor(TEBGColor), mTextEntryFGColor(TEFGColor)
  {
  }
  IText(float size, EVAlign valign) : IText(size) { mVAlign = valign; }
};

const IText DEFAULT_TEXT{};
const IText DEFAULT_LABEL_TEXT{DEFAULT_LABEL_TEXT_SIZE, EVAlign::Top};
const IText DEFAULT_VALUE_TEXT{DEFAULT_VALUE_TEXT_SIZE, EVAlign::Bottom};

} // namespace iplug::igraphics
