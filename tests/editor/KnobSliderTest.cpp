// The editor's knob and slider controls on their own, with a delegate that records what they send.
#include "EditorRig.h"

#include "editor/EditorResources.h"
#include "editor/IKnobControl.h"
#include "editor/ISliderControl.h"
#include "igraphics/ITextEntry.h"
#include "iplug/IParam.h"

#include <gtest/gtest.h>

namespace
{
using namespace iplug::igraphics;
using igtest::RecordingGraphics;
using igtest::TestDelegate;

// kLeft is a plain left press; kAlt is a left press with the fifth flag set, which every test here
// uses as the Alt key held.
const IMouseMod kLeft(true);
const IMouseMod kAlt(true, false, false, false, true);
// 17 points, white, centred and bottom-aligned: the size that the prompt tests compare against.
const IText kValueText(17.f, COLOR_WHITE, "Poppins-Medium", EAlign::Center, EVAlign::Bottom);

// The plug-in's "Gain" and "Out Fader" parameters, as the plug-in defines them.
class KnobAndSlider : public ::testing::Test
{
protected:
  // The parameters are set up before the window opens and the controls attach, so each control
  // starts from a configured parameter.
  void SetUp() override
  {
    // Linear from 0 to 10 dB, so the normalized value is the value divided by 10: 5.0 dB is 0.5
    // and 6.5 dB is 0.65.
    dlg.GetParam(kGain)->InitDouble("Gain", 0.0, 0.0, 10.0, 0.1, "dB", 0, "", iplug::IParam::ShapeLinear());
    // Its default, 0.0 dB, is also its maximum, so the default's normalized value is 1.0.
    dlg.GetParam(kOutFader)
      ->InitDouble("Out Fader", 0.0, -96.0, 0.0, 0.1, "dB", 0, "", iplug::IParam::ShapePowCurve(0.25));
    // The text replaces only the exact value -96; -95.99 still shows as "-96.0 dB".
    dlg.GetParam(kOutFader)->SetDisplayText(-96.0, "-INF");
    g.SetResourceFinder(FindEditorResource);
    g.OpenWindow(nullptr);
    g.EnableMouseOver(true);
    // The picture holds 100 frames; the first test asserts a frame height of 69, the knob
    // rectangle's height.
    const IBitmap knobPicture = g.LoadBitmap("Knob.png", 100);
    knob = new IKnobControl(IRECT(81, 115, 146, 184), knobPicture, kGain, kValueText);
    g.AttachControl(knob);
    // The gearing is 0.9, which the drag test below scales by.
    slider = new ISliderControl(357.f, 88.f, 87.f, g.LoadBitmap("OutSlider.png"), g.LoadBitmap("OutSliderBkg.png"),
                                kOutFader, EDirection::Vertical, 0.9, kValueText);
    g.AttachControl(slider);
  }

  // Sets a parameter as the plug-in would and hands it to its controls.
  void SetParam(int idx, double value)
  {
    // Setting the parameter alone leaves the controls showing their old values. The normalized
    // value is pushed to every control bound to idx, then the records are cleared so that later
    // send counts cover only the test's own gestures.
    dlg.GetParam(idx)->Set(value);
    const double normalized = dlg.GetParam(idx)->GetNormalized();
    g.ForControlWithParam(idx, [normalized](IControl& c, int valIdx) { c.SetValueFromDelegate(normalized, valIdx); });
    dlg.ClearRecords();
  }

  TestDelegate dlg{kNumParams};
  // 520 x 300 points, 60 frames per second, draw scale 1.
  RecordingGraphics g{dlg, 520, 300, 60, 1.f};
  IKnobControl* knob = nullptr;
  ISliderControl* slider = nullptr;
};

TEST_F(KnobAndSlider, KnobGeometryFromA100FramePicture)
{
  ASSERT_EQ(knob->GetBitmap().FH(), 69);
  EXPECT_EQ(knob->GetRECT(), IRECT(81, 115, 146, 184));
  EXPECT_EQ(knob->GetKnobRect(), IRECT(81, 115, 146, 184));
  // The text rectangle is 17 points high, the text size, and ends 5 below the knob's bottom (184
  // to 189).
  EXPECT_EQ(knob->GetTextRect(), IRECT(81, 172, 146, 189));
  g.RenderRecorded();
  EXPECT_EQ(g.TextsAt(IRECT(81, 172, 146, 189)), std::vector<std::string>{"0.0 dB"});
}

TEST_F(KnobAndSlider, KnobFrameFollowsTheValue)
{
  const struct
  {
    double value;
    int frame;
  } cases[] = {{0.0, 1}, {1.0, 100}, {0.5, 51}, {0.51, 51}, {0.5102, 52}};
  for (const auto& c : cases)
  {
    knob->SetValueFromDelegate(c.value);
    g.RenderRecorded();
    EXPECT_EQ(g.FrameDrawnAt("Knob.png", 81.f, 115.f), c.frame) << c.value;
  }
}

TEST_F(KnobAndSlider, MinusInfinityTextAtMinus96AndBelow)
{
  // A second control on the same parameter, attached after SetUp, so SetParam reaches both it and
  // the slider through ForControlWithParam.
  auto* faderKnob = new IKnobControl(IRECT(0, 0, 65, 69), knob->GetBitmap(), kOutFader, kValueText);
  g.AttachControl(faderKnob);
  const IRECT knobText = faderKnob->GetTextRect();
  const struct
  {
    double value;
    const char* knobShows;
    const char* sliderShows;
  } cases[] = {{-96.0, "-INF", "-INF"}, {-95.9, "-95.9 dB", "-95.9 dB"}, {-95.99, "-96.0 dB", "-96.0 dB"}, {0.0, "0.0 dB", "0.0 dB"}};
  for (const auto& c : cases)
  {
    SetParam(kOutFader, c.value);
    g.RenderRecorded();
    EXPECT_EQ(g.TextsAt(knobText), std::vector<std::string>{c.knobShows}) << c.value;
    EXPECT_EQ(g.TextsAt(slider->GetTextRect()), std::vector<std::string>{c.sliderShows}) << c.value;
  }
}

TEST_F(KnobAndSlider, SliderRectanglesAndDrawing)
{
  EXPECT_EQ(slider->GetRECT(), IRECT(357, 88, 405, 184));
  EXPECT_EQ(slider->GetTargetRECT(), IRECT(357, 88, 405, 184));
  EXPECT_EQ(slider->GetTextRect(), IRECT(357, 172, 405, 190));
  SetParam(kOutFader, 0.0);
  g.RenderRecorded();
  ASSERT_GE(g.mBitmaps.size(), 3u);
  // Index 0 is the knob's picture; the knob is attached first and drawn first.
  const auto& track = g.mBitmaps[1];
  EXPECT_EQ(track.name, "OutSliderBkg.png");
  // The track is inset 9 points from the top (88 to 97) and from the bottom (184 to 175) of the
  // control; it is 78 high.
  EXPECT_EQ(track.bounds, IRECT(357, 97, 405, 175));
  const auto& handle = g.mBitmaps[2];
  EXPECT_EQ(handle.name, "OutSlider.png");
  // The handle is 15 high (97 to 112), which leaves 78 − 15 = 63 points of travel.
  EXPECT_EQ(handle.bounds, IRECT(357, 97, 405, 112)); // at the top for the maximum
  EXPECT_EQ(g.TextsAt(IRECT(357, 172, 405, 190)), std::vector<std::string>{"0.0 dB"});
}

TEST_F(KnobAndSlider, AltPressResetsToTheDefaultTheSliderSendsItAgainOnRelease)
{
  SetParam(kGain, 5.0);
  g.OnMouseDown(100.f, 150.f, kAlt);
  g.OnMouseUp(100.f, 150.f, kAlt);
  EXPECT_EQ(dlg.GetParam(kGain)->Value(), 0.0);
  EXPECT_EQ(knob->GetValue(), 0.0);
  // The knob sends once, on the press, wrapped in one begin and one end gesture.
  EXPECT_EQ(dlg.SendCount(kGain), 1);
  EXPECT_EQ(dlg.mBegins, std::vector<int>{kGain});
  EXPECT_EQ(dlg.mEnds, std::vector<int>{kGain});

  SetParam(kOutFader, -20.0);
  g.OnMouseDown(380.f, 130.f, kAlt);
  g.OnMouseUp(380.f, 130.f, kAlt);
  EXPECT_EQ(dlg.GetParam(kOutFader)->Value(), 0.0);
  // The slider sends the default on the press and again on the release; 0 dB is the top of the
  // range, so the normalized value is 1.0.
  ASSERT_EQ(dlg.SendCount(kOutFader), 2);
  EXPECT_EQ(dlg.mSent[1].normalized, 1.0);

  // A plain press and release: the knob sends nothing, the slider its unchanged value.
  SetParam(kOutFader, -20.0);
  const double before = slider->GetValue();
  g.OnMouseDown(380.f, 100.f, kLeft);
  g.OnMouseUp(380.f, 100.f, kLeft);
  EXPECT_EQ(slider->GetValue(), before); // no jump to the pointer
  EXPECT_EQ(dlg.SendCount(kOutFader), 1);
  g.OnMouseDown(100.f, 150.f, kLeft);
  g.OnMouseUp(100.f, 150.f, kLeft);
  EXPECT_EQ(dlg.SendCount(kGain), 0);
}

TEST_F(KnobAndSlider, ADragAfterAnAltPressStartsFromThePrePressValueOnTheKnobAndTheDefaultOnTheSlider)
{
  SetParam(kGain, 5.0);
  g.OnMouseDown(100.f, 150.f, kAlt);
  EXPECT_EQ(dlg.GetParam(kGain)->Value(), 0.0);
  // The drag starts from the pre-press 0.5, not the default 0. One knob height at gearing 4 adds
  // 0.25, giving 0.75 normalized, which is 7.5 dB.
  g.OnMouseDrag(100.f, 81.f, 0.f, -69.f, kAlt); // one knob height up: a quarter at gearing 4
  EXPECT_NEAR(dlg.GetParam(kGain)->Value(), 7.5, 1e-9);
  g.OnMouseUp(100.f, 81.f, kAlt);

  SetParam(kOutFader, -20.0);
  g.OnMouseDown(380.f, 130.f, kAlt);
  const float travel = 78.f - 15.f;
  // This drag starts from the default 1.0; a quarter of the 63-point travel, scaled by 0.9, takes
  // it down to 0.75.
  g.OnMouseDrag(380.f, 140.f, 0.f, 0.25f * travel * 0.9f, kAlt); // a quarter down at gearing 0.9
  EXPECT_NEAR(slider->GetValue(), 0.75, 1e-6);
  g.OnMouseUp(380.f, 140.f, kAlt);
}

TEST_F(KnobAndSlider, PressesDoNotHideThePointerAndRightPressesDoNothing)
{
  SetParam(kGain, 5.0);
  SetParam(kOutFader, -20.0);
  for (const IMouseMod& mod : {kLeft, kAlt})
    for (const IRECT& r : {knob->GetRECT(), slider->GetRECT()})
    {
      g.OnMouseDown(r.MW(), r.MH(), mod);
      EXPECT_FALSE(g.IsCursorHidden());
      g.OnMouseUp(r.MW(), r.MH(), mod);
    }
  // The Alt presses above reset Gain to 0 and sent values. This brings Gain back to 5 and clears
  // the records, so the emptiness check below covers only the right presses.
  SetParam(kGain, 5.0);

  for (bool alt : {false, true})
    for (const IRECT& r : {knob->GetRECT(), slider->GetRECT()})
    {
      const IMouseMod right(false, true, false, false, alt);
      g.OnMouseDown(r.MW(), r.MH(), right);
      g.OnMouseUp(r.MW(), r.MH(), right);
      g.OnMouseDblClick(r.MW(), r.MH(), right);
      g.OnMouseUp(r.MW(), r.MH(), right);
    }
  EXPECT_TRUE(dlg.mSent.empty());
  EXPECT_EQ(g.GetTextEntry(), nullptr);
  EXPECT_EQ(dlg.GetParam(kGain)->Value(), 5.0);
}

TEST_F(KnobAndSlider, ADoubleClickOpensTheValuePromptAtTheControlsTextSize)
{
  SetParam(kGain, 2.5);
  g.OnMouseDown(113.f, 150.f, kLeft);
  g.OnMouseUp(113.f, 150.f, kLeft);
  g.OnMouseDblClick(113.f, 150.f, kLeft);
  g.OnMouseUp(113.f, 150.f, kLeft);
  ITextEntry* entry = g.GetTextEntry();
  ASSERT_NE(entry, nullptr);
  // The knob's centre is (113.5, 149.5); ±20 and ±8 from it give these bounds.
  EXPECT_EQ(entry->GetBounds(), IRECT(93.5f, 141.5f, 133.5f, 157.5f)); // 40 x 16 centred on the knob
  EXPECT_EQ(entry->GetString(), "2.5");
#if defined(_WIN32)
  // 17 × 1.25 on Windows; the control's own text stays at 17, as checked next.
  EXPECT_FLOAT_EQ(entry->GetText().mSize, 21.25f);
#else
  EXPECT_FLOAT_EQ(entry->GetText().mSize, 17.f);
#endif
  EXPECT_FLOAT_EQ(knob->GetText().mSize, 17.f);
  g.OnKeyDown(IKeyPress("6.5"));
  g.OnKeyDown(IKeyPress(kVK_RETURN));
  EXPECT_EQ(dlg.GetParam(kGain)->Value(), 6.5);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.65);

  g.OnMouseDblClick(380.f, 130.f, kLeft);
  g.OnMouseUp(380.f, 130.f, kLeft);
  ASSERT_NE(g.GetTextEntry(), nullptr);
  EXPECT_EQ(g.GetTextEntry()->GetBounds(), IRECT(357, 88, 405, 184)); // "-INF": the whole control
  // Escape closes the slider's prompt without sending a value.
  g.OnKeyDown(IKeyPress(kVK_ESCAPE));
}

TEST_F(KnobAndSlider, HoveringAKnobDoesNotRedrawIt)
{
  g.Render();
  g.OnMouseOver(113.f, 150.f, IMouseMod());
  EXPECT_EQ(g.GetMouseOverControl(), knob);
  // The graphics context records the knob as hovered, but the knob neither flags hover nor marks
  // itself dirty, so nothing is redrawn.
  EXPECT_FALSE(knob->GetMouseIsOver());
  EXPECT_FALSE(knob->IsDirty());
  EXPECT_FALSE(g.RenderIfDirty());
  g.OnMouseOver(380.f, 130.f, IMouseMod());
  EXPECT_TRUE(slider->GetMouseIsOver()); // the slider keeps the platform's hover
  EXPECT_FALSE(knob->IsDirty());
}

} // namespace
