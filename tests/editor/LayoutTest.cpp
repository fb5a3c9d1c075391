// The editor's creation and layout: controls, places, pictures, styles, tooltips, scaling, reopening.
#include "EditorRig.h"

#include "editor/IKnobControl.h"
#include "editor/ISliderControl.h"
#include "igraphics/IBButtonControl.h"
#include "igraphics/IBSwitchControl.h"
#include "igraphics/IBitmapControl.h"
#include "igraphics/ICornerResizerControl.h"
#include "igraphics/IGraphicsX11.h"
#include "igraphics/IVRadioButtonControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

namespace
{
using namespace iplug::igraphics;

// One row per control, in the order the editor attaches and draws them.
struct Expected
{
  const std::type_info& type;
  const char* picture; // nullptr: none
  IRECT bounds;
  // kNoParameter when the control is bound to none.
  int param;
  int tag;
};

// The index is the drawing order. The peak meters sit at the same rectangles as the attenuation
// meters and are drawn over them. The reset button comes after all four meters and covers both
// rows. The four text readouts come after the knobs, so they are drawn over the knobs' value
// texts.
const Expected kLayout[] = {
  {typeid(IBitmapControl), "Background.png", {0, 0, 520, 300}, kNoParameter, kNoTag},
  {typeid(IBitmapControl), "AttnMeter.png", {93, 29, 445, 40}, kNoParameter, kCtrlTagAttnMeterL},
  {typeid(IBitmapControl), "AttnMeter.png", {93, 65, 445, 76}, kNoParameter, kCtrlTagAttnMeterR},
  {typeid(IBitmapControl), "PeakMeter.png", {93, 29, 445, 40}, kNoParameter, kCtrlTagPeakMeterL},
  {typeid(IBitmapControl), "PeakMeter.png", {93, 65, 445, 76}, kNoParameter, kCtrlTagPeakMeterR},
  {typeid(IBButtonControl), "PeakResetBtn.png", {12, 25, 449, 78}, kNoParameter, kNoTag},
  {typeid(IBSwitchControl), "SmallBtn.png", {37, 164, 55, 182}, kHPFIn, kNoTag},
  {typeid(IBSwitchControl), "SmallBtn.png", {317, 164, 335, 182}, kISP, kNoTag},
  {typeid(IBSwitchControl), "SmallBtn.png", {282, 234, 300, 252}, kGRComp, kNoTag},
  {typeid(IBSwitchControl), "SmallBtn.png", {347, 234, 365, 252}, kDelta, kNoTag},
  {typeid(IKnobControl), "SmallKnob.png", {22, 97, 70, 145}, kHPFFreq, kNoTag},
  {typeid(IKnobControl), "Knob.png", {81, 115, 146, 184}, kGain, kNoTag},
  {typeid(IKnobControl), "Knob.png", {223, 115, 288, 184}, kRelease, kNoTag},
  {typeid(IKnobControl), "RevKnob.png", {152, 115, 217, 184}, kCeiling, kNoTag},
  {typeid(IBSwitchControl), "Btn.png", {426, 231, 451, 256}, kBypass, kNoTag},
  {typeid(IBSwitchControl), "X2Btn.png", {132, 99, 149, 116}, kGainx2, kNoTag},
  {typeid(IBSwitchControl), "X2Btn.png", {202, 99, 219, 116}, kCeilingx2, kNoTag},
  {typeid(IBSwitchControl), "ABBtn.png", {273, 99, 290, 116}, kABRelease, kNoTag},
  {typeid(ISliderControl), "OutSlider.png", {357, 88, 405, 184}, kOutFader, kNoTag},
  {typeid(ITextControl), nullptr, {27, 25, 57, 50}, kNoParameter, kNoTag},
  {typeid(ITextControl), nullptr, {27, 57, 57, 82}, kNoParameter, kNoTag},
  {typeid(ITextControl), nullptr, {85, 172, 143, 189}, kNoParameter, kNoTag},
  {typeid(ITextControl), nullptr, {154, 172, 214, 189}, kNoParameter, kNoTag},
  {typeid(IVRadioButtonControl), nullptr, {406, 104, 496, 182}, kDither, kNoTag},
  {typeid(IVRadioButtonControl), nullptr, {296, 104, 350, 136}, kStLink, kNoTag},
};
// This must equal the row count of kLayout, because ExpectLayout indexes kLayout by it.
constexpr int kNumControls = 25;

// Frame counts of the pictures the layout loads.
int FramesOf(const std::string& picture)
{
  // "PeakResetBtn.png" contains "Btn.png", so it is excluded by name and falls through to one
  // frame. Every name containing "Knob" (SmallKnob, Knob, RevKnob) gets 100 frames.
  if (picture == "AttnMeter.png" || picture == "PeakMeter.png")
    return 101;
  if (picture.find("Knob") != std::string::npos)
    return 100;
  if (picture.find("Btn.png") != std::string::npos && picture != "PeakResetBtn.png")
    return 2;
  return 1;
}

void ExpectLayout(IGraphics& g)
{
  // An ASSERT here stops the loop from reading controls that do not exist. Inside a void helper, a
  // failed ASSERT returns only from the helper.
  ASSERT_EQ(g.NControls(), kNumControls);
  for (int i = 0; i < kNumControls; ++i)
  {
    const Expected& e = kLayout[i];
    IControl* c = g.GetControl(i);
    SCOPED_TRACE("control #" + std::to_string(i + 1));
    EXPECT_EQ(typeid(*c), e.type);
    EXPECT_EQ(c->GetRECT(), e.bounds);
    EXPECT_EQ(c->GetParamIdx(), e.param);
    EXPECT_EQ(c->GetTag(), e.tag);
    // Every control has an empty group, the radio buttons included.
    EXPECT_EQ(c->GetGroup(), "");
    if (e.picture != nullptr)
    {
      // Only rows with a picture are cast; a control with a picture that is not bitmap-based fails
      // here.
      const auto* b = dynamic_cast<IBitmapBase*>(c);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->GetBitmap().GetResourceName(), e.picture);
      EXPECT_EQ(b->GetBitmap().N(), FramesOf(e.picture));
    }
  }
}

TEST(EditorLayout, AttachesTwentyFiveControlsInDrawingOrder)
{
  EditorRig rig;
  ExpectLayout(rig.Open());
}

TEST(EditorLayout, TagsFindTheFourMeters)
{
  EditorRig rig;
  IGraphics& g = rig.Open();
  for (int tag = kCtrlTagAttnMeterL; tag <= kCtrlTagPeakMeterR; ++tag)
    EXPECT_EQ(g.GetControlWithTag(tag), g.GetControl(1 + tag)) << tag;
  // Tag 4, one past the last meter tag, finds nothing.
  EXPECT_EQ(g.GetControlWithTag(4), nullptr);
}

TEST(EditorLayout, KnobAndSliderRectangles)
{
  EditorRig rig;
  rig.Open();
  const struct
  {
    int idx;
    IRECT text;
  } knobs[] = {{10, {22, 133, 70, 150}}, {11, {81, 172, 146, 189}}, {12, {223, 172, 288, 189}}, {13, {152, 172, 217, 189}}};
  for (const auto& k : knobs)
  {
    const auto* knob = dynamic_cast<IKnobControl*>(rig.Control(k.idx));
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->GetTextRect(), k.text) << k.idx;
    EXPECT_EQ(knob->GetKnobRect(), kLayout[k.idx].bounds);
    // The target equals the knob rectangle, while the text rectangle reaches 5 points beyond it.
    EXPECT_EQ(knob->GetTargetRECT(), kLayout[k.idx].bounds);
    EXPECT_FALSE(knob->GetPromptDisabled());
  }
  const auto* slider = dynamic_cast<ISliderControl*>(rig.Control(18));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetTextRect(), IRECT(357, 172, 405, 190)); // 6 below the rectangle
  EXPECT_EQ(slider->GetTrackBitmapBounds(), IRECT(357, 97, 405, 175));
  EXPECT_EQ(slider->GetTrackBitmap().GetResourceName(), "OutSliderBkg.png");
  // With the 78-point track, a 15-point handle leaves 63 points of travel.
  EXPECT_EQ(slider->GetHandleSize(), 15.f);
  EXPECT_FALSE(slider->GetPromptDisabled());
}

TEST(EditorLayout, TextsStylesAndRadioGroups)
{
  EditorRig rig;
  rig.Open();
  const IText& knobText = rig.Control(11)->GetText();
  EXPECT_EQ(knobText.mFont, "Poppins-Medium");
  EXPECT_EQ(knobText.mSize, 17.f);
  EXPECT_EQ(knobText.mFGColor, COLOR_WHITE);
  EXPECT_EQ(knobText.mAlign, EAlign::Center);
  EXPECT_EQ(knobText.mVAlign, EVAlign::Bottom);
  EXPECT_EQ(knobText.mTextEntryBGColor, IColor(255, 255, 255, 255));
  EXPECT_EQ(knobText.mTextEntryFGColor, IColor(255, 0, 0, 0));
  EXPECT_EQ(rig.Control(18)->GetText().mVAlign, EVAlign::Bottom);

  QuendaleEditorProbe probe = rig.Probe();
  EXPECT_EQ(probe.MaxCaptureTextL(), rig.Control(19));
  EXPECT_EQ(probe.MaxCaptureTextR(), rig.Control(20));
  EXPECT_EQ(probe.Gainx2Text(), rig.Control(21));
  EXPECT_EQ(probe.Ceilingx2Text(), rig.Control(22));
  EXPECT_EQ(probe.PeakResetButton(), rig.Control(5));
  for (ITextControl* t : {probe.MaxCaptureTextL(), probe.MaxCaptureTextR(), probe.Gainx2Text(), probe.Ceilingx2Text()})
  {
    EXPECT_STREQ(t->GetStr(), "");
    EXPECT_EQ(t->GetText().mVAlign, EVAlign::Middle);
    EXPECT_EQ(t->GetText().mSize, 17.f);
    // The readouts ignore the mouse, so presses pass through them to whatever lies beneath, such
    // as the reset button.
    EXPECT_TRUE(t->GetIgnoreMouse());
  }
  EXPECT_EQ(probe.MaxCaptureTextL()->GetBGColor(), COLOR_TRANSPARENT);
  EXPECT_EQ(probe.Gainx2Text()->GetBGColor(), IColor(255, 70, 70, 70));

  const auto* dither = dynamic_cast<IVRadioButtonControl*>(rig.Control(23));
  const auto* link = dynamic_cast<IVRadioButtonControl*>(rig.Control(24));
  ASSERT_TRUE(dither && link);
  const std::vector<std::string> ditherOptions{"Off", "16B Flat", "16B Shaped", "24B Flat", "24B Shaped"};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(dither->GetOption(i), ditherOptions[static_cast<size_t>(i)]);
  ASSERT_EQ(link->NOptions(), 2);
  EXPECT_EQ(link->GetOption(1), "X-Link");
  const IVStyle& style = dither->GetStyle();
  EXPECT_FALSE(style.showLabel);
  EXPECT_TRUE(style.showValue && style.drawFrame && style.drawShadows && style.hideCursor);
  EXPECT_FALSE(style.emboss);
  // The colours are indexed by slot number, in EVColor order, so the array needs kNumVColors
  // entries.
  const IColor colors[] = {COLOR_TRANSPARENT, COLOR_MID_GRAY,         COLOR_WHITE,          COLOR_GRAY,          COLOR_WHITE,
                           COLOR_TRANSPARENT, {255, 150, 150, 150}, {255, 0, 255, 0}, {255, 0, 0, 255}};
  for (int s = 0; s < kNumVColors; ++s)
    EXPECT_EQ(style.GetColor(static_cast<EVColor>(s)), colors[s]) << "slot " << s;
  EXPECT_EQ(style.labelText.mSize, 32.f);
  EXPECT_EQ(style.valueText.mSize, 17.f);
  EXPECT_EQ(style.valueText.mAlign, EAlign::Near);
  EXPECT_EQ(style.valueText.mFGColor, IColor(255, 0, 0, 0));
  EXPECT_EQ(dither->GetButtonBounds(0).W(), 12.f);
}

TEST(EditorLayout, OverlapsAndDrawingOrder)
{
  EditorRig rig;
  rig.Open();
  const IRECT button = rig.Control(5)->GetRECT();
  for (int meter = 1; meter <= 4; ++meter)
    EXPECT_TRUE(button.Contains(rig.Control(meter)->GetRECT())) << meter;
  // The readouts lie over the button (the right one reaches 4 points below it) and ignore the mouse.
  EXPECT_TRUE(button.Contains(rig.Control(19)->GetRECT()));
  // The right readout spans 57 to 82 and the button ends at 78, so it only intersects.
  EXPECT_TRUE(button.Intersects(rig.Control(20)->GetRECT()));
  // The doubled texts lie over the knobs' text rectangles, drawn after the knobs.
  const IRECT gainText = dynamic_cast<IKnobControl*>(rig.Control(11))->GetTextRect();
  const IRECT doubledGain = rig.Control(21)->GetRECT();
  // The Gain readout is inset 4 points on the left and 3 on the right from the knob text (85 to
  // 143 within 81 to 146). The Ceiling readout, checked below, is inset 2 and 3 (154 to 214 within
  // 152 to 217).
  EXPECT_EQ(doubledGain.L - gainText.L, 4.f);
  EXPECT_EQ(gainText.R - doubledGain.R, 3.f);
  EXPECT_EQ(doubledGain.T, gainText.T);
  EXPECT_EQ(doubledGain.B, gainText.B);
  const IRECT ceilingText = dynamic_cast<IKnobControl*>(rig.Control(13))->GetTextRect();
  const IRECT doubledCeiling = rig.Control(22)->GetRECT();
  EXPECT_EQ(doubledCeiling.L - ceilingText.L, 2.f);
  EXPECT_EQ(ceilingText.R - doubledCeiling.R, 3.f);
}

TEST(EditorLayout, APressAnywhereInTheMeterAreaResetsTheCapture)
{
  EditorRig rig;
  rig.Open();
  QuendaleEditorProbe probe = rig.Probe();
  const struct
  {
    float x, y;
    bool resets;
  } points[] = {{12.f, 25.f, true},   {448.9f, 77.9f, true}, {100.f, 34.f, true}, {300.f, 70.f, true},
                {40.f, 37.f, true},   {40.f, 70.f, true},    {11.9f, 50.f, false}, {449.f, 50.f, false},
                {200.f, 78.f, false}, {200.f, 24.9f, false}};
  for (const auto& p : points)
  {
    // Before each press the six gains are set to 0.5 and the flag is cleared, so a press that
    // misses leaves 0.5 everywhere. A reset sets all six to 1 and leaves the flag false.
    probe.SetMeterGains(0.5f);
    probe.SetMetersChanged(false);
    rig.Click(p.x, p.y);
    const float expected = p.resets ? 1.f : 0.5f;
    EXPECT_EQ(probe.MeterGains(), std::vector<float>(6, expected)) << p.x << ", " << p.y;
    EXPECT_FALSE(probe.MetersChanged());
  }
}

TEST(EditorLayout, TheResetButtonAndTheSliderHaveTheOnlyTooltips)
{
  EditorRig rig;
  IGraphics& g = rig.Open();
  for (int i = 0; i < kNumControls; ++i)
  {
    const char* tooltip = g.GetControl(i)->GetTooltip();
    if (i == 5)
      EXPECT_STREQ(tooltip, "Click anywhere in meter area to reset Max capture");
    else if (i == 18)
      EXPECT_STREQ(tooltip, "Alt/CMD + right click to set to 0.0dB");
    else
      EXPECT_EQ(tooltip, nullptr) << "control #" << i + 1;
  }
  // (200, 60) lies between the two meter rows but inside the reset button.
  g.OnMouseOver(200.f, 60.f, IMouseMod());
  EXPECT_STREQ(g.GetShownTooltip(), "Click anywhere in meter area to reset Max capture");
  g.OnMouseOver(380.f, 130.f, IMouseMod());
  EXPECT_STREQ(g.GetShownTooltip(), "Alt/CMD + right click to set to 0.0dB");
  g.OnMouseOver(113.f, 150.f, IMouseMod());
  EXPECT_EQ(g.GetShownTooltip(), nullptr);
}

// A tooltip never covers the value being dragged or the value prompt: a press hides it, and it shows
// again only when the pointer hovers with no button held and no prompt open.
TEST(EditorLayout, TooltipsStayHiddenWhileAControlHoldsTheMouseOrThePromptIsOpen)
{
  EditorRig rig;
  igtest::RecordingGraphics& g = rig.Open();
  const std::string faderTip = "Alt/CMD + right click to set to 0.0dB";
  // Renders, checks that the shown tooltip's string appears among the drawn texts exactly when a
  // tooltip is shown, and returns that string, or "" when none is shown.
  const auto drawnTooltip = [&g]
  {
    EXPECT_TRUE(g.RenderRecorded());
    const char* shown = g.GetShownTooltip();
    const bool drawn = std::any_of(g.mTexts.begin(), g.mTexts.end(),
                                   [shown](const auto& t) { return shown != nullptr && t.str == shown; });
    EXPECT_EQ(drawn, shown != nullptr);
    return std::string(shown != nullptr ? shown : "");
  };
  const IMouseMod left(true);

  // Dragging "Out Fader" down.
  g.OnMouseOver(380.f, 100.f, IMouseMod());
  EXPECT_EQ(drawnTooltip(), faderTip);
  g.OnMouseDown(380.f, 100.f, left);
  EXPECT_EQ(drawnTooltip(), "");
  // The slider is dragged down in 5-point steps, with a hover event after each step.
  for (float y = 105.f; y <= 170.f; y += 5.f)
  {
    g.OnMouseDrag(380.f, y, 0.f, 5.f, left);
    g.OnMouseOver(380.f, y, IMouseMod()); // even should a hover arrive while the mouse is held
    EXPECT_EQ(drawnTooltip(), "");
  }
  EXPECT_LT(rig.Plug().GetParam(kOutFader)->Value(), 0.0);
  g.OnMouseUp(380.f, 170.f, left);
  // Releasing does not bring the tooltip back; only the next hover does.
  EXPECT_EQ(drawnTooltip(), ""); // until the next hover
  g.OnMouseOver(381.f, 170.f, IMouseMod());
  EXPECT_EQ(drawnTooltip(), faderTip);

  // Its value prompt, from a double-click, until it is closed and the pointer moves.
  g.OnMouseDown(380.f, 130.f, left);
  g.OnMouseUp(380.f, 130.f, left);
  g.OnMouseDblClick(380.f, 130.f, left);
  g.OnMouseUp(380.f, 130.f, left);
  ASSERT_NE(g.GetTextEntry(), nullptr);
  // A hover over the slider or over the meter area leaves no tooltip while the prompt is open.
  for (const auto& [x, y] : {std::pair{381.f, 131.f}, {200.f, 60.f}})
  {
    g.OnMouseOver(x, y, IMouseMod());
    EXPECT_EQ(drawnTooltip(), "") << x << ", " << y;
  }
  g.OnKeyDown(IKeyPress(kVK_ESCAPE));
  ASSERT_EQ(g.GetTextEntry(), nullptr);
  EXPECT_EQ(drawnTooltip(), "");
  g.OnMouseOver(201.f, 60.f, IMouseMod());
  EXPECT_EQ(drawnTooltip(), "Click anywhere in meter area to reset Max capture");

  // A press on the meter area hides its tooltip too.
  g.OnMouseDown(201.f, 60.f, left);
  EXPECT_EQ(drawnTooltip(), "");
  g.OnMouseUp(201.f, 60.f, left);
}

TEST(EditorLayout, ScalingLimitsTrackingAndTheCornerHandle)
{
  EditorRig rig;
  IGraphics& g = rig.Open();
  EXPECT_TRUE(rig.Probe().LayoutDone());
  EXPECT_FLOAT_EQ(g.GetMinScale(), 0.67f);
  EXPECT_FLOAT_EQ(g.GetMaxScale(), 1.5f);
  // The configuration's size limits; the draw-scale range keeps the board inside them (348 x 201 to
  // 780 x 450 points).
  EXPECT_EQ(g.GetMinWidth(), 260);
  EXPECT_EQ(g.GetMaxWidth(), 1040);
  EXPECT_EQ(g.GetMinHeight(), 150);
  EXPECT_EQ(g.GetMaxHeight(), 600);
  EXPECT_TRUE(g.MouseOverEnabled());
  EXPECT_TRUE(g.TooltipsEnabled());
  EXPECT_FALSE(g.GetLayoutOnResize());
  ICornerResizerControl* handle = g.GetCornerResizer();
  ASSERT_NE(handle, nullptr);
  // A 17 × 17 handle in the bottom-right corner of the 520 × 300 board.
  EXPECT_EQ(handle->GetRECT(), IRECT(503, 283, 520, 300));
  EXPECT_EQ(handle->GetCurrentColor(), COLOR_LIGHT_GRAY);

  g.OnMouseDown(512.f, 292.f, IMouseMod(true));
  // A drag far past the largest size clamps the scale at 1.5; the drag to (1, 1) below clamps it
  // at 0.67.
  g.OnMouseDrag(5000.f, 5000.f, 0.f, 0.f, IMouseMod(true));
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 1.5f);
  EXPECT_EQ(rig.Plug().GetViewWidth(), 780);
  EXPECT_EQ(rig.Plug().GetViewHeight(), 450);
  g.OnMouseDrag(1.f, 1.f, 0.f, 0.f, IMouseMod(true));
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 0.67f);
  g.OnMouseUp(1.f, 1.f, IMouseMod(true));
  // Layout on resize is off, so scaling changes the draw scale and leaves the attached controls as
  // they were.
  EXPECT_EQ(g.NControls(), kNumControls); // never laid out again
  // A double-click on the handle returns the scale to 1 and the window to 520 x 300.
  g.OnMouseDblClick(515.f, 295.f, IMouseMod(true));
  g.OnMouseUp(515.f, 295.f, IMouseMod(true));
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 1.f);
  EXPECT_EQ(g.WindowWidth(), 520);
  EXPECT_EQ(g.WindowHeight(), 300);
}

TEST(EditorLayout, ReopeningBuildsNewControlsAtTheLastDrawScale)
{
  EditorRig rig;
  rig.Open().Resize(520, 300, 1.25f);
  // The probe holds the plug-in, not the controls, so after the reopen it reads the new context's
  // fields.
  QuendaleEditorProbe probe = rig.Probe();
  const ITextControl* before = probe.MaxCaptureTextL();
  rig.Close();
  EXPECT_EQ(rig.Plug().GetUI(), nullptr);
  IGraphics& g = rig.Open();
  // The reopened editor has the same 25 controls, built anew, while the plug-in keeps the 1.25
  // scale.
  ExpectLayout(g);
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 1.25f);
  EXPECT_EQ(probe.MaxCaptureTextL(), g.GetControl(19));
  EXPECT_EQ(probe.PeakResetButton(), g.GetControl(5));
  (void)before; // the old control is gone with its context
}

TEST(EditorLayout, ThePlugInsFactoryMakesAWindowContextOfTheBoardSize)
{
  EditorRig rig;
  // The context is attached to no plug-in, so the unique_ptr owns and deletes it.
  std::unique_ptr<IGraphics> g(rig.MakeOriginalGraphics());
  ASSERT_NE(dynamic_cast<IGraphicsX11*>(g.get()), nullptr);
  EXPECT_EQ(g->Width(), 520);
  EXPECT_EQ(g->Height(), 300);
  EXPECT_EQ(g->FPS(), 60);
  EXPECT_FLOAT_EQ(g->GetDrawScale(), 1.f);
}

TEST(EditorLayout, PicturesComeFromTheirDoubleResolutionResourcesOncePerLayout)
{
  EditorRig rig;
  igtest::RecordingGraphics& g = rig.Open();
  const std::vector<std::string> asked = rig.Asked();
  const char* pictures[] = {"Background", "AttnMeter", "PeakMeter", "PeakResetBtn", "SmallBtn", "SmallKnob", "Knob",
                            "RevKnob",    "Btn",       "X2Btn",     "ABBtn",        "OutSlider", "OutSliderBkg"};
  for (const char* p : pictures)
  {
    const std::string plain = std::string(p) + ".png png";
    const auto at = std::find(asked.begin(), asked.end(), plain);
    ASSERT_NE(at, asked.end()) << p;
    // This guarantees the two entries after the plain name exist before they are read.
    ASSERT_LE(at + 3, asked.end());
    // For each picture, the plain name comes first, then @3x, then @2x, one after another. The
    // plain name is asked exactly once per layout.
    EXPECT_EQ(*(at + 1), std::string(p) + "@3x.png png");
    EXPECT_EQ(*(at + 2), std::string(p) + "@2x.png png");
    EXPECT_EQ(std::count(asked.begin(), asked.end(), plain), 1) << p;
  }
  EXPECT_NE(std::find(asked.begin(), asked.end(), "Poppins-Medium.ttf ttf"), asked.end());

  // Drawn at half their pixel size on a display of scale 1.
  const IBitmap meter = dynamic_cast<IBitmapBase*>(g.GetControl(1))->GetBitmap();
  EXPECT_EQ(meter.GetScale(), 2);
  // At scale 2 the picture is drawn at half its pixel size. The width 352 is the meter rectangle's
  // (93 to 445), the frame height 11 the meter's (29 to 40), and 437 the reset button's width (12
  // to 449).
  EXPECT_EQ(meter.W(), 352);
  EXPECT_EQ(meter.FH(), 11);
  EXPECT_EQ(dynamic_cast<IBitmapBase*>(g.GetControl(5))->GetBitmap().W(), 437);
  g.Render();
  EXPECT_EQ(g.ImageWidth(), 520);
}

TEST(EditorLayout, OnADisplayOfScaleTwoTheDoubleResolutionNameIsTriedFirst)
{
  EditorRig rig;
  rig.SetDisplayScale(2.f);
  igtest::RecordingGraphics& g = rig.Open();
  ASSERT_FALSE(rig.Asked().empty());
  EXPECT_EQ(rig.Asked().front(), "Background@2x.png png");
  // Here the @2x name is found first, so "Knob.png" is never asked for.
  EXPECT_EQ(std::count(rig.Asked().begin(), rig.Asked().end(), "Knob.png png"), 0);
  ExpectLayout(g);
  g.Render();
  // 520 points at display scale 2 render 1040 pixels wide.
  EXPECT_EQ(g.ImageWidth(), 1040);
}

TEST(EditorLayout, WithoutItsPicturesAndFontTheEditorStillOpensWithItsGeometry)
{
  EditorRig rig;
  rig.HideResources(true);
  ::testing::internal::CaptureStderr();
  igtest::RecordingGraphics& g = rig.Open();
  const std::string err = ::testing::internal::GetCapturedStderr();
  ExpectLayout(g);
  // With nothing found, the layout keeps all its rectangles, parameters and resource names, and
  // rendering still succeeds.
  EXPECT_TRUE(g.Render());
  for (const char* p : {"\"Background.png\"", "\"Knob.png\"", "\"OutSliderBkg.png\"", "\"Poppins-Medium.ttf\""})
  {
    const auto first = err.find(p);
    EXPECT_NE(first, std::string::npos) << p << " in " << err;
    // Each missing resource is reported once on stderr, its name in quotes.
    EXPECT_EQ(err.find(p, first + 1), std::string::npos) << p << " reported twice";
  }
}

} // namespace
