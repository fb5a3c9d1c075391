#pragma once

#include "aax/AAX_VController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AAX_CComponentDescriptor;
class AAX_IEffectParameters;
class PluginModule;
class SettingValueReader;

// One host parameter as the host lists it.
struct HostParameter
{
  int mIndex = 0;
  std::string mIdentifier;
  std::string mName;
  double mNormalized = 0.0;
  std::string mText; // the plug-in's display text of the current value
  std::int32_t mSteps = 0;
  bool mDiscrete = false;
};

// One plug-in instance as the host drives it: created through the effect's create procedure,
// initialised with a controller at a sample rate and stem format, automated by normalised values
// (text checked strictly by the host, then converted by the plug-in), saved and restored as a chunk. Every
// request the plug-in posts is echoed back at once, as a host's automation does. Released on destruction.
// [host main thread]
class PluginInstance
{
public:
  PluginInstance() = default;
  ~PluginInstance();

  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  // Creates and initialises the instance for the component's stem formats.
  bool Create(const PluginModule& module, const std::string& effectID, const AAX_CComponentDescriptor& component,
              double sampleRate, std::string& error);

  AAX_IEffectParameters& Effect() { return *mEffect; }
  // The latency the instance last reported, in samples.
  int Latency() const;

  std::vector<HostParameter> Parameters() const;
  // The host's master bypass is on: the audio passes around the plug-in.
  bool MasterBypassed() const;

  // A parameter and a value for it, as a host's user gives them: the parameter named by its host
  // identifier or its name, the value as text ("-1", "-1 dB", "X-Link").
  struct Setting
  {
    std::string mNameOrID;
    std::string mValue;
    std::string mIdentifier; // what ReadSetting found: the host identifier
    std::string mText;       // and the text the plug-in is to read
  };
  // Checks a setting: the name must name a parameter and the text be one of the forms the parameter
  // takes (SettingValueReader), a number within its range. Nothing changes.
  bool ReadSetting(Setting& setting, std::string& error) const;
  // Sets the parameter of a setting ReadSetting took; a host update from automation. A value the
  // plug-in refuses changes nothing.
  bool SetParameter(const Setting& setting, std::string& error);

  // The state as the host stores it: the data of the plug-in's chunk.
  bool SaveState(std::vector<unsigned char>& data, std::string& error) const;
  // Restores state saved by SaveState; data of another size than the plug-in's state is refused.
  // origin names where the data came from in an error ("state file s.bin").
  bool LoadState(const std::vector<unsigned char>& data, const std::string& origin, std::string& error);
  // Bytes in the plug-in's state.
  bool StateSize(std::uint32_t& size, std::string& error) const;

  // Answers the plug-in's posted requests (set-value requests go back as host updates).
  void EchoRequests();

private:
  bool FindParameter(const std::string& nameOrID, std::string& identifier, std::string& error) const;
  // The texts of a discrete parameter's values, in the order of its steps.
  std::vector<std::string> ChoiceTexts(const std::string& identifier) const;
  // What the parameter takes as a value, from its type and display texts.
  bool DescribeValues(const std::string& identifier, SettingValueReader& reader, std::string& error) const;
  bool ChunkID(std::uint32_t& chunkID, std::string& error) const;

  std::unique_ptr<AAX_VController> mController;
  AAX_IEffectParameters* mEffect = nullptr;
  bool mInitialized = false;
};
