#pragma once

#include "iplug/IPlugAAX.h"

#include <string>
#include <vector>

// A plug-in on the framework with the fifteen parameters of the limiter (same kinds, ranges and
// shapes), recording every handler call and every value it tells the host, each with a snapshot of
// all parameter values at that moment.
class TestPlug : public iplug::IPlugAAX
{
public:
  enum class ECall
  {
    kChange,     // OnParamChange
    kChangeUI,   // OnParamChangeUI
    kInformHost, // a value given to the host's parameter
  };

  struct Call
  {
    ECall mKind;
    int mIdx;
    iplug::EParamSource mSource; // kChangeUI only
    double mNormalized;          // kInformHost only
    std::vector<double> mValues; // every parameter's value at the call
  };

  TestPlug();

  void OnParamChange(int paramIdx) override;
  void OnParamChangeUI(int paramIdx, iplug::EParamSource source) override;

  std::vector<Call> mCalls;

protected:
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;

private:
  std::vector<double> Values() const;
};
