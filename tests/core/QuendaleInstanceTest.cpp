/*
 * Builds a bare plug-in instance through the framework factory, with no host, initialisation or
 * audio, and checks what it exposes at creation. It checks each parameter's name, type, range,
 * step, label, normalized default and display texts against the kParams table, plus the Out
 * Fader's "-INF" text, the serialized state and the single factory preset. It also checks the
 * plug-in's identity, channel and editor configuration, and that release works. Each test makes
 * its own instance, so no test depends on the order of the others.
 */
#include "PlugRig.h"

#include "core/QuendaleConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// One expected parameter set-up. The texts are listed in value order, so entry v is the text shown
// at value v; the list is empty for continuous parameters.
struct ParamRow
{
  int index;
  const char* name;
  iplug::IParam::EParamType type;
  double defaultValue;
  double min;
  double max;
  double step;
  const char* label;
  // Position of the default within the range, 0 to 1. For Ceiling this is linear: (-0.5 - -10) /
  // 10 = 0.95. For Release it is logarithmic: log(5/1) / log(100/1) = 0.349485.
  double defaultNormalized;
  std::vector<const char*> texts;
};

// Rows follow the parameter indices, so the state test can locate each value at byte 8 * index.
const ParamRow kParams[] = {
    {kHPFIn, "HPF in", iplug::IParam::kTypeEnum, 1, 0, 1, 1, "", 1.0, {"HPF Out", "HPF In"}},
    {kHPFFreq, "HPF freq", iplug::IParam::kTypeDouble, 20, 15, 150, 1, "Hz", 0.124939, {}},
    {kCeiling, "Ceiling", iplug::IParam::kTypeDouble, -0.5, -10, 0, 0.1, "dB", 0.95, {}},
    {kGain, "Gain", iplug::IParam::kTypeDouble, 0, 0, 10, 0.1, "dB", 0.0, {}},
    {kRelease, "Release", iplug::IParam::kTypeDouble, 5, 1, 100, 0.1, "", 0.349485, {}},
    {kISP, "ISP", iplug::IParam::kTypeEnum, 0, 0, 1, 1, "", 0.0, {"Sample Peak", "ISP"}},
    {kDither, "Dither", iplug::IParam::kTypeEnum, 0, 0, 4, 1, "", 0.0,
     {"Off", "16 Flat", "16 Shaped", "24 Flat", "24 Shaped"}},
    {kBypass, "Bypass", iplug::IParam::kTypeEnum, 0, 0, 1, 1, "", 0.0, {"Process", "Bypass"}},
    {kStLink, "St Link", iplug::IParam::kTypeEnum, 1, 0, 1, 1, "", 1.0, {"Indep", "X-Link"}},
    {kGRComp, "GR Comp", iplug::IParam::kTypeEnum, 0, 0, 1, 1, "", 0.0, {"Out", "GR Comp"}},
    {kDelta, "Delta", iplug::IParam::kTypeEnum, 0, 0, 1, 1, "", 0.0, {"Normal", "Delta"}},
    {kGainx2, "Gainx2", iplug::IParam::kTypeEnum, 0, 0, 1, 1, "", 0.0, {"Gainx1", "Gainx2"}},
    {kCeilingx2, "Ceilingx2", iplug::IParam::kTypeEnum, 0, 0, 1, 1, "", 0.0, {"Ceilingx1", "Ceilingx2"}},
    {kABRelease, "AB Release", iplug::IParam::kTypeEnum, 0, 0, 1, 1, "", 0.0, {"A shape", "B shape"}},
    {kOutFader, "Out Fader", iplug::IParam::kTypeDouble, 0, -96, 0, 0.1, "dB", 1.0, {}},
};

// The factory returns a base-class pointer. It is cast to Quendale and owned by unique_ptr, so
// each test releases its instance on exit.
std::unique_ptr<Quendale> NewInstance()
{
  return std::unique_ptr<Quendale>(static_cast<Quendale*>(iplug::MakePlug(iplug::InstanceInfo())));
}

TEST(QuendaleInstance, ParametersStartAtTheirDefaults)
{
  const auto plug = NewInstance();
  ASSERT_EQ(plug->NParams(), kNumParams);
  for (const ParamRow& row : kParams)
  {
    const iplug::IParam* p = plug->GetParam(row.index);
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(p->GetName(), row.name);
    EXPECT_EQ(p->Type(), row.type);
    EXPECT_EQ(p->Value(), row.defaultValue);
    EXPECT_EQ(p->GetDefault(), row.defaultValue);
    EXPECT_EQ(p->GetMin(), row.min);
    EXPECT_EQ(p->GetMax(), row.max);
    EXPECT_EQ(p->GetStep(), row.step);
    EXPECT_STREQ(p->GetLabel(), row.label);
    EXPECT_NEAR(p->GetNormalized(), row.defaultNormalized, 1e-6);
    // Only the enum parameters are stepped; the continuous ones move freely even though each has a
    // step.
    EXPECT_EQ(p->GetStepped(), row.type == iplug::IParam::kTypeEnum);
    EXPECT_TRUE(p->GetCanAutomate());
    EXPECT_STREQ(p->GetGroup(), "");
    EXPECT_EQ(p->GetUnit(), 21);
    for (size_t v = 0; v < row.texts.size(); ++v)
      EXPECT_STREQ(p->GetDisplayText(static_cast<double>(v)), row.texts[v]);
    if (!row.texts.empty())
    {
      std::string shown;
      p->GetDisplay(shown);
      // The default indexes the text list. For example, "HPF in" defaults to 1 and so shows "HPF
      // In".
      EXPECT_EQ(shown, row.texts[static_cast<size_t>(row.defaultValue)]) << "starts at its default text";
    }
  }
  // HPF freq shows whole hertz; Ceiling and Out Fader show one decimal.
  EXPECT_EQ(plug->GetParam(kHPFFreq)->GetDisplayPrecision(), 0);
  EXPECT_EQ(plug->GetParam(kCeiling)->GetDisplayPrecision(), 1);
  EXPECT_EQ(plug->GetParam(kOutFader)->GetDisplayPrecision(), 1);
}

// "-INF" stands for -96 exactly, in the texts that use display texts.
TEST(QuendaleInstance, OutFaderShowsMinusInfOnlyAtMinus96)
{
  const auto plug = NewInstance();
  const iplug::IParam* fader = plug->GetParam(kOutFader);
  const struct
  {
    double value;
    const char* shown;
  } cases[] = {{-96.0, "-INF"}, {-95.99, "-96.0"}, {-95.9, "-95.9"}, {0.0, "0.0"}};
  for (const auto& c : cases)
  {
    std::string shown;
    fader->GetDisplay(c.value, shown);
    EXPECT_EQ(shown, c.shown) << c.value;
  }
}

TEST(QuendaleInstance, StateAndPresetHoldTheDefaults)
{
  const auto plug = NewInstance();
  iplug::IByteChunk state;
  ASSERT_TRUE(plug->SerializeState(state));
  // 15 parameters at 8 bytes per double gives 120 bytes.
  ASSERT_EQ(state.Size(), 120);
  for (const ParamRow& row : kParams)
  {
    double stored = 0.0;
    // GetDouble returns the position after the value it reads. Each value is stored at 8 * index,
    // so the result should be 8 * index + 8.
    EXPECT_EQ(state.GetDouble(stored, 8 * row.index), 8 * row.index + 8);
    EXPECT_EQ(stored, row.defaultValue) << row.name;
  }
  ASSERT_EQ(plug->NPresets(), 1);
  const auto& preset = plug->GetPreset(0);
  EXPECT_TRUE(preset.mInitialized);
  EXPECT_EQ(preset.mName, "Default");
  ASSERT_EQ(preset.mChunk.Size(), 120);
  // The factory preset must match a fresh instance's state byte for byte.
  EXPECT_EQ(std::vector<uint8_t>(preset.mChunk.GetData(), preset.mChunk.GetData() + 120),
            std::vector<uint8_t>(state.GetData(), state.GetData() + 120));
}

TEST(QuendaleInstance, Configuration)
{
  const auto plug = NewInstance();
  EXPECT_EQ(plug->GetPluginName(), "Quendale");
  EXPECT_EQ(plug->GetProductName(), "Quendale");
  EXPECT_EQ(plug->GetMfrName(), "Tolvane");
  EXPECT_EQ(plug->GetPluginVersion(), 0x10202);
  EXPECT_EQ(plug->GetUniqueID(), 0x516E646C); // "Qndl"
  EXPECT_EQ(plug->GetMfrID(), 0x546C766E);    // "Tlvn"
  EXPECT_EQ(plug->GetChannelIOStr(), "1-1 2-2");
  EXPECT_EQ(plug->NIOConfigs(), 2);
  EXPECT_EQ(plug->MaxNChannels(iplug::kInput), 2);
  EXPECT_EQ(plug->MaxNChannels(iplug::kOutput), 2);
  EXPECT_TRUE(plug->HasUI());
  EXPECT_EQ(plug->GetEditorWidth(), 520);
  EXPECT_EQ(plug->GetEditorHeight(), 300);
  EXPECT_EQ(plug->GetMinWidth(), 260);
  EXPECT_EQ(plug->GetMaxWidth(), 1040);
  EXPECT_EQ(plug->GetMinHeight(), 150);
  EXPECT_EQ(plug->GetMaxHeight(), 600);
  EXPECT_EQ(plug->GetBundleID(), ""); // as in the Windows build
  EXPECT_EQ(plug->GetLatency(), 0) << "nothing reported before initialisation";
}

// Created and released without initialisation or processing: everything is freed (the leak
// checker of the sanitizer build watches this).
TEST(QuendaleInstance, ReleaseWithoutInitialisation)
{
  auto plug = NewInstance();
  plug.reset();
  SUCCEED();
}

} // namespace
