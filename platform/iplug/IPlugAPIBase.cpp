#include "iplug/IPlugAPIBase.h"

namespace iplug
{

IPlugAPIBase::IPlugAPIBase(const Config& config) : IPluginBase(config.nParams, config.nPresets)
{
  SetConfig(config);
  mTimer = Timer::Create([this](Timer& timer) { OnTimer(timer); }, kTimerIntervalMs);
}

IPlugAPIBase::~IPlugAPIBase() { mTimer.reset(); }

void IPlugAPIBase::OnTimer(Timer&)
{
  ParamChange change;
  while (mParamChangeFromHost.Pop(change))
    SendParameterValueFromDelegate(change.mIdx, change.mValue, false);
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
  param->SetNormalized(normalizedValue);
  mParamChangeFromHost.Push({paramIdx, param->Value()});
  OnParamChange(paramIdx, kHost, -1);
}

} // namespace iplug
