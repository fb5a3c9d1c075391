/*
 * Keeps the plug-in's identity and its saved values. SetConfig copies the configuration's names,
 * codes and editor sizes, and hands the window title, class and size limits to the editor
 * delegate. SerializeParams and UnserializeParams write and read one double per parameter in index
 * order. MakeDefaultPreset stores such a record in unused preset slots.
 */
#include "iplug/IPluginBase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace iplug
{

// Every preset slot starts uninitialised, ready for MakeDefaultPreset.
IPluginBase::IPluginBase(int nParams, int nPresets) : IGEditorDelegate(nParams), mPresets(static_cast<size_t>(nPresets)) {}

void IPluginBase::SetConfig(const Config& config)
{
  mPluginName = config.pluginName;
  mProductName = config.productName;
  mMfrName = config.mfrName;
  mBundleID = config.bundleID;
  mChannelIOStr = config.channelIOStr;
  mVersion = config.vendorVersion;
  mUniqueID = config.uniqueID;
  mMfrID = config.mfrID;
  mHasUI = config.plugHasUI;
  mEditorWidth = config.plugWidth;
  mEditorHeight = config.plugHeight;
  SetEditorWindowTitle(config.pluginName);
  // As desktop programs name their windows' class: the product, its instance name in lower case.
  std::string instanceName = config.productName;
  // Each byte goes through unsigned char, so bytes above 127 never reach tolower as negative
  // values; "MyFx" becomes "myfx".
  std::transform(instanceName.begin(), instanceName.end(), instanceName.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  SetEditorWindowClass(instanceName, config.productName);
  // Each limit pair is kept in ascending order.
  mMinWidth = std::min(config.plugMinWidth, config.plugMaxWidth);
  mMaxWidth = std::max(config.plugMinWidth, config.plugMaxWidth);
  mMinHeight = std::min(config.plugMinHeight, config.plugMaxHeight);
  mMaxHeight = std::max(config.plugMinHeight, config.plugMaxHeight);
  // A plug-in that declares no largest size sets no limits.
  if (mMaxWidth > 0 && mMaxHeight > 0)
    SetEditorSizeLimits(mMinWidth, mMaxWidth, mMinHeight, mMaxHeight);
}

void IPluginBase::MakeDefaultPreset(const char* name, int nPresets)
{
  for (auto& preset : mPresets)
  {
    if (nPresets <= 0)
      break;
    // Slots already in use are skipped and do not count toward nPresets.
    if (preset.mInitialized)
      continue;
    preset.mInitialized = true;
    preset.mName = name;
    preset.mChunk.Clear();
    SerializeParams(preset.mChunk);
    --nPresets;
  }
}

bool IPluginBase::SerializeParams(IByteChunk& chunk) const
{
  for (int i = 0; i < NParams(); ++i)
    chunk.PutDouble(GetParam(i)->Value());
  return true;
}

int IPluginBase::UnserializeParams(const IByteChunk& chunk, int startPos)
{
  int pos = startPos;
  for (int i = 0; i < NParams(); ++i)
  {
    double value = 0.0;
    const int next = chunk.GetDouble(value, pos);
    // A negative position means too few bytes remain; the later parameters keep their current
    // values.
    if (next < 0)
      break;
    pos = next;
    if (!std::isnan(value))
      GetParam(i)->Set(value);
  }
  // Three parameters read from position 0 of a 16-byte chunk: two values are read, 16 is returned,
  // and the third parameter is unchanged.
  return pos;
}

} // namespace iplug
