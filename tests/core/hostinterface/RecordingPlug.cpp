/*
 * A three-parameter plug-in whose two change handlers each append a Call. Each Call holds the
 * index, the source and a snapshot of every parameter value taken at that moment. Tests use these
 * to check the order of handler calls and what each call saw.
 */
#include "RecordingPlug.h"

namespace
{
iplug::Config RecordingConfig()
{
  iplug::Config config;
  config.nParams = 3;
  config.nPresets = 0;
  config.channelIOStr = "1-1 2-2";
  config.pluginName = "Recorder";
  config.uniqueID = iplug::FourCharCode("Test");
  config.mfrID = iplug::FourCharCode("Tlvn");
  return config;
}
} // namespace

RecordingPlug::RecordingPlug() : iplug::IPlugAAX(iplug::InstanceInfo(), RecordingConfig())
{
  GetParam(0)->InitDouble("Level", 1.0, 0.0, 10.0, 0.1);
  GetParam(1)->InitEnum("Mode", 0, 3, "", 0, "", {"First", "Second"});
  GetParam(2)->InitDouble("Depth", 0.5, 0.0, 1.0, 0.01);
}

std::vector<double> RecordingPlug::Snapshot() const
{
  std::vector<double> values;
  for (int i = 0; i < NParams(); ++i)
    values.push_back(GetParam(i)->Value());
  return values;
}

// The processing handler gets no source, so kUnknown is recorded for it.
void RecordingPlug::OnParamChange(int paramIdx) { mCalls.push_back({false, paramIdx, iplug::kUnknown, Snapshot()}); }

void RecordingPlug::OnParamChangeUI(int paramIdx, iplug::EParamSource source)
{
  mCalls.push_back({true, paramIdx, source, Snapshot()});
}
