#include "Artwork.h"
#include "Palette.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Filmstrip knobs: frame i of N shows the value i / (N - 1). The pointer turns clockwise through 270
// degrees from lower left (minimum) to lower right (maximum), and an arc around the knob fills from the
// minimum up to the pointer, or, for the reversed knob, from the pointer up to the maximum. The bottom of
// each frame is left clear: the editor prints the knob's value text there.
namespace
{
constexpr double kPi = std::numbers::pi;
constexpr double kStartAngle = 0.75 * kPi; // cairo angles: clockwise from +x, y down
constexpr double kSweep = 1.5 * kPi;

struct Dial
{
  double cx;
  double cy;
  double trackRadius;
  double trackWidth;
  double bodyRadius;
};

void DrawBody(cairo_t* cr, const Dial& d)
{
  // Soft drop shadow, then the face lit from above, a bevel ring and a dark outline.
  for (int i = 4; i >= 1; --i)
  {
    cairo_arc(cr, d.cx, d.cy + 1.2, d.bodyRadius + 0.45 * i, 0, 2 * kPi);
    SetColour(cr, palette::kShadow.WithAlpha(0.13));
    cairo_fill(cr);
  }
  cairo_arc(cr, d.cx, d.cy, d.bodyRadius, 0, 2 * kPi);
  shapes::FillVertical(cr, d.cy - d.bodyRadius, 2 * d.bodyRadius, palette::kCapTop, palette::kCapBottom);

  // The top face, lit the other way, so that the body reads as a bevelled ring around it.
  const double inner = d.bodyRadius * 0.78;
  cairo_arc(cr, d.cx, d.cy, inner, 0, 2 * kPi);
  shapes::FillVertical(cr, d.cy - inner, 2 * inner, Colour{0.22, 0.235, 0.26}, Colour{0.26, 0.275, 0.305});

  cairo_arc(cr, d.cx, d.cy, d.bodyRadius - 0.4, 0, 2 * kPi);
  shapes::SetVerticalGradient(cr, d.cy - d.bodyRadius, d.cy + 0.1 * d.bodyRadius, Colour{1, 1, 1, 0.25},
                              Colour{1, 1, 1, 0.0});
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);

  cairo_arc(cr, d.cx, d.cy, d.bodyRadius, 0, 2 * kPi);
  SetColour(cr, palette::kEdgeDark);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
}

void DrawDial(cairo_t* cr, const Dial& d, double value, bool fillFromMaximum)
{
  const double angle = kStartAngle + kSweep * value;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

  cairo_set_line_width(cr, d.trackWidth);
  cairo_arc(cr, d.cx, d.cy, d.trackRadius, kStartAngle, kStartAngle + kSweep);
  SetColour(cr, palette::kWellDeep);
  cairo_stroke(cr);

  const double from = fillFromMaximum ? angle : kStartAngle;
  const double to = fillFromMaximum ? kStartAngle + kSweep : angle;
  if (to - from > 1e-9)
  {
    cairo_set_line_width(cr, d.trackWidth * 0.62);
    cairo_arc(cr, d.cx, d.cy, d.trackRadius, from, to);
    SetColour(cr, palette::kAccent);
    cairo_stroke(cr);
  }

  DrawBody(cr, d);

  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double r0 = d.bodyRadius * 0.30;
  const double r1 = d.bodyRadius * 0.86;
  cairo_set_line_width(cr, std::max(1.4, d.bodyRadius * 0.13));
  cairo_move_to(cr, d.cx + c * r0, d.cy + s * r0);
  cairo_line_to(cr, d.cx + c * r1, d.cy + s * r1);
  SetColour(cr, palette::kPointer);
  cairo_stroke(cr);
}

void DrawStrip(Canvas& canvas, const Dial& dial, bool fillFromMaximum)
{
  const int last = canvas.Frames() - 1;
  canvas.DrawFrames([&](cairo_t* cr, int frame) {
    DrawDial(cr, dial, static_cast<double>(frame) / last, fillFromMaximum);
  });
}

// 65 x 69 points; the value text takes the bottom 12 points.
constexpr Dial kKnob{32.5, 28.5, 25.0, 3.4, 18.0};
// 48 x 48 points; the value text takes the bottom 12 points.
constexpr Dial kSmallKnob{24.0, 17.5, 15.0, 2.6, 10.5};
} // namespace

void DrawKnob(Canvas& canvas, const Typeface&)
{
  DrawStrip(canvas, kKnob, false);
}

void DrawRevKnob(Canvas& canvas, const Typeface&)
{
  DrawStrip(canvas, kKnob, true);
}

void DrawSmallKnob(Canvas& canvas, const Typeface&)
{
  DrawStrip(canvas, kSmallKnob, false);
}
