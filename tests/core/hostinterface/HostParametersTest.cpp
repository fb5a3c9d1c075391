// The parameters as the host sees them: the list, defaults, display texts, shortening, typed text
// and the answers to identifiers that are not registered.

#include "HostRig.h"
#include "RecordingPlug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// One row per parameter the host lists, in the host's index order.
struct ListedParameter
{
  const char* mIdentifier; // null: the master bypass, whose identifier the instance names
  const char* mName;
  std::int32_t mSteps;
  AAX_EParameterType mType;
  double mDefault; // normalised
  // The text the host shows at the default value, untruncated.
  const char* mText;
};

constexpr AAX_EParameterType kDiscrete = AAX_eParameterType_Discrete;
constexpr AAX_EParameterType kContinuous = AAX_eParameterType_Continuous;

// Row 0 is the master bypass and rows 1 to 15 use identifiers "1" to "15". The test indexes rows
// by host index, so the order and the count of 16 must match the host's list.
const ListedParameter kList[] = {
    {nullptr, "Master Bypass", 2, kDiscrete, 0.0, "bypass"},
    {"1", "HPF in", 2, kDiscrete, 1.0, "HPF In"},
    {"2", "HPF freq", 128, kContinuous, 0.124939, "20.00Hz"},
    {"3", "Ceiling", 128, kContinuous, 0.95, "-0.50dB"},
    {"4", "Gain", 128, kContinuous, 0.0, "0.00dB"},
    {"5", "Release", 128, kContinuous, 0.349485, "5.00"},
    {"6", "ISP", 2, kDiscrete, 0.0, "Sample Peak"},
    {"7", "Dither", 5, kDiscrete, 0.0, "Off"},
    {"8", "Bypass", 2, kDiscrete, 0.0, "Process"},
    {"9", "St Link", 2, kDiscrete, 1.0, "X-Link"},
    {"10", "GR Comp", 2, kDiscrete, 0.0, "Out"},
    {"11", "Delta", 2, kDiscrete, 0.0, "Normal"},
    {"12", "Gainx2", 2, kDiscrete, 0.0, "Gainx1"},
    {"13", "Ceilingx2", 2, kDiscrete, 0.0, "Ceilingx1"},
    {"14", "AB Release", 2, kDiscrete, 0.0, "A shape"},
    {"15", "Out Fader", 128, kContinuous, 1.0, "0.00dB"},
};

TEST(HostParameters, ListMatchesTheTable)
{
  HostRig rig;
  std::int32_t count = 0;
  ASSERT_EQ(rig.Effect().GetNumberOfParameters(&count), AAX_SUCCESS);
  // ASSERT 16, so that kList[index] stays in bounds.
  ASSERT_EQ(count, 16);
  const std::string bypassID = rig.MasterBypassID();
  EXPECT_FALSE(bypassID.empty());

  for (std::int32_t index = 0; index < count; ++index)
  {
    const ListedParameter& row = kList[index];
    SCOPED_TRACE(row.mName);
    AAX_CString identifier;
    ASSERT_EQ(rig.Effect().GetParameterIDFromIndex(index, &identifier), AAX_SUCCESS);
    // A null identifier in the row stands for whatever bypass identifier this instance reports.
    EXPECT_EQ(identifier, row.mIdentifier ? std::string(row.mIdentifier) : bypassID);
    const char* id = identifier.c_str();

    AAX_CString name;
    EXPECT_EQ(rig.Effect().GetParameterName(id, &name), AAX_SUCCESS);
    EXPECT_EQ(name, row.mName);
    std::int32_t steps = 0;
    // Return codes are ignored here. The outputs start at values no row expects (0 steps, not
    // automatable, a default of -1), so an output left unwritten fails its check.
    rig.Effect().GetParameterNumberOfSteps(id, &steps);
    EXPECT_EQ(steps, row.mSteps);
    AAX_EParameterType type = AAX_eParameterType_Continuous;
    rig.Effect().GetParameterType(id, &type);
    EXPECT_EQ(type, row.mType);
    AAX_CBoolean automatable = 0;
    rig.Effect().GetParameterIsAutomatable(id, &automatable);
    EXPECT_EQ(automatable, 1);
    double normalizedDefault = -1.0;
    rig.Effect().GetParameterDefaultNormalizedValue(id, &normalizedDefault);
    // The tolerance covers table defaults rounded to six decimals, such as 0.124939.
    EXPECT_NEAR(normalizedDefault, row.mDefault, 5e-7);
    // In a fresh rig, the current value must equal the default.
    EXPECT_NEAR(rig.Normalized(identifier), row.mDefault, 5e-7);
    EXPECT_EQ(rig.Text(identifier), row.mText);
  }
}

TEST(HostParameters, MasterBypassIsOutsideThePlugInsParameters)
{
  HostRig rig;
  const std::string bypassID = rig.MasterBypassID();
  const std::vector<double> before = rig.Values();
  ASSERT_EQ(rig.Effect().UpdateParameterNormalizedValue(bypassID.c_str(), 1.0, AAX_eUpdateSource_Parameter),
            AAX_SUCCESS);
  EXPECT_EQ(rig.Text(bypassID), "on");
  // Turning the master bypass on changes none of the plug-in's values, and the saved state still
  // equals the default chunk, so the bypass lives outside that state.
  EXPECT_EQ(rig.Values(), before);
  EXPECT_EQ(rig.Save(), ChunkData(DefaultValues()));
}

// A host value n and the text the host then shows, with the real value behind it.
struct HostValue
{
  const char* mIdentifier;
  double mNormalized;
  const char* mText;
  double mValue;
};

TEST(HostParameters, TextsOfHostValues)
{
  // Cases run in order on one rig, and each sets its parameter, so a later case for the same
  // identifier overrides the earlier one. For the 5-step "7", normalised n selects value n × 4:
  // 0.25 gives 1 ("16 Flat"), 0.5 gives 2, and 1.0 gives 4.
  const HostValue cases[] = {
      {"2", 0.5, "47.43Hz", 47.434165}, {"5", 0.5, "10.00", 10.0},   {"15", 0.5, "-15.27dB", -15.273944},
      {"3", 0.5, "-5.00dB", -5.0},      {"7", 0.5, "16 Shaped", 2.0}, {"15", 0.25, "-28.12dB", -28.117749},
      {"7", 0.25, "16 Flat", 1.0},      {"15", 0.0, "-96.00dB", -96.0}, {"15", 1.0, "0.00dB", 0.0},
      {"9", 0.0, "Indep", 0.0},         {"7", 1.0, "24 Shaped", 4.0},
  };
  HostRig rig;
  for (const HostValue& c : cases)
  {
    SCOPED_TRACE(std::string(c.mIdentifier) + " at " + std::to_string(c.mNormalized));
    AAX_CString text;
    rig.Effect().GetParameterStringFromValue(c.mIdentifier, c.mNormalized, &text, 32);
    EXPECT_EQ(text, c.mText);

    ASSERT_EQ(rig.Effect().UpdateParameterNormalizedValue(c.mIdentifier, c.mNormalized, AAX_eUpdateSource_Parameter),
              AAX_SUCCESS);
    EXPECT_EQ(rig.Text(c.mIdentifier), c.mText);
    // Identifier n maps to Values() index n - 1, for example "15" to 14; the master bypass has no
    // slot.
    const int index = std::stoi(c.mIdentifier) - 1;
    EXPECT_NEAR(rig.Values()[static_cast<std::size_t>(index)], c.mValue, 1e-6);
  }
}

// The host asks for a text or a name of at most maxLength characters.
struct Shortened
{
  const char* mIdentifier; // null: the master bypass
  std::int32_t mMaxLength;
  const char* mExpected;
};

TEST(HostParameters, ShortenedTextsAndNames)
{
  HostRig rig;
  const std::string bypassID = rig.MasterBypassID();
  auto id = [&](const char* identifier) { return identifier ? std::string(identifier) : bypassID; };

  // Numeric texts are cut to the limit: "20.00Hz" becomes "20.00" at 6 and "20.0" at 4, and at 3
  // it is "20", not "20.". Zero or negative limits give "". Choice texts and the bypass text come
  // back whole at any limit, for example "HPF In" at 0.
  const Shortened texts[] = {
      {"2", 7, "20.00Hz"}, {"2", 6, "20.00"}, {"2", 4, "20.0"},     {"2", 3, "20"},       {"2", 1, "2"},
      {"2", 0, ""},        {"2", -1, ""},     {"3", 7, "-0.50dB"},  {"3", 5, "-0.50"},    {"3", 2, "-0"},
      {"5", 3, "5.0"},     {"5", 4, "5.00"},  {"7", 1, "Off"},      {"9", 2, "X-Link"},   {"1", 0, "HPF In"},
      {nullptr, 1, "bypass"},
  };
  for (const Shortened& c : texts)
  {
    SCOPED_TRACE(id(c.mIdentifier) + " text at " + std::to_string(c.mMaxLength));
    EXPECT_EQ(rig.Text(id(c.mIdentifier), c.mMaxLength), c.mExpected);
  }

  // Names are cut to their first maxLength characters, for example "Out Fader" to "Out Fade" at 8.
  // Zero or negative limits give "".
  const Shortened names[] = {
      {"2", 3, "HPF"},           {"2", 8, "HPF freq"},  {"15", 32, "Out Fader"}, {"15", 9, "Out Fader"},
      {"15", 8, "Out Fade"},     {"1", 0, ""},          {"1", -5, ""},           {nullptr, 6, "Master"},
      {nullptr, 13, "Master Bypass"},
  };
  for (const Shortened& c : names)
  {
    SCOPED_TRACE(id(c.mIdentifier) + " name at " + std::to_string(c.mMaxLength));
    // Preset so that a written empty result can be told apart from no write.
    AAX_CString name = "unchanged";
    EXPECT_EQ(rig.Effect().GetParameterNameOfLength(id(c.mIdentifier).c_str(), &name, c.mMaxLength), AAX_SUCCESS);
    EXPECT_EQ(name, c.mExpected);
  }
}

// Text typed at the host, read by the plug-in's own conversion.
struct Typed
{
  const char* mIdentifier;
  const char* mText;
  bool mReadable;
  double mNormalized; // 0 when unreadable
};

TEST(HostParameters, TypedTextIsReadByThePlugIn)
{
  // Ceiling reads "-1" as 0.9, with or without "dB" and with a space. "-20" lies below the range
  // and reads as 0. Choice texts must match exactly: "16 shaped" and the bare index "2" are
  // refused.
  const Typed cases[] = {
      {"3", "-1", true, 0.9},         {"3", "-1dB", true, 0.9},      {"3", "-1 dB", true, 0.9},
      {"3", "dB", false, 0.0},        {"3", "loud", false, 0.0},     {"3", "", false, 0.0},
      {"3", "-20", true, 0.0},        {"3", "nan", false, 0.0},      {"2", "150Hz", true, 1.0},
      {"15", "-96", true, 0.0},       {"15", "-INF", true, 0.0},    {"7", "16 Shaped", true, 0.5},
      {"7", "16 shaped", false, 0.0}, {"7", "2", false, 0.0},        {"9", "X-Link", true, 1.0},
      {"1", "HPF Out", true, 0.0},
  };
  HostRig rig;
  for (const Typed& c : cases)
  {
    SCOPED_TRACE(std::string(c.mIdentifier) + " \"" + c.mText + "\"");
    // Starts at -1. The expected 0 for unreadable cases shows that a failed read still writes 0.
    double normalized = -1.0;
    const AAX_Result result = rig.Effect().GetParameterValueFromString(c.mIdentifier, &normalized, c.mText);
    EXPECT_EQ(result == AAX_SUCCESS, c.mReadable);
    EXPECT_NEAR(normalized, c.mNormalized, 1e-12);
  }
}

TEST(HostParameters, UnregisteredIdentifiersAnswerInvalidParameter)
{
  HostRig rig;
  const std::int32_t changes = rig.Changes();
  // Covers out-of-range numbers, the empty string, a negative, forms that are not canonical
  // ("1.0", "01"), a parameter name and a near-miss of a bypass identifier. Every getter below
  // must also clear its text output to "".
  for (const char* id : {"0", "16", "", "-1", "1.0", "01", "Ceiling", "MasterBypass"})
  {
    SCOPED_TRACE(std::string("\"") + id + "\"");
    AAX_CString text = "unchanged";
    EXPECT_EQ(rig.Effect().GetParameterName(id, &text), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ(text, "");
    text = "unchanged";
    EXPECT_EQ(rig.Effect().GetParameterNameOfLength(id, &text, 8), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ(text, "");
    EXPECT_EQ(rig.Effect().GetParameterValueString(id, &text, 8), AAX_ERROR_INVALID_PARAMETER_ID);
    double value = 0.0;
    EXPECT_EQ(rig.Effect().GetParameterNormalizedValue(id, &value), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ(rig.Effect().GetParameterDefaultNormalizedValue(id, &value), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ(rig.Effect().GetParameterValueFromString(id, &value, "1"), AAX_ERROR_INVALID_PARAMETER_ID);
    std::int32_t steps = 0;
    EXPECT_EQ(rig.Effect().GetParameterNumberOfSteps(id, &steps), AAX_ERROR_INVALID_PARAMETER_ID);
    AAX_EParameterType type = AAX_eParameterType_Discrete;
    EXPECT_EQ(rig.Effect().GetParameterType(id, &type), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ(rig.Effect().UpdateParameterNormalizedValue(id, 0.5, AAX_eUpdateSource_Parameter),
              AAX_ERROR_INVALID_PARAMETER_ID);
  }
  // A null identifier gets the same answer as an unregistered one.
  EXPECT_EQ(rig.Effect().UpdateParameterNormalizedValue(nullptr, 0.5, AAX_eUpdateSource_Parameter),
            AAX_ERROR_INVALID_PARAMETER_ID);
  // Any index outside 0 to 15 is refused, and the output identifier is cleared.
  for (const std::int32_t index : {16, -1, 1000})
  {
    AAX_CString identifier = "unchanged";
    EXPECT_EQ(rig.Effect().GetParameterIDFromIndex(index, &identifier), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ(identifier, "");
  }
  // Nothing changed.
  EXPECT_EQ(rig.Changes(), changes);
  // The saved state is still the default chunk, so none of the refused calls reached the plug-in.
  EXPECT_EQ(rig.Save(), ChunkData(DefaultValues()));
}

TEST(HostParameters, ChoiceWithoutATextShowsStringNotFound)
{
  // The framework's host text of a choice value that has no text; the product gives every value a
  // text, so a plug-in with a shorter text list shows it.
  HostRig rig(new RecordingPlug, 44100.0, AAX_eStemFormat_Stereo);
  ASSERT_EQ(rig.Effect().UpdateParameterNormalizedValue("2", 1.0, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  EXPECT_EQ(rig.Text("2"), "String Not Found");
  // The limit of 3 does not shorten this text.
  EXPECT_EQ(rig.Text("2", 3), "String Not Found");
  ASSERT_EQ(rig.Effect().UpdateParameterNormalizedValue("2", 0.5, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  EXPECT_EQ(rig.Text("2"), "Second");
}

} // namespace
