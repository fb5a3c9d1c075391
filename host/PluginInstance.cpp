/*
 * Wraps one effect's parameter object. Create gets it from the module's class factory and
 * initialises it against a controller built from the sample rate and the component's input and
 * output stems. The destructor uninitialises and releases it. Parameters are listed, found by
 * identifier or name, described as a choice list or a numeric range, and set from text. The state
 * is saved and loaded as the first chunk the effect reports. Every other method dereferences
 * mEffect, and Latency dereferences mController, so all of them need a successful Create first.
 */
#include "host/PluginInstance.h"

#include "aax/AAX_CComponentDescriptor.h"
#include "aax/AAX_CPlugInChunkBuffer.h"
#include "aax/AAX_IEffectParameters.h"
#include "host/ComponentStem.h"
#include "host/PluginModule.h"
#include "host/PluginRates.h"
#include "host/SettingValueReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Characters a host gives parameter names and value texts in its lists.
constexpr std::int32_t kTextLength = 32;

// The unsigned char parameter keeps bytes above 127 out of the negative values std::tolower does
// not accept.
std::string Lower(std::string text)
{
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}
} // namespace

// The body runs before the members are destroyed, so the controller given to Initialize is still
// alive while the effect is uninitialised and released.
PluginInstance::~PluginInstance()
{
  if (mEffect)
  {
    if (mInitialized)
      mEffect->Uninitialize();
    mEffect->Release();
  }
}

bool PluginInstance::Create(const PluginModule& module, const std::string& effectID,
                            const AAX_CComponentDescriptor& component, double sampleRate, std::string& error)
{
  const auto create = reinterpret_cast<AAX_CCreateEffectParametersProc>(
      module.ClassFactory(effectID, AAX_eProcPtrID_Create_EffectParameters));
  if (!create)
  {
    error = "effect " + effectID + " has no create procedure";
    return false;
  }
  mEffect = create();
  if (!mEffect)
  {
    error = "effect " + effectID + " could not create an instance";
    return false;
  }

  mController = std::make_unique<AAX_VController>(sampleRate,
                                                  ComponentStem(component, AAX_eProperty_InputStemFormat),
                                                  ComponentStem(component, AAX_eProperty_OutputStemFormat));
  const AAX_Result result = mEffect->Initialize(mController.get());
  // Set before the result is checked, so the destructor calls Uninitialize after any Initialize
  // attempt, including a failed one.
  mInitialized = true;
  // An invalid-argument result is taken as a refused rate only when PluginTakesRate rejects this
  // rate. Otherwise it falls through to the generic message carrying the error code.
  if (result == AAX_ERROR_INVALID_ARGUMENT && !PluginTakesRate(sampleRate))
  {
    error = PluginRateRefusal(sampleRate);
    return false;
  }
  if (result != AAX_SUCCESS)
  {
    error = "effect " + effectID + " failed to initialise (error " + std::to_string(result) + ")";
    return false;
  }
  EchoRequests();
  return true;
}

int PluginInstance::Latency() const
{
  // Stays 0 if the controller's call leaves it untouched.
  std::int32_t latency = 0;
  mController->GetSignalLatency(&latency);
  return latency;
}

// Builds a fresh snapshot in index order. The identifier is fetched first, because every later
// query is keyed by it. Return codes are not checked, so a query that fails leaves that field at
// its default.
std::vector<HostParameter> PluginInstance::Parameters() const
{
  std::vector<HostParameter> list;
  std::int32_t count = 0;
  mEffect->GetNumberOfParameters(&count);
  for (std::int32_t i = 0; i < count; ++i)
  {
    HostParameter parameter;
    parameter.mIndex = i;
    mEffect->GetParameterIDFromIndex(i, &parameter.mIdentifier);
    const char* id = parameter.mIdentifier.c_str();
    mEffect->GetParameterName(id, &parameter.mName);
    mEffect->GetParameterNormalizedValue(id, &parameter.mNormalized);
    // Value texts are limited to kTextLength characters.
    mEffect->GetParameterValueString(id, &parameter.mText, kTextLength);
    mEffect->GetParameterNumberOfSteps(id, &parameter.mSteps);
    AAX_EParameterType type = AAX_eParameterType_Continuous;
    mEffect->GetParameterType(id, &type);
    parameter.mDiscrete = type == AAX_eParameterType_Discrete;
    list.push_back(std::move(parameter));
  }
  return list;
}

bool PluginInstance::MasterBypassed() const
{
  AAX_CString identifier;
  double normalized = 0.0;
  // True only when the effect names a master bypass parameter, its value can be read, and that
  // value is at least 0.5.
  return mEffect->GetMasterBypassParameter(&identifier) == AAX_SUCCESS &&
         mEffect->GetParameterNormalizedValue(identifier.c_str(), &normalized) == AAX_SUCCESS && normalized >= 0.5;
}

bool PluginInstance::FindParameter(const std::string& nameOrID, std::string& identifier, std::string& error) const
{
  const std::vector<HostParameter> parameters = Parameters();
  // Exact matches on identifier or name are tried first and win in index order, before any
  // case-insensitive match is considered.
  for (const HostParameter& parameter : parameters)
  {
    if (parameter.mIdentifier == nameOrID || parameter.mName == nameOrID)
    {
      identifier = parameter.mIdentifier;
      return true;
    }
  }
  // Names are also found regardless of case when that leaves exactly one.
  int matches = 0;
  for (const HostParameter& parameter : parameters)
  {
    if (Lower(parameter.mName) == Lower(nameOrID))
    {
      identifier = parameter.mIdentifier;
      ++matches;
    }
  }
  // With names "Gain" and "GAIN", a request for "gain" gives 2 matches and fails, even though
  // identifier already holds the last one.
  if (matches == 1)
    return true;
  error = "unknown parameter \"" + nameOrID + "\" (quendale-host params lists them)";
  return false;
}

std::vector<std::string> PluginInstance::ChoiceTexts(const std::string& identifier) const
{
  std::int32_t steps = 0;
  mEffect->GetParameterNumberOfSteps(identifier.c_str(), &steps);
  std::vector<std::string> texts;
  // Steps are sampled at evenly spaced normalized values: 3 steps read texts at 0, 0.5 and 1. A
  // single step reads at 0, and zero or negative steps give an empty list.
  for (std::int32_t s = 0; s < steps; ++s)
  {
    std::string text;
    const double normalized = steps > 1 ? static_cast<double>(s) / (steps - 1) : 0.0;
    mEffect->GetParameterStringFromValue(identifier.c_str(), normalized, &text, kTextLength);
    texts.push_back(std::move(text));
  }
  return texts;
}

bool PluginInstance::DescribeValues(const std::string& identifier, SettingValueReader& reader,
                                    std::string& error) const
{
  const char* id = identifier.c_str();
  std::string name;
  mEffect->GetParameterName(id, &name);
  AAX_EParameterType type = AAX_eParameterType_Continuous;
  mEffect->GetParameterType(id, &type);
  // A discrete parameter is read as one of its choice texts. Every other type is read from the
  // texts the plug-in shows at 0 and 1.
  if (type == AAX_eParameterType_Discrete)
  {
    reader = SettingValueReader::FromChoices(name, ChoiceTexts(identifier));
    return true;
  }
  // The ends of the range as the plug-in shows them: their numbers are the range, their suffix the unit.
  std::string atZero, atOne;
  mEffect->GetParameterStringFromValue(id, 0.0, &atZero, kTextLength);
  mEffect->GetParameterStringFromValue(id, 1.0, &atOne, kTextLength);
  if (SettingValueReader::FromDisplayTexts(name, atZero, atOne, reader))
    return true;
  error = "the plug-in shows no range of numbers for " + name + " (\"" + atZero + "\" to \"" + atOne + "\")";
  return false;
}

bool PluginInstance::ReadSetting(Setting& setting, std::string& error) const
{
  SettingValueReader reader;
  // Each step runs only if the one before succeeded, leaving its message in error. Together they
  // fill setting.mIdentifier, then hand mValue and mText to the reader.
  return FindParameter(setting.mNameOrID, setting.mIdentifier, error) &&
         DescribeValues(setting.mIdentifier, reader, error) &&
         reader.Read(setting.mValue, setting.mText, error);
}

bool PluginInstance::SetParameter(const Setting& setting, std::string& error)
{
  double normalized = 0.0;
  // Needs mIdentifier and mText filled, as ReadSetting does. The plug-in converts the text to a
  // normalized value itself, and that value is then applied as a parameter update.
  if (mEffect->GetParameterValueFromString(setting.mIdentifier.c_str(), &normalized, setting.mText) !=
      AAX_SUCCESS)
  {
    error = "the plug-in cannot read \"" + setting.mText + "\" as a value of \"" + setting.mNameOrID + "\"";
    return false;
  }
  const AAX_Result result = mEffect->UpdateParameterNormalizedValue(setting.mIdentifier.c_str(), normalized,
                                                                    AAX_eUpdateSource_Parameter);
  if (result != AAX_SUCCESS)
  {
    error = "the plug-in refused the value \"" + setting.mValue + "\" of \"" + setting.mNameOrID +
            "\" (error " + std::to_string(result) + ")";
    return false;
  }
  // Follows every successful change, as it does in Create and LoadState.
  EchoRequests();
  return true;
}

bool PluginInstance::ChunkID(std::uint32_t& chunkID, std::string& error) const
{
  std::int32_t numChunks = 0;
  // Only chunk index 0 is used. An effect reporting no chunks, or failing either query, counts as
  // keeping no state.
  if (mEffect->GetNumberOfChunks(&numChunks) != AAX_SUCCESS || numChunks < 1 ||
      mEffect->GetChunkIDFromIndex(0, &chunkID) != AAX_SUCCESS)
  {
    error = "the plug-in keeps no state";
    return false;
  }
  return true;
}

bool PluginInstance::StateSize(std::uint32_t& size, std::string& error) const
{
  std::uint32_t chunkID = 0;
  if (!ChunkID(chunkID, error))
    return false;
  if (mEffect->GetChunkSize(chunkID, &size) != AAX_SUCCESS)
  {
    error = "the plug-in does not tell the size of its state";
    return false;
  }
  return true;
}

bool PluginInstance::SaveState(std::vector<unsigned char>& data, std::string& error) const
{
  std::uint32_t chunkID = 0;
  std::uint32_t size = 0;
  if (!ChunkID(chunkID, error) || !StateSize(size, error))
    return false;
  // Sized to what GetChunkSize reported. The size the effect then writes is accepted only between
  // 0 and the buffer's capacity, and only those bytes are copied out.
  AAX_CPlugInChunkBuffer buffer(static_cast<std::int32_t>(size));
  buffer.Chunk()->mChunkID = chunkID;
  const AAX_Result result = mEffect->GetChunk(chunkID, buffer.Chunk());
  const std::int32_t written = buffer.Chunk()->mSize;
  if (result != AAX_SUCCESS || written < 0 || static_cast<std::size_t>(written) > buffer.Capacity())
  {
    error = "the plug-in failed to save its state (error " + std::to_string(result) + ")";
    return false;
  }
  data.assign(buffer.Chunk()->mData, buffer.Chunk()->mData + written);
  return true;
}

bool PluginInstance::LoadState(const std::vector<unsigned char>& data, const std::string& origin,
                               std::string& error)
{
  std::uint32_t chunkID = 0;
  std::uint32_t size = 0;
  if (!ChunkID(chunkID, error) || !StateSize(size, error))
    return false;
  // The data must match the current chunk size exactly. For example, 100 bytes against a 96-byte
  // state is refused before the plug-in sees it, with origin naming the source in the message.
  if (data.size() != size)
  {
    error = origin + " holds " + std::to_string(data.size()) + " bytes; the plug-in's state is " + std::to_string(size) +
            " bytes";
    return false;
  }
  AAX_CPlugInChunkBuffer buffer(static_cast<std::int32_t>(size));
  buffer.Chunk()->mChunkID = chunkID;
  std::memcpy(buffer.Chunk()->mData, data.data(), data.size());
  const AAX_Result result = mEffect->SetChunk(chunkID, buffer.Chunk());
  if (result != AAX_SUCCESS)
  {
    error = origin + " was refused by the plug-in (error " + std::to_string(result) + ")";
    return false;
  }
  EchoRequests();
  return true;
}

void PluginInstance::EchoRequests()
{
  // Skipped while either the controller or the effect is missing.
  if (mController && mEffect)
    mController->EchoRequests(*mEffect);
}
