#include "DecodedPicture.h"
#include "ExpectedPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
DecodedPicture Load(const char* name)
{
  DecodedPicture picture;
  const std::vector<unsigned char> bytes = EmbeddedBytes(name, "PNG");
  EXPECT_TRUE(!bytes.empty() && picture.Decode(bytes.data(), bytes.size())) << name;
  return picture;
}

int FramesOf(const char* name)
{
  for (const ExpectedPicture& e : kExpectedPictures)
  {
    if (std::string(e.name) == name)
      return e.frames;
  }
  return 0;
}

double Luminance(const DecodedPicture::Pixel& p)
{
  return (0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b) / 255.0;
}

// A rectangle of board points (left, top, right, bottom), visited pixel by pixel at double resolution.
struct PointRect
{
  double left, top, right, bottom;

  bool HoldsPixel(int x, int y) const { return x >= left * 2 && x < right * 2 && y >= top * 2 && y < bottom * 2; }
};

template <typename Visit>
void ForEachPixel(const PointRect& r, Visit visit)
{
  for (int y = static_cast<int>(r.top * 2); y < static_cast<int>(r.bottom * 2); ++y)
    for (int x = static_cast<int>(r.left * 2); x < static_cast<int>(r.right * 2); ++x)
      visit(x, y);
}

// How many pixels of one frame show the knobs' accent colour (the value arc) at full strength.
int AccentPixels(const DecodedPicture& strip, int frame, int frameHeight)
{
  int count = 0;
  for (int y = frame * frameHeight; y < (frame + 1) * frameHeight; ++y)
    for (int x = 0; x < strip.width; ++x)
    {
      const DecodedPicture::Pixel p = strip.At(x, y);
      if (p.a >= 200 && p.r >= 200 && p.g >= 110 && p.g <= 200 && p.b <= 110)
        ++count;
    }
  return count;
}

bool FramesDiffer(const DecodedPicture& strip, int a, int b, int frameHeight)
{
  const size_t rowBytes = static_cast<size_t>(strip.width) * 4;
  return !std::equal(strip.rgba.begin() + a * frameHeight * rowBytes,
                     strip.rgba.begin() + (a + 1) * frameHeight * rowBytes,
                     strip.rgba.begin() + b * frameHeight * rowBytes);
}

TEST(Artwork, EveryPictureHasTheSizeFramesAndChannelsTheLayoutExpects)
{
  for (const ExpectedPicture& e : kExpectedPictures)
  {
    SCOPED_TRACE(e.name);
    const DecodedPicture picture = Load(e.name);
    EXPECT_EQ(picture.width, e.width);
    EXPECT_EQ(picture.height, e.height);
    EXPECT_EQ(picture.storedChannels, e.channels);
    // Frames stacked top to bottom, each a whole number of points high.
    EXPECT_EQ(e.height % e.frames, 0);
    EXPECT_EQ(e.height / e.frames % 2, 0);
  }
}

TEST(Artwork, BackgroundIsOpaqueAndGivesEachTextAGroundItCanBeReadOn)
{
  const DecodedPicture bg = Load("Background@2x.png");
  ASSERT_EQ(bg.width, 1040);
  for (size_t i = 3; i < bg.rgba.size(); i += 4)
    ASSERT_EQ(bg.rgba[i], 255) << "pixel " << i / 4;
  if (!QUENDALE_EDITOR_FONT)
    GTEST_SKIP() << "built without the editor's font: the texts' grounds are laid out for its widths, and "
                    "the default face drawn instead is wider";

  // The radio groups print their options in black from 18 points right of the group's left edge; the
  // widest, "X-Link" and "24B Shaped", end at about 352 and 496.
  const PointRect lightGrounds[] = {
    {313, 104, 354, 136}, // "St Link"
    {423, 104, 498, 182}, // "Dither"
  };
  // Knob, fader and readout texts are white.
  const PointRect darkGrounds[] = {
    {27, 31, 57, 44},     {27, 63, 57, 76},     // readouts' digits
    {22, 133, 70, 150},   {81, 172, 146, 189},  // "HPF freq", "Gain"
    {223, 172, 288, 189}, {152, 172, 217, 189}, // "Release", "Ceiling"
    {354, 172, 408.5, 190},                     // "Out Fader", as wide as "-95.9 dB"
    {357, 95, 405, 112},                        // the fader's handle at 0 dB: no label reaches it
  };
  for (const PointRect& r : lightGrounds)
    ForEachPixel(r, [&](int x, int y) { ASSERT_GE(Luminance(bg.At(x, y)), 0.4) << x << "," << y; });
  for (const PointRect& r : darkGrounds)
    ForEachPixel(r, [&](int x, int y) { ASSERT_LE(Luminance(bg.At(x, y)), 0.3) << x << "," << y; });
}

TEST(Artwork, MeterPanelCoversTheResetButtonAndNothingBeyondIt)
{
  // Whatever looks like the meter area must reset on a click: the panel, darker than the board around
  // it, lies within the reset button's bounds and reaches each of its edges.
  const DecodedPicture bg = Load("Background@2x.png");
  const PointRect button{12, 25, 449, 78};
  const auto isPanel = [&](int x, int y) { return Luminance(bg.At(x, y)) < 0.11; };
  // Above the control rows, past the board's own dark frame.
  ForEachPixel({1, 1, 519, 95}, [&](int x, int y) {
    if (!button.HoldsPixel(x, y))
    {
      ASSERT_FALSE(isPanel(x, y)) << x << "," << y;
    }
  });
  const double middleX = (button.left + button.right) / 2;
  const double middleY = (button.top + button.bottom) / 2;
  const double nearEdges[][2] = {{button.left + 1.5, middleY},
                                 {button.right - 1.5, middleY},
                                 {middleX, button.top + 1.5},
                                 {middleX, button.bottom - 1.5}};
  for (const auto& p : nearEdges)
    EXPECT_TRUE(isPanel(static_cast<int>(p[0] * 2), static_cast<int>(p[1] * 2))) << p[0] << "," << p[1];
}

TEST(Artwork, KnobsTurnFrameByFrameAndLeaveTheirValueTextBandClear)
{
  for (const char* name : {"Knob@2x.png", "RevKnob@2x.png", "SmallKnob@2x.png"})
  {
    SCOPED_TRACE(name);
    const DecodedPicture strip = Load(name);
    const int frames = FramesOf(name);
    ASSERT_GT(frames, 1);
    const int frameHeight = strip.height / frames;
    for (int f = 1; f < frames; ++f)
      ASSERT_TRUE(FramesDiffer(strip, f - 1, f, frameHeight)) << "frames " << f - 1 << " and " << f;
    // The editor prints the value over the bottom 12 points of the frame.
    for (int f = 0; f < frames; ++f)
      for (int y = frameHeight - 24; y < frameHeight; ++y)
        for (int x = 0; x < strip.width; ++x)
          ASSERT_EQ(strip.At(x, f * frameHeight + y).a, 0) << "frame " << f << " at " << x << "," << y;
  }
}

TEST(Artwork, KnobArcsFillFromMinimumAndTheReversedKnobFromMaximum)
{
  const DecodedPicture knob = Load("Knob@2x.png");
  const DecodedPicture rev = Load("RevKnob@2x.png");
  const DecodedPicture small = Load("SmallKnob@2x.png");
  const int h = 138;
  const int smallHeight = 96;

  EXPECT_EQ(AccentPixels(knob, 0, h), 0);
  EXPECT_LT(AccentPixels(knob, 0, h), AccentPixels(knob, 49, h));
  EXPECT_LT(AccentPixels(knob, 49, h), AccentPixels(knob, 99, h));

  EXPECT_EQ(AccentPixels(small, 0, smallHeight), 0);
  EXPECT_LT(AccentPixels(small, 49, smallHeight), AccentPixels(small, 99, smallHeight));

  EXPECT_EQ(AccentPixels(rev, 99, h), 0);
  EXPECT_GT(AccentPixels(rev, 0, h), AccentPixels(rev, 49, h));
  EXPECT_GT(AccentPixels(rev, 49, h), AccentPixels(rev, 99, h));
  // At each value the two knobs together light the whole arc, so each fills what the other leaves.
  EXPECT_NEAR(AccentPixels(knob, 30, h) + AccentPixels(rev, 30, h), AccentPixels(knob, 99, h),
              0.05 * AccentPixels(knob, 99, h));
}

TEST(Artwork, AttenuationMeterFillsFromTheLeftOneTenthOfADecibelPerFrame)
{
  const DecodedPicture meter = Load("AttnMeter@2x.png");
  const int frameHeight = 22;
  // Full scale, 10 dB, is the meter's 704-pixel width: 7.04 pixels per frame.
  for (int f = 0; f < 101; ++f)
  {
    const int y = f * frameHeight + frameHeight / 2;
    int rightmostLit = -1;
    int lit = 0;
    for (int x = 0; x < meter.width; ++x)
    {
      if (meter.At(x, y).r >= 150)
      {
        rightmostLit = x;
        ++lit;
      }
    }
    EXPECT_NEAR(rightmostLit + 1, 7.04 * f, 1.5) << "frame " << f;
    if (f == 0)
    {
      EXPECT_EQ(lit, 0);
    }
    if (f == 100)
    {
      EXPECT_GE(lit, meter.width * 9 / 10);
    }
  }
}

TEST(Artwork, HoldMeterIsTransparentButForItsMarker)
{
  // It is drawn over the attenuation meter: anything else would hide the bar.
  const DecodedPicture hold = Load("PeakMeter@2x.png");
  const int frameHeight = 22;
  for (int f = 0; f < 101; ++f)
  {
    const double endPx = 7.04 * f; // where the held reduction ends
    int strongest = 0;
    for (int y = f * frameHeight; y < (f + 1) * frameHeight; ++y)
      for (int x = 0; x < hold.width; ++x)
      {
        const int a = hold.At(x, y).a;
        strongest = std::max(strongest, a);
        if (a > 0)
        {
          ASSERT_TRUE(f > 0 && x >= endPx - 6 && x <= endPx + 2) << "frame " << f << " at " << x;
        }
      }
    if (f > 0)
    {
      EXPECT_EQ(strongest, 255) << "frame " << f << " shows no marker";
    }
  }
}

TEST(Artwork, ResetButtonIsTransparentButForAFaintFrame)
{
  // It lies over all four meters and the readouts.
  const DecodedPicture button = Load("PeakResetBtn@2x.png");
  int framePixels = 0;
  for (int y = 0; y < button.height; ++y)
    for (int x = 0; x < button.width; ++x)
    {
      const int a = button.At(x, y).a;
      // The meters lie from 4 points inside its top edge on.
      const bool inside = x >= 6 && x < button.width - 6 && y >= 6 && y < button.height - 6;
      if (inside)
      {
        ASSERT_EQ(a, 0) << x << "," << y;
      }
      ASSERT_LE(a, 64) << x << "," << y;
      framePixels += a > 0;
    }
  EXPECT_GT(framePixels, button.width);
}

TEST(Artwork, SwitchesShowOffAndOnClearlyApart)
{
  for (const char* name : {"SmallBtn@2x.png", "Btn@2x.png", "X2Btn@2x.png", "ABBtn@2x.png"})
  {
    SCOPED_TRACE(name);
    const DecodedPicture strip = Load(name);
    const int frameHeight = strip.height / 2;
    int changed = 0;
    for (int y = 0; y < frameHeight; ++y)
      for (int x = 0; x < strip.width; ++x)
      {
        const DecodedPicture::Pixel off = strip.At(x, y);
        const DecodedPicture::Pixel on = strip.At(x, y + frameHeight);
        const int d = std::max({std::abs(off.r - on.r), std::abs(off.g - on.g), std::abs(off.b - on.b),
                                std::abs(off.a - on.a)});
        changed += d > 40;
      }
    EXPECT_GE(changed, strip.width * frameHeight / 25) << changed << " pixels differ";
  }
}
} // namespace
