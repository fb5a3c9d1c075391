#pragma once

namespace iplug
{

// Where a parameter change came from, as passed to the change handlers.
enum EParamSource
{
  kReset = 0,
  kHost = 1,
  kPresetRecall = 2, // a state restore
  kUI = 3,           // an editor gesture
  kDelegate = 4,     // the platform handing a value to the editor side
  kRecompile = 5,
  kUnknown = 6
};

// Input or output side of the processor.
enum ERoute
{
  kInput = 0,
  kOutput = 1
};

// The parameters' default unit code.
constexpr int kUnitCustom = 21;

// The editor's first block size until a render call brings more frames.
constexpr int kDefaultBlockSize = 512;

using sample = double;

} // namespace iplug
