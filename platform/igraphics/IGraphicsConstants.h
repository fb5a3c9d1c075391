#pragma once

namespace iplug::igraphics
{

// A control attached without a tag, bound to no parameter, or asked about every value at once.
constexpr int kNoTag = -1;
constexpr int kNoParameter = -1;
constexpr int kNoValIdx = -1;

// Drag or layout direction of knobs, sliders and button groups.
enum class EDirection
{
  Vertical = 0,
  Horizontal
};

// Horizontal text alignment.
enum class EAlign
{
  Near = 0,
  Center,
  Far
};

// Vertical text alignment.
enum class EVAlign
{
  Top = 0,
  Middle,
  Bottom
};

// Shape of the buttons of vector controls.
enum class EVShape
{
  Rectangle = 0,
  Ellipse
};

// How a picture is composited; only normal "over" compositing is offered.
enum class EBlend
{
  Default = 0
};

// What the corner handle changes: the draw scale, keeping the layout's size.
enum class EUIResizerMode
{
  Scale = 0
};

// Mouse cursor shapes the window can show.
enum class ECursor
{
  ARROW = 0,
  HAND,
  SIZENWSE // the diagonal resize cursor
};

// Text sizes in points used when a style gives none.
constexpr float DEFAULT_TEXT_SIZE = 17.f;
constexpr float DEFAULT_LABEL_TEXT_SIZE = 22.f;
constexpr float DEFAULT_VALUE_TEXT_SIZE = 17.f;

// The font identifier texts use unless they name another; the build registers its file under it.
constexpr const char* DEFAULT_FONT = "Poppins-Medium";

// Draw weight of a disabled control.
constexpr float kDisabledBlendWeight = 0.25f;

} // namespace iplug::igraphics
