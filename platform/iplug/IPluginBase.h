#pragma once

#include "iplug/Config.h"
#include "iplug/IByteChunk.h"
#include "iplug/IGEditorDelegate.h"

#include <string>
#include <vector>

namespace iplug
{

// Names and codes of the plug-in, its presets and its saved state.
class IPluginBase : public igraphics::IGEditorDelegate
{
public:
  IPluginBase(int nParams, int nPresets);

  struct IPreset
  {
    bool mInitialized = false;
    std::string mName;
    IByteChunk mChunk;
  };

  // Marks the first nPresets unused preset slots used, names them and fills them with the
  // current parameter values.
  void MakeDefaultPreset(const char* name, int nPresets);
  int NPresets() const { return static_cast<int>(mPresets.size()); }
  const IPreset& GetPreset(int idx) const { return mPresets[static_cast<size_t>(idx)]; }

  // Appends every parameter's current real value, in index order, as a little-endian double.
  bool SerializeParams(IByteChunk& chunk) const;
  // Reads parameter values from startPos in index order until fewer than 8 bytes remain. Stepped
  // values round to whole steps (halves away from zero), all are clamped to their range; a stored
  // value that is not a number keeps the parameter's current value. Runs no handler. Returns the
  // position after the last value read.
  int UnserializeParams(const IByteChunk& chunk, int startPos);

  bool SerializeState(IByteChunk& chunk) const { return SerializeParams(chunk); }
  int UnserializeState(const IByteChunk& chunk, int startPos) { return UnserializeParams(chunk, startPos); }

  const std::string& GetPluginName() const { return mPluginName; }
  const std::string& GetProductName() const { return mProductName; }
  const std::string& GetMfrName() const { return mMfrName; }
  const std::string& GetBundleID() const { return mBundleID; }
  const std::string& GetChannelIOStr() const { return mChannelIOStr; }
  int GetPluginVersion() const { return mVersion; }
  int GetUniqueID() const { return mUniqueID; }
  int GetMfrID() const { return mMfrID; }
  bool HasUI() const { return mHasUI; }
  int GetEditorWidth() const { return mEditorWidth; }
  int GetEditorHeight() const { return mEditorHeight; }
  int GetMinWidth() const { return mMinWidth; }
  int GetMaxWidth() const { return mMaxWidth; }
  int GetMinHeight() const { return mMinHeight; }
  int GetMaxHeight() const { return mMaxHeight; }

protected:
  void SetConfig(const Config& config);

private:
  std::vector<IPreset> mPresets;
  std::string mPluginName, mProductName, mMfrName, mBundleID, mChannelIOStr;
  int mVersion = 0, mUniqueID = 0, mMfrID = 0;
  bool mHasUI = false;
  int mEditorWidth = 0, mEditorHeight = 0;
  int mMinWidth = 0, mMaxWidth = 0, mMinHeight = 0, mMaxHeight = 0;
};

} // namespace iplug
