#include "Artwork.h"
#include "Palette.h"
#include "Shapes.h"

#include <numbers>

// Two-frame switches: frame 0 is off, frame 1 is on. Each is a raised cap; the on state lights it.
namespace
{
constexpr double kPi = std::numbers::pi;

// A cap filling the frame but for a margin for its shadow, with a lamp in the middle.
void DrawLampSwitch(Canvas& canvas, double lampRadius)
{
  const double w = canvas.FrameWidth();
  const double h = canvas.FrameHeight();
  canvas.DrawFrames([&](cairo_t* cr, int frame) {
    shapes::RaisedCap(cr, 1.5, 1.0, w - 3.0, h - 3.0, w * 0.2, palette::kCapTop, palette::kCapBottom);
    shapes::Lamp(cr, w / 2, (h - 1.0) / 2, lampRadius, palette::kAccent, frame == 1);
  });
}

void PowerSymbol(cairo_t* cr, double cx, double cy, double radius)
{
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_arc(cr, cx, cy, radius, -kPi / 2 + 0.65, 1.5 * kPi - 0.65);
  cairo_move_to(cr, cx, cy - radius - 1.0);
  cairo_line_to(cr, cx, cy - radius * 0.15);
}
} // namespace

void DrawSmallBtn(Canvas& canvas, const Typeface&)
{
  DrawLampSwitch(canvas, 2.6);
}

void DrawX2Btn(Canvas& canvas, const Typeface&)
{
  DrawLampSwitch(canvas, 2.4);
}

void DrawABBtn(Canvas& canvas, const Typeface& type)
{
  // Off selects the "A" release shape, on the "B" shape; the cap shows which.
  const double w = canvas.FrameWidth();
  const double h = canvas.FrameHeight();
  canvas.DrawFrames([&](cairo_t* cr, int frame) {
    shapes::RaisedCap(cr, 1.5, 1.0, w - 3.0, h - 3.0, w * 0.2, palette::kCapTop, palette::kCapBottom);
    SetColour(cr, frame == 1 ? palette::kAccent : palette::kLabel);
    type.DrawText(cr, frame == 1 ? "B" : "A", 8.5, w / 2, (h - 1.0) / 2, Typeface::Align::Centre);
  });
}

void DrawBtn(Canvas& canvas, const Typeface&)
{
  // The "Bypass" switch: a power symbol, grey when the limiter is active, glowing red when bypassed.
  const double w = canvas.FrameWidth();
  const double h = canvas.FrameHeight();
  canvas.DrawFrames([&](cairo_t* cr, int frame) {
    shapes::RaisedCap(cr, 1.5, 1.0, w - 3.0, h - 3.0, 4.5, palette::kCapTop, palette::kCapBottom);
    const double cx = w / 2;
    const double cy = (h - 1.0) / 2 + 0.6;
    const double radius = 5.0;
    if (frame == 1)
    {
      cairo_set_line_width(cr, 4.2);
      PowerSymbol(cr, cx, cy, radius);
      SetColour(cr, palette::kWarning.WithAlpha(0.28));
      cairo_stroke(cr);
    }
    cairo_set_line_width(cr, 1.7);
    PowerSymbol(cr, cx, cy, radius);
    SetColour(cr, frame == 1 ? palette::kWarning : palette::kCaption);
    cairo_stroke(cr);
  });
}
