#pragma once

#include "iplug/IPlugAAX.h"

#include <vector>

// A small plug-in on the same framework that records what its handlers see: for every call, the
// index, the source (OnParamChangeUI only) and the values of all parameters at that moment.
// Parameters: 0 "Level" double 0 to 10 (default 1), 1 "Mode" a choice of three values of which only
// two have a text (default 0), 2 "Depth" double 0 to 1 (default 0.5). Chunk identifier "Test".
class RecordingPlug final : public iplug::IPlugAAX
{
public:
  struct Call
  {
    bool mUI = false; // OnParamChangeUI, else OnParamChange
    int mIdx = 0;
    iplug::EParamSource mSource = iplug::kUnknown;
    std::vector<double> mValues;
  };

  RecordingPlug();

  void OnParamChange(int paramIdx) override;
  void OnParamChangeUI(int paramIdx, iplug::EParamSource source) override;

  std::vector<Call> mCalls;

private:
  std::vector<double> Snapshot() const;
};
