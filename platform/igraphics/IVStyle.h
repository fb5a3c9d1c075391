#pragma once

#include "igraphics/IColor.h"
#include "igraphics/IText.h"

#include <array>
#include <initializer_list>

namespace iplug::igraphics
{

// Slots of a vector control's list of nine colours.
enum EVColor
{
  kBG = 0, // background
  kFG,     // foreground, off
  kPR,     // pressed, on
  kFR,     // frame
  kHL,     // highlight under the pointer
  kSH,     // shadow
  kX1,
  kX2,
  kX3,
  kNumVColors
};

// The nine colours of a vector control. Built from a list in slot order; slots the list leaves out
// keep their defaults.
struct IVColorSpec
{
  std::array<IColor, kNumVColors> mColors{DEFAULT_BGCOLOR, DEFAULT_FGCOLOR, DEFAULT_PRCOLOR,
                                          DEFAULT_FRCOLOR, DEFAULT_HLCOLOR, DEFAULT_SHCOLOR,
                                          DEFAULT_X1COLOR, DEFAULT_X2COLOR, DEFAULT_X3COLOR};

  IVColorSpec() = default;
  IVColorSpec(std::initializer_list<IColor> colors)
  {
    size_t i = 0;
    for (const IColor& c : colors)
    {
      if (i >= mColors.size())
        break;
      mColors[i++] = c;
    }
  }

  const IColor& GetColor(EVColor slot) const { return mColors[static_cast<size_t>(slot)]; }
};

const IVColorSpec DEFAULT_COLOR_SPEC{};

// The look of a vector control.
struct IVStyle
{
  bool hideCursor = true;
  bool showLabel = true;
  bool showValue = true;
  bool drawFrame = true;
  bool drawShadows = true;
  bool emboss = false;
  float roundness = 0.f;     // corner radius as a fraction of half the smaller side
  float frameThickness = 1.f;
  float shadowOffset = 3.f;
  float widgetFrac = 1.f;
  float angle = 0.f;
  IVColorSpec colorSpec = DEFAULT_COLOR_SPEC;
  IText labelText = DEFAULT_LABEL_TEXT;
  IText valueText = DEFAULT_VALUE_TEXT;

  IVStyle() = default;
  IVStyle(bool hideCursor_, bool showLabel_, bool showValue_, bool drawFrame_, bool drawShadows_, bool emboss_,
          float roundness_, float frameThickness_, float shadowOffset_, float widgetFrac_, float angle_,
          const IVColorSpec& colorSpec_, const IText& labelText_, const IText& valueText_)
      : hideCursor(hideCursor_), showLabel(showLabel_), showValue(showValue_), drawFrame(drawFrame_),
        drawShadows(drawShadows_), emboss(emboss_), roundness(roundness_), frameThickness(frameThickness_),
        shadowOffset(shadowOffset_), widgetFrac(widgetFrac_), angle(angle_), colorSpec(colorSpec_),
        labelText(labelText_), valueText(valueText_)
  {
  }

  const IColor& GetColor(EVColor slot) const { return colorSpec.GetColor(slot); }
};

const IVStyle DEFAULT_STYLE{};

} // namespace iplug::igraphics
