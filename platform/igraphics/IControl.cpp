#include "igraphics/IControl.h"

#include "igraphics/IGraphics.h"
#include "iplug/IGEditorDelegate.h"
#include "iplug/IParam.h"
#include "iplug/NumberText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace iplug::igraphics
{

namespace
{
// The prompt's text as numbers are read from it: a minus sign (U+2212) as '-', a decimal comma as a
// point.
std::string WithPlainSignAndPoint(std::string_view text)
{
  constexpr std::string_view kMinusSign = "\xE2\x88\x92";
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i)
  {
    if (text.substr(i, kMinusSign.size()) == kMinusSign)
    {
      plain += '-';
      i += kMinusSign.size() - 1;
    }
    else
      plain += text[i] == ',' ? '.' : text[i];
  }
  return plain;
}

// The value that a confirmed prompt's text stands for, the blanks around it aside: a display text of
// the parameter (matched as units are: in any case, with U+2212 as its minus sign), or the whole text as a number optionally followed by the parameter's label (its
// unit), in any case, directly or after one blank. False for any other text. A number beyond the
// range is returned as it is (one a double cannot hold as infinity or zero): the parameter brings it
// to the nearest end.
bool ReadEntry(const IParam& param, std::string_view typed, double& value)
{
  const std::size_t first = typed.find_first_not_of(' ');
  typed = first == std::string_view::npos ? std::string_view()
                                          : typed.substr(first, typed.find_last_not_of(' ') + 1 - first);

  // Display texts belong to whole steps of stepped parameters or to the range's ends.
  std::vector<double> candidates{param.GetMin(), param.GetMax()};
  if (param.GetStepped() && param.GetStep() > 0.0 && param.GetRange() / param.GetStep() <= 1000.0)
    for (double v = param.GetMin(); v <= param.GetMax(); v += param.GetStep())
      candidates.push_back(v);
  const std::string plain = WithPlainSignAndPoint(typed);
  for (const double v : candidates)
  {
    const char* text = param.GetDisplayText(v);
    if (text != nullptr && SameIgnoringCase(plain, WithPlainSignAndPoint(text)))
    {
      value = v;
      return true;
    }
  }

  const std::size_t length = NumberWithUnitLength(plain, param.GetLabel());
  if (length == 0)
    return false;
  NumberValue(std::string_view(plain).substr(0, length), value);
  return true;
}
} // namespace

void DefaultClickActionFunc(IControl* pCaller)
{
  if (pCaller != nullptr)
    pCaller->SetDirty(false);
}

IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction actionFunc)
    : mRECT(bounds), mTargetRECT(bounds), mVals(1), mActionFunc(std::move(actionFunc))
{
  mVals[0].paramIdx = paramIdx;
}

void IControl::SetGraphics(IGraphics* pGraphics, IGEditorDelegate* pDelegate)
{
  mGraphics = pGraphics;
  mDelegate = pDelegate;
}

void IControl::OnMouseDown(float, float, const IMouseMod&) {}

void IControl::OnMouseUp(float, float, const IMouseMod&) {}

void IControl::OnMouseDrag(float, float, float, float, const IMouseMod&) {}

void IControl::OnMouseDblClick(float x, float y, const IMouseMod& mod) { OnMouseDown(x, y, mod); }

void IControl::OnMouseWheel(float, float, const IMouseMod&, float) {}

void IControl::OnMouseOver(float, float, const IMouseMod&)
{
  if (!mMouseIsOver)
  {
    mMouseIsOver = true;
    SetDirty(false);
  }
}

void IControl::OnMouseOut()
{
  if (mMouseIsOver)
  {
    mMouseIsOver = false;
    SetDirty(false);
  }
}

double IControl::GetValue(int valIdx) const
{
  if (valIdx < 0 || valIdx >= NVals())
    return 0.0;
  return mVals[static_cast<size_t>(valIdx)].value;
}

void IControl::SetValue(double value, int valIdx)
{
  if (valIdx < 0 || valIdx >= NVals() || std::isnan(value))
    return;
  mVals[static_cast<size_t>(valIdx)].value = std::clamp(value, 0.0, 1.0);
}

int IControl::GetValIdxForPos(float, float) const { return NVals() == 1 ? 0 : kNoValIdx; }

void IControl::SetValueFromDelegate(double value, int valIdx)
{
  if (mGraphics != nullptr && mGraphics->GetCapturedControl() == this)
    return;
  if (GetValue(valIdx) != value)
  {
    SetValue(value, valIdx);
    SetDirty(false);
  }
}

void IControl::SetValueFromUserInput(double value, int valIdx)
{
  SetValue(value, valIdx);
  SetDirty(true, valIdx);
}

void IControl::SetValueToDefault(int valIdx)
{
  for (int i = 0; i < NVals(); ++i)
  {
    if (valIdx != kNoValIdx && i != valIdx)
      continue;
    if (const IParam* param = GetParam(i))
      SetValue(param->GetDefault(true), i);
  }
  SetDirty(true, valIdx);
}

void IControl::SetDirty(bool triggerAction, int valIdx)
{
  mDirty = true;
  if (!triggerAction)
    return;
  for (int i = 0; i < NVals(); ++i)
  {
    if (valIdx != kNoValIdx && i != valIdx)
      continue;
    const int paramIdx = mVals[static_cast<size_t>(i)].paramIdx;
    if (paramIdx == kNoParameter || mDelegate == nullptr)
      continue;
    mDelegate->SendParameterValueFromUI(paramIdx, mVals[static_cast<size_t>(i)].value);
    if (mGraphics != nullptr)
      mGraphics->UpdatePeers(this, i);
  }
  if (mActionFunc)
    mActionFunc(this);
}

void IControl::PromptUserInput(int valIdx)
{
  if (mDisablePrompt || mGraphics == nullptr)
    return;
  const IParam* param = GetParam(valIdx);
  if (param == nullptr)
    return;
  std::string display;
  param->GetDisplay(display);
  // A parameter with display texts gets the whole control; a plain number a small field.
  const IRECT bounds = param->NDisplayTexts() > 0 ? mRECT : mRECT.GetCentredInside(40.f, 16.f);
  mGraphics->CreateTextEntry(*this, mText, bounds, display.c_str(), valIdx);
}

void IControl::OnTextEntryCompletion(const char* str, int valIdx)
{
  const IParam* param = GetParam(valIdx);
  double value = 0.0;
  if (param == nullptr || str == nullptr || !ReadEntry(*param, str, value))
    return;
  const int paramIdx = GetParamIdx(valIdx);
  mDelegate->BeginInformHostOfParamChangeFromUI(paramIdx);
  SetValueFromUserInput(param->ToNormalized(value), valIdx);
  mDelegate->EndInformHostOfParamChangeFromUI(paramIdx);
}

void IControl::SetParamIdx(int paramIdx, int valIdx)
{
  if (valIdx >= 0 && valIdx < NVals())
    mVals[static_cast<size_t>(valIdx)].paramIdx = paramIdx;
}

const IParam* IControl::GetParam(int valIdx) const
{
  const int paramIdx = GetParamIdx(valIdx);
  if (paramIdx == kNoParameter || mDelegate == nullptr || paramIdx < 0 || paramIdx >= mDelegate->NParams())
    return nullptr;
  return mDelegate->GetParam(paramIdx);
}

bool IControl::IsBoundTo(int paramIdx) const
{
  return std::any_of(mVals.begin(), mVals.end(), [paramIdx](const ValInfo& v) { return v.paramIdx == paramIdx; });
}

void IControl::Hide(bool hide)
{
  mHide = hide;
  SetDirty(false);
}

void IControl::SetDisabled(bool disable)
{
  if (mDisabled == disable)
    return;
  mDisabled = disable;
  mBlend.mWeight = disable ? kDisabledBlendWeight : 1.f;
  SetDirty(false);
}

} // namespace iplug::igraphics
