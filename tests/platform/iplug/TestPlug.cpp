/*
 * Builds the test plug-in. TestConfig gives the framework 15 parameters, one preset and the
 * channel string "1-1 2-2", and the constructor sets each parameter's kind, range and shape.
 * MakePlug lets the framework's create procedure construct this class. The three overridden
 * handlers each append a Call to mCalls with a snapshot of all values, so the tests can check the
 * order of calls and which values were in place at each.
 */
#include "TestPlug.h"

namespace
{
// nParams fixes how many parameters exist, and the constructor initializes indices 0 to 14, so the
// two must change together.
iplug::Config TestConfig()
{
  iplug::Config config;
  config.nParams = 15;
  config.nPresets = 1;
  config.channelIOStr = "1-1 2-2";
  config.pluginName = "Test";
  config.uniqueID = iplug::FourCharCode("Test");
  return config;
}
} // namespace

namespace iplug
{
// The framework's create procedure makes plug-ins through the product's factory.
IPlugAAX* MakePlug(const InstanceInfo&) { return new TestPlug(); }
} // namespace iplug

TestPlug::TestPlug() : iplug::IPlugAAX(iplug::InstanceInfo(), TestConfig())
{
  using iplug::IParam;
  GetParam(0)->InitEnum("HPF in", 1, 2, "", 0, "", {"HPF Out", "HPF In"});
  // These ranges are what restored values are clamped to: HPF freq 15 to 150, Release (index 4) 1
  // to 100, and Dither (index 6) 0 to 4.
  GetParam(1)->InitDouble("HPF freq", 20.0, 15.0, 150.0, 1.0, "Hz", 0, "", IParam::ShapeExp());
  GetParam(2)->InitDouble("Ceiling", -0.5, -10.0, 0.0, 0.1, "dB", 0, "", IParam::ShapeLinear());
  GetParam(3)->InitDouble("Gain", 0.0, 0.0, 10.0, 0.1, "dB", 0, "", IParam::ShapeLinear());
  GetParam(4)->InitDouble("Release", 5.0, 1.0, 100.0, 0.1, "", 0, "", IParam::ShapeExp());
  GetParam(5)->InitEnum("ISP", 0, 2, "", 0, "", {"Sample Peak", "ISP"});
  GetParam(6)->InitEnum("Dither", 0, 5, "", 0, "", {"Off", "16 Flat", "16 Shaped", "24 Flat", "24 Shaped"});
  GetParam(7)->InitEnum("Bypass", 0, 2, "", 0, "", {"Process", "Bypass"});
  GetParam(8)->InitEnum("St Link", 1, 2, "", 0, "", {"Indep", "X-Link"});
  GetParam(9)->InitEnum("GR Comp", 0, 2, "", 0, "", {"Out", "GR Comp"});
  GetParam(10)->InitEnum("Delta", 0, 2, "", 0, "", {"Normal", "Delta"});
  GetParam(11)->InitEnum("Gainx2", 0, 2, "", 0, "", {"Gainx1", "Gainx2"});
  GetParam(12)->InitEnum("Ceilingx2", 0, 2, "", 0, "", {"Ceilingx1", "Ceilingx2"});
  GetParam(13)->InitEnum("AB Release", 0, 2, "", 0, "", {"A shape", "B shape"});
  GetParam(14)->InitDouble("Out Fader", 0.0, -96.0, 0.0, 0.1, "dB", 0, "", IParam::ShapePowCurve(0.25));
  // The fader's minimum, -96, is displayed as the text "-INF" instead of a number.
  GetParam(14)->SetDisplayText(-96.0, "-INF");
  // It is called after every parameter is initialized, so the preset takes the defaults set above.
  MakeDefaultPreset("Default", 1);
}

// Values are in index order, so mValues[i] in a Call is parameter i.
std::vector<double> TestPlug::Values() const
{
  std::vector<double> values;
  for (int i = 0; i < NParams(); ++i)
    values.push_back(GetParam(i)->Value());
  return values;
}

void TestPlug::OnParamChange(int paramIdx) { mCalls.push_back({ECall::kChange, paramIdx, iplug::kUnknown, 0.0, Values()}); }

void TestPlug::OnParamChangeUI(int paramIdx, iplug::EParamSource source)
{
  mCalls.push_back({ECall::kChangeUI, paramIdx, source, 0.0, Values()});
}

void TestPlug::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  mCalls.push_back({ECall::kInformHost, paramIdx, iplug::kUnknown, normalizedValue, Values()});
  // The call is recorded before being forwarded, so the snapshot precedes the base class passing
  // the value to the host.
  iplug::IPlugAAX::InformHostOfParamChange(paramIdx, normalizedValue);
}
