#include "Artwork.h"
#include "MeterScale.h"
#include "Palette.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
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

// Meter area: the reset button covers (12, 25)-(449, 78), and everything drawn as part of the meter
// panel stays inside it, so that whatever looks like the meter area resets on a click. The meters are
// 352 x 11 at x 93, the left one at y 29, the right one at y 65; the readouts' texts are centred on
// (42, 37.5) and (42, 69.5).
constexpr double kResetLeft = 12;
constexpr double kResetTop = 25;
constexpr double kResetRight = 449;
constexpr double kResetBottom = 78;
constexpr double kMeterX = 93;
constexpr double kMeterLeftY = 29;
constexpr double kMeterRightY = 65;
constexpr double kMeterHeight = 11;
constexpr double kReadoutX = 42;
constexpr double kReadoutLeftY = 37.5;
constexpr double kReadoutRightY = 69.5;
// The readouts' column, from the panel's left edge to a divider before the "L" and "R" labels.
constexpr double kReadoutColumnRight = 68;

constexpr double kLabelSize = 10.0;
constexpr double kSmallLabelSize = 8.0;
// The meter scale's numbers: small, so a little emboldened to stay sharp at the smallest draw scale.
constexpr double kScaleSize = 9.0;
constexpr double kScaleEmbolden = 0.15;
// The row of control names, between the meter panel and the controls' tops (the fader's handle at 0 dB
// reaches up to y 98).
constexpr double kLabelRowY = 88.5;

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

// The radio groups stack their options top to bottom: a 12-point button at the group's left edge, then
// the option's text in black, 17 points high, from 18 points right of that edge. The light plate lies
// under the texts only, as wide as the widest of them with even room on both sides; the buttons sit on
// the panel beside it, and nothing light reaches towards the fader's value text left of "Dither".
constexpr double kOptionTextHeight = 17;
constexpr double kOptionTextOffset = 18;
constexpr double kPlatePadding = 4.0;

struct GroupSpot
{
  const char* label;
  double left; // the radio group's bounds, board points
  double top;
  double right;
  double bottom;
  std::initializer_list<const char*> options;
};
const GroupSpot kGroups[] = {
  {"St Link", 296, 104, 350, 136, {"Indep", "X-Link"}},
  {"Dither", 406, 104, 496, 182, {"Off", "16B Flat", "16B Shaped", "24B Flat", "24B Shaped"}},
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
  const double width = kResetRight - kResetLeft;
  // The recess's light lower edge lies half a point below its fill: the whole of it ends at the button's
  // bottom edge.
  const double height = kResetBottom - kResetTop - 0.5;
  constexpr double kRadius = 4.5;
  shapes::Recess(cr, kResetLeft, kResetTop, width, height, kRadius, palette::kWell);

  // The readouts' column: a darker field behind the two white values, with a divider on its right.
  cairo_save(cr);
  shapes::RoundedRectangle(cr, kResetLeft, kResetTop, width, height, kRadius);
  cairo_clip(cr);
  cairo_rectangle(cr, kResetLeft, kResetTop, kReadoutColumnRight - kResetLeft, height);
  SetColour(cr, palette::kWellDeep);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_rectangle(cr, kReadoutColumnRight, kResetTop + 3, 0.5, height - 6);
  SetColour(cr, palette::kEdgeDark);
  cairo_fill(cr);
  cairo_rectangle(cr, kReadoutColumnRight + 0.5, kResetTop + 3, 0.5, height - 6);
  SetColour(cr, palette::kEdgeLight);
  cairo_fill(cr);

  // "MAX" names both readouts and sits midway between their values' digits: a little smaller than the
  // digits, emboldened and spaced so that it still reads at the editor's smallest draw scale.
  SetColour(cr, palette::kLabel.WithAlpha(0.75));
  type.DrawText(cr, "MAX", 11.5, kReadoutX, (kReadoutLeftY + kReadoutRightY) / 2 - 0.25, Align::Centre, 1.2,
                0.3);

  // A fine dark line around each meter; the meter picture covers the inside.
  const double meterWidth = meter_scale::kWidth;
  for (double top : {kMeterLeftY, kMeterRightY})
  {
    cairo_rectangle(cr, kMeterX - 0.25, top - 0.25, meterWidth + 0.5, kMeterHeight + 0.5);
    SetColour(cr, palette::kEdgeDark);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
  }

  // Channel names and the scale's unit in one column left of the meters.
  const double gapTop = kMeterLeftY + kMeterHeight;
  const double gapBottom = kMeterRightY;
  const double numbersY = (gapTop + gapBottom) / 2;
  const double namesX = (kReadoutColumnRight + kMeterX) / 2;
  SetColour(cr, palette::kLabel);
  type.DrawText(cr, "L", kLabelSize, namesX, kMeterLeftY + kMeterHeight / 2, Align::Centre);
  type.DrawText(cr, "R", kLabelSize, namesX, kMeterRightY + kMeterHeight / 2, Align::Centre);
  SetColour(cr, palette::kCaption);
  type.DrawText(cr, "dB", kScaleSize, namesX, numbersY, Align::Centre, 0.0, kScaleEmbolden);

  // The dB scale between the two rows: a number at every dB, ticks towards both meters. The last number
  // ends at its tick, inside the panel.
  for (int halfDb = 0; halfDb <= 2 * meter_scale::kFullScaleDb; ++halfDb)
  {
    const bool major = halfDb % 2 == 0;
    const double x = kMeterX + meter_scale::XForDb(halfDb / 2.0);
    const double length = major ? 3.0 : 1.6;
    cairo_rectangle(cr, x - 0.35, gapTop + 1.5, 0.7, length);
    cairo_rectangle(cr, x - 0.35, gapBottom - 1.5 - length, 0.7, length);
    SetColour(cr, palette::kScale);
    cairo_fill(cr);
    if (major)
    {
      const bool last = halfDb == 2 * meter_scale::kFullScaleDb;
      const std::string number = std::to_string(halfDb / 2);
      SetColour(cr, palette::kCaption);
      type.DrawText(cr, number.c_str(), kScaleSize, last ? x + 0.5 : x, numbersY,
                    last ? Align::Right : Align::Centre, 0.0, kScaleEmbolden);
    }
  }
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
    double widest = 0;
    for (const char* option : g.options)
      widest = std::max(widest, type.InkRight(option, kOptionTextHeight));
    const double textLeft = g.left + kOptionTextOffset;
    const double left = textLeft - kPlatePadding;
    const double right = textLeft + widest + kPlatePadding;
    const double top = g.top - 3;
    const double height = g.bottom - g.top + 6;
    shapes::RoundedRectangle(cr, left, top, right - left, height, 3);
    shapes::FillVertical(cr, top, height, palette::kPlateTop, palette::kPlateBottom);
    shapes::RoundedRectangle(cr, left, top, right - left, height, 3);
    SetColour(cr, palette::kEdgeDark);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    // The name over the buttons and the plate together.
    SetColour(cr, palette::kLabel);
    type.DrawText(cr, g.label, kLabelSize, (g.left + right) / 2, kLabelRowY, Align::Centre);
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
