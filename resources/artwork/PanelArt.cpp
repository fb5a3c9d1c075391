#include "Artwork.h"
#include "MeterScale.h"
#include "Palette.h"
#include "Shapes.h"

#include <cmath>
#include <numbers>
#include <string>

// The editor's background: 520 x 300 points. Every position below is where the editor's layout puts a
// control (board points, origin top left); the background labels each control next to it and draws the
// recesses, plates and scales that the controls sit on.
namespace
{
using Align = Typeface::Align;
constexpr double kPi = std::numbers::pi;

constexpr double kBoardWidth = 520;
constexpr double kBoardHeight = 300;

// Meter area: the reset button covers (12, 25)-(449, 78); the meters are 352 x 11 at x 93, the left
// one at y 29, the right one at y 65; the readouts are centred at y 37.5 and 69.5 around x 42.
constexpr double kMeterX = 93;
constexpr double kMeterLeftY = 29;
constexpr double kMeterRightY = 65;
constexpr double kMeterHeight = 11;
constexpr double kReadoutX = 42;
constexpr double kReadoutLeftY = 37.5;
constexpr double kReadoutRightY = 69.5;

constexpr double kLabelSize = 10.0;
constexpr double kSmallLabelSize = 8.0;
constexpr double kLabelRowY = 93.0;

struct KnobSpot
{
  const char* label;
  double cx; // centre of the dial, board points
  double cy;
  double tickRadius;
};
// Dial centres: the knob's top-left corner plus the dial centre within its picture.
constexpr KnobSpot kKnobs[] = {
  {"HPF", 22 + 24.0, 97 + 17.5, 17.3},
  {"Gain", 81 + 32.5, 115 + 28.5, 28.0},
  {"Ceiling", 152 + 32.5, 115 + 28.5, 28.0},
  {"Release", 223 + 32.5, 115 + 28.5, 28.0},
};

struct SwitchSpot
{
  const char* label;
  double left; // the switch's left edge, board points
  double cy;   // its vertical centre
  double size;
};
// Small switches and the bottom row carry their label to their left.
constexpr SwitchSpot kSwitches[] = {
  {"x2", 132, 107.5, kSmallLabelSize},     // "Gainx2" at (132, 99), 17 x 17
  {"x2", 202, 107.5, kSmallLabelSize},     // "Ceilingx2" at (202, 99)
  {"A/B", 273, 107.5, kSmallLabelSize},    // "AB Release" at (273, 99)
  {"ISP", 317, 173, kLabelSize},           // at (317, 164), 18 x 18
  {"GR Comp", 282, 243, kLabelSize},       // at (282, 234)
  {"Delta", 347, 243, kLabelSize},         // at (347, 234)
  {"Bypass", 426, 243.5, kLabelSize},      // at (426, 231), 25 x 25
};

struct GroupSpot
{
  const char* label;
  double left; // the radio group's bounds, board points
  double top;
  double right;
  double bottom;
  double plateRight; // the options' texts run past the bounds on the right
};
constexpr GroupSpot kGroups[] = {
  {"St Link", 296, 104, 350, 136, 354},
  {"Dither", 406, 104, 496, 182, 512},
};

void DrawPanel(cairo_t* cr)
{
  cairo_rectangle(cr, 0, 0, kBoardWidth, kBoardHeight);
  shapes::FillVertical(cr, 0, kBoardHeight, palette::kPanelTop, palette::kPanelBottom);
  // A faint light top edge and a dark frame around the board.
  cairo_rectangle(cr, 0, 0, kBoardWidth, 0.5);
  SetColour(cr, Colour{1, 1, 1, 0.10});
  cairo_fill(cr);
  cairo_rectangle(cr, 0.25, 0.25, kBoardWidth - 0.5, kBoardHeight - 0.5);
  SetColour(cr, palette::kEdgeDark);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

void DrawMeterArea(cairo_t* cr, const Typeface& type)
{
  shapes::Recess(cr, 8, 17, 504, 66, 5, palette::kWell);

  // Readout boxes, wide enough for "12.0" at the editor's 17-point text.
  for (double cy : {kReadoutLeftY, kReadoutRightY})
    shapes::Recess(cr, kReadoutX - 20, cy - 9.5, 40, 19, 3, palette::kWellDeep);
  SetColour(cr, palette::kCaption);
  type.DrawText(cr, "MAX", 6.0, kReadoutX, (kReadoutLeftY + kReadoutRightY) / 2, Align::Centre);

  // A bezel around each meter; the meter picture covers the inside.
  const double meterWidth = meter_scale::kWidth;
  for (double top : {kMeterLeftY, kMeterRightY})
    shapes::Recess(cr, kMeterX - 1, top - 1, meterWidth + 2, kMeterHeight + 2, 1.5, palette::kWellDeep);

  SetColour(cr, palette::kLabel);
  type.DrawText(cr, "L", kLabelSize, 78, kMeterLeftY + kMeterHeight / 2, Align::Centre);
  type.DrawText(cr, "R", kLabelSize, 78, kMeterRightY + kMeterHeight / 2, Align::Centre);

  // The dB scale between the two rows: a number at every dB, ticks towards both meters.
  const double gapTop = kMeterLeftY + kMeterHeight + 1;
  const double gapBottom = kMeterRightY - 1;
  const double numbersY = (gapTop + gapBottom) / 2;
  for (int halfDb = 0; halfDb <= 2 * meter_scale::kFullScaleDb; ++halfDb)
  {
    const bool major = halfDb % 2 == 0;
    const double x = kMeterX + meter_scale::XForDb(halfDb / 2.0);
    const double length = major ? 3.0 : 1.6;
    cairo_rectangle(cr, x - 0.35, gapTop + 1, 0.7, length);
    cairo_rectangle(cr, x - 0.35, gapBottom - 1 - length, 0.7, length);
    SetColour(cr, palette::kScale);
    cairo_fill(cr);
    if (major)
    {
      const std::string number = std::to_string(halfDb / 2);
      SetColour(cr, palette::kCaption);
      type.DrawText(cr, number.c_str(), 7.0, x, numbersY, Align::Centre);
    }
  }
  SetColour(cr, palette::kCaption);
  type.DrawText(cr, "dB", 7.0, kMeterX + meterWidth + 11, numbersY, Align::Left);
}

void DrawKnobScale(cairo_t* cr, const KnobSpot& knob)
{
  // Eleven ticks over the knob's 270-degree travel, lower left to lower right.
  for (int i = 0; i <= 10; ++i)
  {
    const double angle = 0.75 * kPi + 1.5 * kPi * i / 10;
    const double outer = knob.tickRadius + (i % 5 == 0 ? 2.6 : 1.6);
    cairo_move_to(cr, knob.cx + std::cos(angle) * knob.tickRadius, knob.cy + std::sin(angle) * knob.tickRadius);
    cairo_line_to(cr, knob.cx + std::cos(angle) * outer, knob.cy + std::sin(angle) * outer);
  }
  SetColour(cr, palette::kScale);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

void DrawControls(cairo_t* cr, const Typeface& type)
{
  for (const KnobSpot& knob : kKnobs)
  {
    DrawKnobScale(cr, knob);
    SetColour(cr, palette::kLabel);
    type.DrawText(cr, knob.label, kLabelSize, knob.cx, kLabelRowY, Align::Centre);
  }

  for (const SwitchSpot& s : kSwitches)
  {
    SetColour(cr, s.size == kLabelSize ? palette::kLabel : palette::kCaption);
    type.DrawText(cr, s.label, s.size, s.left - 4, s.cy, Align::Right);
  }

  for (const GroupSpot& g : kGroups)
  {
    // One point wider than the group on the left only: the fader's value text ends just left of "Dither".
    const double left = g.left - 1;
    const double top = g.top - 3;
    const double width = g.plateRight - left;
    const double height = g.bottom - g.top + 6;
    shapes::RoundedRectangle(cr, left, top, width, height, 3);
    shapes::FillVertical(cr, top, height, palette::kPlateTop, palette::kPlateBottom);
    shapes::RoundedRectangle(cr, left, top, width, height, 3);
    SetColour(cr, palette::kEdgeDark);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    SetColour(cr, palette::kLabel);
    type.DrawText(cr, g.label, kLabelSize, (g.left + g.right) / 2, kLabelRowY, Align::Centre);
  }

  // "Out Fader": its track is drawn from (357, 97), 48 points wide.
  SetColour(cr, palette::kLabel);
  type.DrawText(cr, "Out", kLabelSize, 357 + 24, kLabelRowY, Align::Centre);
}

void DrawFooter(cairo_t* cr, const Typeface& type)
{
  cairo_rectangle(cr, 16, 207, kBoardWidth - 32, 0.5);
  SetColour(cr, palette::kEdgeDark);
  cairo_fill(cr);
  cairo_rectangle(cr, 16, 207.5, kBoardWidth - 32, 0.5);
  SetColour(cr, palette::kEdgeLight);
  cairo_fill(cr);

  SetColour(cr, palette::kLabel);
  type.DrawText(cr, "Quendale", 17, 22, 238, Align::Left);
  SetColour(cr, palette::kCaption);
  type.DrawText(cr, "look-ahead peak limiter", 7.5, 22.5, 253, Align::Left);
}
} // namespace

void DrawBackground(Canvas& canvas, const Typeface& type)
{
  canvas.DrawFrames([&](cairo_t* cr, int) {
    DrawPanel(cr);
    DrawMeterArea(cr, type);
    DrawControls(cr, type);
    DrawFooter(cr, type);
  });
}
