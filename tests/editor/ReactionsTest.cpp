// The editor's reactions: meters and readouts, "St Link" and "HPF freq" enablement, doubled texts, reset.
#include "EditorRig.h"

#include "iplug/IParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using namespace iplug::igraphics;

// Index of the stereo-link radio group among the editor's controls; the test checks its binding to
// kStLink before relying on it.
constexpr int kStLinkGroup = 24;
// Index of the high-pass frequency knob; rig.Control finds controls by index, while Meter below
// finds them by tag.
constexpr int kHPFFreqKnob = 10;

// The tests loop over the tags from kCtrlTagAttnMeterL to kCtrlTagPeakMeterR, so they rely on the
// four meter tags being consecutive.
IControl* Meter(EditorRig& rig, int tag) { return rig.UI().GetControlWithTag(tag); }

TEST(EditorReactions, MetersAndReadoutsFollowTheGainsAfterABlock)
{
  EditorRig rig;
  igtest::RecordingGraphics& g = rig.Open();
  QuendaleEditorProbe probe = rig.Probe();
  // Meters show -2·log10(gain) clamped to 0..1, and the readouts show 20·log10(1/gain) with one
  // decimal. For 0.5 that is 0.60206, frame 61 and "6.0". For 0.25 the meter clamps to 1 and frame
  // 101, with "12.0". For 1.05 the meter would go negative, so it clamps to 0 and the readout
  // shows "0.0".
  const struct
  {
    float gain;
    int frame;
    const char* readout;
  } cases[] = {{1.0f, 1, "0.0"}, {0.9f, 10, "0.9"}, {0.5f, 61, "6.0"}, {0.25f, 101, "12.0"}, {1.05f, 1, "0.0"}};
  for (const auto& c : cases)
  {
    probe.SetMeterGains(c.gain);
    rig.Tick();
    // The tick consumes the changed flag, so later ticks move the display only after the flag is
    // set again by a new block.
    EXPECT_FALSE(probe.MetersChanged());
    for (int tag = kCtrlTagAttnMeterL; tag <= kCtrlTagPeakMeterR; ++tag)
      EXPECT_NEAR(Meter(rig, tag)->GetValue(), std::clamp(-2.0 * std::log10(c.gain), 0.0, 1.0), 1e-6) << c.gain;
    g.RenderRecorded();
    EXPECT_EQ(g.FrameDrawnAt("AttnMeter.png", 93.f, 29.f), c.frame) << c.gain;
    EXPECT_EQ(g.FrameDrawnAt("AttnMeter.png", 93.f, 65.f), c.frame) << c.gain;
    EXPECT_EQ(g.FrameDrawnAt("PeakMeter.png", 93.f, 29.f), c.frame) << c.gain;
    EXPECT_EQ(g.FrameDrawnAt("PeakMeter.png", 93.f, 65.f), c.frame) << c.gain;
    EXPECT_STREQ(probe.MaxCaptureTextL()->GetStr(), c.readout);
    EXPECT_STREQ(probe.MaxCaptureTextR()->GetStr(), c.readout);
    // The rendered editor holds exactly one text in this rectangle: the readout.
    EXPECT_EQ(g.TextsAt(IRECT(27, 25, 57, 50)), std::vector<std::string>{c.readout});
  }

  // Each channel and each meter from its own field.
  probe.SetMeterGains(0.5f, 1.0f, 0.25f, 1.0f, 0.9f, 0.5f);
  // The six values feed, in order, the left and right attenuation meters, the left and right peak
  // meters and the two readouts. So 0.5 gives 0.60206, 1.0 gives 0, 0.25 clamps to 1, and 0.9 and
  // 0.5 give the readouts "0.9" and "6.0".
  rig.Tick();
  EXPECT_NEAR(Meter(rig, kCtrlTagAttnMeterL)->GetValue(), 0.60206, 1e-5);
  EXPECT_EQ(Meter(rig, kCtrlTagAttnMeterR)->GetValue(), 0.0);
  EXPECT_EQ(Meter(rig, kCtrlTagPeakMeterL)->GetValue(), 1.0);
  EXPECT_EQ(Meter(rig, kCtrlTagPeakMeterR)->GetValue(), 0.0);
  EXPECT_STREQ(probe.MaxCaptureTextL()->GetStr(), "0.9");
  EXPECT_STREQ(probe.MaxCaptureTextR()->GetStr(), "6.0");
}

TEST(EditorReactions, NothingMovesWithoutAProcessedBlockOrWithoutAnEditor)
{
  EditorRig rig;
  QuendaleEditorProbe probe = rig.Probe();
  probe.SetMeterGains(0.5f);
  rig.Tick(); // no editor
  // Without an editor the tick leaves the flag set, so the pending values wait for the first tick
  // after Open.
  EXPECT_TRUE(probe.MetersChanged());

  rig.Open();
  // Opening alone fills no readout; the values arrive with the next tick.
  EXPECT_STREQ(probe.MaxCaptureTextL()->GetStr(), "");
  rig.Tick(); // the first tick with an editor shows the current values
  EXPECT_STREQ(probe.MaxCaptureTextL()->GetStr(), "6.0");

  probe.SetMeterGains(0.25f);
  // Clearing the flag stands for no block processed since the last tick. The new 0.25 stays
  // unshown, and the meter keeps 0.60206 from 0.5.
  probe.SetMetersChanged(false);
  rig.Tick();
  EXPECT_STREQ(probe.MaxCaptureTextL()->GetStr(), "6.0");
  EXPECT_NEAR(Meter(rig, kCtrlTagAttnMeterL)->GetValue(), 0.60206, 1e-5);
}

TEST(EditorReactions, BypassShowsZeroMetersUntilSwitchedOff)
{
  EditorRig rig;
  rig.Open();
  QuendaleEditorProbe probe = rig.Probe();
  // With bypass on, the tick shows zero on every meter and "0.0" in both readouts, whatever gains
  // are pending.
  rig.SetFromHost(kBypass, 1.0);
  probe.SetMeterGains(0.5f);
  rig.Tick();
  for (int tag = kCtrlTagAttnMeterL; tag <= kCtrlTagPeakMeterR; ++tag)
    EXPECT_EQ(Meter(rig, tag)->GetValue(), 0.0) << tag;
  EXPECT_STREQ(probe.MaxCaptureTextL()->GetStr(), "0.0");
  EXPECT_STREQ(probe.MaxCaptureTextR()->GetStr(), "0.0");

  rig.SetFromHost(kBypass, 0.0);
  // Setting the flag stands for a block processed after bypass went off, so the pending 0.5 shows
  // as "6.0" and 0.60206.
  probe.SetMetersChanged(true);
  rig.Tick();
  EXPECT_STREQ(probe.MaxCaptureTextL()->GetStr(), "6.0");
  EXPECT_NEAR(Meter(rig, kCtrlTagPeakMeterR)->GetValue(), 0.60206, 1e-5);
}

TEST(EditorReactions, MonoInputDisablesTheStereoLinkGroupWithoutChangingIt)
{
  EditorRig rig;
  igtest::RecordingGraphics& g = rig.Open();
  IControl* link = rig.Control(kStLinkGroup);
  ASSERT_TRUE(link->IsBoundTo(kStLink));
  EXPECT_FALSE(link->IsDisabled()); // enabled until the first update

  // A block at level 0.1 on one channel; the next tick disables the group. The two-channel block
  // further down enables it again.
  rig.Render(0.1f, 1);
  rig.Tick();
  EXPECT_TRUE(link->IsDisabled());
  // Disabled controls are blended at weight 0.25, the same dimming the high-pass knob gets.
  EXPECT_FLOAT_EQ(link->GetBlend()->mWeight, 0.25f);
  // Compare with the same click after the group is enabled again, where the expected value
  // differs.
  rig.Click(310.f, 112.f); // "Indep"
  EXPECT_EQ(rig.Plug().GetParam(kStLink)->Value(), 1.0);
  g.RenderRecorded();
  const auto dimmed = std::find_if(g.mBitmaps.begin(), g.mBitmaps.end(), [](const auto& b) { return b.weight < 1.f; });
  // A bitmap drawn below full weight would mean the dimming had spread to other controls.
  EXPECT_EQ(dimmed, g.mBitmaps.end()); // only the group, which draws no pictures, is dimmed

  rig.Render(0.1f, 2);
  rig.Tick();
  EXPECT_FALSE(link->IsDisabled());
  rig.Click(310.f, 112.f);
  EXPECT_EQ(rig.Plug().GetParam(kStLink)->Value(), 0.0);
}

TEST(EditorReactions, LoudAudioReachesTheReadoutsAndAClickResetsThem)
{
  EditorRig rig;
  rig.Open();
  QuendaleEditorProbe probe = rig.Probe();
  // Forty blocks at level 2.0 push the gains far enough that the readout exceeds 5 dB and the peak
  // meter passes 0.5.
  for (int i = 0; i < 40; ++i)
    rig.Render(2.0f, 2);
  rig.Tick();
  const std::string loud = probe.MaxCaptureTextL()->GetStr();
  EXPECT_GT(std::atof(loud.c_str()), 5.0) << loud;
  EXPECT_GT(Meter(rig, kCtrlTagPeakMeterL)->GetValue(), 0.5);

  // A click in the meters area sets all six gains back to 1.0 at once.
  rig.Click(200.f, 50.f);
  EXPECT_EQ(probe.MeterGains(), std::vector<float>(6, 1.0f));
  rig.Tick(); // no block since the click: the display keeps the old values
  EXPECT_STREQ(probe.MaxCaptureTextL()->GetStr(), loud.c_str());
}

TEST(EditorReactions, HighPassFrequencyKnobFollowsTheFilterSwitch)
{
  EditorRig rig;
  rig.SetFromHost(kHPFIn, 0.0); // before the editor opens
  rig.Open();
  IControl* knob = rig.Control(kHPFFreqKnob);
  // Opening reads the switch's current value, so the knob starts disabled and dimmed.
  EXPECT_TRUE(knob->IsDisabled());
  EXPECT_FLOAT_EQ(knob->GetBlend()->mWeight, 0.25f);

  rig.SetFromHost(kHPFIn, 1.0);
  EXPECT_TRUE(knob->IsDisabled()); // until the editor side hears of it
  rig.Tick();
  EXPECT_FALSE(knob->IsDisabled());

  // A click from the editor changes the parameter and the knob's enablement at once, with no tick
  // needed, unlike a host change.
  rig.Click(46.f, 173.f); // the "HPF in" switch, to "HPF Out"
  EXPECT_EQ(rig.Plug().GetParam(kHPFIn)->Value(), 0.0);
  EXPECT_TRUE(knob->IsDisabled());
  const double before = rig.Plug().GetParam(kHPFFreq)->Value();
  // A left-button drag of 20 pixels upward over the disabled knob must leave the frequency where
  // it was.
  rig.UI().OnMouseDown(46.f, 120.f, IMouseMod(true));
  rig.UI().OnMouseDrag(46.f, 100.f, 0.f, -20.f, IMouseMod(true));
  rig.UI().OnMouseUp(46.f, 100.f, IMouseMod(true));
  EXPECT_EQ(rig.Plug().GetParam(kHPFFreq)->Value(), before);
}

TEST(EditorReactions, DimmedKnobIsDrawnAtAQuarter)
{
  EditorRig rig;
  igtest::RecordingGraphics& g = rig.Open();
  IControl* knob = rig.Control(kHPFFreqKnob);
  const IRECT r = knob->GetRECT();
  // Samples every third pixel inside the knob, 4 pixels in from its sides and top, and stops 14
  // pixels above the bottom so the value text stays out.
  auto pixelsAt = [&] {
    g.Render();
    std::vector<IColor> pixels;
    for (int y = static_cast<int>(r.T) + 4; y < static_cast<int>(r.B) - 14; y += 3) // above the value text
      for (int x = static_cast<int>(r.L) + 4; x < static_cast<int>(r.R) - 4; x += 3)
        pixels.push_back(g.GetPixel(x, y));
    return pixels;
  };
  const std::vector<IColor> enabled = pixelsAt();
  // Hiding the knob renders only what lies behind it, which is the base for the blend check.
  knob->Hide(true);
  const std::vector<IColor> behind = pixelsAt();
  knob->Hide(false);
  rig.SetFromHost(kHPFIn, 0.0);
  rig.Tick();
  const std::vector<IColor> dimmed = pixelsAt();
  int compared = 0;
  for (size_t i = 0; i < enabled.size(); ++i)
  {
    const int diff = enabled[i].R - behind[i].R;
    // Where knob and background differ by less than 40 in red, a quarter blend cannot be told from
    // rounding. With a difference of 200, the dimmed red must lie within 3 of the background plus
    // 50.
    if (std::abs(diff) < 40)
      continue;
    ++compared;
    EXPECT_NEAR(dimmed[i].R, behind[i].R + 0.25 * diff, 3.0) << "sample " << i;
  }
  EXPECT_GT(compared, 5) << "the knob differs too little from what lies behind it";
}

TEST(EditorReactions, KnobFrameFollowsTheParameterInTheRenderedEditor)
{
  EditorRig rig;
  igtest::RecordingGraphics& g = rig.Open();
  // Control 11 is the gain knob; its value is 0.4 at a gain of 4 in
  // ChangesBeforeTheEditorOpensShowWhenItOpens.
  const IRECT r = rig.Control(11)->GetRECT(); // "Gain"
  auto region = [&] {
    g.Render();
    std::vector<IColor> pixels;
    for (int y = static_cast<int>(r.T); y < static_cast<int>(r.B) - 14; ++y) // above the value text
      for (int x = static_cast<int>(r.L); x < static_cast<int>(r.R); ++x)
        pixels.push_back(g.GetPixel(x, y));
    return pixels;
  };
  const auto atZero = region();
  rig.SetFromHost(kGain, 10.0);
  rig.Tick();
  const auto atTop = region();
  EXPECT_NE(atZero, atTop);
  // As 4.0 maps to 0.4, 9.99 maps to 0.999, which still draws the last frame, so the pixels must
  // equal those at 10.
  rig.SetFromHost(kGain, 9.99); // the same last frame
  rig.Tick();
  EXPECT_EQ(region(), atTop);
  rig.SetFromHost(kGain, 0.0);
  rig.Tick();
  EXPECT_EQ(region(), atZero);
}

TEST(EditorReactions, DoubledTextsShowTheEffectiveValueOnlyWhileTheirSwitchIsOn)
{
  EditorRig rig;
  rig.Open();
  QuendaleEditorProbe probe = rig.Probe();
  ITextControl* ceiling = probe.Ceilingx2Text();
  ITextControl* gain = probe.Gainx2Text();
  // Both doubled texts start hidden because both switches are off at open.
  EXPECT_TRUE(ceiling->IsHidden());
  EXPECT_TRUE(gain->IsHidden());

  // Each text shows twice its parameter in dB with one decimal: -0.5 gives "(-1.0 dB)", and -0.02
  // doubles to -0.04, which rounds to "(-0.0 dB)" with its sign kept.
  const struct
  {
    int param;
    double value;
    int x2;
    const char* shows;
  } cases[] = {{kCeiling, -0.5, kCeilingx2, "(-1.0 dB)"}, {kCeiling, 0.0, kCeilingx2, "(0.0 dB)"},
               {kCeiling, -10.0, kCeilingx2, "(-20.0 dB)"}, {kCeiling, -0.02, kCeilingx2, "(-0.0 dB)"},
               {kGain, 3.0, kGainx2, "(6.0 dB)"},          {kGain, 10.0, kGainx2, "(20.0 dB)"}};
  for (const auto& c : cases)
  {
    ITextControl* text = c.x2 == kCeilingx2 ? ceiling : gain;
    rig.SetFromHost(c.param, c.value);
    rig.SetFromHost(c.x2, 1.0);
    rig.Tick();
    EXPECT_STREQ(text->GetStr(), c.shows) << c.value;
    EXPECT_FALSE(text->IsHidden());
    // Turning the switch off hides the text but leaves its string, which the check after the loop
    // relies on.
    rig.SetFromHost(c.x2, 0.0);
    rig.Tick();
    EXPECT_TRUE(text->IsHidden());
  }

  // Moving "Ceiling" while its switch is off leaves the hidden text; switching on writes the value first.
  rig.SetFromHost(kCeiling, -3.0);
  rig.Tick();
  // The string is still the last case's, because a hidden text is not rewritten.
  EXPECT_STREQ(ceiling->GetStr(), "(-0.0 dB)");
  rig.Click(210.f, 107.f); // the "Ceilingx2" switch, from the editor
  // Switching on from the editor writes -3 doubled before showing the text, without waiting for a
  // tick.
  EXPECT_STREQ(ceiling->GetStr(), "(-6.0 dB)");
  EXPECT_FALSE(ceiling->IsHidden());

  // Drawn after, so over, the knob's own text.
  igtest::RecordingGraphics& g = rig.UI();
  g.RenderRecorded();
  EXPECT_EQ(g.TextsAt(IRECT(154, 172, 214, 189)), std::vector<std::string>{"(-6.0 dB)"});
}

TEST(EditorReactions, OtherParametersAndOutOfRangeIndicesCauseNoReaction)
{
  EditorRig rig;
  igtest::RecordingGraphics& g = rig.Open();
  // The render clears the dirty state, so any reaction below would show as dirty.
  g.Render();
  // Covers parameters the editor does not react to, plus -1 and indices past the last parameter.
  for (int idx : std::initializer_list<int>{kHPFFreq, kRelease, kISP, kDither, kBypass, kStLink, kGRComp, kDelta, kABRelease, kOutFader, -1, 15, 99})
  {
    rig.Plug().OnParamChangeUI(idx, iplug::kUI);
    EXPECT_FALSE(g.IsDirty()) << idx;
  }
}

TEST(EditorReactions, ChangesBeforeTheEditorOpensShowWhenItOpens)
{
  EditorRig rig;
  rig.SetFromHost(kGain, 4.0);
  rig.SetFromHost(kGainx2, 1.0);
  rig.Tick(); // no editor: nothing to do
  rig.Open();
  // Open applies the current values: gain 4 doubled gives "(8.0 dB)", and the knob takes the
  // normalized 0.4.
  EXPECT_STREQ(rig.Probe().Gainx2Text()->GetStr(), "(8.0 dB)");
  EXPECT_FALSE(rig.Probe().Gainx2Text()->IsHidden());
  EXPECT_TRUE(rig.Probe().Ceilingx2Text()->IsHidden());
  EXPECT_DOUBLE_EQ(rig.Control(11)->GetValue(), 0.4); // the knob took its value
}

// A restore reaches the editor at the first tick after it, on the user-interface thread, with the
// restored values even when an older host change is still queued for the editor.
TEST(EditorReactions, RestoredStateShowsAtTheNextTick)
{
  EditorRig rig;
  rig.Open();
  QuendaleEditorProbe probe = rig.Probe();
  IControl* ceilingKnob = rig.Control(13); // "Ceiling"
  IControl* hpfKnob = rig.Control(kHPFFreqKnob);

  rig.SetFromHost(kCeiling, -9.0); // queued for the editor, older than the restore
  // The checks below show this state holds gain 4 and ceiling -3 with both doubling switches on.
  rig.Restore({0.0, 100.0, -3.0, 4.0, 50.0, 1.0, 3.0, 0.0, 0.0, 1.0, 0.0, 1.0, 1.0, 1.0, -12.0});
  EXPECT_TRUE(probe.Gainx2Text()->IsHidden()) << "the restoring thread touches no editor object";
  // Before the tick the knob still shows 0.95, neither the restored -3 nor the queued -9.
  EXPECT_DOUBLE_EQ(ceilingKnob->GetValue(), 0.95);
  rig.Tick();
  // 0.95 and 0.7 fit 0.1 per dB for -0.5 and -3 dB; the queued -9 would give 0.1, so the restore
  // replaced it.
  EXPECT_DOUBLE_EQ(ceilingKnob->GetValue(), 0.7);
  EXPECT_TRUE(hpfKnob->IsDisabled());
  EXPECT_STREQ(probe.Gainx2Text()->GetStr(), "(8.0 dB)");
  EXPECT_FALSE(probe.Gainx2Text()->IsHidden());
  EXPECT_STREQ(probe.Ceilingx2Text()->GetStr(), "(-6.0 dB)");
  EXPECT_FALSE(probe.Ceilingx2Text()->IsHidden());
  // After the restore, every control bound to any parameter, at each value index, must match the
  // plug's normalized value.
  for (int i = 0; i < kNumParams; ++i)
    rig.UI().ForControlWithParam(i, [&](IControl& control, int valIdx) {
      EXPECT_DOUBLE_EQ(control.GetValue(valIdx), rig.Plug().GetParam(i)->GetNormalized()) << i;
    });

  // A second restore with the switches off enables the knob again, hides both texts and brings the
  // ceiling back to 0.95.
  rig.Restore({1.0, 20.0, -0.5, 0.0, 5.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
  rig.Tick();
  EXPECT_FALSE(hpfKnob->IsDisabled());
  EXPECT_TRUE(probe.Gainx2Text()->IsHidden());
  EXPECT_TRUE(probe.Ceilingx2Text()->IsHidden());
  EXPECT_DOUBLE_EQ(ceilingKnob->GetValue(), 0.95);
}

} // namespace
