#include "iplug/IPlugAPIBase.h"

namespace iplug
{

IPlugAPIBase::IPlugAPIBase(const Config& config) : IPluginBase(config.nParams, config.nPresets)
{
  SetConfig(config);
}

void IPlugAPIBase::StartTimer()
{
  if (!mTimer)
    mTimer = Timer::Create([this](Timer& timer) { OnTimer(timer); }, kTimerIntervalMs);
}

IPlugAPIBase::~IPlugAPIBase() { mTimer.reset(); }

void IPlugAPIBase::OnTimer(Timer&)
{
  ParamChange change;
  while (mParamChangeFromHost.Pop(change))
    SendParameterValueFromDelegate(change.mIdx, change.mValue, false);
  // After the queued values, which may be older than a restore: the editor ends with current values.
  SendPendingRestoreToUI();
  OnIdle();
}

void IPlugAPIBase::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  GetParam(paramIdx)->SetNormalized(normalizedValue);
  InformHostOfParamChange(paramIdx, normalizedValue);
  OnParamChange(paramIdx, kUI, -1);
  IPluginBase::SendParameterValueFromUI(paramIdx, normalizedValue);
}

void IPlugAPIBase::SetParameterValueFromHost(int paramIdx, double normalizedValue)
{
  IParam* param = GetParam(paramIdx);
  // The host's echo of the parameter's own normalised value keeps the exact real value: a shape's
  // round trip through the normalised value is not exact (20 Hz would come back as 19.999999999999996).
  if (normalizedValue != param->GetNormalized())
    param->SetNormalized(normalizedValue);
  mParamChangeFromHost.Push({paramIdx, param->Value()});
  OnParamChange(paramIdx, kHost, -1);
}

} // namespace iplug
