// The platform's controls and the context's mouse dispatch, drawing state and value prompt.
#include "platform/igraphics/GraphicsTestSupport.h"

#include "igraphics/IBButtonControl.h"
#include "igraphics/IBKnobControl.h"
#include "igraphics/IBSliderControl.h"
#include "igraphics/IBSwitchControl.h"
#include "igraphics/IBitmapControl.h"
#include "igraphics/ICornerResizerControl.h"
#include "igraphics/ITextControl.h"
#include "igraphics/ITextEntry.h"
#include "igraphics/IVRadioButtonControl.h"
#include "iplug/IParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using namespace igtest;

enum TestParams
{
  kSwitch = 0, // enum: "Off", "On"
  kLevel,      // double 0 to 10 dB, step 0.1, default 5
  kFader,      // double -96 to 0 dB, "-INF" at -96, default 0
  kChoice,     // enum of 5
  kPlain,      // double 1 to 100, no label, default 50
  kNumTestParams
};

const IMouseMod kLeft(true);
const IMouseMod kRight(false, true);

class Controls : public ::testing::Test
{
protected:
  void SetUp() override
  {
    dlg.GetParam(kSwitch)->InitEnum("Switch", 0, 2, "", 0, "", {"Off", "On"});
    dlg.GetParam(kLevel)->InitDouble("Level", 5.0, 0.0, 10.0, 0.1, "dB");
    dlg.GetParam(kFader)->InitDouble("Fader", 0.0, -96.0, 0.0, 0.1, "dB");
    dlg.GetParam(kFader)->SetDisplayText(-96.0, "-INF");
    dlg.GetParam(kChoice)->InitEnum("Choice", 0, 5, "", 0, "", {"A", "B", "C", "D", "E"});
    dlg.GetParam(kPlain)->InitDouble("Plain", 50.0, 1.0, 100.0, 0.1);
    store.Add("Two.png", MakePng(10, 10, 2, false, [](int f, int, int) { return f == 0 ? COLOR_RED : COLOR_GREEN; }));
    store.Add("White.png", MakeFlatPng(20, 20, COLOR_WHITE));
    store.Add("Handle.png", MakeFlatPng(10, 4, COLOR_WHITE));
    store.Add("Track.png", MakeFlatPng(10, 40, COLOR_GRAY));
    g.SetResourceFinder(store.Finder());
    g.OpenWindow(nullptr);
  }

  TestDelegate dlg{kNumTestParams};
  RecordingGraphics g{dlg, 200, 100, 60, 1.f};
  ResourceStore store;
};

TEST(FrameForValue, SpacesFramesEvenlyAndRoundsMidpointsUp)
{
  const struct
  {
    double value;
    int frames;
    int frame;
  } cases[] = {{0.0, 101, 1},  {0.09, 101, 10}, {0.6, 101, 61},  {1.0, 101, 101}, {1.2, 101, 101},
               {-0.5, 101, 1}, {0.0, 100, 1},   {0.5, 100, 51},  {1.0, 100, 100}, {0.7, 1, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(IBitmapBase::FrameForValue(c.value, c.frames), c.frame) << c.value << " of " << c.frames;
}

TEST_F(Controls, ASwitchStepsThroughItsStatesAndSendsEachAsAGesture)
{
  auto* sw = new IBSwitchControl(10.f, 10.f, g.LoadBitmap("Two.png", 2), kSwitch);
  g.AttachControl(sw);
  EXPECT_EQ(sw->GetRECT(), IRECT(10, 10, 20, 20)); // one frame of a 10 x 20 picture
  g.OnMouseDown(12.f, 12.f, kLeft);
  g.OnMouseUp(12.f, 12.f, kLeft);
  EXPECT_EQ(sw->GetValue(), 1.0);
  EXPECT_EQ(dlg.GetParam(kSwitch)->Value(), 1.0);
  ASSERT_EQ(dlg.mSent.size(), 1u);
  EXPECT_EQ(dlg.mBegins, std::vector<int>{kSwitch});
  EXPECT_EQ(dlg.mEnds, std::vector<int>{kSwitch});
  ASSERT_EQ(dlg.mUIChanges.size(), 1u);
  EXPECT_EQ(dlg.mUIChanges[0].second, iplug::kUI);
  g.RenderRecorded();
  EXPECT_EQ(g.FrameDrawnAt("Two.png", 10.f, 10.f), 2);

  g.OnMouseDown(12.f, 12.f, kLeft);
  EXPECT_EQ(sw->GetValue(), 0.0);
}

TEST_F(Controls, ARightPressOnAParametersControlChangesNothing)
{
  auto* sw = g.AttachControl(new IBSwitchControl(10.f, 10.f, g.LoadBitmap("Two.png", 2), kSwitch));
  for (const IMouseMod& mod : {kRight, IMouseMod(false, true, false, false, true)})
  {
    g.OnMouseDown(12.f, 12.f, mod);
    g.OnMouseUp(12.f, 12.f, mod);
    g.OnMouseDblClick(12.f, 12.f, mod);
  }
  EXPECT_EQ(sw->GetValue(), 0.0);
  EXPECT_TRUE(dlg.mSent.empty());
  EXPECT_TRUE(dlg.mBegins.empty());
}

TEST_F(Controls, ThePressGoesToTheLastAttachedControlThatTakesTheMouse)
{
  int lowerClicks = 0, upperClicks = 0;
  const IBitmap white = g.LoadBitmap("White.png");
  g.AttachControl(new IBButtonControl(0.f, 0.f, white, [&](IControl*) { ++lowerClicks; }));
  IControl* upper = g.AttachControl(new IBButtonControl(5.f, 5.f, white, [&](IControl*) { ++upperClicks; }));

  const struct
  {
    const char* state;
    std::function<void(IControl&, bool)> set;
  } states[] = {{"hidden", [](IControl& c, bool on) { c.Hide(on); }},
                {"disabled", [](IControl& c, bool on) { c.SetDisabled(on); }},
                {"ignoring the mouse", [](IControl& c, bool on) { c.SetIgnoreMouse(on); }}};
  for (const auto& s : states)
  {
    lowerClicks = upperClicks = 0;
    g.OnMouseDown(10.f, 10.f, kLeft);
    g.OnMouseUp(10.f, 10.f, kLeft);
    EXPECT_EQ(upperClicks, 1) << s.state;
    s.set(*upper, true);
    g.OnMouseDown(10.f, 10.f, kLeft);
    g.OnMouseUp(10.f, 10.f, kLeft);
    EXPECT_EQ(lowerClicks, 1) << "upper control " << s.state;
    EXPECT_EQ(upperClicks, 1) << "upper control " << s.state;
    s.set(*upper, false);
  }
}

TEST_F(Controls, AButtonRunsItsActionOnThePressAndShowsItsLastFrameWhilePressed)
{
  int clicks = 0;
  auto* button = g.AttachControl(new IBButtonControl(0.f, 0.f, g.LoadBitmap("Two.png", 2), [&](IControl*) { ++clicks; }));
  g.OnMouseDown(1.f, 1.f, kLeft);
  EXPECT_EQ(clicks, 1);
  g.RenderRecorded();
  EXPECT_EQ(g.FrameDrawnAt("Two.png", 0.f, 0.f), 2);
  g.OnMouseUp(1.f, 1.f, kLeft);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->GetValue(), 0.0);
  EXPECT_TRUE(dlg.mSent.empty()); // bound to no parameter
}

TEST_F(Controls, DisablingByParameterDimsEveryBoundControlToAQuarter)
{
  const IBitmap white = g.LoadBitmap("White.png");
  IControl* a = g.AttachControl(new IBitmapControl(0.f, 0.f, white, kLevel));
  IControl* b = g.AttachControl(new IBitmapControl(40.f, 0.f, white, kLevel));
  IControl* other = g.AttachControl(new IBitmapControl(80.f, 0.f, white, kSwitch));

  g.DisableControl(kLevel, true);
  EXPECT_TRUE(a->IsDisabled());
  EXPECT_TRUE(b->IsDisabled());
  EXPECT_FALSE(other->IsDisabled());
  EXPECT_FLOAT_EQ(a->GetBlend()->mWeight, 0.25f);
  ASSERT_TRUE(g.Render());
  // White at a quarter over the black window.
  const IColor dimmed = g.GetPixel(10, 10);
  EXPECT_NEAR(dimmed.R, 64, 1);
  EXPECT_EQ(g.GetPixel(90, 10), COLOR_WHITE);

  g.DisableControl(kLevel, false);
  EXPECT_FLOAT_EQ(b->GetBlend()->mWeight, 1.f);
  ASSERT_TRUE(g.Render());
  EXPECT_EQ(g.GetPixel(10, 10), COLOR_WHITE);
}

TEST_F(Controls, ValuesFromThePlugInAreClampedSkippedWhileHeldAndRedrawOnlyOnChange)
{
  auto* knob = new IBKnobControl(IRECT(0, 0, 10, 10), g.LoadBitmap("Two.png", 2), kLevel);
  g.AttachControl(knob);
  g.Render();
  EXPECT_FALSE(g.RenderIfDirty());

  knob->SetValueFromDelegate(0.0);
  EXPECT_FALSE(g.RenderIfDirty()); // unchanged
  knob->SetValueFromDelegate(1.7);
  EXPECT_EQ(knob->GetValue(), 1.0);
  EXPECT_TRUE(g.RenderIfDirty());
  knob->SetValueFromDelegate(std::nan(""));
  EXPECT_EQ(knob->GetValue(), 1.0);

  g.OnMouseDown(5.f, 5.f, kLeft);
  knob->SetValueFromDelegate(0.25);
  EXPECT_EQ(knob->GetValue(), 1.0); // the mouse holds it
  g.OnMouseUp(5.f, 5.f, kLeft);
  knob->SetValueFromDelegate(0.25);
  EXPECT_EQ(knob->GetValue(), 0.25);
}

TEST_F(Controls, KnobBaseDragsRelativeToThePressWithItsGearingAndHidesThePointer)
{
  auto* knob = new IBKnobControl(IRECT(0, 0, 10, 20), g.LoadBitmap("Two.png", 2), kLevel);
  g.AttachControl(knob);
  ASSERT_EQ(knob->GetRECT(), IRECT(0, 5, 10, 15)); // one frame centred in the bounds
  knob->SetValueFromDelegate(0.5);
  g.OnMouseDown(5.f, 10.f, kLeft);
  EXPECT_TRUE(g.IsCursorHidden());
  g.OnMouseDrag(5.f, 10.f, 0.f, -10.f, kLeft); // up one height of the control: a quarter at gearing 4
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.75);
  EXPECT_DOUBLE_EQ(dlg.GetParam(kLevel)->Value(), 7.5);
  g.OnMouseDrag(5.f, 10.f, 0.f, -100.f, kLeft);
  EXPECT_EQ(knob->GetValue(), 1.0);
  g.OnMouseUp(5.f, 10.f, kLeft);
  EXPECT_FALSE(g.IsCursorHidden());
  EXPECT_EQ(dlg.mBegins.size(), 1u);
  EXPECT_EQ(dlg.mEnds.size(), 1u);
}

TEST_F(Controls, SliderBaseJumpsToThePointerOnAContinuousParameterThenDragsRelative)
{
  auto* slider = new IBSliderControl(0.f, 0.f, 60.f, g.LoadBitmap("Handle.png"), g.LoadBitmap("Track.png"), kLevel);
  g.AttachControl(slider);
  EXPECT_EQ(slider->GetRECT(), IRECT(0, 0, 10, 60));
  EXPECT_EQ(slider->GetTrackBounds(), IRECT(0, 10, 10, 50)); // the track picture centred
  g.OnMouseDown(5.f, 12.f, kLeft);                            // handle centre at the top of its travel
  EXPECT_DOUBLE_EQ(slider->GetValue(), 1.0);
  EXPECT_EQ(slider->GetHandleBounds(), IRECT(0, 10, 10, 14));
  g.OnMouseDrag(5.f, 30.f, 0.f, 18.f, kLeft); // half of the 36-unit travel down
  EXPECT_DOUBLE_EQ(slider->GetValue(), 0.5);
  g.OnMouseUp(5.f, 30.f, kLeft);

  // A stepped parameter does not jump.
  auto* stepped = new IBSliderControl(50.f, 0.f, 60.f, g.LoadBitmap("Handle.png"), g.LoadBitmap("Track.png"), kChoice);
  g.AttachControl(stepped);
  g.OnMouseDown(55.f, 12.f, kLeft);
  EXPECT_EQ(stepped->GetValue(), 0.0);
  g.OnMouseUp(55.f, 12.f, kLeft);
}

TEST_F(Controls, ARadioGroupPicksTheOptionUnderThePress)
{
  auto* group = new IVRadioButtonControl(IRECT(0, 0, 90, 75), kChoice, {"A", "B", "C", "D", "E"}, "", DEFAULT_STYLE,
                                         EVShape::Rectangle, EDirection::Vertical, 12.f);
  g.AttachControl(group);
  EXPECT_EQ(group->GetCellBounds(2), IRECT(0, 30, 90, 45));
  EXPECT_EQ(group->GetButtonBounds(0), IRECT(0, 1.5f, 12, 13.5f));
  g.OnMouseDown(60.f, 35.f, kLeft);
  EXPECT_DOUBLE_EQ(group->GetValue(), 0.5);
  EXPECT_EQ(dlg.GetParam(kChoice)->Value(), 2.0);
  EXPECT_EQ(group->GetSelectedIdx(), 2);
  g.RenderRecorded();
  EXPECT_EQ(g.mTexts.size(), 5u); // the options, no label
}

TEST_F(Controls, PeersOfAParameterFollowAGesture)
{
  const IBitmap two = g.LoadBitmap("Two.png", 2);
  IControl* a = g.AttachControl(new IBSwitchControl(0.f, 0.f, two, kSwitch));
  IControl* b = g.AttachControl(new IBSwitchControl(50.f, 0.f, two, kSwitch));
  g.OnMouseDown(2.f, 2.f, kLeft);
  EXPECT_EQ(a->GetValue(), 1.0);
  EXPECT_EQ(b->GetValue(), 1.0);
}

TEST_F(Controls, TooltipsShowOnlyWithTrackingAndTooltipsOn)
{
  IControl* c = g.AttachControl(new IBitmapControl(0.f, 0.f, g.LoadBitmap("White.png")));
  c->SetTooltip("Hello");
  g.AttachControl(new IBitmapControl(50.f, 0.f, g.LoadBitmap("White.png")));

  g.OnMouseOver(5.f, 5.f, IMouseMod());
  EXPECT_EQ(g.GetShownTooltip(), nullptr); // tracking off
  g.EnableMouseOver(true);
  g.OnMouseOver(5.f, 5.f, IMouseMod());
  EXPECT_EQ(g.GetShownTooltip(), nullptr); // tooltips off
  EXPECT_TRUE(c->GetMouseIsOver());
  g.EnableTooltips(true);
  g.OnMouseOver(6.f, 5.f, IMouseMod());
  ASSERT_NE(g.GetShownTooltip(), nullptr);
  EXPECT_STREQ(g.GetShownTooltip(), "Hello");
  g.OnMouseOver(55.f, 5.f, IMouseMod());
  EXPECT_EQ(g.GetShownTooltip(), nullptr);
  EXPECT_FALSE(c->GetMouseIsOver());
  g.OnMouseOver(5.f, 5.f, IMouseMod());
  g.OnMouseOut();
  EXPECT_EQ(g.GetShownTooltip(), nullptr);
}

TEST_F(Controls, TheValuePromptIsOffByDefaultAndSetsTheParameterFromConfirmedText)
{
  auto* knob = new IBKnobControl(IRECT(0, 0, 100, 60), g.LoadBitmap("Two.png", 2), kLevel);
  g.AttachControl(knob);
  knob->SetValueFromDelegate(0.5);
  knob->PromptUserInput(0);
  EXPECT_EQ(g.GetTextEntry(), nullptr);

  knob->DisablePrompt(false);
  knob->PromptUserInput(0);
  ASSERT_NE(g.GetTextEntry(), nullptr);
  EXPECT_EQ(g.GetTextEntry()->GetBounds(), knob->GetRECT().GetCentredInside(40.f, 16.f));
  EXPECT_EQ(g.GetTextEntry()->GetString(), "5.0");
  g.OnKeyDown(IKeyPress("7.25"));
  EXPECT_EQ(g.GetTextEntry()->GetString(), "7.25"); // the selected text was replaced
  g.OnKeyDown(IKeyPress(kVK_BACK));
  g.OnKeyDown(IKeyPress(kVK_RETURN));
  EXPECT_EQ(g.GetTextEntry(), nullptr);
  EXPECT_DOUBLE_EQ(dlg.GetParam(kLevel)->Value(), 7.2);
  EXPECT_EQ(dlg.mBegins, std::vector<int>{kLevel});
  EXPECT_EQ(dlg.mEnds, std::vector<int>{kLevel});

  const struct
  {
    const char* typed;
    int confirm;
    double value;
  } cases[] = {{"3 dB", kVK_RETURN, 3.0}, {"abc", kVK_RETURN, 3.0}, {"9", kVK_ESCAPE, 3.0}, {"nan", kVK_RETURN, 3.0},
               {"42", kVK_RETURN, 10.0}};
  for (const auto& c : cases)
  {
    knob->PromptUserInput(0);
    g.OnKeyDown(IKeyPress(c.typed));
    g.OnKeyDown(IKeyPress(c.confirm));
    EXPECT_DOUBLE_EQ(dlg.GetParam(kLevel)->Value(), c.value) << c.typed;
  }

  // A press outside the field confirms it.
  knob->PromptUserInput(0);
  g.OnKeyDown(IKeyPress("1"));
  g.OnMouseDown(150.f, 90.f, kLeft);
  EXPECT_EQ(g.GetTextEntry(), nullptr);
  EXPECT_DOUBLE_EQ(dlg.GetParam(kLevel)->Value(), 1.0);
}

// The confirmed text is read whole: a display text in any case (U+2212 as its minus), or a number (a decimal comma as a point, U+2212
// as a minus) optionally followed by the parameter's label in any case, directly or after one blank.
// A number out of range goes to the nearest end; any other text changes and sends nothing.
TEST_F(Controls, TheValuePromptReadsTheWholeTypedText)
{
  const IBitmap knobPicture = g.LoadBitmap("Two.png", 2);
  IControl* knobs[kNumTestParams] = {};
  for (const int param : {kLevel, kFader, kPlain})
  {
    knobs[param] = g.AttachControl(new IBKnobControl(IRECT(0, 0, 100, 60), knobPicture, param));
    knobs[param]->DisablePrompt(false);
  }
  constexpr double kUnchanged = -1000.0;
  const std::string minusSign = "\u2212";
  const struct
  {
    int param;
    std::string typed;
    double value; // kUnchanged: the parameter keeps its value and nothing is sent
  } cases[] = {
      {kLevel, "2,5", 2.5},
      {kLevel, "2.5", 2.5},
      {kLevel, "+2.5", 2.5},
      {kLevel, ".5", 0.5},
      {kLevel, "5.", 5.0},
      {kLevel, "2.5 dB", 2.5},
      {kLevel, "2,5dB", 2.5},
      {kLevel, "2.5 DB", 2.5},
      {kLevel, "25e-1", 2.5},
      {kLevel, " 2.5 dB ", 2.5}, // the blanks around the text are not part of it
      {kFader, minusSign + "3", -3.0},
      {kFader, "-7.5 dB", -7.5},
      {kFader, "-7.5dB", -7.5},
      {kFader, minusSign + "7,5 db", -7.5},
      {kFader, "-INF", -96.0},
      // Display texts are matched as units are: in any case, with U+2212 as the minus sign.
      {kFader, "-inf", -96.0},
      {kFader, "-Inf", -96.0},
      {kFader, minusSign + "INF", -96.0},
      {kFader, " " + minusSign + "inf ", -96.0},
      {kPlain, "5", 5.0},
      // Out of range: the nearest end.
      {kLevel, "42", 10.0},
      {kLevel, "-3", 0.0},
      {kLevel, "1e400", 10.0},
      {kLevel, "-1e400 dB", 0.0},
      {kFader, "+6", 0.0},
      {kFader, "-200 dB", -96.0},
      {kFader, "1e-400", 0.0},
      {kPlain, "0", 1.0},
      // Not a value.
      {kLevel, "abc", kUnchanged},
      {kLevel, "3x", kUnchanged},
      {kLevel, "2,5,1", kUnchanged},
      {kLevel, "2.5.1", kUnchanged},
      {kLevel, "3  dB", kUnchanged},
      {kLevel, "3 dB x", kUnchanged},
      {kLevel, "3 Hz", kUnchanged},
      {kLevel, "dB", kUnchanged},
      {kLevel, "-", kUnchanged},
      {kLevel, "- 3", kUnchanged},
      {kLevel, minusSign + "-3", kUnchanged},
      {kLevel, "1e", kUnchanged},
      {kLevel, "nan", kUnchanged},
      {kLevel, "inf", kUnchanged},
      {kLevel, "0x3", kUnchanged},
      {kLevel, "", kUnchanged},
      {kLevel, " ", kUnchanged},
      {kFader, "INF", kUnchanged},
      {kFader, "- INF", kUnchanged},
      {kLevel, "-INF", kUnchanged}, // another parameter's display text
      {kPlain, "5dB", kUnchanged},
      {kPlain, "5 ms", kUnchanged},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::string(dlg.GetParam(c.param)->GetName()) + " <- \"" + c.typed + "\"");
    const double before = c.param == kFader ? -48.0 : 7.0;
    knobs[c.param]->SetValueFromDelegate(dlg.GetParam(c.param)->ToNormalized(before));
    dlg.GetParam(c.param)->Set(before);
    dlg.ClearRecords();
    knobs[c.param]->PromptUserInput(0);
    ASSERT_NE(g.GetTextEntry(), nullptr);
    g.OnKeyDown(IKeyPress(kVK_BACK));
    g.OnKeyDown(IKeyPress(c.typed.c_str()));
    ASSERT_EQ(g.GetTextEntry()->GetString(), c.typed);
    g.OnKeyDown(IKeyPress(kVK_RETURN));
    ASSERT_EQ(g.GetTextEntry(), nullptr);
    if (c.value == kUnchanged)
    {
      EXPECT_EQ(dlg.GetParam(c.param)->Value(), before);
      EXPECT_TRUE(dlg.mSent.empty());
      EXPECT_TRUE(dlg.mBegins.empty());
      EXPECT_TRUE(dlg.mEnds.empty());
    }
    else
    {
      EXPECT_NEAR(dlg.GetParam(c.param)->Value(), c.value, 1e-9);
      EXPECT_EQ(dlg.SendCount(c.param), 1);
      EXPECT_EQ(dlg.mBegins, std::vector<int>{c.param});
      EXPECT_EQ(dlg.mEnds, std::vector<int>{c.param});
    }
  }
}

// The prompt opens with the value's display, rounded: confirmed without an edit, by any way of
// confirming, it changes nothing and sends nothing. Moving the caret is no edit; typing the shown
// text again is one.
TEST_F(Controls, APromptConfirmedUneditedChangesAndSendsNothing)
{
  auto* knob = new IBKnobControl(IRECT(0, 0, 100, 60), g.LoadBitmap("Two.png", 2), kLevel);
  g.AttachControl(knob);
  knob->DisablePrompt(false);
  const auto pressEnter = [this] { g.OnKeyDown(IKeyPress(kVK_RETURN)); };
  const struct
  {
    const char* how;
    std::vector<IKeyPress> keys;
    std::function<void()> confirm;
    double value;
  } cases[] = {
      {"Return", {}, pressEnter, 7.26},
      {"a press outside", {}, [this] { g.OnMouseDown(150.f, 90.f, kLeft); }, 7.26},
      {"the keyboard focus lost", {}, [this] { g.OnFocusLost(); }, 7.26},
      {"a press inside, then Return", {}, [this] { g.OnMouseDown(50.f, 30.f, kLeft); g.OnKeyDown(IKeyPress(kVK_RETURN)); }, 7.26},
      {"caret moves, then Return",
       {IKeyPress(kVK_LEFT), IKeyPress(kVK_HOME), IKeyPress(kVK_END), IKeyPress(kVK_RIGHT), IKeyPress(kVK_LEFT)},
       pressEnter,
       7.26},
      {"a Delete at the end, then Return", {IKeyPress(kVK_END), IKeyPress(kVK_DELETE)}, pressEnter, 7.26},
      {"the shown text typed again", {IKeyPress("7.3")}, pressEnter, 7.3},
      {"a character typed and deleted", {IKeyPress(kVK_END), IKeyPress("1"), IKeyPress(kVK_BACK)}, pressEnter, 7.3},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.how);
    dlg.GetParam(kLevel)->Set(7.26);
    knob->SetValueFromDelegate(dlg.GetParam(kLevel)->ToNormalized(7.26));
    dlg.ClearRecords();
    knob->PromptUserInput(0);
    ASSERT_NE(g.GetTextEntry(), nullptr);
    ASSERT_EQ(g.GetTextEntry()->GetString(), "7.3");
    for (const IKeyPress& key : c.keys)
      g.OnKeyDown(key);
    c.confirm();
    EXPECT_EQ(g.GetTextEntry(), nullptr);
    EXPECT_EQ(dlg.GetParam(kLevel)->Value(), c.value);
    EXPECT_EQ(dlg.SendCount(kLevel), c.value == 7.26 ? 0 : 1);
    EXPECT_EQ(dlg.mBegins.empty(), c.value == 7.26);
    EXPECT_EQ(dlg.mEnds.empty(), c.value == 7.26);
    g.OnMouseUp(150.f, 90.f, kLeft);
  }
}

TEST_F(Controls, APromptForAParameterWithDisplayTextsCoversTheControlAndKnowsItsTexts)
{
  auto* slider = new IBSliderControl(0.f, 0.f, 60.f, g.LoadBitmap("Handle.png"), g.LoadBitmap("Track.png"), kFader);
  g.AttachControl(slider);
  slider->DisablePrompt(false);
  slider->PromptUserInput(0);
  ASSERT_NE(g.GetTextEntry(), nullptr);
  EXPECT_EQ(g.GetTextEntry()->GetBounds(), slider->GetRECT());
  EXPECT_EQ(g.GetTextEntry()->GetString(), "0.0");
  g.OnKeyDown(IKeyPress("-INF"));
  g.OnKeyDown(IKeyPress(kVK_RETURN));
  EXPECT_EQ(dlg.GetParam(kFader)->Value(), -96.0);
  slider->PromptUserInput(0);
  EXPECT_EQ(g.GetTextEntry()->GetString(), "-INF");
  g.CancelTextEntry();
}

TEST_F(Controls, TheCornerHandleScalesWithinTheLimitsAndResetsOnADoubleClick)
{
  g.Resize(520, 300, 1.f);
  g.AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_LIGHT_GRAY, COLOR_LIGHT_GRAY, COLOR_LIGHT_GRAY, 17.f);
  g.SetScaleConstraints(0.67f, 1.5f);
  g.EnableMouseOver(true);
  ICornerResizerControl* handle = g.GetCornerResizer();
  EXPECT_EQ(handle->GetRECT(), IRECT(503, 283, 520, 300));
  EXPECT_EQ(g.NControls(), 0); // kept apart from the list

  g.OnMouseOver(515.f, 295.f, IMouseMod());
  EXPECT_EQ(g.GetCursor(), ECursor::SIZENWSE);
  g.OnMouseDown(515.f, 295.f, kLeft);
  g.OnMouseDrag(618.f, 354.f, 103.f, 59.f, kLeft); // 1.2 x and y
  EXPECT_NEAR(g.GetDrawScale(), 1.2f, 1e-4f);
  g.OnMouseDrag(2000.f, 400.f, 0.f, 0.f, kLeft); // the smaller of the two ratios wins, then the limit
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 1.5f);
  EXPECT_EQ(g.WindowWidth(), 780);
  EXPECT_EQ(g.WindowHeight(), 450);
  EXPECT_EQ(dlg.GetViewWidth(), 780);
  EXPECT_EQ(dlg.GetViewHeight(), 450);
  EXPECT_EQ(g.Width(), 520); // the layout keeps its size
  g.OnMouseDrag(10.f, 10.f, 0.f, 0.f, kLeft);
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 0.67f);
  g.OnMouseUp(10.f, 10.f, kLeft);
  EXPECT_NEAR(handle->GetRECT().W(), 17.f / 0.67f, 1e-3f); // 17 screen points at any scale

  g.OnMouseDblClick(515.f, 295.f, kLeft);
  g.OnMouseUp(515.f, 295.f, kLeft);
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 1.f);
  EXPECT_EQ(dlg.GetViewWidth(), 520);

  g.OnMouseOver(100.f, 100.f, IMouseMod());
  EXPECT_EQ(g.GetCursor(), ECursor::ARROW);

  // Drawn over every control, in its colour.
  g.AttachControl(new IBitmapControl(0.f, 0.f, g.MakeEmptyBitmap("Board", 520, 300, 1, false)));
  ASSERT_TRUE(g.Render());
  EXPECT_EQ(g.GetPixel(518, 298), COLOR_LIGHT_GRAY);
  EXPECT_EQ(g.GetPixel(505, 285), COLOR_BLACK); // above the diagonal
}

// The pointer keeps its place in the window while the editor changes size under it: once the handle
// lets go of the mouse, the cursor and the mouse-over state are those of what is under the pointer now.
TEST_F(Controls, AfterAResizeTheCursorFollowsWhatIsUnderThePointer)
{
  g.Resize(520, 300, 0.67f);
  g.AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_LIGHT_GRAY, COLOR_LIGHT_GRAY, COLOR_LIGHT_GRAY,
                        17.f);
  g.SetScaleConstraints(0.67f, 1.5f);
  g.EnableMouseOver(true);
  IControl* board =
      g.AttachControl(new IBitmapControl(0.f, 0.f, g.MakeEmptyBitmap("Board", 520, 300, 1, false)));
  ICornerResizerControl* handle = g.GetCornerResizer();

  // The double-click that restores scale 1 leaves the pointer (345, 198 window points) over the board.
  g.OnMouseOver(515.f, 295.f, IMouseMod());
  ASSERT_EQ(g.GetCursor(), ECursor::SIZENWSE);
  g.OnMouseDown(515.f, 295.f, kLeft);
  g.OnMouseUp(515.f, 295.f, kLeft);
  g.OnMouseDblClick(515.f, 295.f, kLeft);
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 1.f);
  EXPECT_EQ(g.GetCursor(), ECursor::SIZENWSE); // the handle holds the mouse until the release
  g.OnMouseUp(345.f, 198.f, kLeft);
  EXPECT_EQ(g.GetCursor(), ECursor::ARROW);
  EXPECT_EQ(g.GetMouseOverControl(), board);
  EXPECT_FALSE(handle->GetMouseIsOver());

  // A drag held at the largest scale ends with the pointer beyond the window.
  g.OnMouseOver(515.f, 295.f, IMouseMod());
  g.OnMouseDown(515.f, 295.f, kLeft);
  g.OnMouseDrag(900.f, 700.f, 385.f, 405.f, kLeft);
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 1.5f);
  EXPECT_EQ(g.GetCursor(), ECursor::SIZENWSE);
  g.OnMouseUp(600.f, 466.f, kLeft);
  EXPECT_EQ(g.GetCursor(), ECursor::ARROW);
  EXPECT_EQ(g.GetMouseOverControl(), nullptr);

  // A drag that the pointer follows ends on the handle, which keeps its cursor.
  g.OnMouseOver(515.f, 295.f, IMouseMod());
  g.OnMouseDown(515.f, 295.f, kLeft);
  g.OnMouseDrag(412.f, 236.f, -103.f, -59.f, kLeft); // 1.2 of 1.5
  g.OnMouseUp(515.f, 295.f, kLeft);
  EXPECT_NEAR(g.GetDrawScale(), 1.2f, 1e-4f);
  EXPECT_EQ(g.GetCursor(), ECursor::SIZENWSE);

  // A resize from elsewhere moves the editor under a resting pointer at once.
  g.Resize(520, 300, 0.67f);
  EXPECT_EQ(g.GetCursor(), ECursor::ARROW); // (618, 354) window points lie beyond the window
  EXPECT_EQ(g.GetMouseOverControl(), nullptr);
}

// The window (layout size times draw scale) stays within the size limits; the draw-scale limits have
// the last word.
TEST_F(Controls, SizeLimitsBoundTheWindowBeforeTheDrawScaleLimits)
{
  g.SetScaleConstraints(0.67f, 1.5f);
  g.SetSizeConstraints(1040, 260, 600, 150); // put in order
  EXPECT_EQ(g.GetMinWidth(), 260);
  EXPECT_EQ(g.GetMaxWidth(), 1040);
  EXPECT_EQ(g.GetMinHeight(), 150);
  EXPECT_EQ(g.GetMaxHeight(), 600);
  const struct
  {
    int w, h;
    float asked, scale;
  } cases[] = {
      {520, 300, 1.5f, 1.5f},  {520, 300, 0.67f, 0.67f}, // the editor's range lies inside the size limits
      {520, 300, 3.f, 1.5f},   {520, 300, 0.2f, 0.67f},  // the draw-scale limits bind
      {800, 500, 1.5f, 1.2f},  {900, 300, 1.5f, 1040.f / 900.f}, // the largest height, the largest width
      {300, 100, 0.67f, 1.5f}, {300, 220, 0.67f, 0.8666667f},    // the smallest height and width
      {2000, 300, 1.f, 0.67f},                                   // would need 0.52: the draw-scale limit wins
  };
  for (const auto& c : cases)
  {
    g.Resize(c.w, c.h, c.asked);
    EXPECT_FLOAT_EQ(g.GetDrawScale(), c.scale) << c.w << " x " << c.h << " at " << c.asked;
    EXPECT_EQ(g.Width(), c.w);
  }
}

TEST_F(Controls, TextFieldsIgnoreTheMouseFillTheirBackgroundAndRedrawOnANewText)
{
  int clicks = 0;
  g.AttachControl(new IBButtonControl(0.f, 0.f, g.LoadBitmap("White.png"), [&](IControl*) { ++clicks; }));
  auto* text = new ITextControl(IRECT(2, 2, 18, 18), "", DEFAULT_TEXT, COLOR_BLUE);
  g.AttachControl(text);
  g.OnMouseDown(10.f, 10.f, kLeft);
  EXPECT_EQ(clicks, 1);
  g.OnMouseUp(10.f, 10.f, kLeft);
  ASSERT_TRUE(g.RenderRecorded());
  EXPECT_EQ(g.GetPixel(10, 10), COLOR_BLUE);
  EXPECT_TRUE(g.mTexts.empty());
  text->SetStr("");
  EXPECT_FALSE(g.RenderIfDirty());
  text->SetStr("1.5");
  EXPECT_TRUE(g.RenderIfDirty());
}

} // namespace
