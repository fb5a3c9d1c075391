// The value prompt in the plug-in's editor: modal while open, and drawn so that nothing of the control
// beneath shows around its text.
#include "EditorRig.h"

#include "igraphics/ITextEntry.h"
#include "iplug/IParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace iplug::igraphics;

const IMouseMod kLeft(true);
constexpr float kGainX = 113.f; // the middle of the "Gain" knob's prompt
constexpr float kGainY = 150.f;
constexpr float kCeilingX = 184.f; // and of the other knobs'
constexpr float kCeilingY = 150.f;
constexpr float kReleaseX = 255.f;
constexpr float kReleaseY = 150.f;
constexpr float kHPFX = 46.f;
constexpr float kHPFY = 121.f;

std::vector<double> ParamValues(Quendale& plug)
{
  std::vector<double> values;
  for (int i = 0; i < plug.NParams(); ++i)
    values.push_back(plug.GetParam(i)->Value());
  return values;
}

// Opens the prompt of the control at (x, y) with a double-click and types text over its selected
// value.
void Prompt(IGraphics& g, float x, float y, const char* typed)
{
  g.OnMouseDown(x, y, kLeft);
  g.OnMouseUp(x, y, kLeft);
  g.OnMouseDblClick(x, y, kLeft);
  g.OnMouseUp(x, y, kLeft);
  ASSERT_NE(g.GetTextEntry(), nullptr);
  g.OnKeyDown(IKeyPress(typed));
}

void PromptGain(IGraphics& g, const char* typed)
{
  Prompt(g, kGainX, kGainY, typed);
  ASSERT_EQ(&g.GetTextEntry()->GetControl(), g.GetControl(11));
}

TEST(ValuePrompt, WhileOpenTheWheelMovesNothingAndReturnSetsOnlyTheTypedValue)
{
  EditorRig rig;
  IGraphics& g = rig.Open();
  Quendale& plug = rig.Plug();

  // Without a prompt the wheel moves the control under the pointer.
  const double release = plug.GetParam(kRelease)->Value();
  g.OnMouseWheel(255.f, 140.f, IMouseMod(), 1.f);
  ASSERT_NE(plug.GetParam(kRelease)->Value(), release);
  g.OnMouseWheel(255.f, 140.f, IMouseMod(), -1.f);
  ASSERT_NEAR(plug.GetParam(kRelease)->Value(), release, 1e-9);

  PromptGain(g, "6.5");
  const std::vector<double> before = ParamValues(plug);
  const struct
  {
    float x, y;
    const char* over;
  } wheels[] = {{255.f, 140.f, "Release"},
                {kGainX, kGainY, "the Gain prompt"},
                {90.f, 125.f, "the Gain knob"},
                {380.f, 130.f, "Out Fader"}};
  for (const auto& w : wheels)
    for (const float d : {1.f, -1.f, 1.f})
      g.OnMouseWheel(w.x, w.y, IMouseMod(), d);
  EXPECT_EQ(ParamValues(plug), before);
  ASSERT_NE(g.GetTextEntry(), nullptr);
  EXPECT_EQ(g.GetTextEntry()->GetString(), "6.5");

  g.OnKeyDown(IKeyPress(kVK_RETURN));
  EXPECT_EQ(g.GetTextEntry(), nullptr);
  std::vector<double> expected = before;
  expected[kGain] = 6.5;
  EXPECT_EQ(ParamValues(plug), expected);
  EXPECT_DOUBLE_EQ(g.GetControl(11)->GetValue(), 0.65);
}

// A press outside the open prompt confirms it, as a text field that loses its focus does, and does
// nothing else: no control moves, the meters keep their values, no other prompt opens.
TEST(ValuePrompt, APressOutsideConfirmsThePromptAndGoesNoFurther)
{
  EditorRig rig;
  IGraphics& g = rig.Open();
  Quendale& plug = rig.Plug();
  QuendaleEditorProbe probe = rig.Probe();
  const struct
  {
    const char* on;
    float x, y;
    bool doubleClick;
  } presses[] = {
      {"Bypass switch", 438.f, 243.f, false}, {"Bypass switch", 438.f, 243.f, true},
      {"meter area", 200.f, 50.f, false},     {"Release knob", 255.f, 140.f, false},
      {"Release knob", 255.f, 140.f, true},   {"Out Fader", 380.f, 130.f, true},
      {"Dither option", 420.f, 170.f, false}, {"Gain knob outside its prompt", 90.f, 125.f, true},
      {"corner handle", 515.f, 295.f, false},
  };
  double typed = 1.0;
  for (const auto& p : presses)
  {
    SCOPED_TRACE(std::string(p.on) + (p.doubleClick ? ", double-click" : ", press and drag"));
    probe.SetMeterGains(0.5f);
    rig.Tick();
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", typed);
    PromptGain(g, text);
    std::vector<double> expected = ParamValues(plug);
    expected[kGain] = typed;

    g.OnMouseDown(p.x, p.y, kLeft);
    EXPECT_EQ(g.GetTextEntry(), nullptr);
    if (p.doubleClick)
    {
      g.OnMouseUp(p.x, p.y, kLeft);
      g.OnMouseDblClick(p.x, p.y, kLeft);
    }
    else
      g.OnMouseDrag(p.x, p.y - 30.f, 0.f, -30.f, kLeft);
    g.OnMouseUp(p.x, p.y, kLeft);

    EXPECT_EQ(g.GetTextEntry(), nullptr);
    EXPECT_EQ(ParamValues(plug), expected);
    EXPECT_EQ(probe.MeterGains(), std::vector<float>(6, 0.5f));
    EXPECT_FLOAT_EQ(g.GetDrawScale(), 1.f);
    typed += 1.0;
  }

  // The next press is an ordinary one again.
  rig.Click(438.f, 243.f);
  EXPECT_EQ(plug.GetParam(kBypass)->Value(), 1.0);
}

// Rows of the rendered editor (draw scale 1: one pixel per unit) in the columns x0 to x1 - 1.
struct Rows
{
  int first = -1;
  int last = -1;
};

template <typename F>
Rows RowsWhere(const igtest::RecordingGraphics& g, int x0, int x1, int y0, int y1, F test)
{
  Rows rows;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (test(g.GetPixel(x, y)))
      {
        if (rows.first < 0)
          rows.first = y;
        rows.last = y;
        break;
      }
  return rows;
}

bool IsSelection(const IColor& c) { return c.B - c.R > 20; }
// Anything but the prompt's white background.
bool IsInk(const IColor& c) { return c != COLOR_WHITE; }

// The selection and the caret span one text line (17 units for the 17-unit text), centred in the
// prompt as its text is, and stay 1 and 2 units inside a prompt lower than that (the knobs' 16-unit
// prompts, which look as they always did). Nothing but the prompt's own white lies above or below them.
TEST(ValuePrompt, SelectionAndCaretSpanOneTextLine)
{
  EditorRig rig;
  igtest::RecordingGraphics& g = rig.Open();
  const struct
  {
    const char* control;
    float x, y;
    IRECT box;
    Rows selection, caret;
  } cases[] = {
      {"Gain", kGainX, kGainY, IRECT(93.5f, 141.5f, 133.5f, 157.5f), {142, 156}, {143, 155}},
      {"Out Fader", 380.f, 130.f, IRECT(357.f, 88.f, 405.f, 184.f), {127, 144}, {127, 144}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.control);
    g.OnMouseDown(c.x, c.y, kLeft);
    g.OnMouseUp(c.x, c.y, kLeft);
    g.OnMouseDblClick(c.x, c.y, kLeft);
    g.OnMouseUp(c.x, c.y, kLeft);
    ASSERT_NE(g.GetTextEntry(), nullptr);
    ASSERT_EQ(g.GetTextEntry()->GetBounds(), c.box);
    const int left = static_cast<int>(std::ceil(c.box.L));
    const int right = static_cast<int>(std::floor(c.box.R));
    const int top = static_cast<int>(std::ceil(c.box.T));
    const int bottom = static_cast<int>(std::floor(c.box.B));

    // The whole value starts selected.
    ASSERT_TRUE(g.RenderRecorded());
    const Rows selection = RowsWhere(g, left, right, top, bottom, IsSelection);
    EXPECT_EQ(selection.first, c.selection.first);
    EXPECT_EQ(selection.last, c.selection.last);

    const Rows ink = RowsWhere(g, left, right, top, bottom, IsInk);
    EXPECT_EQ(ink.first, c.selection.first);
    EXPECT_EQ(ink.last, c.selection.last);

    // Emptied, the prompt shows only its caret.
    g.OnKeyDown(IKeyPress(kVK_BACK));
    ASSERT_EQ(g.GetTextEntry()->GetString(), "");
    ASSERT_TRUE(g.RenderRecorded());
    const Rows caret = RowsWhere(g, left, right, top, bottom, IsInk);
    EXPECT_EQ(caret.first, c.caret.first);
    EXPECT_EQ(caret.last, c.caret.last);
    g.OnKeyDown(IKeyPress(kVK_ESCAPE));
  }
}

// The fader's prompt covers its control rectangle, which its value text overhangs by 6 units: while
// the prompt is open the slider does not draw that text, so nothing of it shows below the prompt.
TEST(ValuePrompt, NothingOfTheFadersValueTextShowsBelowItsPrompt)
{
  EditorRig rig;
  igtest::RecordingGraphics& g = rig.Open();
  IControl* fader = g.GetControl(18);
  const IRECT textRect(357, 172, 405, 190);
  // What lies under the slider's columns, from the prompt's bottom edge to below the text rectangle.
  fader->Hide(true);
  ASSERT_TRUE(g.Render());
  std::map<std::pair<int, int>, IColor> behind;
  for (int y = 184; y < 194; ++y)
    for (int x = 357; x < 405; ++x)
      behind[{x, y}] = g.GetPixel(x, y);
  fader->Hide(false);
  // The rows there in which the slider shows anything.
  const auto rowsShown = [&]
  {
    EXPECT_TRUE(g.RenderRecorded());
    Rows rows;
    for (const auto& [at, pixel] : behind)
      if (g.GetPixel(at.first, at.second) != pixel)
      {
        rows.first = rows.first < 0 ? at.second : std::min(rows.first, at.second);
        rows.last = std::max(rows.last, at.second);
      }
    return rows;
  };

  const Rows closed = rowsShown();
  EXPECT_EQ(g.TextsAt(textRect), std::vector<std::string>{"0.0 dB"});
  EXPECT_EQ(closed.first, 184) << "the value text does not reach below the control";

  g.OnMouseDblClick(380.f, 130.f, kLeft);
  g.OnMouseUp(380.f, 130.f, kLeft);
  ASSERT_NE(g.GetTextEntry(), nullptr);
  EXPECT_EQ(rowsShown().first, -1);
  EXPECT_TRUE(g.TextsAt(textRect).empty());

  // Closed, the text is back; the knobs keep theirs under their own prompts.
  g.OnKeyDown(IKeyPress(kVK_ESCAPE));
  const Rows reopened = rowsShown();
  EXPECT_EQ(reopened.first, closed.first);
  EXPECT_EQ(reopened.last, closed.last);
  PromptGain(g, "");
  g.RenderRecorded();
  EXPECT_EQ(g.TextsAt(IRECT(81, 172, 146, 189)), std::vector<std::string>{"0.0 dB"});
  g.OnKeyDown(IKeyPress(kVK_ESCAPE));
}

// What a user types into the knobs' prompts is read whole; text that is no value leaves the
// parameter as it was.
TEST(ValuePrompt, TheTypedTextIsReadWhole)
{
  EditorRig rig;
  IGraphics& g = rig.Open();
  Quendale& plug = rig.Plug();
  const std::string minusSign = "\u2212";
  const struct
  {
    const char* knob;
    float x, y;
    int param;
    std::string typed;
    double value; // NaN: unchanged
  } cases[] = {
      {"Gain", kGainX, kGainY, kGain, "2,5", 2.5},
      {"Gain", kGainX, kGainY, kGain, "abc", NAN},
      {"Gain", kGainX, kGainY, kGain, "3x", NAN},
      {"Gain", kGainX, kGainY, kGain, "12 dB", 10.0},
      {"Ceiling", kCeilingX, kCeilingY, kCeiling, minusSign + "3", -3.0},
      {"Ceiling", kCeilingX, kCeilingY, kCeiling, "-7.5 dB", -7.5},
      {"Ceiling", kCeilingX, kCeilingY, kCeiling, "-7.5dB", -7.5},
      {"HPF freq", kHPFX, kHPFY, kHPFFreq, "50 hz", 50.0},
      {"HPF freq", kHPFX, kHPFY, kHPFFreq, "50 dB", NAN},
      {"Release", kReleaseX, kReleaseY, kRelease, "5 ms", NAN},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::string(c.knob) + " <- \"" + c.typed + "\"");
    const std::vector<double> before = ParamValues(plug);
    Prompt(g, c.x, c.y, c.typed.c_str());
    g.OnKeyDown(IKeyPress(kVK_RETURN));
    ASSERT_EQ(g.GetTextEntry(), nullptr);
    std::vector<double> expected = before;
    if (!std::isnan(c.value))
      expected[static_cast<size_t>(c.param)] = c.value;
    const std::vector<double> after = ParamValues(plug);
    for (size_t i = 0; i < after.size(); ++i)
      EXPECT_NEAR(after[i], expected[i], 1e-9) << plug.GetParam(static_cast<int>(i))->GetName();
  }
}

// A prompt opened by accident and confirmed without an edit leaves every parameter at its exact value,
// though the prompt showed it rounded (26.04 Hz as "26.0", 0.797 dB as "0.8").
TEST(ValuePrompt, APromptConfirmedUneditedKeepsTheExactValue)
{
  EditorRig rig;
  IGraphics& g = rig.Open();
  Quendale& plug = rig.Plug();
  rig.SetFromHost(kHPFFreq, 26.04);
  rig.SetFromHost(kRelease, 7.22);
  rig.SetFromHost(kGain, 0.797);
  rig.SetFromHost(kOutFader, -12.345);
  rig.Tick();
  const struct
  {
    const char* control;
    float x, y;
  } controls[] = {{"HPF freq", kHPFX, kHPFY},
                  {"Release", kReleaseX, kReleaseY},
                  {"Gain", kGainX, kGainY},
                  {"Out Fader", 380.f, 130.f}};
  const struct
  {
    const char* how;
    std::function<void()> confirm;
  } confirms[] = {
      {"Return", [&g] { g.OnKeyDown(IKeyPress(kVK_RETURN)); }},
      {"a press elsewhere", [&g] { g.OnMouseDown(200.f, 50.f, kLeft); g.OnMouseUp(200.f, 50.f, kLeft); }},
      {"a double-click elsewhere",
       [&g]
       {
         g.OnMouseDown(255.f, 140.f, kLeft);
         g.OnMouseUp(255.f, 140.f, kLeft);
         g.OnMouseDblClick(255.f, 140.f, kLeft);
         g.OnMouseUp(255.f, 140.f, kLeft);
       }},
      {"the keyboard focus lost", [&g] { g.OnFocusLost(); }},
  };
  const auto controlValues = [&g]
  {
    std::vector<double> values;
    for (int i = 0; i < g.NControls(); ++i)
      values.push_back(g.GetControl(i)->GetValue());
    return values;
  };
  const std::vector<double> before = ParamValues(plug);
  const std::vector<double> shown = controlValues();
  for (const auto& c : controls)
    for (const auto& confirm : confirms)
    {
      SCOPED_TRACE(std::string(c.control) + ", confirmed by " + confirm.how);
      Prompt(g, c.x, c.y, "");
      confirm.confirm();
      EXPECT_EQ(g.GetTextEntry(), nullptr);
      EXPECT_EQ(ParamValues(plug), before);
      EXPECT_EQ(controlValues(), shown);
    }
}

// The pixels of the rendered editor that lie wholly outside the rectangle (layout units) at the
// context's draw scale, and those that do not.
struct SplitPixels
{
  std::vector<IColor> outside;
  std::vector<IColor> touching;
};

SplitPixels SplitAt(const igtest::RecordingGraphics& g, const IRECT& box)
{
  const float scale = g.GetDrawScale();
  SplitPixels pixels;
  for (int y = 0; y < g.ImageHeight(); ++y)
    for (int x = 0; x < g.ImageWidth(); ++x)
    {
      const bool outside =
          static_cast<float>(x + 1) <= box.L * scale || static_cast<float>(x) >= box.R * scale ||
          static_cast<float>(y + 1) <= box.T * scale || static_cast<float>(y) >= box.B * scale;
      (outside ? pixels.outside : pixels.touching).push_back(g.GetPixel(x, y));
    }
  return pixels;
}

// However long the entry, the prompt draws nothing outside its box: the editor around the box looks
// as it does with the prompt emptied, with the caret at either end of the text.
TEST(ValuePrompt, ALongEntryDrawsNothingOutsideThePromptsBox)
{
  const struct
  {
    const char* control;
    float x, y;
    const char* typed;
  } cases[] = {
      {"Gain", kGainX, kGainY, "-1234567890.1234567890 dB"},
      {"Ceiling", kCeilingX, kCeilingY, "-7.5 dB"},
      {"HPF freq", kHPFX, kHPFY, "1234567890 Hz"},
      {"Out Fader", 380.f, 130.f, "-1234567890.1234567890 dB"},
  };
  for (const float scale : {1.f, 1.5f})
    for (const auto& c : cases)
      for (const int caretAt : {kVK_END, kVK_HOME})
      {
        SCOPED_TRACE(std::string(c.control) + " at draw scale " + std::to_string(scale) +
                     (caretAt == kVK_END ? ", caret at the end" : ", caret at the start"));
        EditorRig rig;
        igtest::RecordingGraphics& g = rig.Open();
        g.Resize(g.Width(), g.Height(), scale);
        Prompt(g, c.x, c.y, "");
        const IRECT box = g.GetTextEntry()->GetBounds();
        ASSERT_TRUE(g.Render());
        const SplitPixels emptied = SplitAt(g, box);
        g.OnKeyDown(IKeyPress(c.typed));
        g.OnKeyDown(IKeyPress(caretAt));
        ASSERT_TRUE(g.Render());
        const SplitPixels typed = SplitAt(g, box);
        EXPECT_TRUE(typed.outside == emptied.outside);
        EXPECT_FALSE(typed.touching == emptied.touching); // the text is drawn, in the box
        EXPECT_GT(g.MeasureText(g.GetTextEntry()->GetText(), c.typed).W(), box.W());
        g.OnKeyDown(IKeyPress(kVK_ESCAPE));
      }
}

// As a native text field does, the prompt scrolls a long text so that the caret stays in view, 2
// units inside the box, while the text is typed and while the caret moves through it; a press in the
// box places the caret at the character shown there.
TEST(ValuePrompt, TheCaretStaysInsideTheBoxAndAPressFindsTheCharacterShownThere)
{
  EditorRig rig;
  IGraphics& g = rig.Open();
  Prompt(g, kGainX, kGainY, "");
  const ITextEntry& entry = *g.GetTextEntry();
  const IRECT box = entry.GetBounds();
  const auto expectCaretInside = [&](const std::string& when)
  {
    EXPECT_GE(entry.GetCaretX(), box.L + 2.f - 1e-3f) << when;
    EXPECT_LE(entry.GetCaretX(), box.R - 2.f + 1e-3f) << when;
  };
  const std::string typed = "12345678901234567890";
  for (const char c : typed)
  {
    g.OnKeyDown(IKeyPress(std::string(1, c).c_str()));
    expectCaretInside("typed " + entry.GetString());
  }
  EXPECT_NEAR(entry.GetCaretX(), box.R - 2.f, 1e-3f);
  for (size_t i = 0; i < typed.size(); ++i)
  {
    g.OnKeyDown(IKeyPress(kVK_LEFT));
    expectCaretInside("left, at " + std::to_string(entry.GetCursor()));
  }
  EXPECT_EQ(entry.GetCursor(), 0);
  EXPECT_NEAR(entry.GetCaretX(), box.L + 2.f, 1e-3f);
  g.OnKeyDown(IKeyPress(kVK_END));
  EXPECT_NEAR(entry.GetCaretX(), box.R - 2.f, 1e-3f);

  // The box shows the end of the text: a press at its left edge lands among the last characters.
  g.OnMouseDown(box.L + 3.f, box.MH(), kLeft);
  g.OnMouseUp(box.L + 3.f, box.MH(), kLeft);
  ASSERT_EQ(g.GetTextEntry(), &entry);
  EXPECT_GT(entry.GetCursor(), 12);
  EXPECT_NEAR(entry.GetCaretX(), box.L + 3.f, 6.f);
  expectCaretInside("after the press");
  g.OnKeyDown(IKeyPress(kVK_ESCAPE));
}

} // namespace
