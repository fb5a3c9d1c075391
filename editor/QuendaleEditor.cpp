// The editor's reactions: meters and readouts after each processed block, the doubled texts and the
// "HPF freq" enablement after parameter changes, and the meter reset.
#include "core/Quendale.h"
#include "igraphics/IGraphics.h"
#include "igraphics/ITextControl.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace iplug::igraphics;

namespace
{
// Fixed point, one decimal, to the nearest tenth; a negative value keeps its sign even when it shows
// as zero. A value that is not finite shows as printf writes it ("inf", "nan").
std::string FormatTenths(float value)
{
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
  return buffer;
}

void SetMeter(IGraphics& ui, int tag, float value)
{
  if (IControl* meter = ui.GetControlWithTag(tag))
    meter->SetValueFromDelegate(static_cast<double>(value), 0);
}

void SetReadout(ITextControl* text, float value)
{
  text->SetStr(FormatTenths(value).c_str());
  text->SetDirty();
}

// Reduction in tenths of 10 dB for a held gain: 0 when the gain is 1 or more.
float HoldMeterValue(float gain)
{
  const float l = std::log10(gain);
  return l >= 0.0f ? 0.0f : -2.0f * l;
}

// Reduction in dB: 0 when the gain is 1 or more.
float ReadoutValue(float gain)
{
  const float l = std::log10(gain);
  return l >= 0.0f ? 0.0f : -20.0f * l;
}

// Shows "(<value> dB)" of the linear factor while the x2 switch is on; hides the text otherwise,
// leaving its last value. The text is written before it is shown.
void ShowDoubled(ITextControl* text, bool on, float lin)
{
  if (!on)
  {
    text->Hide(true);
    return;
  }
  const float d = 20.0f * std::log10(lin);
  // Appended rather than built with "(" + ...: GCC 12 reports a false -Wrestrict overlap inside
  // libstdc++ for a literal prefixed to a temporary string in an optimised build.
  std::string shown = "(";
  shown += FormatTenths(d);
  shown += " dB)";
  text->SetStr(shown.c_str());
  text->SetDirty();
  text->Hide(false);
}
} // namespace

void Quendale::OnIdle()
{
  IGraphics* ui = GetUI();
  if (ui == nullptr || !mMetersChanged)
    return;

  if (mBypass)
  {
    SetMeter(*ui, kCtrlTagAttnMeterL, 0.0f);
    SetMeter(*ui, kCtrlTagAttnMeterR, 0.0f);
    SetMeter(*ui, kCtrlTagPeakMeterL, 0.0f);
    SetMeter(*ui, kCtrlTagPeakMeterR, 0.0f);
    SetReadout(mMaxCaptureTextL, 0.0f);
    SetReadout(mMaxCaptureTextR, 0.0f);
  }
  else
  {
    SetMeter(*ui, kCtrlTagAttnMeterL, -2.0f * std::log10(static_cast<float>(mAttnMeterL)));
    SetMeter(*ui, kCtrlTagAttnMeterR, -2.0f * std::log10(static_cast<float>(mAttnMeterR)));
    SetMeter(*ui, kCtrlTagPeakMeterL, HoldMeterValue(mPeakHoldL));
    SetMeter(*ui, kCtrlTagPeakMeterR, HoldMeterValue(mPeakHoldR));
    const float captureL = mMaxCaptureL;
    const float captureR = mMaxCaptureR;
    SetReadout(mMaxCaptureTextL, ReadoutValue(captureL));
    SetReadout(mMaxCaptureTextR, ReadoutValue(captureR));
  }

  ui->DisableControl(kStLink, !mStereoIn);
  mMetersChanged = false;
}

void Quendale::OnParamChangeUI(int paramIdx, iplug::EParamSource)
{
  IGraphics* ui = GetUI();
  if (ui == nullptr || !mLayoutDone)
    return;
  switch (paramIdx)
  {
  case kHPFIn:
    ui->DisableControl(kHPFFreq, !mHPFIn);
    break;
  case kCeiling:
  case kCeilingx2:
    ShowDoubled(mCeilingx2Text, mCeilingx2, mCeilingLin);
    break;
  case kGain:
  case kGainx2:
    ShowDoubled(mGainx2Text, mGainx2, mGainLin);
    break;
  default:
    break;
  }
}

void Quendale::ResetMaxCapture()
{
  mMaxCaptureL = 1.0f;
  mMaxCaptureR = 1.0f;
  mAttnMeterL = 1.0f;
  mAttnMeterR = 1.0f;
  mPeakHoldL = 1.0f;
  mPeakHoldR = 1.0f;
}
