// The editor's texts drawn with the editor's font: every glyph stands where the font's unhinted
// advances put it, at every draw scale and on a display of scale 2, so letters space evenly and no
// space collapses. Measured on headless renders against the font's outlines read with FreeType.
#include "editor/EditorResources.h"
#include "platform/igraphics/GraphicsTestSupport.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using namespace iplug::igraphics;

constexpr float kBoardWidth = 400.f;
constexpr float kBoardHeight = 30.f;
constexpr float kTextLeft = 4.f; // layout units

// Draws one string, left-aligned from kTextLeft, in white on the context's black.
class TextProbe : public IControl
{
public:
  explicit TextProbe(const IText& text) : IControl(IRECT(0.f, 0.f, kBoardWidth, kBoardHeight)), mText(text) {}
  void Draw(IGraphics& g) override
  {
    g.DrawText(mText, mStr.c_str(), IRECT(kTextLeft, 0.f, kBoardWidth, kBoardHeight));
  }
  std::string mStr;

private:
  IText mText;
};

// One glyph as the font's unhinted outline gives it, in font units.
struct GlyphShape
{
  double advance = 0.0;
  double centroidX = 0.0; // of the filled area
  double xMin = 0.0;      // ink extent
  double xMax = 0.0;
  bool hasInk = false;
};

// Area and first moment in x of closed outlines, summed segment by segment (curves flattened).
struct Moments
{
  double area = 0.0;
  double momentX = 0.0;
  double penX = 0.0;
  double penY = 0.0;

  void MoveTo(double x, double y)
  {
    penX = x;
    penY = y;
  }
  void LineTo(double x, double y)
  {
    const double cross = penX * y - x * penY;
    area += 0.5 * cross;
    momentX += (penX + x) * cross / 6.0;
    MoveTo(x, y);
  }
};

GlyphShape ReadGlyph(FT_Face face, char32_t c)
{
  GlyphShape shape;
  if (FT_Load_Char(face, c, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
    return shape;
  FT_GlyphSlot slot = face->glyph;
  shape.advance = static_cast<double>(slot->advance.x);
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0)
    return shape;
  FT_BBox box;
  FT_Outline_Get_BBox(&slot->outline, &box);
  shape.xMin = static_cast<double>(box.xMin);
  shape.xMax = static_cast<double>(box.xMax);

  constexpr int kSteps = 32;
  FT_Outline_Funcs funcs{};
  funcs.move_to = [](const FT_Vector* to, void* user)
  {
    static_cast<Moments*>(user)->MoveTo(static_cast<double>(to->x), static_cast<double>(to->y));
    return 0;
  };
  funcs.line_to = [](const FT_Vector* to, void* user)
  {
    static_cast<Moments*>(user)->LineTo(static_cast<double>(to->x), static_cast<double>(to->y));
    return 0;
  };
  funcs.conic_to = [](const FT_Vector* ctrl, const FT_Vector* to, void* user)
  {
    auto* m = static_cast<Moments*>(user);
    const double x0 = m->penX, y0 = m->penY;
    for (int i = 1; i <= kSteps; ++i)
    {
      const double t = static_cast<double>(i) / kSteps, u = 1.0 - t;
      m->LineTo(u * u * x0 + 2 * u * t * ctrl->x + t * t * to->x,
                u * u * y0 + 2 * u * t * ctrl->y + t * t * to->y);
    }
    return 0;
  };
  funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
  {
    auto* m = static_cast<Moments*>(user);
    const double x0 = m->penX, y0 = m->penY;
    for (int i = 1; i <= kSteps; ++i)
    {
      const double t = static_cast<double>(i) / kSteps, u = 1.0 - t;
      m->LineTo(u * u * u * x0 + 3 * u * u * t * c1->x + 3 * u * t * t * c2->x + t * t * t * to->x,
                u * u * u * y0 + 3 * u * u * t * c1->y + 3 * u * t * t * c2->y + t * t * t * to->y);
    }
    return 0;
  };
  Moments m;
  FT_Outline_Decompose(&slot->outline, &funcs, &m);
  if (m.area != 0.0)
  {
    shape.centroidX = m.momentX / m.area;
    shape.hasInk = true;
  }
  return shape;
}

// Ink per column of the rendered image (white text on black: the red channel), and the coverage-
// weighted centre of a difference of two renders.
struct Ink
{
  std::vector<std::vector<int>> pixels; // [y][x], 0 to 255

  static Ink Of(const IGraphicsHeadless& g)
  {
    Ink ink;
    ink.pixels.assign(static_cast<size_t>(g.ImageHeight()),
                      std::vector<int>(static_cast<size_t>(g.ImageWidth())));
    for (int y = 0; y < g.ImageHeight(); ++y)
      for (int x = 0; x < g.ImageWidth(); ++x)
        ink.pixels[static_cast<size_t>(y)][static_cast<size_t>(x)] = g.GetPixel(x, y).R;
    return ink;
  }
  int Width() const { return pixels.empty() ? 0 : static_cast<int>(pixels[0].size()); }
  int Column(int x) const
  {
    int most = 0;
    for (const auto& row : pixels)
      most = std::max(most, row[static_cast<size_t>(x)]);
    return most;
  }
  // Centre in x (pixel centres at x + 0.5) of what this render adds to before.
  double AddedCentre(const Ink& before) const
  {
    double sum = 0.0, moment = 0.0;
    for (size_t y = 0; y < pixels.size(); ++y)
      for (size_t x = 0; x < pixels[y].size(); ++x)
      {
        const double added = std::max(0, pixels[y][x] - before.pixels[y][x]);
        sum += added;
        moment += added * (static_cast<double>(x) + 0.5);
      }
    return sum > 0.0 ? moment / sum : -1.0;
  }
};

class TextSpacing : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const ResourceBytes bytes = FindEditorResource("Poppins-Medium.ttf", "ttf");
    if (bytes.data == nullptr)
      GTEST_SKIP() << "built without the editor's font (scripts/fetch-font.sh not run)";
    ASSERT_EQ(FT_Init_FreeType(&mLibrary), 0);
    ASSERT_EQ(FT_New_Memory_Face(mLibrary, bytes.data, static_cast<FT_Long>(bytes.size), 0, &mFace), 0);
  }
  void TearDown() override
  {
    if (mFace != nullptr)
      FT_Done_Face(mFace);
    if (mLibrary != nullptr)
      FT_Done_FreeType(mLibrary);
  }

  // Device pixels per font unit for a text of this size: sizes are line heights (ascent plus
  // descent), drawn at the draw scale times the display scale.
  double PixelsPerUnit(float size, double deviceScale) const
  {
    const double linePerEm = static_cast<double>(mFace->ascender - mFace->descender) / mFace->units_per_EM;
    return size / linePerEm * deviceScale / mFace->units_per_EM;
  }

  // Renders str at the scales and checks it glyph by glyph, and every space in it.
  void Check(const IText& text, const std::string& str, float drawScale, float displayScale)
  {
    SCOPED_TRACE("\"" + str + "\" at draw scale " + std::to_string(drawScale) + ", display scale " +
                 std::to_string(displayScale));
    igtest::TestDelegate dlg(0);
    IGraphicsHeadless g(dlg, static_cast<int>(kBoardWidth), static_cast<int>(kBoardHeight), 60, drawScale);
    g.SetScreenScale(displayScale);
    g.SetResourceFinder(FindEditorResource);
    ASSERT_TRUE(g.LoadFont("Poppins-Medium", "Poppins-Medium.ttf"));
    auto* probe = new TextProbe(text);
    g.AttachControl(probe);

    const double deviceScale = static_cast<double>(drawScale) * displayScale;
    const double perUnit = PixelsPerUnit(text.mSize, deviceScale);
    const double origin = kTextLeft * deviceScale;

    // Each prefix drawn alone: what the next glyph adds is that glyph, at its place in the string.
    ASSERT_TRUE(g.Render());
    Ink before = Ink::Of(g);
    double pen = 0.0;                      // font units
    std::vector<double> inkLeft, inkRight; // device pixels, per glyph
    for (size_t i = 0; i < str.size(); ++i)
    {
      const GlyphShape shape = ReadGlyph(mFace, static_cast<unsigned char>(str[i]));
      inkLeft.push_back(origin + (pen + shape.xMin) * perUnit);
      inkRight.push_back(origin + (pen + shape.xMax) * perUnit);
      if (shape.hasInk)
      {
        probe->mStr = str.substr(0, i + 1);
        ASSERT_TRUE(g.Render());
        const Ink after = Ink::Of(g);
        const double expected = origin + (pen + shape.centroidX) * perUnit;
        const double error = after.AddedCentre(before) - expected;
        EXPECT_LE(std::fabs(error), 0.25)
            << "glyph " << i << " '" << str[i] << "' stands " << error << " px off";
        before = after;
      }
      pen += shape.advance;
    }

    // The whole string's ink spans what its outlines span, within half a pixel at each end.
    const Ink whole = before;
    int first = -1, last = -1;
    for (int x = 0; x < whole.Width(); ++x)
      if (whole.Column(x) > 0)
      {
        first = first < 0 ? x : first;
        last = x;
      }
    const double left = inkLeft.front();
    const double right = inkRight.back();
    EXPECT_GE(first + 1, left - 0.5);
    EXPECT_LE(first, left + 0.5);
    EXPECT_GE(last + 1, right - 0.5);
    EXPECT_LE(last, right + 0.5);

    // A space leaves a column without ink wherever the outlines leave one whole pixel free.
    for (size_t i = 1; i + 1 < str.size(); ++i)
    {
      if (str[i] != ' ')
        continue;
      const int from = static_cast<int>(std::ceil(inkRight[i - 1]));
      const int to = static_cast<int>(std::floor(inkLeft[i + 1]));
      if (to - from < 1)
        continue;
      int clear = 0;
      for (int x = from; x < to; ++x)
        clear += whole.Column(x) == 0 ? 1 : 0;
      EXPECT_GE(clear, 1) << "the space after \"" << str.substr(0, i) << "\" is filled";
    }
  }

  FT_Library mLibrary = nullptr;
  FT_Face mFace = nullptr;
};

TEST_F(TextSpacing, GlyphsStandAtTheirUnhintedAdvancesAtEveryScale)
{
  // The radio groups' option text and the tooltip's text.
  const IText option(17.f, COLOR_WHITE, "Poppins-Medium", EAlign::Near, EVAlign::Middle);
  const IText tooltip(13.f, COLOR_WHITE, "Poppins-Medium", EAlign::Near, EVAlign::Middle);
  struct Scales
  {
    float draw;
    float display;
  };
  for (const Scales s : {Scales{0.67f, 1.f}, Scales{1.f, 1.f}, Scales{1.5f, 1.f}, Scales{1.f, 2.f}})
  {
    Check(option, "16B Shaped", s.draw, s.display);
    Check(option, "X-Link", s.draw, s.display);
    Check(tooltip, "Click anywhere in meter area to reset Max capture", s.draw, s.display);
  }
}

} // namespace
